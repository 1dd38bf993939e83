#pragma once
// One learner in one file, to move them to another computer: their name, their settings file
// and a consistent copy of their study record.
//
//   "VLALUNO" 0x01, then entries: u8 kind, u64 length (little-endian), the bytes.
//   kind 1: the name (UTF-8), 2: the settings file, 3: the record (an SQLite file).
// Each kind appears once; the name is required. Nothing else may follow.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vl::study {

struct LearnerBundle {
  std::string name;      // UTF-8
  std::string settings;  // the settings file's bytes (may be empty: never saved)
  std::string record;    // the record file's bytes (may be empty: nothing recorded)
};

// The bundle's bytes. The record is copied through SQLite (VACUUM INTO), so answers still in its
// journal are included while the program has it open. Throws std::runtime_error (Portuguese
// message, UTF-8) when the record cannot be read.
std::string packLearner(const std::string &name, const std::string &settingsBytes, const std::string &recordPath);

// The learner in the bytes; none (with `error` in Portuguese, UTF-8) for anything that is not a
// complete bundle. The record's bytes are not yet checked: see checkRecordBytes.
std::optional<LearnerBundle> unpackLearner(const std::string &bytes, std::string &error);

// Whether the bytes are a record this program can open (integrity check, known schema); the
// Portuguese reason when not. `scratchFolder` holds a temporary copy while it is checked.
std::string checkRecordBytes(const std::string &bytes, const std::string &scratchFolder);

}  // namespace vl::study
