#include "shell/command_names.h"
#include "viewers/signset/sign_set_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "common/event_watch.h"
#include "common/ini_file.h"
#include "controls/hot_button.h"
#include "controls/panel_gradient.h"
#include "controls/vl_image.h"
#include "controls/vl_splitter.h"
#include "controls/vl_text.h"
#include "data/orvanto_db.h"
#include "data/orvanto_table.h"
#include "shell/event_sound.h"
#include "shell/form_main.h"
#include "shell/hints.h"
#include "shell/speech_calls.h"
#include "userdata/window_placement.h"
#include "viewers/signset/sign_set_layout.h"
#include "shell/look.h"

namespace vl {

namespace {

const QString kMoreHint = QStringLiteral("Aumenta o número de colunas");
const QString kLessHint = QStringLiteral("Diminui o número de colunas");

// The talk button's pictures: a loudspeaker, with waves while reading is on, crossed out when off.
QPixmap talkPicture(bool on) {
  QPixmap pixmap(18, 18);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 40, 40));
  const QPoint body[6] = {QPoint(2, 6), QPoint(6, 6), QPoint(10, 2), QPoint(10, 16), QPoint(6, 12), QPoint(2, 12)};
  p.drawPolygon(body, 6);
  p.setBrush(Qt::NoBrush);
  if (on) {
    p.setPen(QPen(QColor(0, 90, 170), 1.5));
    p.drawArc(QRect(8, 5, 6, 8), -60 * 16, 120 * 16);
    p.drawArc(QRect(8, 2, 9, 14), -60 * 16, 120 * 16);
  } else {
    p.setPen(QPen(QColor(190, 0, 0), 2));
    p.drawLine(12, 6, 17, 12);
    p.drawLine(17, 6, 12, 12);
  }
  return pixmap;
}

QPixmap arrowPicture(bool more) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QPen(QColor(40, 40, 40), 2));
  for (int x : {3, 8, 13}) p.drawLine(x, 3, x, 13);
  p.setPen(QPen(more ? QColor(0, 130, 0) : QColor(170, 0, 0), 2));
  p.drawLine(9, 8, 15, 8);
  if (more) p.drawLine(12, 5, 12, 11);
  return pixmap;
}

}  // namespace

TfrmSet::TfrmSet(TformMain &window, TOrvantoDB *database)
    : QWidget(nullptr, Qt::Window), m_window(window), m_table(std::make_unique<TOrvantoTable>()) {
  setObjectName(QStringLiteral("frmSet"));
  m_table->setOrvantoDatabase(database);
  resize(582, 489);
  setMinimumSize(250, 200);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  m_back = new QFrame(this);
  m_back->setObjectName(QStringLiteral("panelBack"));
  static_cast<QFrame *>(m_back)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  outer->addWidget(m_back);
  auto *backLayout = new QVBoxLayout(m_back);
  backLayout->setContentsMargins(4, 4, 4, 4);
  m_splitter = new TVLSplitter(Qt::Horizontal, m_back);
  m_splitter->setObjectName(QStringLiteral("splitterZoom"));
  m_splitter->setHandleWidth(4);
  m_splitter->setChildrenCollapsible(false);
  backLayout->addWidget(m_splitter);

  buildSignArea();
  buildZoomPanel();
  m_zoomTimer = new QTimer(this);
  m_zoomTimer->setObjectName(QStringLiteral("timerZoom"));
  m_zoomTimer->setSingleShot(true);
  m_zoomTimer->setInterval(200);
  connect(m_zoomTimer, &QTimer::timeout, this, [this] { SelectSign(m_pending); });

  SelectSign(-1);
  updateTalkPicture();
  applyLook();
  applyFonts();
}

