#include "study/memory/item_memory.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "study/learner_record.h"
#include "study/memory/local_day.h"

namespace vl::study {

namespace {

struct Replay {
  ItemMemory memory;
  std::int64_t lastReviewDay = 0;
  std::int64_t dueDay = 0;
};

void schedule(Replay &r) {
  r.dueDay = r.lastReviewDay + fsrs::scheduledDays(r.memory.state.stability);
  if (r.memory.state.stability > kNotebookExitStabilityDays) r.memory.inNotebook = false;
}

void answer(Replay &r, const ItemAnswer &a) {
  const fsrs::Rating rating = a.right ? fsrs::Rating::Good : fsrs::Rating::Again;
  const std::int64_t day = localDay(a.answeredMs);
  ItemMemory &m = r.memory;
  if (m.answers == 0) {
    m.firstSeenMs = a.answeredMs;
    m.state = fsrs::initial(rating);
  } else if (day > r.lastReviewDay) {
    m.state = fsrs::next(m.state, double(day - r.lastReviewDay), rating);
  } else {
    // The same day (or a clock set back): not a review. A wrong answer still marks the item.
    ++m.answers;
    if (!a.right) {
      ++m.wrong;
      m.inNotebook = true;
      r.dueDay = std::min(r.dueDay, day + 1);
    }
    return;
  }
  ++m.answers;
  if (!a.right) {
    ++m.wrong;
    m.inNotebook = true;
  }
  m.lastReviewMs = a.answeredMs;
  r.lastReviewDay = day;
  schedule(r);
}

}  // namespace

std::vector<ItemMemory> replayAnswers(std::vector<ItemAnswer> answers, std::int64_t nowMs) {
  std::stable_sort(answers.begin(), answers.end(),
                   [](const ItemAnswer &a, const ItemAnswer &b) { return a.answeredMs < b.answeredMs; });
  std::map<std::pair<bool, QuestionKey>, Replay> items;
  for (const ItemAnswer &a : answers) {
    if (a.answeredMs > nowMs) break;
    Replay &r = items[{a.signItem, a.key}];
    if (r.memory.answers == 0) {
      r.memory.key = a.key;
      r.memory.signItem = a.signItem;
    }
    answer(r, a);
  }
  std::vector<ItemMemory> out;
  out.reserve(items.size());
  for (auto &[key, r] : items) {
    r.memory.dueMs = localDayStartMs(r.dueDay);
    out.push_back(std::move(r.memory));
  }
  return out;
}

std::vector<ItemMemory> itemMemories(LearnerRecord &record, std::int64_t nowMs) {
  return replayAnswers(record.answerHistory(), nowMs);
}

bool isDue(const ItemMemory &item, std::int64_t nowMs) { return item.inNotebook && item.dueMs <= nowMs; }

std::vector<ItemMemory> dueItems(const std::vector<ItemMemory> &items, std::int64_t nowMs) {
  std::vector<ItemMemory> due;
  for (const ItemMemory &item : items)
    if (isDue(item, nowMs)) due.push_back(item);
  std::stable_sort(due.begin(), due.end(), [](const ItemMemory &a, const ItemMemory &b) {
    return std::tie(a.dueMs, a.state.stability) < std::tie(b.dueMs, b.state.stability);
  });
  return due;
}

std::vector<ItemMemory> dueItems(LearnerRecord &record, std::int64_t nowMs) {
  return dueItems(itemMemories(record, nowMs), nowMs);
}

double recallNow(const ItemMemory &item, std::int64_t nowMs) {
  if (item.answers == 0) return 0.0;
  const double elapsed = double(std::max<std::int64_t>(localDay(nowMs) - localDay(item.lastReviewMs), 0));
  return fsrs::retrievability(item.state.stability, elapsed);
}

}  // namespace vl::study
