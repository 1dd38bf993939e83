#include "shell/command_names.h"
#include "viewers/table/table_viewer.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/event_watch.h"
#include "common/text_utils.h"
#include "common/trace.h"
#include "controls/hot_button.h"
#include "controls/link_label.h"
#include "controls/orvanto_db_grid.h"
#include "controls/vl_db_text.h"
#include "controls/vl_image.h"
#include "controls/vl_splitter.h"
#include "data/orvanto_table.h"
#include "shell/event_sound.h"
#include "shell/form_main.h"
#include "shell/hints.h"
#include "shell/module_database.h"
#include "shell/node_data.h"
#include "shell/speech_calls.h"
#include "viewers/table/table_topic_rules.h"
#include "viewers/text/text_viewer.h"

namespace vl {

namespace {

template <class T>
T *named(T *widget, const char *name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

void setHint(QWidget *widget, const QString &hint) {
  widget->setToolTip(hintTooltip(hint));
  widget->setStatusTip(hintStatusPart(hint));
}

// The order button's picture: lines of decreasing length beside a down arrow.
QPixmap orderGlyph(const QColor &color) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QPen(color, 2));
  for (int i = 0; i < 3; ++i) painter.drawLine(1, 3 + i * 5, 9 - i * 3, 3 + i * 5);
  painter.drawLine(12, 2, 12, 13);
  painter.setBrush(color);
  painter.setPen(Qt::NoPen);
  const QPoint arrow[3] = {QPoint(9, 10), QPoint(16, 10), QPoint(12, 15)};
  painter.drawPolygon(arrow, 3);
  return pixmap;
}

}  // namespace

TableViewer::TableViewer(TformMain &window) : QObject(&window), m_window(window) { buildPage(); }

void TableViewer::setTextViewer(TextViewer *text) { m_text = text; }

TableViewer::~TableViewer() {
  if (m_table && m_attached) m_table->detach(*this);
}

void TableViewer::buildPage() {
  m_page = m_window.page(QStringLiteral("tabSheetTable"));
  auto *pageLayout = qobject_cast<QVBoxLayout *>(m_page->layout());
  m_splitterTable = named(new TVLSplitter(Qt::Horizontal, m_page), "VLSplitterTable");
  m_splitterTable->setChildrenCollapsible(false);
  pageLayout->addWidget(m_splitterTable);

  buildSearchAndGrid();
  buildGridMenus();
  buildRecordFields();
  buildMemo();
  restoreSplitterSizes();
  connectPage();
}

// Left: the search row above the grid.
void TableViewer::buildSearchAndGrid() {
  m_panelLeft = named(new QWidget, "panelTableLeft");
  m_panelLeft->setMinimumWidth(60);
  auto *left = new QVBoxLayout(m_panelLeft);
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(0);
  m_panelEdit = named(new QWidget(m_panelLeft), "panelTableEdit");
  auto *edit = new QHBoxLayout(m_panelEdit);
  edit->setContentsMargins(0, 3, 0, 3);
  edit->setSpacing(2);
  m_orderButton = named(new TBV_hotButton(m_panelEdit), "bvhBtnTableOrder");
  m_orderButton->setGlyph(orderGlyph(m_orderButton->palette().color(QPalette::ButtonText)));
  setHint(m_orderButton, QStringLiteral("Procurar por...|Selecionar a coluna de procura"));
  m_search = named(new QLineEdit(m_panelEdit), "editTableSearch");
  setHint(m_search, QStringLiteral("Procura|Digite o texto a ser procurado."));
  m_search->setMinimumHeight(23);
  m_orderButton->setFixedHeight(m_search->sizeHint().height());
  edit->addWidget(m_orderButton);
  edit->addWidget(m_search, 1);
  left->addWidget(m_panelEdit);
  m_panelGrid = named(new QWidget(m_panelLeft), "panelTableGrid");
  auto *gridLayout = new QVBoxLayout(m_panelGrid);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  m_grid = named(new TOrvantoDBgrid(m_panelGrid), "orvGridTable");
  m_grid->setShowRecNo(false);
  m_grid->setShowRepeatedCount(false);
  m_grid->setShowCommentFields(false);
  m_grid->setBoldSelected(true);
  m_grid->verticalHeader()->hide();
  m_grid->horizontalHeader()->hide();
  m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
  gridLayout->addWidget(m_grid);
  left->addWidget(m_panelGrid, 1);
  m_splitterTable->addWidget(m_panelLeft);
}

