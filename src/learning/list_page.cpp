#include "shell/command_names.h"
#include "learning/list_page.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/event_watch.h"
#include "common/cp1252_qt.h"
#include "common/program_files.h"
#include "controls/hot_button.h"
#include "controls/link_label.h"
#include "learning/instructions_window.h"
#include "learning/ranking.h"
#include "shell/form_main.h"
#include "shell/module_database.h"
#include "shell/node_data.h"
#include "shell/vl_tables.h"

namespace vl {

namespace {

// 96 x 37: an outlined card with a check mark (exams) or the die face of the game number, and a
// word. Line art, so that the hot button's dark silhouette of it still reads.
QPixmap startPicture(ResultKind kind, int number) {
  QPixmap pixmap(96, 37);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor colour = kind == ResultKind::Exam ? QColor(30, 90, 170) : QColor(30, 130, 60);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour, 2.5));
  const QRectF card(3, 3, 31, 31);
  p.drawRoundedRect(card, 6, 6);
  if (kind == ResultKind::Exam) {
    p.setPen(QPen(colour, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(10, 19), QPointF(16, 26), QPointF(27, 11)}));
  } else {
    // Pips of a die face for 1..6 on a 3 x 3 grid.
    static const char *const faces[] = {"....x....", "x.......x", "x...x...x", "x.x...x.x", "x.x.x.x.x", "x.xx.xx.x"};
    const char *face = faces[std::clamp(number, 1, 6) - 1];
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int i = 0; i < 9; ++i) {
      if (face[i] == 'x') p.drawEllipse(QPointF(card.left() + 8 + (i % 3) * 7.5, card.top() + 8 + (i / 3) * 7.5), 2.8, 2.8);
    }
  }
  QFont font = p.font();
  font.setPixelSize(15);
  font.setBold(true);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(QRect(39, 0, 57, 37), Qt::AlignVCenter | Qt::AlignLeft,
             kind == ResultKind::Exam ? QStringLiteral("Iniciar") : QStringLiteral("Jogar"));
  return pixmap;
}

