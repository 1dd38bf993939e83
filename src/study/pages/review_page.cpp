#include "study/pages/review_page.h"

#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/message_box.h"
#include "study/learner_record.h"
#include "study/memory/review_session.h"
#include "study/pages/review_texts.h"
#include "study/pages/simulado_result.h"

namespace vl {

namespace {

const QString kTitle = QStringLiteral("Revisão");

std::int64_t now() { return QDateTime::currentMSecsSinceEpoch(); }

QString dateText(std::int64_t ms, std::int64_t nowMs) {
  if (ms <= nowMs) return QStringLiteral("hoje");
  return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

ReviewPage::ReviewPage(TVLTables &tables, study::LearnerRecord &record, std::function<void(const QString &)> jump,
                       QObject *parent)
    : QObject(parent), m_record(record), m_jump(std::move(jump)), m_bank(tables) {
  build();
}

ReviewPage::~ReviewPage() {
  if (m_session) endSession();
  if (m_page && !m_page->parent()) delete m_page;
}

void ReviewPage::build() {
  m_page = new QWidget;
  m_page->setObjectName(QStringLiteral("tabSheetRevisao"));
  auto *column = new QVBoxLayout(m_page);
  m_pages = new QStackedWidget(m_page);
  m_pages->addWidget(buildOverview());
  m_pages->addWidget(buildSessionPage());
  column->addWidget(m_pages);
  const auto add = [this](const QKeySequence &key, std::function<void()> action) {
    auto *s = new QShortcut(key, m_page);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    connect(s, &QShortcut::activated, this, [this, action = std::move(action)] {
      if (m_pages->currentIndex() == 1) action();
    });
  };
  for (int slot = 0; slot < 4; ++slot) add(QKeySequence(Qt::Key_1 + slot), [this, slot] { choose(slot); });
  add(QKeySequence(Qt::Key_Return), [this] { goOn(); });
  add(QKeySequence(Qt::Key_Enter), [this] { goOn(); });
  add(QKeySequence(Qt::Key_Escape), [this] { endSession(); });
}

QWidget *ReviewPage::buildOverview() {
  auto *page = new QWidget;
  auto *column = new QVBoxLayout(page);
  auto *title = new QLabel(QStringLiteral("<b>Revisão do caderno de erros</b>"), page);
  title->setStyleSheet(QStringLiteral("font-size:14pt;"));
  column->addWidget(title);
  auto *note = new QLabel(notebookRulesText(), page);
  note->setObjectName(QStringLiteral("labelReviewNote"));
  note->setWordWrap(true);
  column->addWidget(note);
  m_summary = new QLabel(page);
  m_summary->setObjectName(QStringLiteral("labelReviewSummary"));
  m_summary->setWordWrap(true);
  column->addWidget(m_summary);
  auto *buttons = new QHBoxLayout;
  m_start = new QPushButton(QStringLiteral("&Começar a revisão"), page);
  m_start->setObjectName(QStringLiteral("buttonReviewStart"));
  buttons->addWidget(m_start);
  buttons->addStretch(1);
  column->addLayout(buttons);
  m_list = new QTreeWidget(page);
  m_list->setObjectName(QStringLiteral("listNotebook"));
  m_list->setRootIsDecorated(false);
  m_list->setUniformRowHeights(true);
  m_list->setHeaderLabels(
      {QStringLiteral("Item"), QStringLiteral("Matéria"), QStringLiteral("Próxima revisão"), QStringLiteral("Erros")});
  m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  m_list->header()->setStretchLastSection(false);
  column->addWidget(m_list, 1);
  connect(m_start, &QPushButton::clicked, this, &ReviewPage::start);
  return page;
}

QWidget *ReviewPage::buildSessionPage() {
  auto *page = new QWidget;
  auto *column = new QVBoxLayout(page);
  m_header = new QLabel(page);
  m_header->setObjectName(QStringLiteral("labelReviewHeader"));
  column->addWidget(m_header);
  m_question = new QLabel(page);
  m_question->setObjectName(QStringLiteral("labelReviewQuestion"));
  m_question->setWordWrap(true);
  m_question->setStyleSheet(QStringLiteral("font-size:12pt;"));
  column->addWidget(m_question);
  m_sign = new QLabel(page);
  m_sign->setObjectName(QStringLiteral("imageReviewSign"));
  m_sign->setAlignment(Qt::AlignCenter);
  column->addWidget(m_sign);
  auto *grid = new QGridLayout;
  for (int slot = 0; slot < 4; ++slot) {
    m_answers[slot] = new QPushButton(page);
    m_answers[slot]->setObjectName(QStringLiteral("buttonReviewAnswer%1").arg(slot + 1));
    m_answers[slot]->setMinimumHeight(36);
    m_answers[slot]->setStyleSheet(QStringLiteral("text-align:left;padding:4px 8px;"));
    grid->addWidget(m_answers[slot], slot, 0);
    connect(m_answers[slot], &QPushButton::clicked, this, [this, slot] { choose(slot); });
  }
  column->addLayout(grid);
  m_verdict = new QLabel(page);
  m_verdict->setObjectName(QStringLiteral("labelReviewVerdict"));
  m_verdict->setWordWrap(true);
  column->addWidget(m_verdict);
  m_explanation = new QLabel(page);
  m_explanation->setObjectName(QStringLiteral("labelReviewExplanation"));
  m_explanation->setWordWrap(true);
  m_explanation->setTextFormat(Qt::PlainText);
  column->addWidget(m_explanation);
  auto *buttons = new QHBoxLayout;
  m_basis = new QPushButton(QStringLiteral("Ver o &embasamento legal"), page);
  m_basis->setObjectName(QStringLiteral("buttonReviewBasis"));
  m_next = new QPushButton(page);
  m_next->setObjectName(QStringLiteral("buttonReviewNext"));
  m_end = new QPushButton(QStringLiteral("E&ncerrar a revisão"), page);
  m_end->setObjectName(QStringLiteral("buttonReviewEnd"));
  buttons->addWidget(m_basis);
  buttons->addStretch(1);
  buttons->addWidget(m_end);
  buttons->addWidget(m_next);
  column->addLayout(buttons);
  column->addStretch(1);
  connect(m_basis, &QPushButton::clicked, this, [this] {
    if (m_jump && !m_basisTarget.isEmpty()) m_jump(m_basisTarget);
  });
  connect(m_next, &QPushButton::clicked, this, &ReviewPage::goOn);
  connect(m_end, &QPushButton::clicked, this, &ReviewPage::endSession);
  return page;
}

void ReviewPage::show() {
  if (m_session) {
    m_pages->setCurrentIndex(1);
    return;
  }
  fillOverview();
  m_pages->setCurrentIndex(0);
}

int ReviewPage::dueCount() {
  try {
    return int(study::dueItems(m_record, now()).size());
  } catch (const std::exception &) {
    return 0;
  }
}

QString ReviewPage::itemText(const study::ItemMemory &item) {
  const QString id = QString::fromStdString(item.key.id);
  if (item.signItem) {
    const QString name = m_bank.signName(id);
    return name.isEmpty() ? QStringLiteral("Placa %1").arg(id) : QStringLiteral("Placa %1: %2").arg(id, name);
  }
  const std::optional<SimuladoQuestion> q = m_bank.question(item.key);
  return q ? q->text.simplified() : QStringLiteral("Questão %1 (não está mais no módulo)").arg(id);
}

void ReviewPage::fillOverview() {
  m_list->clear();
  std::vector<study::ItemMemory> items;
  try {
    items = study::itemMemories(m_record, now());
  } catch (const std::exception &e) {
    m_summary->setText(
        QStringLiteral("Não foi possível ler o histórico de estudo: %1").arg(QString::fromUtf8(e.what())));
    m_start->setEnabled(false);
    return;
  }
  const std::int64_t t = now();
  std::vector<const study::ItemMemory *> notebook;
  for (const study::ItemMemory &m : items)
    if (m.inNotebook) notebook.push_back(&m);
  std::stable_sort(notebook.begin(), notebook.end(), [](auto *a, auto *b) { return a->dueMs < b->dueMs; });
  int due = 0;
  for (const study::ItemMemory *m : notebook) {
    due += study::isDue(*m, t);
    auto *row = new QTreeWidgetItem(
        m_list,
        {itemText(*m), m->signItem ? QStringLiteral("Placas") : subjectName(QString::fromStdString(m->key.table)),
         dateText(m->dueMs, t), QString::number(m->wrong)});
    row->setTextAlignment(3, Qt::AlignRight);
    row->setToolTip(0, row->text(0));
  }
  m_list->resizeColumnToContents(1);
  m_list->resizeColumnToContents(2);
  QStringList lines;
  if (!m_lastSummary.isEmpty()) lines << m_lastSummary;
  lines << dueLine(due) + QStringLiteral(". ") + notebookLine(int(notebook.size()));
  m_summary->setText(lines.join(QLatin1Char('\n')));
  m_start->setEnabled(due > 0);
}

bool ReviewPage::start() {
  if (m_session) return true;
  std::vector<study::ItemMemory> due;
  try {
    for (study::ItemMemory &m : study::dueItems(m_record, now())) {
      const bool present = m.signItem ? !m_bank.signName(QString::fromStdString(m.key.id)).isEmpty()
                                      : m_bank.question(m.key).has_value();
      if (present) due.push_back(std::move(m));  // an item the module no longer has is not asked
    }
    if (due.empty()) {
      m_lastSummary.clear();
      fillOverview();
      return false;
    }
    m_session = std::make_unique<study::ReviewSession>(m_record, std::move(due), m_bank.signKeys(), now(),
                                                       QRandomGenerator::global()->generate());
  } catch (const std::exception &e) {
    recordFailure(e);
    return false;
  }
  m_current = 0;
  m_pages->setCurrentIndex(1);
  showItem();
  return true;
}

}  // namespace vl