// The sign area: the title strip above the scroll box of signs.
void TfrmSet::buildSignArea() {
  auto *area = new QWidget;
  area->setObjectName(QStringLiteral("panelMain"));
  auto *areaLayout = new QVBoxLayout(area);
  areaLayout->setContentsMargins(0, 0, 0, 0);
  areaLayout->setSpacing(4);
  buildTitleStrip(*area);
  areaLayout->addWidget(m_title);
  m_scroll = new QScrollArea(area);
  m_scroll->setObjectName(QStringLiteral("scrollBoxSigns"));
  m_scroll->setWidgetResizable(false);
  m_signArea = new QWidget;
  m_signArea->setObjectName(QStringLiteral("signArea"));
  m_scroll->setWidget(m_signArea);
  watchEvents(m_scroll->viewport(), this);
  areaLayout->addWidget(m_scroll, 1);
  m_splitter->addWidget(area);
}

// The title strip with the reading button and the column commands.
void TfrmSet::buildTitleStrip(QWidget &area) {
  m_title = new TBv_PanelGradient(&area);
  m_title->setObjectName(QStringLiteral("bvpgTitle"));
  m_title->setAlignment(Qt::AlignLeft);
  m_title->setTextMargin(10);
  m_title->setEllipsis(TBv_PanelGradient::TextEllipsis::End);
  m_title->setFillMode(TBv_PanelGradient::Fill::Vertical);
  m_title->setMinimumWidth(80);
  auto *titleLayout = new QHBoxLayout(m_title);
  titleLayout->setContentsMargins(0, 0, 2, 0);
  titleLayout->setSpacing(0);
  titleLayout->addStretch(1);
  m_rowMore = new QAction(QStringLiteral("Mais colunas"), this);
  m_rowMore->setObjectName(cmd::kRowMore);
  m_rowLess = new QAction(QStringLiteral("Menos colunas"), this);
  m_rowLess->setObjectName(cmd::kRowLess);
  m_talkButton = new TBV_hotButton(m_title);
  m_talkButton->setObjectName(QStringLiteral("bvhb_Talk"));
  const QString talkHint = QStringLiteral(
      "Auto leitura|Habilita ou desabilita auto leitura. Se desabilitado e clica com <shift> pressionado, lê a placa.");
  m_talkButton->setToolTip(hintTooltip(talkHint));
  m_talkButton->setStatusTip(hintStatusPart(talkHint));
  m_lessButton = new TBV_hotButton(m_title);
  m_lessButton->setObjectName(QStringLiteral("bvhb_RowLess"));
  m_lessButton->setGlyph(arrowPicture(false));
  m_moreButton = new TBV_hotButton(m_title);
  m_moreButton->setObjectName(QStringLiteral("bvhb_RowMore"));
  m_moreButton->setGlyph(arrowPicture(true));
  titleLayout->addWidget(m_talkButton);
  titleLayout->addSpacing(4);
  titleLayout->addWidget(m_lessButton);
  titleLayout->addSpacing(2);
  titleLayout->addWidget(m_moreButton);
  for (auto [action, hint] : {std::pair{m_rowMore, kMoreHint}, std::pair{m_rowLess, kLessHint}}) {
    const QString two = twoPartHint(action->text(), hint);
    action->setToolTip(hintTooltip(two));
    action->setStatusTip(hintStatusPart(two));
  }
  connect(m_moreButton, &QAbstractButton::clicked, this, [this] { runCommand(m_rowMore); });
  connect(m_lessButton, &QAbstractButton::clicked, this, [this] { runCommand(m_rowLess); });
  connect(m_rowMore, &QAction::triggered, this, [this] { SetColumns(m_columns + 1); });
  connect(m_rowLess, &QAction::triggered, this, [this] { SetColumns(m_columns - 1); });
  connect(m_talkButton, &QAbstractButton::clicked, this, [this] {
    PlayEventSound(QStringLiteral("CLICK"));
    TalkClicked(QApplication::keyboardModifiers() & Qt::ShiftModifier);
  });
}

