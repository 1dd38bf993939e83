#include "controls/link_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "common/colour_contrast.h"
#include "controls/focus_mark.h"
#include "controls/painted_accessible.h"

namespace vl {

namespace {
constexpr int kTextFlags = Qt::TextShowMnemonic | Qt::TextSingleLine;
}

TBV_LinkLabel::TBV_LinkLabel(QWidget *parent) : QWidget(parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::TabFocus);
  installPaintedAccessibility();
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
}

TBV_LinkLabel::TBV_LinkLabel(const QString &text, QWidget *parent) : TBV_LinkLabel(parent) { setText(text); }

void TBV_LinkLabel::setText(const QString &text) {
  text_ = text;
  textRect_ = computeTextRect();
  updateGeometry();
  update();
}

void TBV_LinkLabel::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void TBV_LinkLabel::setColorEnabled(const QColor &c) {
  colorEnabled_ = c;
  update();
}
void TBV_LinkLabel::setColorDisabled(const QColor &c) {
  colorDisabled_ = c;
  update();
}
void TBV_LinkLabel::setColorHot(const QColor &c) {
  colorHot_ = c;
  update();
}
void TBV_LinkLabel::setAlwaysUnderline(bool on) {
  alwaysUnderline_ = on;
  update();
}

void TBV_LinkLabel::setTextMargin(int pixels) {
  margin_ = pixels;
  updateGeometry();
  update();
}

QRect TBV_LinkLabel::computeTextRect() const {
  const QRect area = contentsRect().adjusted(margin_, 0, 0, 0);
  return fontMetrics().boundingRect(area, int(alignment_) | kTextFlags, text_);
}

QSize TBV_LinkLabel::sizeHint() const {
  const QSize text = fontMetrics().size(kTextFlags, text_);
  const QMargins m = contentsMargins();
  return QSize(text.width() + margin_ + m.left() + m.right(), text.height() + m.top() + m.bottom());
}

QSize TBV_LinkLabel::minimumSizeHint() const { return sizeHint(); }

void TBV_LinkLabel::paintEvent(QPaintEvent *) {
  QPainter p(this);
  QFont f = font();
  f.setUnderline(hot_ || alwaysUnderline_);
  p.setFont(f);
  p.setPen(shownColour());
  const QRect area = contentsRect().adjusted(margin_, 0, 0, 0);
  p.drawText(area, int(alignment_) | kTextFlags, text_, &textRect_);
  paintFocusMark(p, *this, textRect_.adjusted(-3, -2, 3, 2));
}

void TBV_LinkLabel::keyPressEvent(QKeyEvent *event) {
  const int key = event->key();
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && plain) {
    emit clicked();
    return;
  }
  QWidget::keyPressEvent(event);
}

QColor TBV_LinkLabel::shownColour() const {
  if (!isEnabled()) return colorDisabled_;
  const QColor wanted = hot_ ? colorHot_ : colorEnabled_;
  // The label is transparent: it lies on the window colour of its palette.
  const QColor back = palette().color(QPalette::Window);
  if (contrastRatio(wanted, back) >= kReadableContrast) return wanted;
  const QColor link = palette().color(QPalette::Link);
  return contrastRatio(link, back) >= kReadableContrast ? link
                                                        : readableOn(back, palette().color(QPalette::WindowText));
}

void TBV_LinkLabel::setHot(bool hot) {
  hot = hot && isEnabled();
  if (hot == hot_) return;
  hot_ = hot;
  if (hot_)
    setCursor(Qt::PointingHandCursor);
  else
    setCursor(Qt::ArrowCursor);
  update();
}

void TBV_LinkLabel::mouseMoveEvent(QMouseEvent *event) {
  if (textRect_.isNull()) textRect_ = computeTextRect();
  setHot(textRect_.contains(event->position().toPoint()));
  QWidget::mouseMoveEvent(event);
}

void TBV_LinkLabel::mousePressEvent(QMouseEvent *event) {
  pressed_ = event->button() == Qt::LeftButton;
  QWidget::mousePressEvent(event);
}

void TBV_LinkLabel::mouseReleaseEvent(QMouseEvent *event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  QWidget::mouseReleaseEvent(event);
  if (click) emit clicked();
}

void TBV_LinkLabel::leaveEvent(QEvent *event) {
  setHot(false);
  QWidget::leaveEvent(event);
}

void TBV_LinkLabel::resizeEvent(QResizeEvent *event) {
  textRect_ = computeTextRect();
  QWidget::resizeEvent(event);
}

void TBV_LinkLabel::changeEvent(QEvent *event) {
  if (event->type() == QEvent::EnabledChange) {
    setHot(false);
    if (!isEnabled()) setCursor(Qt::ArrowCursor);
    update();
  } else if (event->type() == QEvent::FontChange) {
    textRect_ = computeTextRect();
    updateGeometry();
  }
  QWidget::changeEvent(event);
}

}  // namespace vl
