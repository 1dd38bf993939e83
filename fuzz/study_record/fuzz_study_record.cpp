// Opens arbitrary bytes as the learner's record file and uses it as the simulado and review pages
// do (the notebook replays its answers): a file SQLite cannot use is set aside and a fresh record
// started; one it can use is read and written.
// Failures of single calls are exceptions (the page reports them); anything else is a finding.
// With VL_FUZZ_SEED_DIR=DIR set, the first run writes a record with attempts there as a seed.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "study/learner_record.h"
#include "study/memory/item_memory.h"
#include "study/memory/review_session.h"

using namespace vl::study;

namespace {

constexpr std::int64_t kNow = 1765000000000;

std::filesystem::path workFolder() {
  static const std::filesystem::path folder = [] {
    // Memory-backed where there is one: every commit of the record syncs its file.
    std::error_code error;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto path = base / ("vl-fuzz-record-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

AttemptStart sampleStart() {
  AttemptStart start;
  start.title = "Nacional";
  start.passMark = 2;
  start.timeLimitMs = 60000;
  for (int i = 0; i < 3; ++i)
    start.questions.push_back(
        {{"Questões", "q" + std::to_string(i)}, "{GUID}", "1.0.0.8", "1,2,3,4", i % 4, {}, false, 0});
  return start;
}

template <typename Call>
void tolerate(Call call) {
  try {
    call();
  } catch (const std::exception &) {
  }
}

void useRecord(LearnerRecord &record) {
  tolerate([&] { record.unfinishedAttempt(AttemptMode::Simulado); });
  tolerate([&] {
    for (const AttemptSummary &a : record.finishedAttempts(AttemptMode::Simulado)) record.attempt(a.id);
  });
  tolerate([&] { record.seenQuestions(); });
  tolerate([&] { record.preference("minutos", "60"); });
  tolerate([&] {
    const std::int64_t id = record.startAttempt(sampleStart(), kNow);
    record.recordAnswer(id, 0, 1, kNow + 1000, 1000, 59000);
    record.setFlag(id, 1, true);
    record.finishAttempt(id, 1, false, 2000, kNow + 2000);
    record.attempt(id);
  });
  // The notebook replays every answer of the file, signs among them, and reviews what is due.
  tolerate([&] {
    AttemptStart game;
    game.mode = AttemptMode::Game;
    const std::int64_t id = record.startAttempt(game, kNow);
    AttemptQuestion sign{{"Placas de Regulamentação", "R-1"}, "", "", "", 0, 1, false, 0, true};
    record.addAnswer(id, sign, kNow + 3000);
  });
  tolerate([&] {
    const std::vector<ItemMemory> due = dueItems(record, kNow + 3 * 86400000LL);
    ReviewSession session(record, due, {{"Placas de Regulamentação", "R-1"}, {"Placas de Regulamentação", "R-2"}},
                          kNow + 3 * 86400000LL, 1);
    for (int k = 0; k < session.count(); ++k) session.answer(k, 0, kNow + 3 * 86400000LL + k, 100);
    session.finish(kNow + 4 * 86400000LL);
  });
}

void writeSeed() {
  const char *dir = std::getenv("VL_FUZZ_SEED_DIR");
  if (!dir) return;
  const auto path = std::filesystem::path(dir) / "record.db";
  std::filesystem::remove(path);
  {
    LearnerRecord record(path.string(), kNow);
    useRecord(record);
    record.setPreference("minutos", "80");
    record.database().exec("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  for (const char *suffix : {"-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const bool seeded = (writeSeed(), true);
  (void)seeded;
  const std::filesystem::path folder = workFolder();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "VL-registro.db").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(data), std::streamsize(size));
  LearnerRecord record(path, kNow);
  useRecord(record);
  // Whatever the file held, the record in use takes a new attempt.
  if (!record.openReport().inMemory && !record.openReport().setAside) return 0;
  if (record.startAttempt(sampleStart(), kNow) <= 0) std::abort();
  return 0;
}
