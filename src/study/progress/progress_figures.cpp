#include "study/progress/progress_figures.h"

#include <algorithm>
#include <map>
#include <set>

#include "study/learner_record.h"
#include "study/memory/local_day.h"

namespace vl::study {

namespace {

constexpr double kPriorWeight = 10.0;  // first answers a pure guess counts for

// Monday of the week of a local day (day 0, 1970-01-01, was a Thursday).
std::int64_t mondayOf(std::int64_t day) {
  const std::int64_t shifted = day + 3;
  const std::int64_t week = shifted >= 0 ? shifted / 7 : (shifted - 6) / 7;
  return week * 7 - 3;
}

using MemoryIndex = std::map<QuestionKey, const ItemMemory *>;

void countAnswers(ProgressFigures &f, const std::vector<ItemAnswer> &answers,
                  std::map<std::string, SubjectProgress *> &subjects, std::int64_t nowMs) {
  const std::int64_t today = localDay(nowMs);
  const std::int64_t firstWeek = mondayOf(today) - 7 * (kWeeksShown - 1);
  for (int w = 0; w < kWeeksShown; ++w) f.weeks.push_back({firstWeek + 7 * w, 0, 0});
  for (const ItemAnswer &a : answers) {
    if (a.answeredMs > nowMs) continue;  // a clock set back
    ++f.answers;
    const std::int64_t day = localDay(a.answeredMs);
    if (day >= firstWeek) {
      WeekProgress &week = f.weeks[std::size_t((day - firstWeek) / 7)];
      ++week.answers;
      week.right += a.right ? 1 : 0;
    }
    const auto subject = subjects.find(a.key.table);
    if (a.signItem || subject == subjects.end() || today - day >= kRecentDays) continue;
    ++subject->second->recentAnswers;
    subject->second->recentRight += a.right ? 1 : 0;
  }
}

// The first answer of each question, for the guess about the ones never answered.
std::map<QuestionKey, bool> firstAnswers(const std::vector<ItemAnswer> &answers, std::int64_t nowMs) {
  std::map<QuestionKey, std::pair<std::int64_t, bool>> first;
  for (const ItemAnswer &a : answers) {
    if (a.signItem || a.answeredMs > nowMs) continue;
    auto [it, added] = first.try_emplace(a.key, a.answeredMs, a.right);
    if (!added && a.answeredMs < it->second.first) it->second = {a.answeredMs, a.right};
  }
  std::map<QuestionKey, bool> out;
  for (const auto &[key, value] : first) out.emplace_hint(out.end(), key, value.second);
  return out;
}

// Per question of the subject's bank: its chance of a right answer today.
std::vector<double> subjectRecall(SubjectProgress &s, const std::vector<std::string> &ids, const MemoryIndex &memories,
                                  const std::map<QuestionKey, bool> &first, std::int64_t nowMs) {
  int firstCount = 0, firstRight = 0;
  std::vector<const ItemMemory *> found(ids.size(), nullptr);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const QuestionKey key{s.table, ids[i]};
    if (const auto m = memories.find(key); m != memories.end()) found[i] = m->second;
    if (const auto f = first.find(key); f != first.end()) {
      ++firstCount;
      firstRight += f->second ? 1 : 0;
    }
  }
  s.unseenRecall = unseenChance(firstCount, firstRight);
  std::vector<double> recall(ids.size());
  double sum = 0;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    recall[i] = found[i] ? rightChance(seenRecall(*found[i], nowMs)) : s.unseenRecall;
    s.seen += found[i] ? 1 : 0;
    sum += recall[i];
  }
  s.meanRecall = ids.empty() ? 0.0 : sum / double(ids.size());
  return recall;
}

void countDue(ProgressFigures &f, const std::vector<ItemMemory> &memories, std::int64_t nowMs) {
  const std::int64_t today = localDay(nowMs);
  for (const ItemMemory &m : memories) {
    if (!m.inNotebook) continue;
    const std::int64_t in = std::max<std::int64_t>(localDay(m.dueMs) - today, 0);
    if (in < kDueDaysShown) ++f.dueByDay[std::size_t(in)];
  }
}

// The rule's subjects first, in the rule's order (the module's order of subjects).
void orderByRule(std::vector<SubjectProgress> &subjects, const SimuladoRule &rule) {
  const auto rank = [&rule](const SubjectProgress &s) {
    const auto q = std::find_if(rule.quotas.begin(), rule.quotas.end(), [&s](auto &q) { return q.table == s.table; });
    return q - rule.quotas.begin();
  };
  std::stable_sort(subjects.begin(), subjects.end(), [&rank](auto &a, auto &b) { return rank(a) < rank(b); });
}

}  // namespace

double rightChance(double recall) { return std::clamp(recall, 0.0, 1.0) * (1 - kGuessChance) + kGuessChance; }

double seenRecall(const ItemMemory &item, std::int64_t nowMs) {
  const double shown = double(item.answers - item.wrong + 1) / double(item.answers + 2);
  return std::min(recallNow(item, nowMs), shown);
}

double unseenChance(int firstAnswers, int firstRight) {
  return (firstRight + kGuessChance * kPriorWeight) / (firstAnswers + kPriorWeight);
}

ProgressFigures computeProgress(const std::vector<ItemAnswer> &answers, const std::vector<AttemptSummary> &simulados,
                                const QuestionPool &bank, const SimuladoRule *rule, std::int64_t nowMs) {
  ProgressFigures f;
  f.subjects.reserve(bank.size());
  std::map<std::string, SubjectProgress *> byTable;
  for (const auto &[table, ids] : bank) f.subjects.push_back({table, int(ids.size())});
  if (rule) orderByRule(f.subjects, *rule);  // before anything points into the subjects
  for (SubjectProgress &s : f.subjects) byTable[s.table] = &s;
  countAnswers(f, answers, byTable, nowMs);

  const std::vector<ItemMemory> memories = replayAnswers(answers, nowMs);
  MemoryIndex index;
  for (const ItemMemory &m : memories)
    if (!m.signItem) index.emplace_hint(index.end(), m.key, &m);
  const auto first = firstAnswers(answers, nowMs);
  std::map<std::string, std::vector<double>> recall;
  for (SubjectProgress &s : f.subjects) recall[s.table] = subjectRecall(s, bank.at(s.table), index, first, nowMs);
  countDue(f, memories, nowMs);

  for (auto a = simulados.rbegin(); a != simulados.rend(); ++a)
    if (a->passed && a->startedMs <= nowMs)
      f.simulados.push_back({a->startedMs, a->rightCount, a->questionCount, a->passMark, *a->passed, a->title});
  std::sort(f.simulados.begin(), f.simulados.end(), [](auto &x, auto &y) { return x.startedMs < y.startedMs; });

  if (rule) {
    f.hasRule = true;
    std::vector<SubjectRecall> subjects;
    int seen = 0;
    for (const SimuladoQuota &q : rule->quotas) {
      const auto s = byTable.find(q.table);
      subjects.push_back({q.table, s == byTable.end() ? std::vector<double>{} : recall[q.table], q.count});
      seen += s == byTable.end() ? 0 : s->second->seen;
    }
    f.readiness = readiness(subjects, rule->passMark, seen);
  }
  return f;
}

ProgressFigures computeProgress(LearnerRecord &record, const QuestionPool &bank, const SimuladoRule *rule,
                                std::int64_t nowMs) {
  return computeProgress(record.answerHistory(), record.finishedAttempts(AttemptMode::Simulado), bank, rule, nowMs);
}

}  // namespace vl::study
