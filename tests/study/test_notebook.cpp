// The mistakes notebook: the memory of each item replayed from the record, its rules (same-day
// answers, leaving at 21 days of stability and coming back), wrong answers of every kind of attempt
// found again after the record is reopened, and a review session that reschedules them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "study/learner_record.h"
#include "study/memory/item_memory.h"
#include "study/memory/local_day.h"
#include "study/memory/review_session.h"

namespace vl::study {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kHour = 3600 * 1000;
const std::int64_t kDay0 = localDay(1765800000000);  // December 2025

// `hour` o'clock of local day kDay0 + `day`.
std::int64_t at(std::int64_t day, int hour) { return localDayStartMs(kDay0 + day) + hour * kHour; }

const QuestionKey kQ{"Questões de Legislação", "LEG-0001"};

ItemAnswer answer(std::int64_t ms, bool right, const QuestionKey &key = kQ, bool sign = false) {
  return {key, sign, ms, right};
}

ItemMemory only(const std::vector<ItemMemory> &items) {  // a copy: callers pass a temporary list
  EXPECT_EQ(items.size(), 1u);
  return items.empty() ? ItemMemory{} : items.front();
}

TEST(Notebook, WrongAnswerEntersAndIsDueTheNextDay) {
  const auto items = replayAnswers({answer(at(0, 10), false)}, at(0, 11));
  const ItemMemory &m = only(items);
  EXPECT_TRUE(m.inNotebook);
  EXPECT_EQ(m.answers, 1);
  EXPECT_EQ(m.wrong, 1);
  EXPECT_NEAR(m.state.stability, fsrs::initial(fsrs::Rating::Again).stability, 1e-12);
  EXPECT_EQ(m.dueMs, localDayStartMs(kDay0 + 1));
  EXPECT_FALSE(isDue(m, at(0, 23)));
  EXPECT_TRUE(isDue(m, at(1, 0)));
  // A right first answer is remembered but not in the notebook.
  const ItemMemory &right = only(replayAnswers({answer(at(0, 10), true)}, at(9, 0)));
  EXPECT_FALSE(right.inNotebook);
  EXPECT_FALSE(isDue(right, at(9, 0)));
}

TEST(Notebook, SecondAnswerOnTheSameDayIsNotAReview) {
  struct Case {
    const char *name;
    bool first, second;
    bool inNotebook;
    std::int64_t dueDay;
  };
  const fsrs::MemoryState again = fsrs::initial(fsrs::Rating::Again), good = fsrs::initial(fsrs::Rating::Good);
  for (const Case &c :
       {Case{"wrong, then right", false, true, true, 1}, Case{"right, then wrong", true, false, true, 1},
        Case{"right twice", true, true, false, fsrs::scheduledDays(good.stability)}}) {
    const ItemMemory &m = only(replayAnswers({answer(at(0, 9), c.first), answer(at(0, 21), c.second)}, at(0, 22)));
    const fsrs::MemoryState expected = c.first ? good : again;
    EXPECT_DOUBLE_EQ(m.state.stability, expected.stability) << c.name;
    EXPECT_DOUBLE_EQ(m.state.difficulty, expected.difficulty) << c.name;
    EXPECT_EQ(m.lastReviewMs, at(0, 9)) << c.name;
    EXPECT_EQ(m.answers, 2) << c.name;
    EXPECT_EQ(m.inNotebook, c.inNotebook) << c.name;
    EXPECT_EQ(m.dueMs, localDayStartMs(kDay0 + c.dueDay)) << c.name;
  }
  // The next day counts again: one review one day after the first answer.
  const ItemMemory &m =
      only(replayAnswers({answer(at(0, 9), false), answer(at(0, 21), true), answer(at(1, 8), true)}, at(1, 9)));
  const fsrs::MemoryState expected = fsrs::next(fsrs::initial(fsrs::Rating::Again), 1, fsrs::Rating::Good);
  EXPECT_DOUBLE_EQ(m.state.stability, expected.stability);
}

TEST(Notebook, LeavesPastTwentyOneDaysAndComesBackWhenWrongAgain) {
  std::vector<ItemAnswer> answers = {answer(at(0, 10), false)};
  std::int64_t day = 0;
  ItemMemory m = only(replayAnswers(answers, at(0, 11)));
  int reviews = 0;
  while (m.inNotebook) {
    ASSERT_LE(m.state.stability, kNotebookExitStabilityDays);
    ASSERT_LT(++reviews, 20);
    day = localDay(m.dueMs) - kDay0;  // answered right on the day it falls due
    answers.push_back(answer(at(day, 10), true));
    m = only(replayAnswers(answers, at(day, 11)));
  }
  EXPECT_GT(m.state.stability, kNotebookExitStabilityDays);
  EXPECT_GT(reviews, 2);
  EXPECT_FALSE(isDue(m, at(day + 400, 0)));  // out of the notebook: never due
  answers.push_back(answer(at(day + 30, 10), false));
  m = only(replayAnswers(answers, at(day + 30, 11)));
  EXPECT_TRUE(m.inNotebook);
  EXPECT_EQ(m.wrong, 2);
  EXPECT_LE(m.state.stability, kNotebookExitStabilityDays);
  const std::int64_t dueDay = kDay0 + day + 30 + fsrs::scheduledDays(m.state.stability);
  EXPECT_EQ(m.dueMs, localDayStartMs(dueDay));
  EXPECT_TRUE(isDue(m, localDayStartMs(dueDay)));
}

TEST(Notebook, OrderOfTheRecordDoesNotMatterAndLaterAnswersWait) {
  const std::vector<ItemAnswer> inOrder = {answer(at(0, 9), false), answer(at(2, 9), true), answer(at(5, 9), false)};
  const std::vector<ItemAnswer> shuffled = {inOrder[2], inOrder[0], inOrder[1]};
  const ItemMemory a = only(replayAnswers(inOrder, at(6, 0)));
  const ItemMemory b = only(replayAnswers(shuffled, at(6, 0)));
  EXPECT_DOUBLE_EQ(a.state.stability, b.state.stability);
  EXPECT_EQ(a.dueMs, b.dueMs);
  // An answer after "now" (a clock set back) is left out.
  EXPECT_EQ(only(replayAnswers(inOrder, at(3, 0))).answers, 2);
}

TEST(Notebook, SignItemAndQuestionWithTheSameKeyAreApart) {
  const QuestionKey key{"Placas", "R-1"};
  const auto items = replayAnswers({answer(at(0, 9), false, key, true), answer(at(0, 9), true, key, false)}, at(1, 9));
  ASSERT_EQ(items.size(), 2u);
  const auto sign = std::find_if(items.begin(), items.end(), [](const ItemMemory &m) { return m.signItem; });
  ASSERT_NE(sign, items.end());
  EXPECT_TRUE(sign->inNotebook);
  EXPECT_EQ(dueItems(items, at(1, 9)).size(), 1u);
}

TEST(Notebook, DueItemsMostOverdueFirst) {
  const QuestionKey q2{"Questões de Legislação", "LEG-0002"};
  const auto items = replayAnswers({answer(at(3, 9), false, q2), answer(at(0, 9), false)}, at(9, 0));
  const auto due = dueItems(items, at(9, 0));
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due[0].key, kQ);
  EXPECT_EQ(due[1].key, q2);
}