// The grid's context menu and the order menu of the search row.
void TableViewer::buildGridMenus() {
  m_orderMenu = named(new QMenu(m_orderButton), "popMenuTableOrder");
  m_gridMenu = named(new QMenu(m_grid), "popMenuGrid");
  QAction *showSet = m_gridMenu->addAction(QStringLiteral("Exibir conjunto de Sinais"));
  showSet->setObjectName(QStringLiteral("mnip_ShowSet"));
  m_gridMenu->setDefaultAction(showSet);
  connect(showSet, &QAction::triggered, this, [this] {
    if (QAction *set = m_window.action(cmd::kShowSet); set && set->isEnabled()) set->trigger();
  });
  m_gridOrderMenu = named(m_gridMenu->addMenu(QStringLiteral("Ordenar por")), "mnip_ShowOrder");
  connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
    if (QAction *set = m_window.action(cmd::kShowSet)) m_gridMenu->actions().first()->setEnabled(set->isEnabled());
    m_gridMenu->popup(m_grid->viewport()->mapToGlobal(p));
  });
}

// Right, upper part: the record's fields above its picture.
void TableViewer::buildRecordFields() {
  m_splitterMemo = named(new TVLSplitter(Qt::Vertical), "VLSplitterFieldMemo");
  m_splitterMemo->setChildrenCollapsible(false);
  auto *upper = named(new QWidget, "panelTableRight");
  auto *upperLayout = new QVBoxLayout(upper);
  upperLayout->setContentsMargins(0, 0, 0, 0);
  upperLayout->setSpacing(0);
  m_panelFields = named(new QWidget(upper), "panelTableFields");
  auto *fields = new QVBoxLayout(m_panelFields);
  fields->setContentsMargins(0, 0, 0, 0);
  fields->setSpacing(0);
  m_text1 = named(new TVLDBText(m_panelFields), "VLDBText_1");
  m_text1->setAutoGrowth(true);
  QFont bold = m_text1->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  m_text1->setFont(bold);
  m_text2 = named(new TVLDBText(m_panelFields), "VLDBText_2");
  m_text3 = named(new TVLDBText(m_panelFields), "VLDBText_3");
  for (TVLDBText *panel : {m_text1, m_text2, m_text3}) {
    panel->setBackgroundDraw(false);
    panel->setTextLayout(TVLText::TextLayout::Top);
    panel->setAlignment(Qt::AlignLeft);
    panel->setBorderWidth(3);
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    fields->addWidget(panel);
  }
  m_text2->setWordWrap(false);
  m_text3->setWordWrap(false);
  m_panelFields->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  upperLayout->addWidget(m_panelFields);
  buildPicture(*upper, *upperLayout);
  m_splitterMemo->addWidget(upper);
}