// The zoom panel: the selected sign's name, short text and picture.
void TfrmSet::buildZoomPanel() {
  m_zoom = new QWidget;
  m_zoom->setObjectName(QStringLiteral("panelZoom"));
  m_zoom->setMinimumSize(80, 80);
  auto *zoomLayout = new QVBoxLayout(m_zoom);
  zoomLayout->setContentsMargins(0, 0, 0, 0);
  zoomLayout->setSpacing(0);
  m_name = new TVLText(m_zoom);
  m_name->setObjectName(QStringLiteral("VLTextName"));
  m_name->setAutoGrowth(true);
  m_name->setBackgroundDraw(false);
  m_name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  m_short = new TVLText(m_zoom);
  m_short->setObjectName(QStringLiteral("VLTextShort"));
  m_short->setAutoSize(false);
  m_short->setAutoGrowth(true);
  m_short->setBackgroundDraw(false);
  m_short->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  zoomLayout->addWidget(m_name);
  zoomLayout->addWidget(m_short);
  zoomLayout->addSpacing(4);
  m_zoomImage = new TVLImage(m_zoom);
  m_zoomImage->setObjectName(QStringLiteral("VLImageZoom"));
  m_zoomImage->setColor(Qt::white);
  m_zoomImage->setBackgroundDraw(false);
  zoomLayout->addWidget(m_zoomImage, 1);
  m_splitter->addWidget(m_zoom);
  m_splitter->setStretchFactor(0, 1);
  m_splitter->setSizes({582 - 250, 250});
  connect(m_splitter, &TVLSplitter::OnResizeProgress, this, [this] { LayoutSigns(); });
}

TfrmSet::~TfrmSet() = default;

QString TfrmSet::placementSection(const QString &key) { return QStringLiteral("SignSetPos:%1").arg(key); }

void TfrmSet::runCommand(QAction *action) {
  PlayEventSound(QStringLiteral("CLICK"));
  if (action->isEnabled()) action->trigger();
}

