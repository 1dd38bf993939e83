#include "study/pages/simulado_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/message_box.h"
#include "shell/module_database.h"
#include "study/learner_record.h"
#include "study/pages/simulado_result.h"
#include "study/pages/simulado_window.h"

namespace vl {

namespace {

const QString kTitle = QStringLiteral("Simulado oficial");

std::string minutesKey(const study::SimuladoRule &rule) { return "simulado.minutos." + rule.name; }
std::string doubleKey(const study::SimuladoRule &rule) { return "simulado.dobro." + rule.name; }

QString verdictText(const study::AttemptSummary &a) {
  if (!a.passed) return QStringLiteral("Interrompido");
  return *a.passed ? QStringLiteral("Aprovado") : QStringLiteral("Reprovado");
}

}  // namespace

SimuladoPage::SimuladoPage(TVLTables &tables, ModuleIdentity identity, study::LearnerRecord &record,
                           std::function<void(const QString &)> jump, QObject *parent)
    : QObject(parent), m_identity(std::move(identity)), m_record(record), m_jump(std::move(jump)), m_bank(tables) {
  build();
}

SimuladoPage::~SimuladoPage() {
  if (m_page && !m_page->parent()) delete m_page;
}

void SimuladoPage::build() {
  m_page = new QWidget;
  m_page->setObjectName(QStringLiteral("tabSheetSimulado"));
  auto *column = new QVBoxLayout(m_page);
  auto *form = new QFormLayout;
  m_rule = new QComboBox(m_page);
  m_rule->setObjectName(QStringLiteral("comboSimuladoRule"));
  m_rule->setMaximumWidth(420);
  m_minutes = new QSpinBox(m_page);
  m_minutes->setObjectName(QStringLiteral("spinSimuladoMinutes"));
  m_minutes->setRange(5, 300);
  m_minutes->setSuffix(QStringLiteral(" minutos"));
  m_minutes->setToolTip(QStringLiteral("A duração da prova no seu Detran"));
  m_minutes->setMaximumWidth(140);
  m_double = new QCheckBox(QStringLiteral("Tempo em &dobro (candidatos com TEA, TDAH ou dislexia)"), m_page);
  m_double->setObjectName(QStringLiteral("checkSimuladoDoubleTime"));
  form->addRow(QStringLiteral("&Regra:"), m_rule);
  form->addRow(QStringLiteral("&Duração:"), m_minutes);
  form->addRow(QString(), m_double);
  column->addLayout(form);
  m_note = new QLabel(m_page);
  m_note->setObjectName(QStringLiteral("labelSimuladoNote"));
  m_note->setWordWrap(true);
  column->addWidget(m_note);
  auto *buttons = new QHBoxLayout;
  m_start = new QPushButton(QStringLiteral("&Iniciar simulado"), m_page);
  m_start->setObjectName(QStringLiteral("buttonSimuladoStart"));
  m_resume = new QPushButton(QStringLiteral("&Continuar o simulado interrompido"), m_page);
  m_resume->setObjectName(QStringLiteral("buttonSimuladoResume"));
  buttons->addWidget(m_start);
  buttons->addWidget(m_resume);
  buttons->addStretch(1);
  column->addLayout(buttons);
  m_summary = new QLabel(m_page);
  m_summary->setObjectName(QStringLiteral("labelSimuladoSummary"));
  column->addWidget(m_summary);
  m_list = new QTreeWidget(m_page);
  m_list->setObjectName(QStringLiteral("listSimulados"));
  m_list->setRootIsDecorated(false);
  m_list->setUniformRowHeights(true);
  m_list->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Acertos"), QStringLiteral("Resultado"),
                           QStringLiteral("Tempo"), QStringLiteral("Regra")});
  m_list->setToolTip(QStringLiteral("Enter ou duplo clique mostra o resultado"));
  const QFontMetrics metrics(m_list->font());
  const int widths[] = {metrics.horizontalAdvance(QStringLiteral("00/00/0000 00:00")),
                        metrics.horizontalAdvance(QStringLiteral("00 de 00")),
                        metrics.horizontalAdvance(QStringLiteral("Interrompido")),
                        metrics.horizontalAdvance(QStringLiteral("0:00:00"))};
  for (int c = 0; c < 4; ++c) m_list->setColumnWidth(c, widths[c] + 24);
  column->addWidget(m_list, 1);
  connect(m_rule, &QComboBox::currentIndexChanged, this, &SimuladoPage::ruleChosen);
  connect(m_minutes, &QSpinBox::valueChanged, this, &SimuladoPage::savePreferences);
  connect(m_double, &QCheckBox::toggled, this, &SimuladoPage::savePreferences);
  connect(m_start, &QPushButton::clicked, this, &SimuladoPage::start);
  connect(m_resume, &QPushButton::clicked, this, &SimuladoPage::resume);
  connect(m_list, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem *item) { review(item->data(0, Qt::UserRole).toLongLong()); });
}