// The picture pages: none, or the picture with its sound link above it.
void TableViewer::buildPicture(QWidget &upper, QVBoxLayout &upperLayout) {
  m_images = named(new QStackedWidget(&upper), "pgCtrlTableImages");
  m_images->addWidget(named(new QWidget, "tabSheetTableEmpty"));
  auto *imageSheet = named(new QWidget, "tabSheetImage");
  auto *imageLayout = new QVBoxLayout(imageSheet);
  imageLayout->setContentsMargins(0, 0, 0, 0);
  imageLayout->setSpacing(0);
  m_panelPlay = named(new QWidget(imageSheet), "panelTablePlay");
  auto *play = new QHBoxLayout(m_panelPlay);
  play->setContentsMargins(4, 2, 4, 2);
  m_playLink = named(new TBV_LinkLabel(m_panelPlay), "linkTablePlay");
  m_playLink->setText(QStringLiteral("Reproduzir"));
  setHint(m_playLink, QStringLiteral("|Reproduz o som"));
  play->addWidget(m_playLink);
  play->addStretch(1);
  imageLayout->addWidget(m_panelPlay);
  m_image = named(new TVLImage(imageSheet), "vlImageTable");
  m_image->setColor(Qt::white);
  m_image->setBackgroundColor(Qt::white);
  m_image->setBackgroundDraw(false);
  imageLayout->addWidget(m_image, 1);
  m_images->addWidget(imageSheet);
  upperLayout.addWidget(m_images, 1);
}

// Right, lower part: the memo.
void TableViewer::buildMemo() {
  m_panelMemo = named(new QWidget, "panelTableMemo");
  auto *memoLayout = new QVBoxLayout(m_panelMemo);
  memoLayout->setContentsMargins(0, 0, 0, 0);
  m_memo = named(new QPlainTextEdit(m_panelMemo), "DBRichEdit_1");
  m_memo->setReadOnly(true);
  m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_memo->setContextMenuPolicy(Qt::CustomContextMenu);
  memoLayout->addWidget(m_memo);
  m_splitterMemo->addWidget(m_panelMemo);
  m_splitterTable->addWidget(m_splitterMemo);
  m_splitterTable->setStretchFactor(1, 1);
  m_splitterMemo->setStretchFactor(0, 1);
}

// The sizes kept in the layout file, and kept again when the user drags a splitter.
void TableViewer::restoreSplitterSizes() {
  const MainLayout &layout = m_window.mainLayout();
  if (layout.tableWidth > 0) m_splitterTable->setSizes({layout.tableWidth, std::max(100, 800 - layout.tableWidth)});
  if (layout.tableMemoHeight > 0) m_splitterMemo->setSizes({400, layout.tableMemoHeight});
  connect(m_splitterTable, &QSplitter::splitterMoved, this,
          [this] { m_window.mainLayout().tableWidth = m_panelLeft->width(); });
  connect(m_splitterMemo, &QSplitter::splitterMoved, this,
          [this] { m_window.mainLayout().tableMemoHeight = m_panelMemo->height(); });
}

// The behaviour of the page's controls.
void TableViewer::connectPage() {
  connect(m_orderButton, &QAbstractButton::clicked, this, [this] {
    PlayEventSound(QStringLiteral("CLICK"));
    m_forceRefresh = true;
    m_orderMenu->popup(m_orderButton->mapToGlobal(QPoint(0, m_orderButton->height())));
  });
  connect(m_search, &QLineEdit::textChanged, this, &TableViewer::editTableSearchChange);
  connect(m_grid, &TOrvantoDBgrid::cellClicked, this, &TableViewer::orvGridTableCellClick);
  connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
    if (QAction *set = m_window.action(cmd::kShowSet); set && set->isEnabled()) set->trigger();
  });
  connect(m_playLink, &TBV_LinkLabel::clicked, this, &TableViewer::playSound);
  connect(m_memo, &QPlainTextEdit::selectionChanged, this, [this] {
    const QString selected = m_memo->textCursor().selectedText();
    m_window.rules().setEnabled(cmd::kCopySel, !selected.isEmpty());
    m_window.syncCommands();
    if (m_text) m_text->PendingTerm = selected.trimmed();
  });
  connect(m_memo, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
    const bool selection = m_memo->textCursor().hasSelection();
    setCommand(cmd::kDefinition, selection);
    setCopyState(selection, true);
    m_copyFromRecord = true;
    if (QMenu *menu = m_window.findChild<QMenu *>(QStringLiteral("popMenuViewer")))
      menu->popup(m_memo->viewport()->mapToGlobal(p));
  });
  for (QWidget *w : {static_cast<QWidget *>(m_grid), static_cast<QWidget *>(m_search), static_cast<QWidget *>(m_memo)})
    watchEvents(w, this);
  watchEvents(m_memo->viewport(), this);
  watchEvents(m_panelGrid, this);
}

