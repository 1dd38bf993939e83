#include "study/learner_record.h"

#include <sqlite3.h>

#include <algorithm>

namespace vl::study {

namespace {

const char *const kDefaultLearner = "default";

AttemptMode modeFromName(const std::string &name) {
  if (name == "prova") return AttemptMode::SubjectExam;
  if (name == "revisao") return AttemptMode::Review;
  if (name == "jogo") return AttemptMode::Game;
  return AttemptMode::Simulado;
}

const char *const kSignKind = "placa";

const char *itemKindName(bool signItem) { return signItem ? kSignKind : "questao"; }

const char *const kSummaryColumns =
    "SELECT id, mode, title, started_ms, finished_ms, question_count, right_count, passed, elapsed_ms, "
    "pass_mark, time_limit_ms, time_left_ms FROM attempts ";

AttemptSummary readSummary(const SqliteStatement &s) {
  AttemptSummary a;
  a.id = s.integer(0);
  a.mode = modeFromName(s.text(1));
  a.title = s.text(2);
  a.startedMs = s.integer(3);
  if (!s.isNull(4)) a.finishedMs = s.integer(4);
  a.questionCount = int(s.integer(5));
  a.rightCount = int(s.integer(6));
  if (!s.isNull(7)) a.passed = s.integer(7) != 0;
  a.elapsedMs = s.integer(8);
  a.passMark = int(s.integer(9));
  a.timeLimitMs = s.integer(10);
  a.timeLeftMs = s.integer(11);
  return a;
}

}  // namespace

const char *modeName(AttemptMode mode) {
  switch (mode) {
    case AttemptMode::Simulado: return "simulado";
    case AttemptMode::SubjectExam: return "prova";
    case AttemptMode::Review: return "revisao";
    case AttemptMode::Game: return "jogo";
  }
  return "simulado";
}

LearnerRecord::LearnerRecord(const std::string &path, std::int64_t nowMs) : m_path(path) { openFile(nowMs); }

std::int64_t LearnerRecord::ensureLearner(std::int64_t nowMs) {
  SqliteStatement insert(m_db, "INSERT OR IGNORE INTO learners(name, created_ms) VALUES (?, ?)");
  insert.bind(1, std::string(kDefaultLearner)).bind(2, nowMs).run();
  SqliteStatement find(m_db, "SELECT id FROM learners WHERE name = ?");
  find.bind(1, std::string(kDefaultLearner));
  if (!find.step()) throw SqliteError(SQLITE_ERROR, "no learner");
  return find.integer(0);
}

std::int64_t LearnerRecord::startAttempt(const AttemptStart &start, std::int64_t nowMs) {
  SqliteTransaction transaction(m_db);
  SqliteStatement attempt(m_db,
                          "INSERT INTO attempts(learner, mode, title, started_ms, question_count, pass_mark, "
                          "time_limit_ms, time_left_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  attempt.bind(1, m_learner).bind(2, std::string(modeName(start.mode))).bind(3, start.title).bind(4, nowMs);
  attempt.bind(5, std::int64_t(start.questions.size())).bind(6, std::int64_t(start.passMark));
  attempt.bind(7, start.timeLimitMs).bind(8, start.timeLimitMs).run();
  const std::int64_t id = m_db.lastInsertId();
  SqliteStatement question(m_db,
                           "INSERT INTO answers(attempt, position, question_table, question_id, correct, chosen, "
                           "flagged, duration_ms, shown_order, module_guid, module_version, item_kind) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  for (std::size_t k = 0; k < start.questions.size(); ++k) {
    const AttemptQuestion &q = start.questions[k];
    question.reset();
    question.bind(1, id)
        .bind(2, std::int64_t(k))
        .bind(3, q.key.table)
        .bind(4, q.key.id)
        .bind(5, std::int64_t(q.correct));
    question.bind(6, q.chosen ? std::optional<std::int64_t>(*q.chosen) : std::nullopt);
    question.bind(7, std::int64_t(q.flagged)).bind(8, q.durationMs).bind(9, q.shownOrder);
    question.bind(10, q.moduleGuid).bind(11, q.moduleVersion).bind(12, std::string(itemKindName(q.signItem))).run();
  }
  transaction.commit();
  return id;
}

void LearnerRecord::recordAnswer(std::int64_t attempt, int position, std::optional<int> chosen, std::int64_t nowMs,
                                 std::int64_t durationMs, std::int64_t timeLeftMs) {
  SqliteTransaction transaction(m_db);
  SqliteStatement answer(m_db,
                         "UPDATE answers SET chosen = ?, answered_ms = ?, duration_ms = ? "
                         "WHERE attempt = ? AND position = ?");
  answer.bind(1, chosen ? std::optional<std::int64_t>(*chosen) : std::nullopt).bind(2, nowMs).bind(3, durationMs);
  answer.bind(4, attempt).bind(5, std::int64_t(position)).run();
  SqliteStatement time(m_db, "UPDATE attempts SET time_left_ms = ? WHERE id = ?");
  time.bind(1, timeLeftMs).bind(2, attempt).run();
  transaction.commit();
}

void LearnerRecord::addAnswer(std::int64_t attempt, const AttemptQuestion &q, std::int64_t answeredMs) {
  SqliteTransaction transaction(m_db);
  SqliteStatement count(m_db, "SELECT question_count FROM attempts WHERE id = ? AND learner = ?");
  count.bind(1, attempt).bind(2, m_learner);
  if (!count.step()) throw SqliteError(SQLITE_ERROR, "no attempt");
  const std::int64_t position = count.integer(0);
  SqliteStatement answer(m_db,
                         "INSERT INTO answers(attempt, position, question_table, question_id, correct, chosen, "
                         "answered_ms, duration_ms, shown_order, module_guid, module_version, item_kind) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  answer.bind(1, attempt).bind(2, position).bind(3, q.key.table).bind(4, q.key.id).bind(5, std::int64_t(q.correct));
  answer.bind(6, q.chosen ? std::optional<std::int64_t>(*q.chosen) : std::nullopt).bind(7, answeredMs);
  answer.bind(8, q.durationMs).bind(9, q.shownOrder).bind(10, q.moduleGuid).bind(11, q.moduleVersion);
  answer.bind(12, std::string(itemKindName(q.signItem))).run();
  SqliteStatement attemptRow(m_db,
                             "UPDATE attempts SET question_count = question_count + 1, right_count = right_count + ? "
                             "WHERE id = ?");
  attemptRow.bind(1, std::int64_t(q.chosen && *q.chosen == q.correct)).bind(2, attempt).run();
  transaction.commit();
}

void LearnerRecord::setFlag(std::int64_t attempt, int position, bool flagged) {
  SqliteStatement s(m_db, "UPDATE answers SET flagged = ? WHERE attempt = ? AND position = ?");
  s.bind(1, std::int64_t(flagged)).bind(2, attempt).bind(3, std::int64_t(position)).run();
}

void LearnerRecord::saveTimeLeft(std::int64_t attempt, std::int64_t timeLeftMs) {
  SqliteStatement s(m_db, "UPDATE attempts SET time_left_ms = ? WHERE id = ? AND finished_ms IS NULL");
  s.bind(1, timeLeftMs).bind(2, attempt).run();
}

void LearnerRecord::finishAttempt(std::int64_t attempt, int rightCount, std::optional<bool> passed,
                                  std::int64_t elapsedMs, std::int64_t nowMs) {
  SqliteStatement s(m_db,
                    "UPDATE attempts SET finished_ms = ?, right_count = ?, passed = ?, elapsed_ms = ? WHERE id = ?");
  s.bind(1, nowMs).bind(2, std::int64_t(rightCount));
  s.bind(3, passed ? std::optional<std::int64_t>(*passed ? 1 : 0) : std::nullopt);
  s.bind(4, elapsedMs).bind(5, attempt).run();
}

std::optional<AttemptSummary> LearnerRecord::unfinishedAttempt(AttemptMode mode) {
  SqliteStatement s(m_db, std::string(kSummaryColumns) +
                              "WHERE learner = ? AND mode = ? AND finished_ms IS NULL ORDER BY id DESC LIMIT 1");
  s.bind(1, m_learner).bind(2, std::string(modeName(mode)));
  if (!s.step()) return std::nullopt;
  return readSummary(s);
}

std::optional<AttemptDetail> LearnerRecord::attempt(std::int64_t id) {
  SqliteStatement s(m_db, std::string(kSummaryColumns) + "WHERE id = ? AND learner = ?");
  s.bind(1, id).bind(2, m_learner);
  if (!s.step()) return std::nullopt;
  AttemptDetail detail;
  detail.summary = readSummary(s);
  SqliteStatement q(m_db,
                    "SELECT question_table, question_id, module_guid, module_version, shown_order, correct, chosen, "
                    "flagged, duration_ms, item_kind FROM answers WHERE attempt = ? ORDER BY position");
  q.bind(1, id);
  while (q.step()) {
    AttemptQuestion a;
    a.key = {q.text(0), q.text(1)};
    a.moduleGuid = q.text(2);
    a.moduleVersion = q.text(3);
    a.shownOrder = q.text(4);
    a.correct = int(q.integer(5));
    if (!q.isNull(6)) a.chosen = int(q.integer(6));
    a.flagged = q.integer(7) != 0;
    a.durationMs = q.integer(8);
    a.signItem = q.text(9) == kSignKind;
    detail.questions.push_back(std::move(a));
  }
  return detail;
}

std::vector<AttemptSummary> LearnerRecord::finishedAttempts(AttemptMode mode) {
  SqliteStatement s(
      m_db, std::string(kSummaryColumns) +
                "WHERE learner = ? AND mode = ? AND finished_ms IS NOT NULL ORDER BY finished_ms DESC, id DESC");
  s.bind(1, m_learner).bind(2, std::string(modeName(mode)));
  std::vector<AttemptSummary> out;
  while (s.step()) out.push_back(readSummary(s));
  return out;
}

std::set<QuestionKey> LearnerRecord::seenQuestions() {
  SqliteStatement s(
      m_db,
      "SELECT DISTINCT a.question_table, a.question_id FROM answers a JOIN attempts t ON t.id = a.attempt "
      "WHERE t.learner = ?");
  s.bind(1, m_learner);
  std::set<QuestionKey> out;
  while (s.step()) out.insert({s.text(0), s.text(1)});
  return out;
}

void LearnerRecord::forEachAnswer(const std::function<void(const ItemAnswerView &)> &visit) {
  // The attempts that count first (a few hundred), then their answers by the covering time index.
  SqliteStatement attempts(m_db,
                           "SELECT id FROM attempts WHERE learner = ? "
                           "AND (finished_ms IS NOT NULL OR mode IN ('prova', 'revisao', 'jogo')) ORDER BY id");
  attempts.bind(1, m_learner);
  std::vector<std::int64_t> counted;
  while (attempts.step()) counted.push_back(attempts.integer(0));
  SqliteStatement s(m_db,
                    "SELECT attempt, question_table, question_id, item_kind = 'placa', answered_ms, chosen = correct "
                    "FROM answers "
                    "WHERE answered_ms IS NOT NULL AND chosen IS NOT NULL ORDER BY answered_ms");
  while (s.step()) {
    if (std::binary_search(counted.begin(), counted.end(), s.integer(0)))
      visit({s.textView(1), s.textView(2), s.integer(3) != 0, s.integer(4), s.integer(5) != 0});
  }
}

std::vector<ItemAnswer> LearnerRecord::answerHistory() {
  std::vector<ItemAnswer> out;
  forEachAnswer([&out](const ItemAnswerView &a) {
    out.push_back({{std::string(a.table), std::string(a.id)}, a.signItem, a.answeredMs, a.right});
  });
  return out;
}

std::string LearnerRecord::preference(const std::string &key, const std::string &fallback) {
  SqliteStatement s(m_db, "SELECT value FROM preferences WHERE learner = ? AND key = ?");
  s.bind(1, m_learner).bind(2, key);
  return s.step() ? s.text(0) : fallback;
}

void LearnerRecord::setPreference(const std::string &key, const std::string &value) {
  SqliteStatement s(m_db, "INSERT OR REPLACE INTO preferences(learner, key, value) VALUES (?, ?, ?)");
  s.bind(1, m_learner).bind(2, key).bind(3, value).run();
}

}  // namespace vl::study
