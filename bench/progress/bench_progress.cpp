// The figures of "Meu progresso" (subjects, weeks, simulados, reviews due, readiness) and today's
// plan computed from a record of 10,000 answers over 120 days on a bank shaped like the core
// module's, each figure against its target: under 50 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "study/learner_record.h"
#include "study/progress/progress_figures.h"
#include "study/progress/study_plan.h"

namespace {

using namespace vl::study;

constexpr std::int64_t kDayMs = 86400000;
constexpr std::int64_t kNow = 1'797'000'000'000;  // December 2026
constexpr int kAnswers = 10000;
constexpr double kTargetMs = 50;

QuestionPool bank() {
  const std::pair<const char *, int> shape[] = {{"Questões de Legislação", 150},
                                                {"Questões de Sinalização", 81},
                                                {"Questões de Direção Defensiva", 45},
                                                {"Questões de Primeiros Socorros", 30},
                                                {"Questões de Meio Ambiente e Cidadania", 30},
                                                {"Questões de Mecânica Básica", 30}};
  QuestionPool pool;
  for (const auto &[table, count] : shape)
    for (int k = 1; k <= count; ++k) pool[table].push_back("Q" + std::to_string(k));
  return pool;
}

SimuladoRule rule() {
  return {"Nacional",
          30,
          20,
          60,
          true,
          {{"Questões de Legislação", 8},
           {"Questões de Sinalização", 4},
           {"Questões de Direção Defensiva", 10},
           {"Questões de Primeiros Socorros", 3},
           {"Questões de Meio Ambiente e Cidadania", 3},
           {"Questões de Mecânica Básica", 2}}};
}

// Attempts of 30 questions (simulados handed in, with a verdict) until 10,000 answers are kept.
void fill(LearnerRecord &record, const QuestionPool &pool) {
  record.database().exec("PRAGMA synchronous = OFF");  // the figures, not the writing, are measured
  std::mt19937_64 random(5);
  std::vector<QuestionKey> keys;
  for (const auto &[table, ids] : pool)
    for (const std::string &id : ids) keys.push_back({table, id});
  for (int given = 0; given < kAnswers; given += 30) {
    const std::int64_t start = kNow - 120 * kDayMs + std::int64_t(given) * 120 * kDayMs / kAnswers;
    AttemptStart a{AttemptMode::Simulado, "Nacional", 20, 3600000, {}};
    for (int k = 0; k < 30 && given + k < kAnswers; ++k)
      a.questions.push_back({keys[random() % keys.size()], "", "", "1,2,3,4", 0, std::nullopt, false, 0, false});
    const std::int64_t id = record.startAttempt(a, start);
    int right = 0;
    for (int k = 0; k < int(a.questions.size()); ++k) {
      const int chosen = random() % 10 < 7 ? 0 : 1;
      right += chosen == 0;
      record.recordAnswer(id, k, chosen, start + 1000 * k, 1000, 0);
    }
    record.finishAttempt(id, right, right >= 20, 60000, start + 60000);
  }
}

template <typename F>
double medianMs(F &&run, int times = 21) {
  std::vector<double> ms;
  for (int k = 0; k < times; ++k) {
    const auto begin = std::chrono::steady_clock::now();
    run();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
  }
  std::nth_element(ms.begin(), ms.begin() + times / 2, ms.end());
  return ms[std::size_t(times / 2)];
}

void figure(const char *what, double value, double target) {
  std::printf("%-60s %8.2f ms (meta: < %g ms) %s\n", what, value, target, value < target ? "OK" : "ACIMA DA META");
}

}  // namespace

int main() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vl-bench-progress";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  {
    LearnerRecord record((folder / "registro.db").string(), kNow - 200 * kDayMs);
    const QuestionPool pool = bank();
    const SimuladoRule r = rule();
    fill(record, pool);
    ProgressFigures f;
    const double figures = medianMs([&] { f = computeProgress(record, pool, &r, kNow); });
    std::printf("Respostas no registro: %d; simulados: %zu; prontidão: %.1f %%\n", f.answers, f.simulados.size(),
                100 * f.readiness.shown);
    figure("Números da página com 10.000 respostas (registro lido)", figures, kTargetMs);
    const auto answers = record.answerHistory();
    const auto simulados = record.finishedAttempts(AttemptMode::Simulado);
    figure("  dos quais o cálculo, sem a leitura do registro",
           medianMs([&] { f = computeProgress(answers, simulados, pool, &r, kNow); }), kTargetMs);
    figure("  dos quais a memória de cada item (FSRS, refeita das respostas)",
           medianMs([&] { replayAnswers(answers, kNow); }), kTargetMs);
    PlanInput in{&f, 30, {}, [](const std::string &) { return false; }, kNow};
    figure("Plano de hoje", medianMs([&] { planToday(in); }), kTargetMs);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
