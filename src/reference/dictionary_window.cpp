#include "shell/command_names.h"
#include "reference/dictionary_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

#include "common/event_watch.h"
#include "common/module_message.h"
#include "common/text_utils.h"
#include "controls/orvanto_db_grid.h"
#include "controls/vl_db_text.h"
#include "data/orvanto_table.h"
#include "reference/term_search.h"
#include "shell/event_sound.h"
#include "shell/hints.h"
#include "shell/module_database.h"
#include "shell/look.h"
#include "userdata/settings.h"
#include "viewers/text/copy_print_compose.h"

namespace vl {

namespace {

const QString kTermField = QStringLiteral("Entrada");

TOrvantoTable &component(ModuleTable &table) {
  TOrvantoTable *c = table.component();
  if (!c) throw ModuleError(QStringLiteral("A tabela \"%1\" não pode ser aberta.").arg(table.tableName()));
  return *c;
}

template <class W>
void setHint(W *w, const QString &hint) {
  w->setToolTip(hintTooltip(hint));
  w->setStatusTip(hintStatusPart(hint));
}

}  // namespace

TfrmDic::TfrmDic(ModuleDatabase &core, const Settings &settings) : QWidget(nullptr, Qt::Window) {
  setObjectName(QStringLiteral("frmDic"));
  setWindowTitle(QStringLiteral("Dicionário de Trânsito"));
  setMinimumSize(250, 200);
  resize(560, 400);

  openTables(core);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_splitter = new QSplitter(this);
  m_splitter->setObjectName(QStringLiteral("splitterDic"));
  m_splitter->setChildrenCollapsible(false);
  layout->addWidget(m_splitter);

  buildTermList();
  buildDefinition();
  buildCopyCommand();
  connect(editSearch, &QLineEdit::textChanged, this, &TfrmDic::editSearchChange);
  connect(orvGrid, &TOrvantoDBgrid::cellClicked, this, &TfrmDic::orvGridCellClick);
  for (QWidget *w :
       {static_cast<QWidget *>(editSearch), static_cast<QWidget *>(orvGrid), static_cast<QWidget *>(DBRichEdit_Def)})
    watchEvents(w, this);
  watchEvents(panelEdit, this);
  m_dic->attach(*this);
  applySettings(settings);
  showDefinition();
  panelEditResize();
}

// The references and the dictionary with the source's description and the definition's breaks;
// the sorted terms.
void TfrmDic::openTables(ModuleDatabase &core) {
  m_refsTable = core.createTable(QStringLiteral("Referências do Dicionário"));
  m_dicTable = core.createTable(QStringLiteral("Dicionário"));
  m_refs = &component(*m_refsTable);
  m_dic = &component(*m_dicTable);
  try {
    m_refs->setIndexName("Fonte");
    m_refs->open();
    m_dic->setIndexName("Entrada");
    // the source's description, found through the references' case-insensitive index
    m_dic->addCalculatedField("FonteDesc", FieldType::String, 200);
    m_dic->setOnCalcFields([refs = m_refs](DataSet &dic) {
      Field &desc = dic.fieldByName("FonteDesc");
      const std::string source = dic.fieldByName("Fonte").asString();
      std::string text;
      if (!source.empty() && refs->locate("Fonte", Value(source), loCaseInsensitive))
        text = refs->fieldByName("Desc").asString();
      desc.setValue(Value(text));
    });
    // "|" stands for a paragraph break
    m_dic->setGetTextHandler("Definição", [](const Field &field, bool display) {
      const Value value = field.value();  // the stored text, not through this handler
      QString text = value.holds<std::string>() ? QString::fromStdString(value.get<std::string>()) : QString();
      if (display) text.replace(QLatin1Char('|'), QStringLiteral("\r\n\r\n"));
      return text.toStdString();
    });
    m_dic->open();
    m_terms = TermList::read(*m_dic, kTermField.toStdString(), &m_bookmarks);
  } catch (const std::exception &error) {
    throw ModuleError(moduleProblem(error));
  }
}

// Left: the search box above the grid of terms.
void TfrmDic::buildTermList() {
  auto *left = new QWidget(m_splitter);
  left->setObjectName(QStringLiteral("panelGrid"));
  auto *leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->setSpacing(0);
  panelEdit = new QWidget(left);
  panelEdit->setObjectName(QStringLiteral("panelEdit"));
  editSearch = new QLineEdit(panelEdit);
  editSearch->setObjectName(QStringLiteral("editSearch"));
  const Field *term = m_dic->findField(kTermField.toStdString());
  editSearch->setMaxLength((term ? term->size() : 34) + 4);
  setHint(editSearch, QStringLiteral("Procura|Digite o texto a ser procurado."));
  leftLayout->addWidget(panelEdit);
  orvGrid = new TOrvantoDBgrid(left);
  orvGrid->setObjectName(QStringLiteral("orvGrid"));
  orvGrid->setDataSource(m_dic);
  orvGrid->setColumnFields({kTermField});
  orvGrid->setShowRecNo(false);
  orvGrid->setBoldSelected(true);
  orvGrid->setShowCommentFields(true);
  orvGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  orvGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  orvGrid->horizontalHeader()->setStretchLastSection(true);
  leftLayout->addWidget(orvGrid, 1);
  m_splitter->addWidget(left);
}

// Right: the "not found" note, the term, its definition and its source.
void TfrmDic::buildDefinition() {
  panelDef = new QWidget(m_splitter);
  panelDef->setObjectName(QStringLiteral("panelDef"));
  auto *rightLayout = new QVBoxLayout(panelDef);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  labelNotFound = new QLabel(panelDef);
  labelNotFound->setObjectName(QStringLiteral("labelNotFound"));
  labelNotFound->setWordWrap(true);
  labelNotFound->setTextFormat(Qt::RichText);
  labelNotFound->setContentsMargins(4, 4, 4, 4);
  labelNotFound->hide();
  connect(labelNotFound, &QLabel::linkActivated, this, [this](const QString &link) {
    goToTerm(link.toInt());
    orvGridCellClick();
  });
  rightLayout->addWidget(labelNotFound);
  VLDBTextTitle = new TVLDBText(panelDef);
  VLDBTextTitle->setObjectName(QStringLiteral("VLDBTextTitle"));
  VLDBTextTitle->setTextLayout(TVLText::TextLayout::Bottom);
  VLDBTextTitle->setAutoGrowth(true);
  VLDBTextTitle->setBorderWidth(3);
  VLDBTextTitle->setDataSource(m_dic);
  VLDBTextTitle->setDataField(kTermField);
  rightLayout->addWidget(VLDBTextTitle);
  DBRichEdit_Def = new QTextEdit(panelDef);
  DBRichEdit_Def->setObjectName(QStringLiteral("DBRichEdit_Def"));
  DBRichEdit_Def->setReadOnly(true);
  DBRichEdit_Def->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  rightLayout->addWidget(DBRichEdit_Def, 1);
  DBTextSource = new TVLDBText(panelDef);
  DBTextSource->setObjectName(QStringLiteral("DBTextSource"));
  DBTextSource->setWordWrap(true);
  DBTextSource->setDataSource(m_dic);
  DBTextSource->setDataField(QStringLiteral("FonteDesc"));
  setHint(DBTextSource, QStringLiteral("Fonte|Fonte, procedência do texto"));
  rightLayout->addWidget(DBTextSource);
  m_splitter->addWidget(panelDef);
  m_splitter->setStretchFactor(1, 1);
  m_splitter->setSizes({200, 360});
}

// "Copiar todo" on the definition and its panel, by key and by context menu.
void TfrmDic::buildCopyCommand() {
  actionCopyAll = new QAction(QStringLiteral("&Copiar todo"), this);
  actionCopyAll->setObjectName(cmd::kCopyAll);
  actionCopyAll->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
  actionCopyAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  setHint(actionCopyAll, QStringLiteral("Copiar todo|Copia a definição"));
  panelDef->addAction(actionCopyAll);
  panelDef->setContextMenuPolicy(Qt::CustomContextMenu);
  DBRichEdit_Def->setContextMenuPolicy(Qt::CustomContextMenu);
  const auto popup = [this](QWidget *w) {
    connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint &at) {
      QMenu menu(this);
      menu.addAction(actionCopyAll);
      menu.exec(w->mapToGlobal(at));
    });
  };
  popup(panelDef);
  popup(DBRichEdit_Def);
  connect(actionCopyAll, &QAction::triggered, this, &TfrmDic::actionCopyAllExecute);
}

