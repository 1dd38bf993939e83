// The FSRS-6 scheduler against the reference values of the published implementations (the
// py-fsrs and fsrs-rs test suites, default parameters).
#include <gtest/gtest.h>

#include <vector>

#include "study/memory/fsrs.h"

namespace vl::study::fsrs {
namespace {

TEST(Fsrs, FirstAnswerGivesThePublishedInitialMemory) {
  struct Case {
    Rating rating;
    double stability, difficulty;
  };
  for (const Case &c : {Case{Rating::Again, 0.212, 6.4133}, Case{Rating::Hard, 1.2931, 5.11217071},
                        Case{Rating::Good, 2.3065, 2.11810397}, Case{Rating::Easy, 8.2956, 1.0}}) {
    const MemoryState m = initial(c.rating);
    EXPECT_NEAR(m.stability, c.stability, 1e-6) << int(c.rating);
    EXPECT_NEAR(m.difficulty, c.difficulty, 1e-6) << int(c.rating);
  }
}

// Again, then Good the same day and after 1, 3, 8 and 21 days.
MemoryState walk(const Parameters &p) {
  MemoryState m = initial(Rating::Again, p);
  for (double days : {0.0, 1.0, 3.0, 8.0, 21.0}) m = next(m, days, Rating::Good, p);
  return m;
}

TEST(Fsrs, ReviewSequenceReachesTheReferenceMemoryState) {
  const MemoryState m = walk(defaultParameters());
  EXPECT_NEAR(m.stability, 53.62691, 1e-4);
  EXPECT_NEAR(m.difficulty, 6.3574867, 1e-4);
  // The same with the same-day step switched off (w17..w19 = 0).
  Parameters frozen = defaultParameters();
  frozen.w[17] = frozen.w[18] = frozen.w[19] = 0.0;
  const MemoryState f = walk(frozen);
  EXPECT_NEAR(f.stability, 53.335106, 1e-4);
  EXPECT_NEAR(f.difficulty, 6.3574867, 1e-4);
}

// py-fsrs' scheduler test: 13 ratings, each given when the card falls due, with its learning
// steps of 1 and 10 minutes and relearning step of 10 minutes (same-day answers).
TEST(Fsrs, IntervalsFollowTheReferenceSchedule) {
  const std::vector<int> expected = {0, 2, 11, 46, 163, 498, 0, 0, 2, 4, 7, 12, 21};
  std::vector<int> got;
  MemoryState m = initial(Rating::Good);
  got.push_back(0);              // learning step: 10 minutes
  m = next(m, 0, Rating::Good);  // graduates
  int interval = scheduledDays(m.stability);
  got.push_back(interval);
  for (int k = 0; k < 4; ++k) {
    m = next(m, interval, Rating::Good);
    interval = scheduledDays(m.stability);
    got.push_back(interval);
  }
  m = next(m, interval, Rating::Again);  // lapse: relearning step of 10 minutes
  got.push_back(0);
  m = next(m, 0, Rating::Again);
  got.push_back(0);
  m = next(m, 0, Rating::Good);
  interval = scheduledDays(m.stability);
  got.push_back(interval);
  for (int k = 0; k < 4; ++k) {
    m = next(m, interval, Rating::Good);
    interval = scheduledDays(m.stability);
    got.push_back(interval);
  }
  EXPECT_EQ(got, expected);
}

TEST(Fsrs, RecallIsNinetyPercentAfterOneStability) {
  for (double s : {0.5, 2.3065, 21.0, 400.0}) {
    EXPECT_NEAR(retrievability(s, s), 0.9, 1e-12) << s;
    EXPECT_NEAR(intervalDays(s), s, 1e-9) << s;
  }
  EXPECT_DOUBLE_EQ(retrievability(5, 0), 1.0);
  EXPECT_LT(retrievability(5, 30), retrievability(5, 10));
  EXPECT_LT(intervalDays(10, 0.95), intervalDays(10, 0.9));
}

TEST(Fsrs, ScheduledDaysAreWholeAndBounded) {
  EXPECT_EQ(scheduledDays(0.212), 1);  // never the same day
  EXPECT_EQ(scheduledDays(2.6), 3);
  EXPECT_EQ(scheduledDays(1e9), 36500);
}

TEST(Fsrs, DifficultyStaysWithinOneAndTen) {
  MemoryState easy = initial(Rating::Easy);
  MemoryState hard = initial(Rating::Again);
  for (int k = 0; k < 50; ++k) {
    easy = next(easy, 1, Rating::Easy);
    hard = next(hard, 1, Rating::Again);
  }
  EXPECT_DOUBLE_EQ(easy.difficulty, 1.0);
  EXPECT_LE(hard.difficulty, 10.0);
  EXPECT_GT(hard.difficulty, 9.0);
  EXPECT_GT(hard.stability, 0.0);
}

}  // namespace
}  // namespace vl::study::fsrs
