#pragma once
// The "Meu progresso" topic page: the readiness for the chosen rule set, the learner's exam date
// and today's plan, and four charts (subjects, weeks, simulados, reviews due).
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>

#include "study/pages/simulado_bank.h"
#include "study/progress/progress_figures.h"
#include "study/progress/study_plan.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QTextDocument;

QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

namespace vl {

class TVLTables;
namespace study {
class LearnerRecord;
}

// What the page asks of the main window: whether a topic is read, its caption, and showing it.
struct ProgressTopics {
  std::function<bool(const QString &topicId)> isRead;
  std::function<QString(const QString &topicId)> caption;
  std::function<void(const QString &topicId)> show;
};

class ProgressPage : public QObject {
  Q_OBJECT
 public:
  ProgressPage(TVLTables &tables, study::LearnerRecord &record, ProgressTopics topics, QObject *parent = nullptr);
  ~ProgressPage() override;

  QWidget *widget() const { return m_page; }
  // Reads the module's rules and bank, then computes and draws every figure.
  void show();
  // Computes and draws again (the record or the read marks changed).
  void refresh();
  QString announcement() const;
  const study::ProgressFigures &figures() const { return m_figures; }
  // The rule set the readiness is computed for; empty when the module has none.
  QString chosenRuleName() const;
  // The page as text, for the clipboard.
  void composeCopy(QTextDocument &buffer) const;
  // The page as a document with the charts' pictures, for the printer.
  void composePrint(QTextDocument &buffer) const;

  // The clock the figures are computed at (tests set it).
  std::function<std::int64_t()> now;
  // Today's local date (tests set it with the clock).
  std::function<QDate()> today;

 private:
  void build();
  QWidget *buildHeader();
  void readModule();
  void ruleChosen();
  void examDateChanged();
  void fill();
  void fillReadiness();
  void fillPlan();
  QStringList planLines(bool links) const;
  QStringList figureLines() const;
  QStringList summaryLines() const;
  const SimuladoRuleText *currentRule() const;

  study::LearnerRecord &m_record;
  ProgressTopics m_topics;
  SimuladoBank m_bank;
  QList<SimuladoRuleText> m_rules;
  study::QuestionPool m_pool;                                       // every subject's question IDs
  std::map<std::string, std::vector<std::string>> m_subjectTopics;  // topics the questions explain
  study::ProgressFigures m_figures;
  std::optional<study::StudyPlan> m_plan;
  QString m_planProblem;
  bool m_filling = false;
  QPointer<QWidget> m_page;
  QComboBox *m_rule = nullptr;
  QCheckBox *m_hasExamDate = nullptr;
  QDateEdit *m_examDate = nullptr;
  QLabel *m_readiness = nullptr;
  QProgressBar *m_readinessBar = nullptr;
  QLabel *m_readinessWhy = nullptr;
  QLabel *m_planText = nullptr;
  QLabel *m_empty = nullptr;
  QList<QChartView *> m_charts;
};

}  // namespace vl
