#pragma once
// One review session of the mistakes notebook: the due items asked once each, every answer
// recorded at once in the learner's record (an attempt of mode "revisao"), which reschedules the
// item. Questions show their four alternatives in a new order; a sign item shows its picture with
// its name and three names of other signs, of its own table where it has enough.
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "study/memory/item_memory.h"

namespace vl::study {

struct ReviewItem {
  ItemMemory memory;
  int correct = 0;                       // the right slot (0..3)
  std::array<int, 4> order{1, 2, 3, 4};  // questions: the answer number (1..4) in each slot
  std::vector<QuestionKey> choices;      // sign items: the sign in each slot
  std::optional<int> chosen;             // the slot answered, once answered
};

class ReviewSession {
 public:
  // `signs`: every sign the module has (table, code), the names to choose from. Throws
  // SqliteError when the record cannot take the attempt.
  ReviewSession(LearnerRecord &record, std::vector<ItemMemory> due, const std::vector<QuestionKey> &signs,
                std::int64_t nowMs, std::uint32_t seed);

  int count() const { return int(m_items.size()); }
  const ReviewItem &item(int k) const { return m_items.at(std::size_t(k)); }
  std::int64_t attempt() const { return m_attempt; }
  int answered() const;
  int rightCount() const;

  // Answers item k once and records it; true when right. A second answer is refused (false, not
  // recorded).
  bool answer(int k, int slot, std::int64_t nowMs, std::int64_t durationMs);
  // Hands the session in (also when it is left before the end).
  void finish(std::int64_t nowMs);

 private:
  void deal(const std::vector<QuestionKey> &signs);

  LearnerRecord &m_record;
  std::vector<ReviewItem> m_items;
  std::mt19937 m_random;
  std::int64_t m_attempt = 0;
  std::int64_t m_startMs = 0;
  bool m_finished = false;
};

// The stored order of an item's alternatives: answer numbers "3,1,4,2", or for a sign item the
// four sign codes separated by '|'.
std::string shownOrderText(const ReviewItem &item);

}  // namespace vl::study