// The instructions button: an outlined "i" and the word, line art as the start picture.
QPixmap instructionsPicture() {
  QPixmap pixmap(106, 37);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor colour(150, 90, 20);
  p.setPen(QPen(colour, 2.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(3, 5, 27, 27));
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(QPointF(16.5, 11.5), 2.2, 2.2);
  p.drawRoundedRect(QRectF(14.7, 15.5, 3.6, 11), 1.2, 1.2);
  QFont font = p.font();
  font.setPixelSize(12);
  font.setBold(true);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(QRect(33, 0, 73, 37), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Instruções"));
  return pixmap;
}

}  // namespace

ListPage::ListPage(TformMain &window) : QObject(&window), m_window(window) {
  m_page = window.page(QStringLiteral("tabSheetList"));
  auto *buttons = new QWidget(m_page);
  buttons->setObjectName(QStringLiteral("panelListButtons"));
  buttons->setFixedHeight(56);
  auto *row = new QHBoxLayout(buttons);
  row->setContentsMargins(6, 6, 6, 6);
  m_start = new TBV_hotButton(buttons);
  m_start->setObjectName(QStringLiteral("bvhBtnListStart"));
  m_start->setFixedSize(110, 44);
  m_start->setHotStyle(true);
  m_start->setCursor(Qt::PointingHandCursor);
  m_instructions = new TBV_hotButton(buttons);
  m_instructions->setObjectName(QStringLiteral("bvhBtnListInstructions"));
  m_instructions->setFixedSize(110, 44);
  m_instructions->setText(QStringLiteral("Instruções"));
  m_instructions->setGlyph(instructionsPicture());
  m_instructions->setHotStyle(true);
  m_instructions->setCursor(Qt::PointingHandCursor);
  m_instructions->setToolTip(QStringLiteral("Mostra as instruções do jogo."));
  m_hallLink = new TBV_LinkLabel(QStringLiteral("Visitar Hall Fama Nacional"), buttons);
  m_hallLink->setObjectName(QStringLiteral("bvhShowNacHallDaFama"));
  row->addWidget(m_start);
  row->addWidget(m_instructions);
  row->addWidget(m_hallLink, 0, Qt::AlignVCenter);
  row->addStretch(1);
  connect(m_start, &QAbstractButton::clicked, this, [this] {
    m_window.action(m_kind == ResultKind::Game ? cmd::kGame : cmd::kExam)->trigger();
  });
  connect(m_instructions, &QAbstractButton::clicked, this,
          [this] { m_window.action(cmd::kInstructions)->trigger(); });
  connect(m_hallLink, &TBV_LinkLabel::clicked, this,
          [this] { m_window.action(cmd::kShowNacHallDaFama)->trigger(); });

  auto *frame = new QFrame(m_page);
  frame->setObjectName(QStringLiteral("panelRanking"));
  frame->setFrameShape(QFrame::StyledPanel);
  auto *column = new QVBoxLayout(frame);
  m_heading = new QLabel(frame);
  m_heading->setObjectName(QStringLiteral("labelRanking"));
  m_heading->setAlignment(Qt::AlignCenter);
  QFont headingFont = m_heading->font();
  headingFont.setBold(true);
  headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
  m_heading->setFont(headingFont);
  auto *line = new QFrame(frame);
  line->setFrameShape(QFrame::HLine);
  m_list = new QTreeWidget(frame);
  m_list->setObjectName(QStringLiteral("listViewList"));
  m_list->setRootIsDecorated(false);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->header()->setSectionsClickable(false);
  m_list->header()->setSectionsMovable(false);
  m_list->header()->setStretchLastSection(false);
  m_list->header()->setMinimumSectionSize(1);  // the widths below share the client width exactly
  m_list->setStyleSheet(QStringLiteral("QTreeWidget::item{border-right:1px solid #d0d0d0;border-bottom:1px solid #d0d0d0}"));
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_viewport = m_list->viewport();
  watchEvents(m_viewport, this);
  connect(m_list, &QObject::destroyed, this, [this] { m_viewport = nullptr; });
  column->addWidget(m_heading);
  column->addWidget(line);
  column->addWidget(m_list, 1);

  m_page->layout()->addWidget(buttons);
  m_page->layout()->addWidget(frame);
}

ListPage::~ListPage() { delete m_instructionsWindow; }

QString ListPage::resultFile(ResultKind kind) const {
  return m_window.sharedResultsPath(kind == ResultKind::Game ? QStringLiteral(".gme") : QStringLiteral(".exm"));
}

void ListPage::showTopic(TNodeData &topic) {
  m_kind = topic.Kind == KindGame ? ResultKind::Game : ResultKind::Exam;
  m_title = topic.Title;
  m_section = topic.TopicNumber;
  m_shown = true;
  const bool game = m_kind == ResultKind::Game;
  m_instructions->setVisible(game);
  m_hallLink->setVisible(game);
  if (game) prepareInstructions(topic);
  m_heading->setText(game ? QStringLiteral("Hall da Fama") : QStringLiteral("Placar"));
  m_start->setGlyph(startPicture(m_kind, topic.TopicNumber));
  m_start->setToolTip(game ? QStringLiteral("Começa uma partida do jogo.") : QStringLiteral("Começa uma prova."));
  fill(resultFile(m_kind), m_section, m_title);

  CommandRules &rules = m_window.rules();
  for (const char *name : {cmd::kPrint, cmd::kSearch, cmd::kSearchNext, cmd::kShowSet})
    rules.setEnabled(QLatin1String(name), false);
  rules.setEnabled(cmd::kInstructions, game);
  rules.setEnabled(cmd::kTextSize, true);
  rules.setEnabled(cmd::kLocate, true);
  rules.setEnabled(cmd::kGame, game);
  rules.setEnabled(cmd::kExam, !game);
  rules.setTextSizeMenuEnabled(true);
  m_window.syncCommands();
  m_window.showViewerPage(m_page);
}

void ListPage::prepareInstructions(const TNodeData &topic) {
  // A window of its own (its own task-bar entry), freed with the page.
  if (!m_instructionsWindow) m_instructionsWindow = new TfrmInstructions;
  if (m_instructionsWindow->section() == topic.TopicNumber) return;
  m_instructionsWindow->setNoteFile(resultFile(ResultKind::Game));
  m_instructionsWindow->setSection(topic.TopicNumber);
  QByteArray rtf;
  if (TVLTable *entry = m_window.tables().Item(topic.TableIndex)) {
    try {
      ModuleTable *table = entry->openedTable();
      table->setRecNo(topic.RecordNumber);
      rtf = toCp1252(table->asText(QStringLiteral("FILE")));
    } catch (const ModuleError &error) {
      rtf = toCp1252(error.lines().join(u'\n'));
    }
  }
  m_instructionsWindow->loadInstructions(rtf, topic.Title);
  m_instructionsWindow->setTextSize(m_window.textSize());
  const Settings &s = m_window.settings();
  m_instructionsWindow->applyLook(s.flat, s.colorPanelValue(), s.colorWinValue());
}

bool ListPage::showInstructions() {
  if (!m_instructionsWindow) return false;
  const Settings &s = m_window.settings();
  m_instructionsWindow->applyLook(s.flat, s.colorPanelValue(), s.colorWinValue());
  m_instructionsWindow->showNormal();
  m_instructionsWindow->raise();
  m_instructionsWindow->activateWindow();
  return true;
}

void ListPage::composeCopy(QTextDocument &buffer) const { composeResultCopy(buffer, m_title, m_heading->text(), m_table); }

void ListPage::clear() {
  m_shown = false;
  m_announcement.clear();
  m_list->clear();
  m_table = {};
}

void ListPage::refresh() {
  if (m_shown) fill(resultFile(m_kind), m_section, m_title);
}

void ListPage::fill(const QString &path, int section, const QString &title) {
  m_announcement.clear();
  m_list->clear();
  ResultTable table;
  table.captions = resultCaptions(m_kind);
  if (section >= 1 && section <= RankingImage::kSections) {
    const TVLRanking ranking(path, false, section);
    if (ranking.opened()) table = buildResultTable(m_kind, ranking, title);
  }
  m_list->setColumnCount(int(table.captions.size()));
  m_list->setHeaderLabels(table.captions);
  const QFontMetrics metrics(m_list->font());
  m_widest.clear();
  for (int c = 0; c < table.captions.size(); ++c) {
    // The caption's width as the header draws it (text and the style's padding).
    m_widest << (table.captions[c].isEmpty() ? 0 : m_list->header()->sectionSizeHint(c) - 8);
    if (c < table.alignments.size()) m_list->headerItem()->setTextAlignment(c, table.alignments[c]);
  }
  for (const QStringList &row : table.rows) {
    auto *item = new QTreeWidgetItem(m_list, row);
    for (int c = 0; c < row.size(); ++c) {
      item->setTextAlignment(c, table.alignments.value(c));
      m_widest[c] = qMax(m_widest[c], metrics.horizontalAdvance(row[c]));
    }
  }
  m_announcement = table.announcement;
  m_table = table;
  m_window.rules().setEnabled(cmd::kCopySel, false);
  m_window.rules().setEnabled(cmd::kCopyAll, !table.rows.isEmpty());
  m_window.rules().setEnabled(cmd::kSpeech, !m_announcement.trimmed().isEmpty());
  m_window.syncCommands();
  layOutColumns();
}

void ListPage::layOutColumns() {
  const QList<int> widths = resultColumnWidths(m_widest, m_list->viewport()->width());
  for (int c = 0; c < widths.size(); ++c) m_list->setColumnWidth(c, widths[c]);
}

bool ListPage::eventFilter(QObject *watched, QEvent *event) {
  // The viewport kept at construction: the list itself may already be half destroyed here.
  if (watched == m_viewport && event->type() == QEvent::Resize && !m_widest.isEmpty()) layOutColumns();
  return QObject::eventFilter(watched, event);
}

}  // namespace vl
