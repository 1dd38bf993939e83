#pragma once
// The "Simulado oficial" topic page: the rule, the learner's minutes and double time, the start
// (or the resumption of an interrupted attempt) and the learner's past simulados.
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

#include "study/pages/simulado_bank.h"
#include "study/pages/simulado_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTextDocument;
class QTreeWidget;

namespace vl {

class TVLTables;
namespace study {
class LearnerRecord;
}

class SimuladoPage : public QObject {
  Q_OBJECT
 public:
  // The module's GUID and version, recorded beside each question.
  using ModuleIdentity = std::function<std::pair<QString, QString>()>;
  SimuladoPage(TVLTables &tables, ModuleIdentity identity, study::LearnerRecord &record,
               std::function<void(const QString &)> jump, QObject *parent = nullptr);
  ~SimuladoPage() override;

  QWidget *widget() const { return m_page; }
  // Fills the page from the module and the record.
  void show();
  void refresh();
  // Draws and opens a new simulado under the chosen rule (asks first when one is interrupted).
  void start();
  // Opens the interrupted simulado, when there is one.
  bool resume();
  // Opens a handed-in attempt's result.
  void review(std::int64_t attempt);
  // Closes a running simulado window, keeping its attempt.
  void closeWindow();
  SimuladoWindow *simuladoWindow() const { return m_simulado; }
  QString announcement() const;
  // The copy of the page: title, summary, then the list's captions and rows separated by tabs.
  void composeCopy(QTextDocument &buffer) const;
  QTreeWidget *list() const { return m_list; }
  study::LearnerRecord &record() const { return m_record; }

 private:
  void build();
  void fillRules();
  void fillList();
  void ruleChosen();
  void savePreferences();
  const SimuladoRuleText *currentRule() const;
  void open(std::int64_t attempt);

  ModuleIdentity m_identity;
  study::LearnerRecord &m_record;
  std::function<void(const QString &)> m_jump;
  SimuladoBank m_bank;
  QList<SimuladoRuleText> m_rules;
  QPointer<SimuladoWindow> m_simulado;
  bool m_filling = false;
  QPointer<QWidget> m_page;  // owned by the viewer pages once added there
  QComboBox *m_rule = nullptr;
  QSpinBox *m_minutes = nullptr;
  QCheckBox *m_double = nullptr;
  QLabel *m_note = nullptr;
  QPushButton *m_start = nullptr;
  QPushButton *m_resume = nullptr;
  QLabel *m_summary = nullptr;
  QTreeWidget *m_list = nullptr;
};

}  // namespace vl
