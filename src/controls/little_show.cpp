#include "controls/little_show.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSizeGrip>
#include <QVBoxLayout>

#include "common/event_watch.h"
#include "common/window_utils.h"
#include "controls/hot_button.h"
#include "controls/panel_gradient.h"

namespace vl {

namespace {

constexpr int kButtonSide = 18;
constexpr int kSmallFontPoints = 8;

QPixmap closeGlyph() {
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(2.5, 2.5), QPointF(9.5, 9.5));
  painter.drawLine(QPointF(9.5, 2.5), QPointF(2.5, 9.5));
  return pixmap;
}

}  // namespace

TfrmLittleShow::TfrmLittleShow(QWidget *owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmLittleShow"));
  setAttribute(Qt::WA_DeleteOnClose, false);

  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);

  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("panelClient"));
  layout->addWidget(client_, 1);

  strip_ = new TBv_PanelGradient(this);
  strip_->setObjectName(QStringLiteral("panelButtons"));
  strip_->setFillMode(TBv_PanelGradient::Fill::Horizontal);
  strip_->setBevelOuter(TBv_PanelGradient::Bevel::None);
  strip_->setFixedWidth(kButtonSide + 2);
  watchEvents(strip_, this);
  layout->addWidget(strip_);

  auto *stripLayout = new QVBoxLayout(strip_);
  stripLayout->setContentsMargins(1, 1, 1, 0);
  stripLayout->setSpacing(1);
  stripButtons_ = new QVBoxLayout;
  stripButtons_->setSpacing(1);
  stripLayout->addLayout(stripButtons_);
  stripLayout->addStretch(1);

  closeButton_ = makeStripButton(QStringLiteral("bvhBtnClose"), closeGlyph(), QStringLiteral("Fechar|Fecha a janela"));
  connect(closeButton_, &QAbstractButton::clicked, this, &QWidget::close);
  addStripButton(closeButton_);

  grip_ = new QSizeGrip(strip_);
  grip_->setObjectName(QStringLiteral("sizeGrip"));
  stripLayout->addWidget(grip_, 0, Qt::AlignRight | Qt::AlignBottom);

  setMinimumSize(minimumWindowSize());
  setMaximumSize(maximumWindowSize());
  resize(minimumWindowSize().expandedTo(QSize(200, 120)));
  applyFont();
}

TBV_hotButton *TfrmLittleShow::makeStripButton(const QString &objectName, const QPixmap &glyph, const QString &hint) {
  auto *button = new TBV_hotButton(strip_);
  button->setObjectName(objectName);
  button->setGlyph(glyph);
  button->setFixedSize(kButtonSide, kButtonSide);
  button->setToolTip(hint.section(u'|', 0, 0));
  button->setStatusTip(hint.section(u'|', 1));
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

void TfrmLittleShow::addStripButton(TBV_hotButton *button) {
  button->setParent(strip_);
  stripButtons_->addWidget(button, 0, Qt::AlignHCenter);
  button->show();
}

void TfrmLittleShow::addDragArea(QWidget *widget) {
  if (widget) watchEvents(widget, this);
}

QSize TfrmLittleShow::minimumWindowSize() const {
  const QSize button = closeButton_ ? closeButton_->size() : QSize(kButtonSide, kButtonSide);
  return {2 * button.width() + 100, 4 * button.height()};
}

void TfrmLittleShow::applyFont() {
  QFont font = parentWidget() ? parentWidget()->font() : QWidget::font();
  if (smallFont_) font.setPointSize(kSmallFontPoints);
  setFont(font);
}

void TfrmLittleShow::setInactiveOpacity(int percent) {
  inactiveOpacity_ = qBound(0, percent, 100);
  applyOpacity();
}

double TfrmLittleShow::wantedOpacity() const { return isActiveWindow() ? 1.0 : opacityForPercent(inactiveOpacity_); }

void TfrmLittleShow::applyOpacity() { setWindowOpacity(wantedOpacity()); }

void TfrmLittleShow::closeEvent(QCloseEvent *event) {
  if (!acceptClose()) {
    event->ignore();
    return;
  }
  event->accept();
  dragging_ = false;
  if (onClose_) onClose_();
}

void TfrmLittleShow::changeEvent(QEvent *event) {
  if (event->type() == QEvent::ActivationChange) applyOpacity();
  QWidget::changeEvent(event);
}

bool TfrmLittleShow::dragPress(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return false;
  dragging_ = true;
  dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  return true;
}

bool TfrmLittleShow::dragMove(QMouseEvent *event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return false;
  move(event->globalPosition().toPoint() - dragOffset_);
  return true;
}

bool TfrmLittleShow::dragRelease(QMouseEvent *event) {
  if (!dragging_ || event->button() != Qt::LeftButton) return false;
  dragging_ = false;
  return true;
}

void TfrmLittleShow::mousePressEvent(QMouseEvent *event) {
  if (!dragPress(event)) QWidget::mousePressEvent(event);
}

void TfrmLittleShow::mouseMoveEvent(QMouseEvent *event) {
  if (!dragMove(event)) QWidget::mouseMoveEvent(event);
}

void TfrmLittleShow::mouseReleaseEvent(QMouseEvent *event) {
  if (!dragRelease(event)) QWidget::mouseReleaseEvent(event);
}

bool TfrmLittleShow::eventFilter(QObject *watched, QEvent *event) {
  if (watched->isWidgetType()) {
    // Only mouse events are cast: the filter also sees child, paint and other events.
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (dragPress(static_cast<QMouseEvent *>(event))) return true;
        break;
      case QEvent::MouseMove:
        if (dragMove(static_cast<QMouseEvent *>(event))) return true;
        break;
      case QEvent::MouseButtonRelease:
        if (dragRelease(static_cast<QMouseEvent *>(event))) return true;
        break;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vl