// ---- topic display

void TableViewer::showTopic(const QModelIndex &node, TNodeData &topic) {
  ModuleTable *moduleTable = m_window.currentTopicTable();
  TOrvantoTable *table = moduleTable ? moduleTable->component() : nullptr;
  if (!table || !table->active()) {
    m_window.showBlankPage();
    return;
  }
  m_topic = &topic;
  m_caption = node.data().toString();
  m_table = table;
  // 1. orders
  m_orderMenu->clear();
  m_gridOrderMenu->clear();
  const bool hasOrders = !topic.OrderList.trimmed().isEmpty();
  m_orderButton->setEnabled(hasOrders);
  m_gridOrderMenu->setEnabled(hasOrders);
  // 2. sound, 3. speech
  m_hasSound = table->findField("SOUND") != nullptr;
  m_soundPlayed = false;
  m_panelPlay->setVisible(m_hasSound);
  m_playLink->setEnabled(false);
  m_hasSpeech = table->findField("SPEECH") != nullptr;
  setCommand(cmd::kSpeech, SpeechAvailable());
  if (QAction *speech = m_window.action(cmd::kSpeech)) {
    const QString hint = twoPartHint(speech->text(), QStringLiteral("Ler o item selecionado"));
    speech->setToolTip(hintTooltip(hint));
    speech->setStatusTip(hintStatusPart(hint));
  }
  if (hasOrders) {
    // 4. the index of each order name
    std::vector<QString> names;
    for (const auto &def : table->indexDefs()) names.push_back(QString::fromStdString(def.name));
    QStringList missing;
    const QList<TableOrder> orders = resolveTableOrders(topic.OrderList, names, &missing);
    for (const QString &name : missing)
      Trace(QStringLiteral("Não encontrei o índice \"") + name + QStringLiteral("\" da Tabela ") + topic.TableName);
    auto *group = new QActionGroup(m_orderMenu);
    auto *gridGroup = new QActionGroup(m_gridOrderMenu);
    for (const TableOrder &order : orders) {
      for (auto [menu, actions] : {std::pair{m_orderMenu, group}, std::pair{m_gridOrderMenu, gridGroup}}) {
        QAction *item = menu->addAction(order.name);
        item->setCheckable(true);
        item->setData(order.indexNumber);
        actions->addAction(item);
        const int number = order.indexNumber;
        connect(item, &QAction::triggered, this, [this, number] { tableSetIndexClick(number); });
      }
    }
    const int k = topic.ViewSaved ? topic.ViewState[2] : 0;
    const QList<QAction *> items = m_orderMenu->actions();
    if (!items.isEmpty()) tableSetIndexClick(items.at(std::clamp(k, 0, int(items.size()) - 1))->data().toInt());
    m_panelEdit->show();
  } else {
    // 5. no orders: the first field, the caption as the status-bar hint
    setGridHint(QStringLiteral("|") + m_caption);
    m_panelEdit->hide();
  }
  // 7. the cursor, then the grid and the panels
  m_forceRefresh = true;
  m_lastRecord = -1;
  positionCursor(topic);
  if (!hasOrders && table->fieldCount() > 0) setGridColumn(QString::fromStdString(table->field(0).fieldName()));
  fitGridColumn();
  bindPanels();
  // 9. commands
  CommandRules &rules = m_window.rules();
  rules.setEnabled(cmd::kPrint, table->active() && !table->isEmpty());  // a record or the sheet
  rules.setEnabled(cmd::kSearch, true);
  rules.setEnabled(cmd::kSearchNext, false);
  rules.setEnabled(cmd::kSectNext, false);
  rules.setEnabled(cmd::kSectPrior, false);
  rules.setEnabled(cmd::kTextSize, true);
  rules.setEnabled(cmd::kDefinition, true);
  rules.setEnabled(cmd::kLocate, true);
  rules.setEnabled(cmd::kShowSet, topic.SetOrder > 0);
  rules.setTextSizeMenuEnabled(true);
  setCopyState(false, true);
  m_window.showViewerPage(m_page);
  dsTableDataChange();
}

