// The widgets of tabSheetHot.
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QShortcut>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/event_watch.h"
#include "controls/hot_image.h"
#include "shell/form_main.h"
#include "shell/hints.h"
#include "viewers/hot/hot_viewer.h"

namespace vl {

namespace {

template <class W>
W *named(const char *name, QWidget *parent) {
  auto *w = new W(parent);
  w->setObjectName(QLatin1String(name));
  return w;
}

QVBoxLayout *column(QWidget *w) {
  auto *layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

void setHint(QWidget *w, const QString &hint) {
  w->setToolTip(hintTooltip(hint));
  w->setStatusTip(hintStatusPart(hint));
}

QLabel *title(const QString &text, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setMargin(3);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

void THotViewer::buildPage() {
  m_page = m_window.page(QStringLiteral("tabSheetHot"));
  m_splitterImage = named<QSplitter>("VLSplitterImage", m_page);
  m_splitterImage->setOrientation(Qt::Vertical);
  m_splitterImage->setChildrenCollapsible(false);
  m_page->layout()->addWidget(m_splitterImage);

  m_panelHotText = named<QWidget>("panelHotText", m_splitterImage);
  m_text = named<QTextBrowser>("reHotText", m_panelHotText);
  m_text->setOpenLinks(false);
  column(m_panelHotText)->addWidget(m_text);
  m_splitterImage->addWidget(m_panelHotText);

  m_pages = named<QStackedWidget>("pgCtrlHot", m_splitterImage);
  m_splitterImage->addWidget(m_pages);
  m_splitterImage->setStretchFactor(1, 1);

  buildExampleList();
  buildExamplePage();
  m_timerHotBlink = new QTimer(this);
  m_timerHotBlink->setObjectName(QStringLiteral("timerHotBlink"));
  m_timerHotBlink->setInterval(200);

  const int height = m_window.mainLayout().hotHeight;
  if (height > 0) {
    m_textHeight[0] = m_textHeight[1] = height;
    m_splitterImage->setSizes({height, std::max(100, m_page->height() - height)});
  }
}

// The list of the scene's examples.
void THotViewer::buildExampleList() {
  QWidget *listPage = named<QWidget>("tabSheetHotList", m_pages);
  QVBoxLayout *listLayout = column(listPage);
  listLayout->addWidget(title(QStringLiteral("Exemplos"), listPage));
  m_examples = named<QListWidget>("listViewHotExamples", listPage);
  m_examples->setViewMode(QListView::IconMode);
  m_examples->setIconSize(QSize(32, 32));
  m_examples->setMovement(QListView::Static);
  m_examples->setResizeMode(QListView::Adjust);
  m_examples->setWordWrap(true);
  m_examples->setGridSize(QSize(150, 72));
  m_examples->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_examples->setCursor(Qt::PointingHandCursor);
  m_examples->setMouseTracking(true);
  m_examples->setStyleSheet(QStringLiteral("QListView::item:hover { text-decoration: underline; }"));
  listLayout->addWidget(m_examples, 1);
  m_pages->addWidget(listPage);
}

// One example: its tool bar above the picture and the legend.
void THotViewer::buildExamplePage() {
  QWidget *examplePage = named<QWidget>("tabSheetHotExample", m_pages);
  QVBoxLayout *exampleLayout = column(examplePage);
  auto *bar = named<QToolBar>("toolBarHotImage", examplePage);
  bar->setIconSize(QSize(16, 16));
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  m_exampleName = named<QLabel>("panelHotExampleName", bar);
  m_exampleName->setFrameShape(QFrame::StyledPanel);
  m_exampleName->setFrameShadow(QFrame::Sunken);
  bar->addWidget(m_exampleName);
  const auto button = [&](const char *name, const QString &caption, QStyle::StandardPixmap icon) {
    auto *b = named<QToolButton>(name, bar);
    b->setText(caption);
    b->setIcon(m_page->style()->standardIcon(icon));
    b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    bar->addWidget(b);
    return b;
  };
  m_goUp = button("toolButtonHotGoUp", QStringLiteral("Exemplos"), QStyle::SP_FileDialogToParent);
  setHint(m_goUp, QStringLiteral("Exemplos|Voltar a lista de exemplos"));
  m_zoomOut = button("toolButtonHotZoomOut", QStringLiteral("Aumentar"), QStyle::SP_ArrowUp);
  m_zoomIn = button("toolButtonHotZoomIn", QStringLiteral("Reduzir"), QStyle::SP_ArrowDown);
  m_blink = button("toolButtonHotBlink", QStringLiteral("Mostrar"), QStyle::SP_DialogApplyButton);
  setHint(m_blink, QStringLiteral("Mostrar|Mostra as marcas."));
  // Keys of the main window while the picture is shown, without modifiers: the number pad's "*"
  // shows the marks, plus enlarges and minus reduces. A shortcut lives only while its button is
  // visible and enabled.
  const auto keys = [](QToolButton *target, std::initializer_list<QKeySequence> sequences) {
    for (const QKeySequence &sequence : sequences) {
      auto *shortcut = new QShortcut(sequence, target);
      QObject::connect(shortcut, &QShortcut::activated, target, [target] { target->animateClick(); });
    }
  };
  keys(m_blink, {QKeySequence(Qt::KeypadModifier | Qt::Key_Asterisk)});
  keys(m_zoomOut, {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)});
  keys(m_zoomIn, {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)});
  exampleLayout->addWidget(bar);

  m_splitterLegend = named<QSplitter>("VLSplitterHotLegend", examplePage);
  m_splitterLegend->setChildrenCollapsible(false);
  buildPicture();
  buildLegendPanel();
  exampleLayout->addWidget(m_splitterLegend, 1);
  m_pages->addWidget(examplePage);
}

// The picture in its scroll box.
void THotViewer::buildPicture() {
  m_scrollBox = named<QScrollArea>("scrollBoxHotImage", m_splitterLegend);
  m_scrollBox->setMinimumSize(40, 30);
  m_scrollBox->setWidgetResizable(false);
  m_scrollBox->setBackgroundRole(QPalette::Base);
  m_imageHolder = new QWidget;
  m_image = named<THotImage>("hotImageHot", m_imageHolder);
  m_image->setCenter(true);
  m_image->setStretch(true);
  m_scrollBox->setWidget(m_imageHolder);
  m_scrollViewport = m_scrollBox->viewport();
  watchEvents(m_scrollViewport, this);
  m_splitterLegend->addWidget(m_scrollBox);
}

// The legend beside the picture.
void THotViewer::buildLegendPanel() {
  QWidget *legendPanel = named<QWidget>("panelHotLegend", m_splitterLegend);
  legendPanel->setMinimumWidth(20);
  QVBoxLayout *legendLayout = column(legendPanel);
  m_legendTitle = title(QStringLiteral("Legenda"), legendPanel);
  legendLayout->addWidget(m_legendTitle);
  m_legend = named<QTreeWidget>("treeViewHotLegend", legendPanel);
  m_legend->setHeaderHidden(true);
  m_legend->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_legend->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_legend->setAllColumnsShowFocus(true);
  m_legend->setMouseTracking(true);
  m_legendViewport = m_legend->viewport();
  watchEvents(m_legendViewport, this);
  // the selection stays visible without the focus
  QPalette palette = m_legend->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  m_legend->setPalette(palette);
  legendLayout->addWidget(m_legend, 1);
  m_splitterLegend->addWidget(legendPanel);
  m_splitterLegend->setStretchFactor(0, 1);
  m_splitterLegend->setSizes({480, 220});
}

}  // namespace vl
