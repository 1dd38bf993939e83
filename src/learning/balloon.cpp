#include "learning/balloon.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "shell/speech_calls.h"

namespace vl {

namespace {
TVLBalloon *g_shown = nullptr;  // one balloon at a time
constexpr int kTip = 12;        // height of the pointing tip
}  // namespace

// The tip window: a rounded box, with a pointer at its top-left when it points at a control.
class BalloonTip : public QWidget {
 public:
  BalloonTip(const QString &text, int width, bool pointer, const QFont &font)
      : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), m_pointer(pointer) {
    setObjectName(QStringLiteral("balloonTip"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, pointer ? kTip + 8 : 8, 10, 8);
    m_label = new QLabel(text, this);
    m_label->setObjectName(QStringLiteral("labelBalloon"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setFont(font);
    layout->addWidget(m_label);
    m_label->setFixedWidth(width - 20);
    adjustSize();
  }
  QString text() const { return m_label->text(); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(255, 255, 225));
    p.drawPath(outline());
  }
  // Without a compositing window manager the translucent corners would show black: the window
  // is cut to its outline.
  void resizeEvent(QResizeEvent *event) override {
    QWidget::resizeEvent(event);
    QPainterPathStroker edge;
    edge.setWidth(2);
    const QPainterPath shape = outline().united(edge.createStroke(outline()));
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
  }

 private:
  QPainterPath outline() const {
    const QRectF box = QRectF(rect()).adjusted(0.5, m_pointer ? kTip + 0.5 : 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    if (m_pointer) {
      QPainterPath tip;
      tip.moveTo(10, box.top() + 1);
      tip.lineTo(10, 0.5);
      tip.lineTo(10 + kTip + 6, box.top() + 1);
      tip.closeSubpath();
      path = path.united(tip);
    }
    return path;
  }

  QLabel *m_label;
  bool m_pointer;
};

TVLBalloon::TVLBalloon(QWidget *owner) : QObject(owner), m_owner(owner) {}

TVLBalloon::~TVLBalloon() { hide(); }

bool TVLBalloon::isShowing() const { return m_tip != nullptr; }
QWidget *TVLBalloon::tipWindow() const { return m_tip; }

void TVLBalloon::show() {
  if (g_shown) g_shown->hide();
  if (!m_owner || m_text.isEmpty()) return;
  QScreen *screen = m_owner->screen() ? m_owner->screen() : QGuiApplication::primaryScreen();
  const int desktop = screen ? screen->availableGeometry().width() : 1024;
  const int width = qMax(m_owner->width() / 3, desktop / 5);
  const bool pointer = !m_target.isNull();
  m_tip = new BalloonTip(m_text, width, pointer, pointer ? QApplication::font() : m_owner->font());
  QPoint at;
  if (pointer) {
    const QPoint anchor(qMin(10, m_target->width() / 2), m_target->height() - 5);
    at = m_target->mapToGlobal(anchor) - QPoint(10, 0);
  } else {
    at = m_owner->mapToGlobal(QPoint(m_owner->width() / 2 - m_tip->width() / 2, m_owner->height() / 3));
  }
  m_tip->move(at);
  m_tip->show();
  g_shown = this;
  qApp->installEventFilter(this);
  m_spoken = pointer;
  if (m_spoken) SpeakText(m_text);
}

void TVLBalloon::hide() {
  if (!m_tip) return;
  qApp->removeEventFilter(this);
  delete m_tip;
  m_tip = nullptr;
  if (g_shown == this) g_shown = nullptr;
  if (m_spoken) SpeakText(QString());
  m_spoken = false;
}

bool TVLBalloon::eventFilter(QObject *watched, QEvent *event) {
  auto *widget = qobject_cast<QWidget *>(watched);
  if (!m_tip || !widget || widget->window() != m_owner->window()) return false;
  const bool ownerItself = widget == m_owner->window();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) QApplication::beep();
      hide();
      break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Shortcut: hide(); break;
    case QEvent::Move:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
      if (ownerItself) hide();
      break;
    default: break;
  }
  return false;
}

}  // namespace vl