void TableViewer::positionCursor(TNodeData &topic) {
  const QString key = m_text ? m_text->pendingAnchor() : QString();
  if (!IsBlank(key) && !topic.JumpField.trimmed().isEmpty()) {
    bool found = false;
    try {
      found = m_table->locate(topic.JumpField.trimmed().toStdString(), Value(key.toStdString()), loCaseInsensitive);
    } catch (const std::exception &) {
      found = false;
    }
    if (!found) Trace(QStringLiteral("Jump não encontrado ") + key);
    m_grid->setDataSource(m_table);
  } else if (topic.ViewSaved) {
    const int first = std::max(1, topic.ViewState[0]);
    m_table->setRecNo(static_cast<std::uint32_t>(first));
    m_grid->setDataSource(m_table);
    m_grid->verticalScrollBar()->setValue(first - 1);
    const int row = restoredRow(topic.ViewState[1], std::max(1, m_grid->visibleRowCount()));
    m_grid->SetActiveRow(row);
  } else {
    m_table->first();
    m_grid->setDataSource(m_table);
  }
  if (!m_attached) {
    m_table->attach(*this);
    m_attached = true;
  }
}

void TableViewer::bindPanels() {
  const auto items = tableFieldItems(m_topic->FieldList);
  for (int i = 0; i < 4; ++i) m_fields[i] = items[static_cast<std::size_t>(i)];
  TVLDBText *panels[3] = {m_text1, m_text2, m_text3};
  for (int i = 0; i < 3; ++i) {
    panels[i]->setDataSource(m_table);
    panels[i]->setDataField(m_fields[i]);
    panels[i]->setVisible(!m_fields[i].isEmpty());
    panels[i]->setStartHeight(-1);
  }
  setHint(m_memo, QStringLiteral("|") + (m_fields[3].isEmpty() ? QString() : fieldCaption(m_fields[3])));
  m_panelMemo->setVisible(!m_fields[3].isEmpty());
}

void TableViewer::clear() {
  if (!m_table) return;
  if (m_attached) m_table->detach(*this);
  m_attached = false;
  m_grid->setDataSource(nullptr);
  for (TVLDBText *panel : {m_text1, m_text2, m_text3}) panel->setDataSource(nullptr);
  m_memo->clear();
  m_image->Picture().clear();
  m_suppressSearch = true;
  m_search->clear();
  m_suppressSearch = false;
  m_table = nullptr;
  m_topic = nullptr;
}

void TableViewer::keepView(TNodeData &topic) const {
  if (!m_table || !m_table->active()) return;
  topic.ViewState[0] = m_grid->FirstVisibleRecordNumber();
  topic.ViewState[1] = std::max(0, m_grid->ActiveRow());
  topic.ViewState[2] = static_cast<int>(m_table->activeIndexNumber()) - 1;
  topic.ViewSaved = true;
}

void TableViewer::dataSetEvent(DataSet &, DataEvent event) {
  if (event == DataEvent::RecordChanged || event == DataEvent::DataChanged) dsTableDataChange();
  if (event == DataEvent::Closed) clear();
}

void TableViewer::dataSetDestroyed(DataSet &) {
  m_attached = false;
  m_table = nullptr;
  m_grid->setDataSource(nullptr);
}

// ---- the grid column and the orders

QString TableViewer::gridFieldName() const {
  const QStringList fields = m_grid->columnFields();
  return fields.isEmpty() ? QString() : fields.first();
}

void TableViewer::setGridColumn(const QString &fieldName) {
  m_grid->setColumnFields({fieldName});
  fitGridColumn();
}

void TableViewer::setGridHint(const QString &hint) { setHint(m_grid, hint); }