void TfrmSet::ShowSignSet(const QString &tableName, const QString &nameField, const QString &shortField,
                          const QString &key, int indexNumber) {
  if (m_loaded && tableName == m_tableName) return;
  if (m_loaded || !m_tableName.isEmpty()) savePlacement();
  m_key = key;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
  for (TVLImage *panel : m_signs) delete panel;
  m_signs.clear();
  m_loaded = false;
  m_title->setCaption(tableName);
  SelectSign(-1);
  m_table->close();
  m_tableName = tableName;
  m_table->setTableName(tableName.toStdString());
  m_table->setIndexName(std::string());
  m_table->open();
  const auto &defs = m_table->indexDefs();
  if (indexNumber >= 0 && static_cast<std::size_t>(indexNumber) < defs.size())
    m_table->setIndexName(defs[static_cast<std::size_t>(indexNumber)].name);
  const int count = static_cast<int>(m_table->recordCount());
  if (count == 0) return;
  const Field *name = nameField.trimmed().isEmpty() ? nullptr : m_table->findField(nameField.trimmed().toStdString());
  const Field *shortText =
      shortField.trimmed().isEmpty() ? nullptr : m_table->findField(shortField.trimmed().toStdString());
  const Field *file = m_table->findField("FILE");
  double sum = 0;
  int i = 0;
  m_table->disableControls();
  for (m_table->first(); !m_table->eof(); m_table->next(), ++i) {
    auto *panel = new TVLImage(m_signArea);
    panel->setProperty("hintText", (shortText ? QString::fromStdString(shortText->displayText()) : QString()) +
                                       QLatin1Char('|') +
                                       (name ? QString::fromStdString(name->displayText()) : QString()));
    panel->setColor(Qt::white);
    panel->setBackgroundColor(Qt::white);
    panel->setBackgroundDraw(false);
    panel->setBorderWidth(2);
    panel->setProperty("Tag", i);
    panel->hide();
    if (file && !file->isNull()) {
      const std::string bytes = file->asBytes();
      panel->Picture().loadFromBytes(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    if (panel->Picture().NaturalWidth() > 0)
      sum += double(panel->Picture().NaturalHeight()) / panel->Picture().NaturalWidth();
    connect(panel, &TVLPanel::OnHover, this, &TfrmSet::hovered);
    connect(panel, &TVLPanel::clicked, this, [this, i] { ClickSign(i); });
    m_signs.push_back(panel);
  }
  m_table->enableControls();
  m_aspect = roundedAspect(sum, static_cast<int>(m_signs.size()));
  // the set's placement, with the current values as defaults
  const int currentZoom = m_shownOnce ? m_zoom->width() : 250;  // the design width before the first show
  QList<ExtraValue> extras = {{QStringLiteral("PanelZoom"), currentZoom},
                              {QStringLiteral("colCount"), m_columns},
                              {QStringLiteral("AutoSpeech"), m_autoRead}};
  if (!m_shownOnce) move(centreIn(workAreaOf(this), frameGeometry().size()));  // a saved placement overrides
  m_window.settingsStore().LoadPlacement(this, placementSection(key), extras, true);
  const int zoomWidth = std::get<int>(extras[0].value);
  if (zoomWidth > 0) m_splitter->setSizes({std::max(100, width() - zoomWidth), zoomWidth});
  m_autoRead = std::get<bool>(extras[2].value);
  updateTalkPicture();
  m_loaded = true;
  SetColumns(fitSignColumns(std::get<int>(extras[1].value), signCount()));
  LayoutSigns();
  applyFonts();
  applyLook();
  SelectSign(0);
}

void TfrmSet::SetColumns(int n) {
  const int old = m_columns;
  m_columns = n;
  if (n < 1) {
    m_rowLess->setEnabled(false);
    return;
  }
  if (n > signCount()) {
    m_columns = old;
    m_rowMore->setEnabled(false);
    return;
  }
  if (n != old || !m_loaded) {
    m_rows = signRows(signCount(), n);
    for (auto [action, hint] : {std::pair{m_rowMore, kMoreHint}, std::pair{m_rowLess, kLessHint}}) {
      const QString full = columnCommandHint(action->text(), m_columns, hint);
      action->setToolTip(hintTooltip(full));
      action->setStatusTip(hintStatusPart(full));
    }
    m_moreButton->setToolTip(m_rowMore->toolTip());
    m_lessButton->setToolTip(m_rowLess->toolTip());
    LayoutSigns();
  }
}

void TfrmSet::refreshColumnCommands() {
  // More columns only while the pictures still fit the box's width (no sideways scrolling).
  const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent) / 2 + 1;
  const int fitting = fittingSignColumns(m_scroll->viewport()->width(), arrow);
  m_rowMore->setEnabled(m_columns < signCount() && m_columns < fitting);
  m_rowLess->setEnabled(m_columns > 1);
  m_moreButton->setEnabled(m_rowMore->isEnabled());
  m_lessButton->setEnabled(m_rowLess->isEnabled());
}

void TfrmSet::LayoutSigns() {
  if (!m_loaded || m_columns < 1) return;
  const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent) / 2 + 1;
  const int boxWidth = m_scroll->viewport()->width();
  const SignCells layout = layoutSignCells(boxWidth, arrow, m_columns, m_aspect, signCount());
  m_scroll->horizontalScrollBar()->setValue(0);
  m_scroll->verticalScrollBar()->setValue(0);
  int right = 0, bottom = 0;
  for (std::size_t i = 0; i < m_signs.size(); ++i) {
    m_signs[i]->setGeometry(layout.cells[i]);
    m_signs[i]->show();
    right = std::max(right, layout.cells[i].right());
    bottom = std::max(bottom, layout.cells[i].bottom());
  }
  m_signArea->resize(right + arrow + 1, bottom + arrow + 1);
  m_name->setStartHeight(-1);
  refreshColumnCommands();
}

void TfrmSet::hovered(TVLPanel *panel, bool arriving) {
  m_zoomTimer->stop();
  if (!arriving || !m_loaded) return;
  m_pending = panel->property("Tag").toInt();
  m_zoomTimer->start();
}

