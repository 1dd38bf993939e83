#pragma once
// What the learner remembers of every item answered, computed by replaying the answers of the
// record in time order (there is no second store to keep in step with the record).
//
// Items: a question, keyed by its table and ID as the record stores them; or a sign item (its
// picture, asked for its name), keyed by the sign table and the sign's code, stored in the record
// with the answer's kind "placa" (see AttemptQuestion::signItem).
//
// Rules of the mistakes notebook ("Caderno de erros"):
// - a right answer rates the item Good, a wrong one Again (FSRS-6, default parameters);
// - a second answer on the same local day does not count as a review: the memory is left as it
//   was (a wrong one still puts the item in the notebook, due the next day at the latest);
// - an item enters the notebook on a wrong answer and leaves it once its stability passes 21
//   days; it comes back when answered wrong again.
#include <cstdint>
#include <vector>

#include "study/memory/fsrs.h"
#include "study/record_types.h"

namespace vl::study {

class LearnerRecord;

inline constexpr double kNotebookExitStabilityDays = 21.0;

struct ItemMemory {
  QuestionKey key;
  bool signItem = false;
  fsrs::MemoryState state;
  std::int64_t firstSeenMs = 0;
  std::int64_t lastReviewMs = 0;  // the last answer that counted as a review
  std::int64_t dueMs = 0;         // the start of the local day the item is due
  int answers = 0;                // every answer, same-day ones included
  int wrong = 0;
  bool inNotebook = false;
};

// Replays answers given in any order (they are put in time order here); one memory per item,
// in the order the items were first answered. Answers after `nowMs` (a clock set back) are left out.
std::vector<ItemMemory> replayAnswers(std::vector<ItemAnswer> answers, std::int64_t nowMs);

// Every item the learner has answered, from the record.
std::vector<ItemMemory> itemMemories(LearnerRecord &record, std::int64_t nowMs);

// The notebook's items due now: in the notebook and due today or earlier.
bool isDue(const ItemMemory &item, std::int64_t nowMs);
// Those of `items`, most overdue first (then the least stable).
std::vector<ItemMemory> dueItems(const std::vector<ItemMemory> &items, std::int64_t nowMs);
std::vector<ItemMemory> dueItems(LearnerRecord &record, std::int64_t nowMs);

// Recall now of an item (FSRS retrievability from its last counted review).
double recallNow(const ItemMemory &item, std::int64_t nowMs);

}  // namespace vl::study
