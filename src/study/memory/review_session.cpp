#include "study/memory/review_session.h"

#include <algorithm>
#include <numeric>

#include "study/learner_record.h"

namespace vl::study {

namespace {

// Three other signs: of the item's own table first, then of the others; fewer when the module
// has fewer.
std::vector<QuestionKey> distractors(const QuestionKey &sign, const std::vector<QuestionKey> &signs,
                                     std::mt19937 &random) {
  std::vector<QuestionKey> same, other;
  for (const QuestionKey &s : signs) {
    if (s == sign) continue;
    (s.table == sign.table ? same : other).push_back(s);
  }
  std::shuffle(same.begin(), same.end(), random);
  std::shuffle(other.begin(), other.end(), random);
  same.insert(same.end(), other.begin(), other.end());
  if (same.size() > 3) same.resize(3);
  return same;
}

}  // namespace

ReviewSession::ReviewSession(LearnerRecord &record, std::vector<ItemMemory> due, const std::vector<QuestionKey> &signs,
                             std::int64_t nowMs, std::uint32_t seed)
    : m_record(record), m_random(seed), m_startMs(nowMs) {
  for (ItemMemory &memory : due) {
    ReviewItem item;
    item.memory = std::move(memory);
    m_items.push_back(std::move(item));
  }
  deal(signs);
  AttemptStart start;
  start.mode = AttemptMode::Review;
  start.title = "Revisão";
  for (const ReviewItem &item : m_items) {
    AttemptQuestion q;
    q.key = item.memory.key;
    q.signItem = item.memory.signItem;
    q.correct = item.correct;
    q.shownOrder = shownOrderText(item);
    start.questions.push_back(std::move(q));
  }
  m_attempt = m_record.startAttempt(start, nowMs);
}

void ReviewSession::deal(const std::vector<QuestionKey> &signs) {
  for (ReviewItem &item : m_items) {
    if (!item.memory.signItem) {
      std::shuffle(item.order.begin(), item.order.end(), m_random);
      item.correct = int(std::find(item.order.begin(), item.order.end(), 1) - item.order.begin());
      continue;
    }
    item.choices = distractors(item.memory.key, signs, m_random);
    item.choices.push_back(item.memory.key);
    std::shuffle(item.choices.begin(), item.choices.end(), m_random);
    item.correct = int(std::find(item.choices.begin(), item.choices.end(), item.memory.key) - item.choices.begin());
  }
}

int ReviewSession::answered() const {
  return int(std::count_if(m_items.begin(), m_items.end(), [](const ReviewItem &i) { return i.chosen.has_value(); }));
}

int ReviewSession::rightCount() const {
  return int(std::count_if(m_items.begin(), m_items.end(),
                           [](const ReviewItem &i) { return i.chosen && *i.chosen == i.correct; }));
}

bool ReviewSession::answer(int k, int slot, std::int64_t nowMs, std::int64_t durationMs) {
  ReviewItem &item = m_items.at(std::size_t(k));
  const int slots = item.memory.signItem ? int(item.choices.size()) : 4;
  if (item.chosen || m_finished || slot < 0 || slot >= slots) return false;
  m_record.recordAnswer(m_attempt, k, slot, nowMs, durationMs, 0);
  item.chosen = slot;
  return slot == item.correct;
}

void ReviewSession::finish(std::int64_t nowMs) {
  if (m_finished) return;
  m_finished = true;
  m_record.finishAttempt(m_attempt, rightCount(), std::nullopt, std::max<std::int64_t>(nowMs - m_startMs, 0), nowMs);
}

std::string shownOrderText(const ReviewItem &item) {
  std::string text;
  if (item.memory.signItem) {
    for (const QuestionKey &c : item.choices) text += (text.empty() ? "" : "|") + c.id;
    return text;
  }
  for (int n : item.order) text += (text.empty() ? "" : ",") + std::to_string(n);
  return text;
}

}  // namespace vl::study
