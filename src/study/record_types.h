#pragma once
// What the learner's record keeps: attempts (simulado, subject exam, review, game) and the answers
// given in them, each question named by its stable key and the module it came from.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vl::study {

enum class AttemptMode { Simulado, SubjectExam, Review, Game };

// The stored word of a mode ("simulado", "prova", "revisao", "jogo").
const char *modeName(AttemptMode mode);

// A question's stable identity: its table and the ID the builder gave it.
struct QuestionKey {
  std::string table;
  std::string id;
  bool operator==(const QuestionKey &) const = default;
  auto operator<=>(const QuestionKey &) const = default;
};

struct AttemptQuestion {
  QuestionKey key;
  std::string moduleGuid;
  std::string moduleVersion;
  std::string shownOrder;     // the alternatives as shown, e.g. "3,1,4,2" (answer numbers)
  int correct = 0;            // the slot (0..3) of the right alternative
  std::optional<int> chosen;  // the slot chosen; none while unanswered
  bool flagged = false;
  std::int64_t durationMs = 0;  // time spent choosing (all visits)
  // A sign item: `key` is (sign table, sign code), asked as its picture with names to choose
  // from; stored with the kind "placa".
  bool signItem = false;
};

// One answer as the memory model replays it: the item, when, and whether it was right.
struct ItemAnswer {
  QuestionKey key;
  bool signItem = false;
  std::int64_t answeredMs = 0;
  bool right = false;
};

// The same, read in place (valid during the call that hands it over).
struct ItemAnswerView {
  std::string_view table;
  std::string_view id;
  bool signItem = false;
  std::int64_t answeredMs = 0;
  bool right = false;
};

struct AttemptStart {
  AttemptMode mode = AttemptMode::Simulado;
  std::string title;  // the rule's name for a simulado
  int passMark = 0;
  std::int64_t timeLimitMs = 0;  // 0: no limit
  std::vector<AttemptQuestion> questions;
};

struct AttemptSummary {
  std::int64_t id = 0;
  AttemptMode mode = AttemptMode::Simulado;
  std::string title;
  std::int64_t startedMs = 0;  // milliseconds since 1970 (UTC)
  std::optional<std::int64_t> finishedMs;
  int questionCount = 0;
  int rightCount = 0;
  std::optional<bool> passed;  // none: interrupted without a verdict
  std::int64_t elapsedMs = 0;
  int passMark = 0;
  std::int64_t timeLimitMs = 0;
  std::int64_t timeLeftMs = 0;
};

struct AttemptDetail {
  AttemptSummary summary;
  std::vector<AttemptQuestion> questions;  // by position
};

}  // namespace vl::study