void TableViewer::fitGridColumn() {
  const QStringList fields = m_grid->columnFields();
  if (fields.isEmpty() || !m_table) return;
  if (const Field *f = m_table->findField(fields.first().toStdString()))
    m_grid->setColumnWidth(f->index(), m_grid->viewport()->width() + 2);
}

void TableViewer::tableSetIndexClick(int indexNumber) {
  if (!m_table) return;
  try {
    m_table->setIndexNumber(static_cast<std::size_t>(indexNumber));
  } catch (const std::exception &) {
    return;
  }
  for (QMenu *menu : {m_orderMenu, m_gridOrderMenu})
    for (QAction *item : menu->actions()) item->setChecked(item->data().toInt() == indexNumber);
  const auto &defs = m_table->indexDefs();
  if (indexNumber < 0 || static_cast<std::size_t>(indexNumber) >= defs.size()) return;
  const QString field = indexDisplayField(QString::fromStdString(defs[static_cast<std::size_t>(indexNumber)].fields),
                                          [this](const QString &name) {
                                            const Field *f = m_table->findField(name.toStdString());
                                            return f && !isTextFieldType(f->dataType());
                                          });
  setGridColumn(field);
  setGridHint(QStringLiteral("|") +
              orderHint(m_caption, QString::fromStdString(defs[static_cast<std::size_t>(indexNumber)].name), field));
  if (m_table->active() && !m_table->isEmpty()) m_grid->scrollTo(m_grid->currentIndex());
}

// ---- incremental search and the grid's keys

void TableViewer::editTableSearchChange() {
  const QString t = m_search->text();
  setCopyState(false, !t.trimmed().isEmpty());
  if (m_suppressSearch || !m_table) return;
  m_grid->SetHighlightStart(0);
  if (t.trimmed().isEmpty()) {
    m_grid->SetHighlightLength(0);
    m_searchFound = true;
    return;
  }
  bool found = false;
  try {
    found = m_table->locate(gridFieldName().toStdString(), Value(t.toStdString()), loCaseInsensitive | loPartialKey);
  } catch (const std::exception &) {
    found = false;
  }
  if (found) {
    m_searchFound = true;
    m_grid->SetHighlightLength(static_cast<int>(t.size()));
    m_grid->viewport()->update();
  } else if (m_searchFound) {
    PlayEventSound(QStringLiteral("LINK"));
    m_searchFound = false;
  }
}

void TableViewer::orvGridTableCellClick() {
  m_suppressSearch = true;
  m_search->clear();
  m_grid->SetHighlightStart(0);
  m_grid->SetHighlightLength(0);
  m_grid->viewport()->update();
  m_suppressSearch = false;
}

void TableViewer::detachFromWindow() {
  m_detached = true;
  if (m_table && m_attached) m_table->detach(*this);
  m_attached = false;
}

bool TableViewer::eventFilter(QObject *watched, QEvent *event) {
  if (m_detached) return false;
  if (watched == m_grid && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    if (text.size() == 1 && text.at(0).unicode() > 32 &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      m_search->setFocus();
      m_search->setText(text);
      m_search->setCursorPosition(static_cast<int>(text.size()));
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      orvGridTableCellClick();
      return true;
    }
  }
  if (watched == m_panelGrid && event->type() == QEvent::Resize)
    QTimer::singleShot(0, this, &TableViewer::fitGridColumn);
  if (watched == m_memo->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    QTimer::singleShot(0, this, [this] {
      const QString word = m_memo->textCursor().selectedText().trimmed();
      if (word.isEmpty() || !m_text) return;
      m_text->PendingTerm = word;
      if (QAction *dictionary = m_window.action(cmd::kDic); dictionary && dictionary->isEnabled())
        dictionary->trigger();
      if (m_text->lookUpPendingTerm) m_text->lookUpPendingTerm();
    });
  }
  if (event->type() == QEvent::FocusIn && (watched == m_grid || watched == m_search || watched == m_memo))
    componentEntered(watched);
  if (event->type() == QEvent::FocusOut && (watched == m_grid || watched == m_search || watched == m_memo)) {
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason != Qt::PopupFocusReason) componentLeft();
  }
  return QObject::eventFilter(watched, event);
}

