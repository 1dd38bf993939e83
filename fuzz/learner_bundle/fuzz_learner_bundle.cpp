// Reads a learner's file from arbitrary bytes and checks the record it carries.
// With VL_FUZZ_SEED_DIR=DIR set, the first run writes a bundle with a real record there as a seed.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "study/learner_bundle.h"
#include "study/learner_record.h"

namespace {

const std::filesystem::path &workFolder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("fuzz_learner_bundle_" + std::to_string(::getpid()));
  return folder;
}

void writeSeed() {
  const char *dir = std::getenv("VL_FUZZ_SEED_DIR");
  if (!dir) return;
  std::filesystem::create_directories(workFolder());
  const std::string record = (workFolder() / "seed.db").string();
  {
    vl::study::LearnerRecord learner(record, 1000);
    vl::study::AttemptStart start;
    start.title = "Nacional";
    start.passMark = 1;
    start.questions.push_back({{"Questões de Legislação", "1"}, "{g}", "1.0.0.9", "1,2,3,4", 0, {}, false, 0, false});
    const auto id = learner.startAttempt(start, 1000);
    learner.recordAnswer(id, 0, 0, 2000, 100, 0);
    learner.finishAttempt(id, 1, true, 100, 3000);
  }
  std::ofstream(std::filesystem::path(dir) / "learner.vlaluno", std::ios::binary)
      << vl::study::packLearner("Ana", "[Persistent]\r\nUser=Ana\r\n", record);
  std::filesystem::remove_all(workFolder());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const bool seeded = (writeSeed(), true);
  (void)seeded;
  std::string error;
  const auto bundle = vl::study::unpackLearner(std::string(reinterpret_cast<const char *>(data), size), error);
  if (!bundle) return 0;
  std::filesystem::create_directories(workFolder());
  (void)vl::study::checkRecordBytes(bundle->record, workFolder().string());
  return 0;
}
