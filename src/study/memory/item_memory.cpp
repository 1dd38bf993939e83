#include "study/memory/item_memory.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <unordered_map>

#include "study/learner_record.h"
#include "study/memory/local_day.h"

namespace vl::study {

namespace {

// Local days of answer times and first milliseconds of due days, remembered: time zone offsets
// are whole quarter hours, so one quarter hour has one local date, and answers come in time order.
class DayClock {
 public:
  std::int64_t day(std::int64_t ms) {
    const std::int64_t quarter = ms >= 0 ? ms / kQuarter : (ms - kQuarter + 1) / kQuarter;
    if (quarter != m_quarter) {
      m_quarter = quarter;
      m_day = localDay(ms);
    }
    return m_day;
  }
  std::int64_t startMs(std::int64_t day) {
    auto found = m_starts.find(day);
    if (found == m_starts.end()) found = m_starts.emplace(day, localDayStartMs(day)).first;
    return found->second;
  }

 private:
  static constexpr std::int64_t kQuarter = 15 * 60 * 1000;
  std::int64_t m_quarter = INT64_MIN;
  std::int64_t m_day = 0;
  std::unordered_map<std::int64_t, std::int64_t> m_starts;
};

// Items by a key made of kind, table and ID; looked up with a reused buffer, so that only a new
// item allocates.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
};
struct KeyEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

struct Replay {
  ItemMemory memory;
  std::int64_t lastReviewDay = 0;
  std::int64_t dueDay = 0;
};

void schedule(Replay &r) {
  r.dueDay = r.lastReviewDay + fsrs::scheduledDays(r.memory.state.stability);
  if (r.memory.state.stability > kNotebookExitStabilityDays) r.memory.inNotebook = false;
}

void answer(Replay &r, const ItemAnswerView &a, std::int64_t day) {
  const fsrs::Rating rating = a.right ? fsrs::Rating::Good : fsrs::Rating::Again;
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

// Takes answers one by one in time order.
class MemoryReplay {
 public:
  explicit MemoryReplay(std::int64_t nowMs) : m_now(nowMs) {}

  void add(const ItemAnswerView &a) {
    if (a.answeredMs > m_now) return;
    m_key.assign(1, a.signItem ? 'p' : 'q');
    m_key.append(a.table).push_back('\x1f');
    m_key.append(a.id);
    auto found = m_index.find(std::string_view(m_key));
    if (found == m_index.end()) {
      found = m_index.emplace(m_key, m_replays.size()).first;
      m_replays.emplace_back();
      m_replays.back().memory.key = {std::string(a.table), std::string(a.id)};
      m_replays.back().memory.signItem = a.signItem;
    }
    answer(m_replays[found->second], a, m_clock.day(a.answeredMs));
  }

  std::vector<ItemMemory> take() {
    std::vector<ItemMemory> out;
    out.reserve(m_replays.size());
    for (Replay &r : m_replays) {
      r.memory.dueMs = m_clock.startMs(r.dueDay);
      out.push_back(std::move(r.memory));
    }
    m_replays.clear();
    m_index.clear();
    return out;
  }

 private:
  std::int64_t m_now;
  DayClock m_clock;
  std::string m_key;
  std::vector<Replay> m_replays;
  std::unordered_map<std::string, std::size_t, KeyHash, KeyEqual> m_index;
};

}  // namespace

std::vector<ItemMemory> replayAnswers(std::vector<ItemAnswer> answers, std::int64_t nowMs) {
  const auto earlier = [](const ItemAnswer &a, const ItemAnswer &b) { return a.answeredMs < b.answeredMs; };
  if (!std::is_sorted(answers.begin(), answers.end(), earlier))
    std::stable_sort(answers.begin(), answers.end(), earlier);
  MemoryReplay replay(nowMs);
  for (const ItemAnswer &a : answers) replay.add({a.key.table, a.key.id, a.signItem, a.answeredMs, a.right});
  return replay.take();
}

std::vector<ItemMemory> itemMemories(LearnerRecord &record, std::int64_t nowMs) {
  MemoryReplay replay(nowMs);
  record.forEachAnswer([&replay](const ItemAnswerView &a) { replay.add(a); });
  return replay.take();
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
