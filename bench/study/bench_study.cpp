// Targets: recording one answer (durable commit) median under 2 ms; opening the simulado page with
// 1,000 past attempts under 20 ms; drawing a simulado from 1,000 questions under 5 ms; the items
// due for review from a record of 10,000 answers under 5 ms (the counter target_ms states it).
// A durable commit cannot beat the disk's own fsync, measured beside it.
#include <random>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>

#include "shell/vl_tables.h"
#include "study/learner_record.h"
#include "study/memory/item_memory.h"
#include "study/pages/simulado_page.h"
#include "study/simulado_draw.h"

namespace {

using namespace vl::study;

QApplication *app() {
  static int argc = 1;
  static char name[] = "bench_study";
  static char *argv[] = {name, nullptr};
  static QApplication *instance = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return instance;
}

AttemptStart attemptOf(int questions) {
  AttemptStart start;
  start.title = "Nacional (Res. CONTRAN 1.020/2025)";
  start.passMark = 20;
  start.timeLimitMs = 3600000;
  for (int k = 0; k < questions; ++k) {
    AttemptQuestion q;
    q.key = {"Questões de Legislação", std::to_string(k + 1)};
    q.moduleGuid = "{5b1d7e3a-9c42-4f0e-8a6d-2e7c41b9f063}";
    q.moduleVersion = "1.0.0.6";
    q.shownOrder = "2,1,4,3";
    q.correct = 1;
    start.questions.push_back(q);
  }
  return start;
}

// One answer: an UPDATE of the answer and the clock in one transaction, synced to disk (WAL, FULL).
void RecordAnswer(benchmark::State &state) {
  QTemporaryDir dir;
  LearnerRecord record(dir.filePath("r.db").toStdString(), 0);
  const std::int64_t id = record.startAttempt(attemptOf(30), 0);
  int k = 0;
  for (auto _ : state) {
    record.recordAnswer(id, k % 30, k % 4, 1000 + k, 500, 3600000 - k);
    ++k;
  }
}
BENCHMARK(RecordAnswer)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The floor under any durable commit on this disk: one page written and synced with fsync().
void BareFsync(benchmark::State &state) {
  QTemporaryDir dir;
  const int fd = ::open(dir.filePath("f").toLocal8Bit().constData(), O_CREAT | O_WRONLY, 0600);
  const std::string page(4096, 'x');
  for (auto _ : state) {
    if (::write(fd, page.data(), page.size()) != ssize_t(page.size()) || ::fsync(fd) != 0) state.SkipWithError("write");
  }
  ::close(fd);
}
BENCHMARK(BareFsync)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The page's fill: the rules (none in an empty module) and the list of 1,000 past simulados.
void OpenSimuladoPage(benchmark::State &state) {
  app();
  QTemporaryDir dir;
  LearnerRecord record(dir.filePath("r.db").toStdString(), 0);
  record.database().exec("PRAGMA synchronous = OFF");  // quick set-up only
  for (int n = 0; n < 1000; ++n) {
    const std::int64_t id = record.startAttempt(attemptOf(30), 1765000000000 + n * 60000);
    record.finishAttempt(id, 15 + n % 15, n % 3 != 0, 1800000, 1765000000000 + n * 60000 + 1800000);
  }
  record.database().exec("PRAGMA synchronous = FULL");
  vl::TVLTables tables;
  vl::SimuladoPage page(tables, {}, record, {});
  for (auto _ : state) {
    page.show();
    benchmark::DoNotOptimize(page.list());
  }
}
BENCHMARK(OpenSimuladoPage)->Unit(benchmark::kMillisecond);

// 30 questions by the national quotas from six tables holding 1,000 questions, 300 of them seen.
void DrawSimulado(benchmark::State &state) {
  const SimuladoRule rule{"Nacional", 30, 20, 60, true, {{"L", 8}, {"S", 4}, {"D", 10}, {"P", 3}, {"M", 3}, {"C", 2}}};
  const std::pair<const char *, int> sizes[] = {{"L", 400}, {"S", 250}, {"D", 150}, {"P", 80}, {"M", 60}, {"C", 60}};
  QuestionPool pool;
  std::set<QuestionKey> seen;
  for (const auto &[table, n] : sizes)
    for (int k = 1; k <= n; ++k) {
      pool[table].push_back(std::to_string(k));
      if (k % 3 == 0) seen.insert({table, std::to_string(k)});
    }
  std::uint64_t seed = 0;
  for (auto _ : state) benchmark::DoNotOptimize(drawSimulado(rule, pool, seen, ++seed));
}
BENCHMARK(DrawSimulado)->Unit(benchmark::kMicrosecond);

// A learner of three months: 200 simulados of 30 questions from 1,500 and 100 sign games of 40
// answers from 300 signs, a fifth of them wrong; then the notebook's due items, read and replayed.
void DueItems(benchmark::State &state) {
  QTemporaryDir dir;
  LearnerRecord record(dir.filePath("r.db").toStdString(), 0);
  record.database().exec("PRAGMA synchronous = OFF");  // quick set-up only
  std::mt19937 random(5);
  const std::int64_t start = 1765000000000, day = 86400000;
  const char *tables[] = {"Questões de Legislação", "Questões de Sinalização", "Questões de Direção Defensiva"};
  for (int n = 0; n < 200; ++n) {
    const std::int64_t t = start + n * 90 * day / 200;
    AttemptStart a = attemptOf(0);
    for (int k = 0; k < 30; ++k) {
      AttemptQuestion q = attemptOf(1).questions[0];
      q.key = {tables[random() % 3], std::to_string(random() % 500)};
      a.questions.push_back(q);
    }
    const std::int64_t id = record.startAttempt(a, t);
    for (int k = 0; k < 30; ++k) record.recordAnswer(id, k, random() % 5 == 0 ? 0 : 1, t + k * 1000, 1000, 0);
    record.finishAttempt(id, 24, true, 1800000, t + 1800000);
  }
  for (int n = 0; n < 100; ++n) {
    const std::int64_t t = start + n * 90 * day / 100 + day / 2;
    AttemptStart game = attemptOf(0);
    game.mode = AttemptMode::Game;
    const std::int64_t id = record.startAttempt(game, t);
    for (int k = 0; k < 40; ++k) {
      AttemptQuestion q;
      q.key = {"Placas de Regulamentação", "R-" + std::to_string(random() % 300)};
      q.signItem = true;
      q.chosen = random() % 5 == 0 ? 1 : 0;
      record.addAnswer(id, q, t + k * 2000);
    }
  }
  record.database().exec("PRAGMA synchronous = FULL");
  const std::int64_t now = start + 91 * day;
  std::size_t due = 0;
  for (auto _ : state) {
    due = dueItems(record, now).size();
    benchmark::DoNotOptimize(due);
  }
  state.counters["answers"] = double(record.answerHistory().size());
  state.counters["due"] = double(due);
  state.counters["target_ms"] = 5;
}
BENCHMARK(DueItems)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