TfrmDic::~TfrmDic() {
  if (m_dic) m_dic->detach(*this);
  orvGrid->setDataSource(nullptr);
  VLDBTextTitle->setDataSource(nullptr);
  DBTextSource->setDataSource(nullptr);
}

void TfrmDic::applySettings(const Settings &settings) {
  QFont font(settings.fontName.trimmed(), settings.fontSize);
  setFont(font);
  QFont bold = font;
  bold.setBold(true);
  VLDBTextTitle->setFont(bold);
  QFont small = font;
  small.setPointSize(std::max(7, int(std::lround(settings.fontSize * 0.75))));
  DBTextSource->setFont(small);
  DBTextSource->setFixedHeight(int(std::lround(1.2 * QFontMetrics(small).boundingRect(QStringLiteral("Wg")).height())) +
                               6);
  const LookColours look = currentLook(settings);
  const QPalette window = lookPalette(look, LookArea::Frame);
  const QPalette edit = lookPalette(look, LookArea::TextWindow);
  setPalette(window);
  for (QWidget *w :
       {static_cast<QWidget *>(editSearch), static_cast<QWidget *>(orvGrid), static_cast<QWidget *>(DBRichEdit_Def)})
    w->setPalette(edit);
  DBTextSource->setColor(settings.flat ? look.window : look.frame);
  DBTextSource->setPalette(settings.flat ? edit : window);
  panelDef->setAutoFillBackground(settings.flat);
  panelDef->setPalette(edit);
  panelEditResize();
}