void SimuladoPage::show() {
  fillRules();
  fillList();
}

void SimuladoPage::refresh() { fillList(); }

void SimuladoPage::fillRules() {
  m_filling = true;
  const QString chosen = m_rule->currentText();
  m_rule->clear();
  try {
    m_rules = m_bank.rules();
  } catch (const ModuleError &e) {
    m_rules.clear();
    ErrorBox({e.message()}, kTitle);
  }
  for (const SimuladoRuleText &r : m_rules) m_rule->addItem(QString::fromStdString(r.rule.name));
  if (const int k = m_rule->findText(chosen); k >= 0) m_rule->setCurrentIndex(k);
  m_filling = false;
  m_start->setEnabled(!m_rules.isEmpty());
  ruleChosen();
}

const SimuladoRuleText *SimuladoPage::currentRule() const {
  const int k = m_rule->currentIndex();
  return k >= 0 && k < m_rules.size() ? &m_rules[k] : nullptr;
}

void SimuladoPage::ruleChosen() {
  if (m_filling) return;
  const SimuladoRuleText *r = currentRule();
  m_filling = true;
  if (r) {
    m_minutes->setValue(std::stoi(m_record.preference(minutesKey(r->rule), std::to_string(r->rule.minutes))));
    m_double->setEnabled(r->rule.doubleTimeAllowed);
    m_double->setChecked(r->rule.doubleTimeAllowed && m_record.preference(doubleKey(r->rule), "0") == "1");
    m_note->setText(!r->note.isEmpty() ? r->note
                                       : QStringLiteral("%1 questões, aprovação com %2 acertos.")
                                             .arg(r->rule.questionCount)
                                             .arg(r->rule.passMark));
  } else {
    m_note->setText(QStringLiteral("O módulo não traz nenhuma regra de simulado."));
  }
  m_filling = false;
}

void SimuladoPage::savePreferences() {
  const SimuladoRuleText *r = currentRule();
  if (m_filling || !r) return;
  try {
    m_record.setPreference(minutesKey(r->rule), std::to_string(m_minutes->value()));
    m_record.setPreference(doubleKey(r->rule), m_double->isChecked() ? "1" : "0");
  } catch (const std::exception &) {
    // The choice still holds for this attempt; the record's failure is told when an answer is kept.
  }
}

void SimuladoPage::fillList() {
  std::vector<study::AttemptSummary> past;
  bool interrupted = false;
  try {
    past = m_record.finishedAttempts(study::AttemptMode::Simulado);
    interrupted = m_record.unfinishedAttempt(study::AttemptMode::Simulado).has_value();
  } catch (const std::exception &) {
  }
  m_resume->setVisible(interrupted);
  QList<QTreeWidgetItem *> items;
  items.reserve(int(past.size()));
  int passed = 0;
  for (const study::AttemptSummary &a : past) {
    auto *item = new QTreeWidgetItem(
        QStringList{QDateTime::fromMSecsSinceEpoch(a.startedMs).toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                    QStringLiteral("%1 de %2").arg(a.rightCount).arg(a.questionCount), verdictText(a),
                    clockText(a.elapsedMs), QString::fromStdString(a.title)});
    item->setData(0, Qt::UserRole, qlonglong(a.id));
    items.append(item);
    passed += a.passed.value_or(false) ? 1 : 0;
  }
  m_list->clear();
  m_list->addTopLevelItems(items);
  m_summary->setText(past.empty() ? QStringLiteral("Você ainda não fez nenhum simulado.")
                                  : QStringLiteral("Seus simulados: %1, aprovado em %2.").arg(past.size()).arg(passed));
  if (!items.isEmpty()) m_list->setCurrentItem(items.first());
}

QString SimuladoPage::announcement() const { return m_summary->text(); }

void SimuladoPage::composeCopy(QTextDocument &buffer) const {
  QStringList lines{kTitle, m_summary->text(), QString()};
  QStringList captions;
  for (int c = 0; c < m_list->columnCount(); ++c) captions << m_list->headerItem()->text(c);
  lines << captions.join(QLatin1Char('\t'));
  for (int r = 0; r < m_list->topLevelItemCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < m_list->columnCount(); ++c) cells << m_list->topLevelItem(r)->text(c);
    lines << cells.join(QLatin1Char('\t'));
  }
  buffer.setPlainText(lines.join(QLatin1Char('\n')));
}

}  // namespace vl
