#include "study/pages/answer_recording.h"

#include <QDateTime>
#include <QPointer>

#include <memory>

#include "learning/exam_launcher.h"
#include "learning/exam_window.h"
#include "learning/game_install.h"
#include "learning/game_window.h"
#include "shell/vl_tables.h"
#include "study/learner_record.h"

namespace vl {

namespace {

std::int64_t now() { return QDateTime::currentMSecsSinceEpoch(); }

// One window's attempt, started with its first answer; a record that fails is left alone for the
// rest of the window (the exam or game goes on as before).
struct WindowAttempt {
  study::LearnerRecord &record;
  study::AttemptMode mode;
  std::string title;
  std::int64_t id = 0;
  bool broken = false;

  void add(const study::AttemptQuestion &q) {
    if (broken) return;
    try {
      if (id == 0) {
        study::AttemptStart start;
        start.mode = mode;
        start.title = title;
        id = record.startAttempt(start, now());
      }
      record.addAnswer(id, q, now());
    } catch (const std::exception &) {
      broken = true;
    }
  }
  void finish(int right, std::int64_t elapsedMs) {
    if (broken || id == 0) return;
    try {
      record.finishAttempt(id, right, std::nullopt, elapsedMs, now());
    } catch (const std::exception &) {
    }
    id = 0;
  }
};

study::AttemptQuestion examAnswer(TfrmVLExam &window, int k) {
  const ExamSession &session = window.session();
  const QuestionState &s = session.questionState(k);
  study::AttemptQuestion q;
  q.key = {window.inputs().table.toStdString(), session.question(k).id.toStdString()};
  q.correct = s.correct;
  q.chosen = s.chosen;
  QStringList order;
  for (int n : s.order) order << QString::number(n);
  q.shownOrder = order.join(u',').toStdString();
  return q;
}

void followExam(TfrmVLExam *exam, study::LearnerRecord &record, const std::function<void()> &changed) {
  auto attempt = std::make_shared<WindowAttempt>(
      WindowAttempt{record, study::AttemptMode::SubjectExam, exam->inputs().caption.toStdString()});
  QPointer<TfrmVLExam> window = exam;
  QObject::connect(exam, &TfrmVLExam::questionAnswered, exam, [window, attempt, changed](int k) {
    if (!window || window->session().question(k).id.isEmpty()) return;  // a module without IDs
    attempt->add(examAnswer(*window, k));
    if (changed) changed();
  });
  QObject::connect(exam, &TfrmVLExam::examFinished, exam, [window, attempt] {
    if (window) attempt->finish(window->session().rightCount(), window->session().elapsed());
  });
}

void followGame(TfrmVLGame *game, TVLTables &tables, study::LearnerRecord &record,
                const std::function<void()> &changed) {
  auto attempt = std::make_shared<WindowAttempt>(
      WindowAttempt{record, study::AttemptMode::Game, game->setup().title.toStdString()});
  auto right = std::make_shared<int>(0);
  QPointer<TfrmVLGame> window = game;
  QObject::connect(game, &TfrmVLGame::signAnswered, game,
                   [window, attempt, right, &tables, changed](int index, bool ok) {
                     if (!window) return;
                     const GameSign &sign = window->session().pool().sign(index);
                     TVLTable *table = tables.Item(sign.tableIndex);
                     if (sign.code.isEmpty() || !table) return;  // a sign without a code cannot be found again
                     study::AttemptQuestion q;
                     q.key = {table->name().toStdString(), sign.code.toStdString()};
                     q.signItem = true;
                     q.correct = 0;
                     q.chosen = ok ? 0 : 1;
                     *right += ok;
                     attempt->add(q);
                     if (changed) changed();
                   });
  QObject::connect(game, &QObject::destroyed, [attempt, right] { attempt->finish(*right, 0); });
}

}  // namespace

void installAnswerRecording(ExamLauncher &launcher, TVLTables &tables, study::LearnerRecord &record,
                            std::function<void()> changed) {
  QObject::connect(&launcher, &ExamLauncher::examOpened, &launcher,
                   [&record, changed](TfrmVLExam *exam) { followExam(exam, record, changed); });
  QObject::connect(&launcher, &ExamLauncher::gameOpened, &launcher, [&tables, &record, changed] {
    if (TfrmVLGame *game = openGameWindow()) followGame(game, tables, record, changed);
  });
}

}  // namespace vl