void TfrmDic::setVersions(const QString &program, const QString &core) {
  m_programVersion = program;
  m_coreVersion = core;
}

QString TfrmDic::currentTerm() const {
  const Field *field = m_dic->active() ? m_dic->findField(kTermField.toStdString()) : nullptr;
  return field ? QString::fromStdString(field->displayText()) : QString();
}

void TfrmDic::dataSetEvent(DataSet &, DataEvent event) {
  if (event == DataEvent::RecordChanged || event == DataEvent::DataChanged || event == DataEvent::Opened ||
      event == DataEvent::Closed)
    showDefinition();
}

void TfrmDic::showDefinition() {
  const Field *field = m_dic->active() && !m_dic->isEmpty() ? m_dic->findField("Definição") : nullptr;
  DBRichEdit_Def->setPlainText(
      field ? QString::fromStdString(field->displayText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            : QString());
}

void TfrmDic::editSearchChange() {
  if (m_suppress) return;
  labelNotFound->hide();
  orvGrid->SetHighlightStart(0);
  const QString text = editSearch->text();
  if (IsBlank(text)) {
    orvGrid->SetHighlightLength(0);
    return;
  }
  const int entry = m_terms.firstStartingWith(text);
  if (entry < 0 || size_t(entry) >= m_bookmarks.size()) return;
  m_reached = entry;
  m_dic->gotoBookmark(m_bookmarks[size_t(entry)]);
  orvGrid->SetHighlightLength(int(text.size()));
}

void TfrmDic::goToTerm(int index) {
  if (index < 0 || size_t(index) >= m_bookmarks.size()) return;
  m_dic->gotoBookmark(m_bookmarks[size_t(index)]);
  orvGrid->SetHighlightLength(0);
}

void TfrmDic::showNotFound(const QString &word, const QList<int> &entries) {
  QString text = QStringLiteral("<b>'%1' não está no dicionário.</b>").arg(word.toHtmlEscaped());
  QStringList links;
  for (const int i : entries)
    links << QStringLiteral("<a href=\"%1\">%2</a>").arg(i).arg(m_terms.term(i).toHtmlEscaped());
  if (!links.isEmpty()) text += QStringLiteral(" Entradas mais próximas: ") + links.join(QStringLiteral(", ")) + '.';
  labelNotFound->setText(text);
  labelNotFound->show();
}

void TfrmDic::orvGridCellClick() {
  labelNotFound->hide();
  m_suppress = true;
  editSearch->setText(currentTerm());
  editSearch->selectAll();
  orvGrid->SetHighlightLength(0);
  orvGrid->viewport()->update();
  m_suppress = false;
}

void TfrmDic::LookUpTerm(const QString &term) {
  PlayEventSound(QStringLiteral("DEFINITION"));
  m_reached = -1;
  const QString word = NormalizeTerm(term, editSearch->maxLength());
  for (const QString &step : lookUpSteps(word)) editSearch->setText(step);
  if (word.isEmpty() || m_terms.found(word, m_reached)) return;
  // Not a term: the closest spelling when there is one (else the list stays), and a notice.
  const QList<int> similar = m_terms.similar(word, 5);
  if (!similar.isEmpty()) goToTerm(similar.first());
  showNotFound(word, similar.isEmpty() ? m_terms.neighbours(word, 5) : similar);
}

void TfrmDic::actionCopyAllExecute() {
  QTextDocument buffer;
  QTextCursor cursor(&buffer);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  cursor.insertText(currentTerm(), bold);
  cursor.insertText(QStringLiteral("\n"), QTextCharFormat());
  cursor.insertText(DBRichEdit_Def->toPlainText());
  cursor.insertText(QStringLiteral("\n"));
  QTextCharFormat italic;
  italic.setFontItalic(true);
  cursor.insertText(DBTextSource->caption(), italic);
  appendCopyFooter(buffer, CopyFooter{m_programVersion, m_coreVersion});
  QApplication::clipboard()->setMimeData(clipboardForms(buffer).release());
}

bool TfrmDic::formKey(QObject *target, QKeyEvent *event) {
  if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
  switch (event->key()) {
    case Qt::Key_Escape: hide(); return true;
    case Qt::Key_F5: DBRichEdit_Def->viewport()->repaint(); return true;
    default: break;
  }
  if (target != editSearch) return false;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: orvGridCellClick(); return true;
    case Qt::Key_Up: m_dic->prior(); return true;
    case Qt::Key_Down: m_dic->next(); return true;
    default: return false;
  }
}

bool TfrmDic::eventFilter(QObject *watched, QEvent *event) {
  if (watched == panelEdit && event->type() == QEvent::Resize) panelEditResize();
  if (event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    if (formKey(watched, key)) return true;
    if (watched == orvGrid) {
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        orvGridCellClick();
        return true;
      }
      const QString text = key->text();
      if (text.size() == 1 && text[0] > QLatin1Char(' ') &&
          !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        editSearch->setFocus();
        editSearch->setText(text);
        editSearch->setCursorPosition(1);
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmDic::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  panelEditResize();
}

void TfrmDic::panelEditResize() {
  const int left = 2;
  const int height = std::max(editSearch->sizeHint().height(), 23) + 6;
  panelEdit->setFixedHeight(height);
  editSearch->setGeometry(left, 3, std::max(10, panelEdit->width() - 2 * left), editSearch->sizeHint().height());
  VLDBTextTitle->setStartHeight(height);
}

}  // namespace vl
