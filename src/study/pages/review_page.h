#pragma once
// The "Revisão" topic page: the mistakes notebook ("Caderno de erros") with the items due today,
// and the review session on the page itself. Questions are asked as in an exam; once answered,
// the right answer and its explanation show at once. Sign items show the picture with four names.
// Every answer goes to the learner's record at once and reschedules its item.
// Keys in a session: 1-4 choose, Enter goes on, Esc ends the session.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

#include "study/pages/simulado_bank.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QTextDocument;
class QTreeWidget;

namespace vl {

class TVLTables;
namespace study {
class LearnerRecord;
class ReviewSession;
struct ItemMemory;
}  // namespace study

class ReviewPage : public QObject {
  Q_OBJECT
 public:
  ReviewPage(TVLTables &tables, study::LearnerRecord &record, std::function<void(const QString &)> jump,
             QObject *parent = nullptr);
  ~ReviewPage() override;

  QWidget *widget() const { return m_page; }
  // Fills the overview from the record (the session, when one runs, stays).
  void show();
  // Starts a session with the items due now; false (with the reason on the page) when none.
  bool start();
  // Ends a running session (its answers are already kept).
  void endSession();
  bool running() const { return m_session != nullptr; }
  // The items due now, as the welcome topic counts them.
  int dueCount();
  QString announcement() const;
  void composeCopy(QTextDocument &buffer) const;
  // Test access.
  QTreeWidget *notebookList() const { return m_list; }
  const study::ReviewSession *session() const { return m_session.get(); }
  void choose(int slot);
  void goOn();

 signals:
  // An answer was recorded or the session ended: the due count may have changed.
  void changed();

 private:
  void build();
  QWidget *buildOverview();
  QWidget *buildSessionPage();
  void fillOverview();
  void showItem();
  void showAnswer();
  void recordFailure(const std::exception &e);
  QString itemText(const study::ItemMemory &item);
  QString answerText(int slot);

  study::LearnerRecord &m_record;
  std::function<void(const QString &)> m_jump;
  SimuladoBank m_bank;
  std::unique_ptr<study::ReviewSession> m_session;
  int m_current = 0;
  QString m_lastSummary;
  QElapsedTimer m_shown;
  QPointer<QWidget> m_page;  // owned by the viewer pages once added there
  QStackedWidget *m_pages = nullptr;
  QLabel *m_summary = nullptr;
  QPushButton *m_start = nullptr;
  QTreeWidget *m_list = nullptr;
  QLabel *m_header = nullptr;
  QLabel *m_question = nullptr;
  QLabel *m_sign = nullptr;
  QPushButton *m_answers[4] = {};
  QLabel *m_verdict = nullptr;
  QLabel *m_explanation = nullptr;
  QPushButton *m_basis = nullptr;
  QPushButton *m_next = nullptr;
  QPushButton *m_end = nullptr;
  QString m_basisTarget;
};

}  // namespace vl