struct TempRecord {
  TempRecord() {
    char pattern[] = "/tmp/vl-notebook-XXXXXX";
    dir = mkdtemp(pattern);
  }
  ~TempRecord() { fs::remove_all(dir); }
  std::string path() const { return (fs::path(dir) / "r.db").string(); }
  std::string dir;
};

AttemptQuestion asked(const QuestionKey &key, int correct, std::optional<int> chosen, bool sign = false) {
  AttemptQuestion q;
  q.key = key;
  q.correct = correct;
  q.chosen = chosen;
  q.signItem = sign;
  q.shownOrder = sign ? "" : "1,2,3,4";
  return q;
}

// Wrong answers from a simulado, a subject exam and a sign game, written as those windows write
// them; a simulado still running does not count yet.
void giveWrongAnswers(LearnerRecord &record) {
  AttemptStart simulado;
  simulado.title = "Nacional";
  simulado.questions = {asked({"Questões de Sinalização", "SIN-0001"}, 0, {}),
                        asked({"Questões de Sinalização", "SIN-0002"}, 1, {})};
  const std::int64_t s = record.startAttempt(simulado, at(0, 9));
  record.recordAnswer(s, 0, 2, at(0, 9) + 1000, 1000, 0);  // wrong
  record.recordAnswer(s, 1, 1, at(0, 9) + 2000, 1000, 0);  // right
  const std::int64_t running = record.startAttempt(simulado, at(0, 9));
  record.recordAnswer(running, 0, 3, at(0, 9) + 3000, 1000, 0);
  record.finishAttempt(s, 1, false, 5000, at(0, 10));

  AttemptStart exam;
  exam.mode = AttemptMode::SubjectExam;
  exam.title = "Prova de legislação";
  const std::int64_t e = record.startAttempt(exam, at(0, 11));
  record.addAnswer(e, asked({"Questões de Legislação", "LEG-0007"}, 2, 0), at(0, 11));  // wrong, exam left open

  AttemptStart game;
  game.mode = AttemptMode::Game;
  game.title = "Jogo das Placas";
  const std::int64_t g = record.startAttempt(game, at(0, 12));
  record.addAnswer(g, asked({"Placas de Regulamentação", "R-19"}, 0, 1, true), at(0, 12));  // wrong
  record.addAnswer(g, asked({"Placas de Regulamentação", "R-1"}, 0, 0, true), at(0, 12));   // right
}

