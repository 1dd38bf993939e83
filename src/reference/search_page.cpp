#include "reference/search_page.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QHBoxLayout>
#include <QTextDocument>
#include <QVBoxLayout>

#include "common/event_watch.h"

namespace vl {

namespace {

constexpr const char *kParentsColor = "#606060";

// Draws a result's rich text (caption, parents line, snippet) beside its icon.
class ResultDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    QTextDocument doc;
    prepare(doc, opt, index, textRect.width());
    if (opt.state & QStyle::State_Selected) {
      // the parents line's grey is unreadable on the selection
      QString html = index.data(TSearchPage::HtmlRole).toString();
      html.replace(QLatin1String(kParentsColor), opt.palette.color(QPalette::HighlightedText).name());
      doc.setHtml(html);
    }
    painter->save();
    painter->translate(textRect.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = opt.palette;
    if (opt.state & QStyle::State_Selected)
      context.palette.setColor(QPalette::Text, opt.palette.color(QPalette::HighlightedText));
    painter->setClipRect(QRect(QPoint(0, 0), textRect.size()));
    doc.documentLayout()->draw(painter, context);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const int iconWidth = opt.decorationSize.width() + 8;
    const int width = opt.widget ? opt.widget->width() - iconWidth - 24 : 200;
    QTextDocument doc;
    prepare(doc, opt, index, std::max(80, width));
    return QSize(std::max(80, width) + iconWidth, int(doc.size().height()) + 4);
  }

 private:
  static void prepare(QTextDocument &doc, const QStyleOptionViewItem &opt, const QModelIndex &index, int width) {
    doc.setDefaultFont(opt.font);
    doc.setDocumentMargin(2);
    doc.setHtml(index.data(TSearchPage::HtmlRole).toString());
    doc.setTextWidth(width);
  }
};

}  // namespace

TSearchPage::TSearchPage(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tabSheetSearch"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  comboSearch = new QComboBox(this);
  comboSearch->setObjectName(QStringLiteral("comboSearch"));
  comboSearch->setEditable(true);
  comboSearch->setInsertPolicy(QComboBox::NoInsert);
  comboSearch->setMaxVisibleItems(20);
  comboSearch->lineEdit()->setPlaceholderText(QStringLiteral("Palavras a pesquisar"));
  comboSearch->setToolTip(QStringLiteral(
      "Várias palavras: tópicos com todas elas; \"entre aspas\": a expressão exata; palavra*: o início da palavra."));
  // The combo box has the focus and hands keys to its line edit itself: both are watched.
  watchEvents(comboSearch, this);
  watchEvents(comboSearch->lineEdit(), this);
  layout->addWidget(comboSearch);
  auto *statusRow = new QHBoxLayout;
  statusRow->setSpacing(4);
  labelSearchStatus = new QLabel(this);
  labelSearchStatus->setObjectName(QStringLiteral("labelSearchStatus"));
  labelSearchStatus->setWordWrap(true);
  labelSearchStatus->setTextFormat(Qt::PlainText);
  statusRow->addWidget(labelSearchStatus, 1);
  progressSearch = new QProgressBar(this);
  progressSearch->setObjectName(QStringLiteral("progressSearch"));
  progressSearch->setRange(0, 0);  // busy, no amount
  progressSearch->setTextVisible(false);
  progressSearch->setMaximumSize(48, 12);
  progressSearch->setToolTip(QStringLiteral("Pesquisando..."));
  progressSearch->hide();
  statusRow->addWidget(progressSearch, 0, Qt::AlignVCenter);
  layout->addLayout(statusRow);
  labelSearchSuggestion = new QLabel(this);
  labelSearchSuggestion->setObjectName(QStringLiteral("labelSearchSuggestion"));
  labelSearchSuggestion->setTextFormat(Qt::RichText);
  labelSearchSuggestion->setWordWrap(true);
  labelSearchSuggestion->hide();
  connect(labelSearchSuggestion, &QLabel::linkActivated, this, [this](const QString &) {
    const QString text = labelSearchSuggestion->property("suggestion").toString();
    setSearchText(text);
    emit searchRequested(text);
  });
  layout->addWidget(labelSearchSuggestion);
  listSearchResults = new QListWidget(this);
  listSearchResults->setObjectName(QStringLiteral("listSearchResults"));
  listSearchResults->setItemDelegate(new ResultDelegate(listSearchResults));
  listSearchResults->setIconSize(QSize(20, 16));
  listSearchResults->setWordWrap(true);
  listSearchResults->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  listSearchResults->setUniformItemSizes(false);
  listSearchResults->setResizeMode(QListView::Adjust);
  layout->addWidget(listSearchResults, 1);
  watchEvents(listSearchResults, this);
  connect(listSearchResults, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *item) { emit resultActivated(listSearchResults->row(item)); });
  connect(comboSearch, &QComboBox::activated, this, [this](int) { emit searchRequested(searchText()); });
}

bool TSearchPage::eventFilter(QObject *watched, QEvent *event) {
  if ((watched == comboSearch || watched == comboSearch->lineEdit()) && event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      emit searchRequested(searchText());
      return true;
    }
  }
  if (watched == listSearchResults && event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && listSearchResults->currentRow() >= 0) {
      emit resultActivated(listSearchResults->currentRow());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

QString TSearchPage::searchText() const { return comboSearch->currentText(); }

void TSearchPage::setSearchText(const QString &text) { comboSearch->setEditText(text); }

void TSearchPage::setHistory(const QStringList &history) {
  const QString text = comboSearch->currentText();
  comboSearch->blockSignals(true);
  comboSearch->clear();
  comboSearch->addItems(history);
  comboSearch->setEditText(text);
  comboSearch->blockSignals(false);
}

void TSearchPage::setStatus(const QString &text) { labelSearchStatus->setText(text); }

void TSearchPage::setBusy(bool busy) {
  progressSearch->setVisible(busy);
  if (busy)
    listSearchResults->setCursor(Qt::BusyCursor);
  else
    listSearchResults->unsetCursor();
}

void TSearchPage::setSuggestion(const QString &text) {
  labelSearchSuggestion->setProperty("suggestion", text);
  labelSearchSuggestion->setText(
      text.isEmpty() ? QString()
                     : QStringLiteral("Você quis dizer: <a href=\"suggestion\">%1</a>?").arg(text.toHtmlEscaped()));
  labelSearchSuggestion->setVisible(!text.isEmpty());
}

void TSearchPage::setResults(const QList<SearchResultView> &results) {
  listSearchResults->clear();
  for (const SearchResultView &r : results) {
    auto *item = new QListWidgetItem(r.icon, r.caption, listSearchResults);
    QString html = QStringLiteral("<b>%1</b>").arg(r.caption.toHtmlEscaped());
    if (!r.parents.isEmpty())
      html += QStringLiteral("<br><span style=\"color:%1\">%2</span>")
                  .arg(QLatin1String(kParentsColor), r.parents.toHtmlEscaped());
    if (!r.snippetHtml.isEmpty()) html += QStringLiteral("<br>") + r.snippetHtml;
    item->setData(HtmlRole, html);
    item->setToolTip(r.parents.isEmpty() ? r.caption : r.parents + QStringLiteral(" > ") + r.caption);
  }
}

}  // namespace vl
