#pragma once
// The learner's record: one SQLite file in the user data folder (WAL journal, full sync). Each
// answer is one short transaction, so a crash loses at most the answer being given. A file that
// cannot be used is set aside (renamed with the date) and a fresh one is started; openReport()
// says so, once, for the user.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "study/record_types.h"
#include "study/sqlite_db.h"

namespace vl::study {

struct RecordOpenReport {
  bool setAside = false;  // the old file was renamed to setAsidePath
  std::string setAsidePath;
  bool inMemory = false;  // no file could be used: nothing is kept after this run
  // The Portuguese notice for the user (UTF-8); empty when all went well.
  std::string notice() const;
};

class LearnerRecord {
 public:
  // `nowMs`: the time the set-aside name and the learner's creation carry.
  LearnerRecord(const std::string &path, std::int64_t nowMs);

  const RecordOpenReport &openReport() const { return m_report; }
  const std::string &path() const { return m_path; }
  std::int64_t learner() const { return m_learner; }

  std::int64_t startAttempt(const AttemptStart &start, std::int64_t nowMs);
  // One answer (chosen slot, or none to take it back) with its time and the attempt's time left.
  void recordAnswer(std::int64_t attempt, int position, std::optional<int> chosen, std::int64_t nowMs,
                    std::int64_t durationMs, std::int64_t timeLeftMs);
  // An answer given once and for all (a subject exam's, a game's), added at the attempt's end
  // with its time; `q.chosen` must be set.
  void addAnswer(std::int64_t attempt, const AttemptQuestion &q, std::int64_t answeredMs);
  void setFlag(std::int64_t attempt, int position, bool flagged);
  void saveTimeLeft(std::int64_t attempt, std::int64_t timeLeftMs);
  // Hands the attempt in with its verdict; `passed` none for one broken off.
  void finishAttempt(std::int64_t attempt, int rightCount, std::optional<bool> passed, std::int64_t elapsedMs,
                     std::int64_t nowMs);

  std::optional<AttemptSummary> unfinishedAttempt(AttemptMode mode);
  std::optional<AttemptDetail> attempt(std::int64_t id);
  // Finished attempts of this learner, newest first.
  std::vector<AttemptSummary> finishedAttempts(AttemptMode mode);
  // Every question this learner has been given in any attempt.
  std::set<QuestionKey> seenQuestions();
  // Every answer given that counts for the learner's memory, in time order: those of
  // attempts handed in (or broken off), and at once those of subject exams, reviews and games,
  // whose answers are final when given. Answers still open in a running simulado or exam wait for its end.
  std::vector<ItemAnswer> answerHistory();
  // The same answers handed over one by one in time order, without copies.
  void forEachAnswer(const std::function<void(const ItemAnswerView &)> &visit);

  // The learner's own settings, by key; `fallback` when never set.
  std::string preference(const std::string &key, const std::string &fallback);
  void setPreference(const std::string &key, const std::string &value);

  SqliteDb &database() { return m_db; }

 private:
  void openFile(std::int64_t nowMs);
  // Opens, checks and migrates the file at m_path; false (closed) when it cannot be used.
  bool tryOpen(std::int64_t nowMs);
  void prepare();
  std::int64_t ensureLearner(std::int64_t nowMs);

  std::string m_path;
  SqliteDb m_db;
  RecordOpenReport m_report;
  std::int64_t m_learner = 0;
};

}  // namespace vl::study