TEST(Notebook, WrongAnswersOfEveryKindAreThereAfterReopeningAndAReviewReschedulesThem) {
  TempRecord dir;
  {
    LearnerRecord record(dir.path(), at(0, 8));
    giveWrongAnswers(record);
  }
  LearnerRecord record(dir.path(), at(1, 8));
  ASSERT_TRUE(record.openReport().notice().empty());
  const auto memories = itemMemories(record, at(1, 8));
  EXPECT_EQ(memories.size(), 5u);  // the running simulado's answer waits for its end
  std::vector<ItemMemory> due = dueItems(record, at(1, 8));
  ASSERT_EQ(due.size(), 3u);
  std::set<std::string> ids;
  for (const ItemMemory &m : due) ids.insert(m.key.id);
  EXPECT_EQ(ids, (std::set<std::string>{"SIN-0001", "LEG-0007", "R-19"}));
  EXPECT_TRUE(std::any_of(due.begin(), due.end(), [](const ItemMemory &m) { return m.signItem; }));

  const std::vector<QuestionKey> signs = {{"Placas de Regulamentação", "R-1"},
                                          {"Placas de Regulamentação", "R-19"},
                                          {"Placas de Regulamentação", "R-2"},
                                          {"Placas de Advertência", "A-1a"},
                                          {"Placas de Advertência", "A-2a"}};
  ReviewSession session(record, due, signs, at(1, 9), 7);
  ASSERT_EQ(session.count(), 3);
  for (int k = 0; k < session.count(); ++k) {
    const ReviewItem &item = session.item(k);
    if (item.memory.signItem) {
      ASSERT_EQ(item.choices.size(), 4u);
      EXPECT_EQ(item.choices[std::size_t(item.correct)], item.memory.key);
      EXPECT_EQ(std::count(item.choices.begin(), item.choices.end(), item.memory.key), 1);
    } else {
      EXPECT_EQ(item.order[std::size_t(item.correct)], 1);
    }
    EXPECT_TRUE(session.answer(k, item.correct, at(1, 9) + k * 1000, 1000));
    EXPECT_FALSE(session.answer(k, item.correct, at(1, 9) + k * 1000, 1000));  // once only
  }
  session.finish(at(1, 10));
  EXPECT_TRUE(dueItems(record, at(1, 11)).empty());
  // Still in the notebook, due later than the next day; the review is kept as an attempt.
  for (const ItemMemory &m : itemMemories(record, at(1, 11))) {
    if (!ids.count(m.key.id)) continue;
    EXPECT_TRUE(m.inNotebook) << m.key.id;
    EXPECT_GE(m.lastReviewMs, at(1, 9)) << m.key.id;
    EXPECT_GT(m.dueMs, localDayStartMs(kDay0 + 2)) << m.key.id;
  }
  const auto reviews = record.finishedAttempts(AttemptMode::Review);
  ASSERT_EQ(reviews.size(), 1u);
  EXPECT_EQ(reviews[0].rightCount, 3);
  EXPECT_EQ(reviews[0].questionCount, 3);
}

}  // namespace
}  // namespace vl::study
