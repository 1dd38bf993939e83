#include "study/pages/progress_page.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

#include "shell/module_database.h"
#include "study/learner_record.h"
#include "study/memory/local_day.h"
#include "study/pages/progress_charts.h"

namespace vl {

namespace {

const QString kTitle = QStringLiteral("Meu progresso");
const char *const kChartNames[] = {"chartProgressSubjects", "chartProgressWeeks", "chartProgressSimulados",
                                   "chartProgressDue"};

QString percentText(double share) { return QStringLiteral("%1 %").arg(std::lround(100 * share)); }

QLabel *wrappedLabel(QWidget *parent, const char *name) {
  auto *label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setWordWrap(true);
  return label;
}

// The topic a question's legal-basis link leads to ("TOPIC#anchor").
QString topicOfJump(const QString &jump) {
  const qsizetype hash = jump.indexOf(u'#');
  return (hash < 0 ? jump : jump.left(hash)).trimmed().toUpper();
}

}  // namespace

ProgressPage::ProgressPage(TVLTables &tables, study::LearnerRecord &record, ProgressTopics topics, QObject *parent)
    : QObject(parent), m_record(record), m_topics(std::move(topics)), m_bank(tables) {
  now = [] { return QDateTime::currentMSecsSinceEpoch(); };
  today = [] { return QDate::currentDate(); };
  build();
}

ProgressPage::~ProgressPage() {
  if (m_page && !m_page->parent()) delete m_page;
}

void ProgressPage::build() {
  auto *scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("tabSheetProgress"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  m_page = scroll;
  auto *inside = new QWidget;
  auto *column = new QVBoxLayout(inside);
  column->addWidget(buildHeader());
  m_empty = wrappedLabel(inside, "labelProgressEmpty");
  m_empty->setText(
      QStringLiteral("Você ainda não respondeu nenhuma questão. Faça uma prova, um simulado ou um jogo, "
                     "e seu progresso aparece aqui."));
  column->addWidget(m_empty);
  auto *grid = new QGridLayout;
  for (int k = 0; k < 4; ++k) {
    auto *view = new QChartView(inside);
    view->setObjectName(QLatin1String(kChartNames[k]));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 280);
    grid->addWidget(view, k / 2, k % 2);
    m_charts << view;
  }
  column->addLayout(grid, 1);
  scroll->setWidget(inside);
}

QWidget *ProgressPage::buildHeader() {
  auto *header = new QWidget;
  auto *row = new QHBoxLayout(header);
  auto *form = new QFormLayout;
  m_rule = new QComboBox(header);
  m_rule->setObjectName(QStringLiteral("comboProgressRule"));
  m_rule->setMaximumWidth(360);
  auto *dateRow = new QHBoxLayout;
  m_hasExamDate = new QCheckBox(QStringLiteral("&Data da prova:"), header);
  m_hasExamDate->setObjectName(QStringLiteral("checkProgressExamDate"));
  m_examDate = new QDateEdit(header);
  m_examDate->setObjectName(QStringLiteral("dateProgressExam"));
  m_examDate->setCalendarPopup(true);
  m_examDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  dateRow->addWidget(m_hasExamDate);
  dateRow->addWidget(m_examDate);
  dateRow->addStretch(1);
  form->addRow(QStringLiteral("&Regra:"), m_rule);
  form->addRow(dateRow);
  m_readiness = wrappedLabel(header, "labelProgressReadiness");
  QFont big = m_readiness->font();
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  m_readiness->setFont(big);
  m_readinessBar = new QProgressBar(header);
  m_readinessBar->setObjectName(QStringLiteral("barProgressReadiness"));
  m_readinessBar->setRange(0, 100);
  m_readinessBar->setFormat(QStringLiteral("%p %"));
  m_readinessWhy = wrappedLabel(header, "labelProgressReadinessWhy");
  form->addRow(m_readiness);
  form->addRow(m_readinessBar);
  form->addRow(m_readinessWhy);
  row->addLayout(form, 1);
  m_planText = wrappedLabel(header, "labelProgressPlan");
  m_planText->setTextFormat(Qt::RichText);
  m_planText->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  m_planText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  m_planText->setMinimumWidth(320);
  row->addWidget(m_planText, 1);
  connect(m_rule, &QComboBox::currentIndexChanged, this, &ProgressPage::ruleChosen);
  connect(m_hasExamDate, &QCheckBox::toggled, this, &ProgressPage::examDateChanged);
  connect(m_examDate, &QDateEdit::dateChanged, this, &ProgressPage::examDateChanged);
  connect(m_planText, &QLabel::linkActivated, this, [this](const QString &topic) {
    if (m_topics.show) m_topics.show(topic);
  });
  return header;
}

void ProgressPage::show() {
  readModule();
  refresh();
}

void ProgressPage::refresh() {
  m_filling = true;
  const auto stored = study::parseIsoDay(m_record.preference(study::kExamDatePreference, ""));
  m_hasExamDate->setChecked(stored.has_value());
  m_examDate->setEnabled(stored.has_value());
  m_examDate->setDate(stored ? QDate(1970, 1, 1).addDays(*stored) : today().addDays(30));
  m_filling = false;
  fill();
}

void ProgressPage::readModule() {
  m_filling = true;
  const QString chosen = m_rule->currentText();
  m_rule->clear();
  m_pool.clear();
  m_subjectTopics.clear();
  try {
    m_rules = m_bank.rules();
    for (const SimuladoRuleText &r : m_rules)
      for (auto &[table, ids] : m_bank.pool(r.rule)) m_pool.emplace(table, std::move(ids));
    for (auto &[table, ids] : m_pool) {
      std::sort(ids.begin(), ids.end());
      std::vector<std::string> &topics = m_subjectTopics[table];
      for (const std::string &id : ids)
        if (const auto q = m_bank.question({table, id}); q && !q->jump.isEmpty())
          if (const std::string t = topicOfJump(q->jump).toStdString();
              std::find(topics.begin(), topics.end(), t) == topics.end())
            topics.push_back(t);
    }
  } catch (const ModuleError &) {
    m_rules.clear();  // the simulado page tells what is wrong with the module
  }
  for (const SimuladoRuleText &r : m_rules) m_rule->addItem(QString::fromStdString(r.rule.name));
  const QString stored = QString::fromStdString(m_record.preference("progresso.regra", chosen.toStdString()));
  if (const int k = m_rule->findText(stored); k >= 0) m_rule->setCurrentIndex(k);
  m_filling = false;
}

QString ProgressPage::chosenRuleName() const {
  const SimuladoRuleText *rule = currentRule();
  return rule ? QString::fromStdString(rule->rule.name) : QString();
}

const SimuladoRuleText *ProgressPage::currentRule() const {
  const int k = m_rule->currentIndex();
  return k >= 0 && k < m_rules.size() ? &m_rules[k] : nullptr;
}

void ProgressPage::ruleChosen() {
  if (m_filling) return;
  try {
    m_record.setPreference("progresso.regra", m_rule->currentText().toStdString());
  } catch (const std::exception &) {
    // the choice holds while the page is open
  }
  fill();
}

void ProgressPage::examDateChanged() {
  if (m_filling) return;
  m_examDate->setEnabled(m_hasExamDate->isChecked());
  const QDate date = m_examDate->date();
  try {
    m_record.setPreference(study::kExamDatePreference,
                           m_hasExamDate->isChecked() ? study::isoDayText(QDate(1970, 1, 1).daysTo(date)) : "");
  } catch (const std::exception &) {
    // the date holds while the page is open
  }
  fillPlan();
}

void ProgressPage::fill() {
  const SimuladoRuleText *rule = currentRule();
  try {
    m_figures = study::computeProgress(m_record, m_pool, rule ? &rule->rule : nullptr, now());
  } catch (const std::exception &) {
    m_figures = study::computeProgress({}, {}, m_pool, rule ? &rule->rule : nullptr, now());
  }
  m_empty->setVisible(m_figures.answers == 0);
  const std::int64_t day = study::localDay(now());
  QChart *charts[] = {subjectsChart(m_figures), weeksChart(m_figures), simuladosChart(m_figures),
                      dueChart(m_figures, day)};
  for (int k = 0; k < 4; ++k) {
    QChart *old = m_charts[k]->chart();
    m_charts[k]->setChart(charts[k]);
    delete old;
  }
  fillReadiness();
  fillPlan();
}

void ProgressPage::fillReadiness() {
  const study::Readiness &r = m_figures.readiness;
  const bool known = m_figures.hasRule && r.problem.empty();
  m_readinessBar->setVisible(known);
  m_readinessBar->setValue(known ? int(std::lround(100 * r.shown)) : 0);
  if (!m_figures.hasRule) {
    m_readiness->setText(QStringLiteral("Chance de aprovação: sem regra de simulado"));
    m_readinessWhy->setText(QStringLiteral("O módulo não traz nenhuma regra de simulado."));
    return;
  }
  m_readiness->setText(known ? QStringLiteral("Chance de aprovação hoje: %1").arg(percentText(r.shown))
                             : QStringLiteral("Chance de aprovação: não calculada"));
  m_readinessWhy->setText(QString::fromStdString(study::readinessExplanation(r)));
}

QString ProgressPage::announcement() const { return m_readiness->text(); }

}  // namespace vl