void TableViewer::componentEntered(QObject *component) {
  if (component == m_memo) {
    setCopyState(m_memo->textCursor().hasSelection(), true);
    setCommand(cmd::kDefinition, true);
    m_copyFromRecord = true;
  } else if (component == m_search) {
    setCopyState(m_search->hasSelectedText(), true);
    setCommand(cmd::kDefinition, false);
    m_copyFromRecord = false;
  } else {  // the list: its current record is copied whole
    setCopyState(false, true);
    setCommand(cmd::kDefinition, false);
    m_copyFromRecord = true;
  }
}

void TableViewer::componentLeft() {
  setCopyState(false, true);
  setCommand(cmd::kDefinition, false);
}

void TableViewer::setCommand(const char *name, bool enabled) {
  m_window.rules().setEnabled(QLatin1String(name), enabled);
  m_window.syncCommands();
}

void TableViewer::setCopyState(bool selection, bool all) {
  m_window.rules().setEnabled(cmd::kCopySel, selection);
  m_window.rules().setEnabled(cmd::kCopyAll, all);
  m_window.syncCommands();
}

// ---- the record side

void TableViewer::dsTableDataChange() {
  if (!m_table || !m_table->active()) return;
  const int n = m_table->isEmpty() ? 0 : static_cast<int>(m_table->recordNumber());
  if (n == m_lastRecord && !m_forceRefresh) return;
  m_image->Picture().clear();
  m_forceRefresh = false;
  m_lastRecord = n;
  const auto fieldOf = [this](const char *name) { return m_table->findField(name); };
  if (m_hasSound) {
    if (m_soundPlayed) PlayEventSound(QString());
    const Field *sound = fieldOf("SOUND");
    m_playLink->setEnabled(sound && !sound->isNull());
  }
  if (!SpeechAvailable() && m_hasSpeech) {
    const Field *speech = fieldOf("SPEECH");
    setCommand(cmd::kSpeech, speech && !speech->isNull());
  }
  // automatic reading of a record the user rests on
  QTimer *timer = m_window.speechStartTimer();
  timer->stop();
  const Settings &settings = m_window.settings();
  if ((m_hasSpeech || SpeechAvailable()) && settings.soundsEnabled && settings.autoSpeech) {
    timer->start();
    PlayEventSound(QString());
  }
  // the memo follows the record
  const Field *memo = m_fields[3].isEmpty() ? nullptr : m_table->findField(m_fields[3].toStdString());
  m_memo->setPlainText(memo && !m_table->isEmpty() ? QString::fromStdString(memo->asString()) : QString());
  // picture
  const Field *file = fieldOf("FILE");
  const Field *type = fieldOf("TYPE");
  const PictureKind kind = pictureKindOf(!file || file->isNull() || m_table->isEmpty(),
                                         type ? QString::fromStdString(type->asString()) : QString());
  if (kind == PictureKind::Metafile) {
    const std::string bytes = file->asBytes();
    m_image->Picture().loadFromBytes(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    m_images->setCurrentIndex(1);
  } else if (kind != PictureKind::Swf) {
    m_images->setCurrentIndex(0);
  }
}

void TableViewer::playSound() {
  if (!m_table) return;
  const Field *sound = m_table->findField("SOUND");
  if (!sound || sound->isNull()) return;
  const std::string bytes = sound->asBytes();
  if (playWave) playWave(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  m_soundPlayed = true;
}

void TableViewer::speak() {
  if (!m_table || m_table->isEmpty()) return;
  Settings &settings = m_window.settings();
  const bool sounds = settings.soundsEnabled;
  settings.soundsEnabled = true;  // for the length of the command
  SpeakOrPlayRecording(*m_table, m_text1->caption(), false);
  settings.soundsEnabled = sounds;
}

}  // namespace vl