void TfrmSet::SelectSign(int i) {
  if (!m_loaded || i < 0 || i >= signCount()) {
    m_current = -1;
    m_name->setCaption(QString());
    m_short->setCaption(QString());
    m_zoomImage->setPicture(nullptr);
    return;
  }
  if (i == m_current) return;
  m_current = i;
  const QString hint = sign(i)->property("hintText").toString();
  m_name->setCaption(hint.section(QLatin1Char('|'), 1));
  m_short->setCaption(hint.section(QLatin1Char('|'), 0, 0));
  ReadSign(i, false);
  m_zoomImage->setPicture(&sign(i)->Picture());
}

void TfrmSet::ClickSign(int i) {
  if (!m_loaded) return;
  SelectSign(i);
  ReadSign(m_current, true);
}

void TfrmSet::ReadSign(int i, bool forced) {
  m_talkButton->setEnabled(m_table->active());
  if (!m_talkButton->isEnabled() || i < 0 || i >= signCount()) return;
  if (!forced) {
    if (!m_autoRead) {
      PlayEventSound(QString());
      return;
    }
    if (!isActiveWindow()) return;
  }
  m_table->setRecNo(static_cast<std::uint32_t>(sign(i)->property("Tag").toInt() + 1));
  PlayEventSound(QString());
  SpeakOrPlayRecording(*m_table, m_name->caption(), false);
}

void TfrmSet::TalkClicked(bool shift) {
  if (!shift) {
    m_autoRead = !m_autoRead;
    updateTalkPicture();
    ReadSign(m_current, false);
  } else if (!m_autoRead) {
    ReadSign(m_current, true);
  }
}

void TfrmSet::updateTalkPicture() { m_talkButton->setGlyph(talkPicture(m_autoRead)); }

void TfrmSet::savePlacement() {
  if (!m_window.settings().reUseWin || m_key.isEmpty()) return;
  m_window.settingsStore().SavePlacement(this, placementSection(m_key),
                                         {{QStringLiteral("PanelZoom"), m_zoom->width()},
                                          {QStringLiteral("colCount"), m_columns},
                                          {QStringLiteral("AutoSpeech"), m_autoRead}},
                                         true);
}

void TfrmSet::applyLook() {
  const Settings &s = m_window.settings();
  const bool flat = s.flat;
  const LookColours look = currentLook(s);
  setPalette(lookPalette(look, LookArea::Panel));
  for (TBV_hotButton *b : {m_moreButton, m_lessButton, m_talkButton}) b->setHotStyle(flat);
  m_title->setColorInitial(look.gradientInitial);
  m_title->setColorFinal(look.gradientFinal);
  m_title->setFontColor(look.gradientText);
  m_back->setAutoFillBackground(true);
  m_back->setPalette(lookPalette(look, LookArea::Frame));
  m_scroll->setFrameShape(flat ? QFrame::Box : QFrame::NoFrame);
  for (TVLImage *panel : m_signs) {
    panel->setBevelOuter(flat ? TVLPanel::Bevel::None : TVLPanel::Bevel::Lowered);
    panel->setBorderStyle(flat ? TVLPanel::Border::Single : TVLPanel::Border::None);
  }
  m_zoomImage->setBevelOuter(flat ? TVLPanel::Bevel::None : TVLPanel::Bevel::Lowered);
}

void TfrmSet::applyFonts() {
  QFont font(m_window.settings().fontName, m_window.settings().fontSize);
  setFont(font);
  QFont bold = font;
  bold.setBold(true);
  m_name->setFont(bold);
  const int h = static_cast<int>(std::nearbyint(1.6 * QFontMetrics(m_title->font()).height()));
  m_title->setFixedHeight(std::max(h, m_moreButton->sizeHint().height() + 5));
}

void TfrmSet::closeEvent(QCloseEvent *event) {
  savePlacement();
  event->ignore();
  hide();
}

void TfrmSet::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) PlayEventSound(QString());
  if (event->type() == QEvent::WindowStateChange) QTimer::singleShot(0, this, &TfrmSet::LayoutSigns);
}

void TfrmSet::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (!m_shownOnce) {
    m_shownOnce = true;
    LayoutSigns();
  }
}

bool TfrmSet::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) LayoutSigns();
  return QWidget::eventFilter(watched, event);
}

}  // namespace vl
