#include "controls/orvanto_comment.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "common/event_watch.h"
#include "controls/panel_gradient.h"

namespace vl {

TOrvanto_Comment::TOrvanto_Comment(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Orvanto_Comment"));
  setFont(QApplication::font("QMessageBox"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  auto *header = new TBv_PanelGradient(this);
  header->setFillMode(TBv_PanelGradient::Fill::Horizontal);
  header->setColorInitial(palette().color(QPalette::Active, QPalette::Highlight));
  header->setColorFinal(palette().color(QPalette::Button));
  m_header = header;
  auto *headerLayout = new QHBoxLayout(header);
  headerLayout->setContentsMargins(4, 0, 0, 0);
  m_caption = new QLabel(header);
  m_caption->setStyleSheet(QStringLiteral("color: white; font-weight: bold"));
  headerLayout->addWidget(m_caption, 1);
  m_close = new QToolButton(header);
  m_close->setObjectName(QStringLiteral("capClose"));
  m_close->setAutoRaise(true);
  m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  const int side = std::max(style()->pixelMetric(QStyle::PM_ScrollBarExtent), 16 + 5);
  m_close->setFixedSize(side, side);
  headerLayout->addWidget(m_close);
  connect(m_close, &QToolButton::clicked, this, &QWidget::close);
  layout->addWidget(header);
  m_view = new QTextEdit(this);
  m_view->setReadOnly(true);
  m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_view->setLineWrapMode(QTextEdit::NoWrap);
  QPalette tips = m_view->palette();
  tips.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
  tips.setColor(QPalette::Text, QToolTip::palette().color(QPalette::ToolTipText));
  m_view->setPalette(tips);
  layout->addWidget(m_view, 1);
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  setMinimumSize(2 * bar + 14, side + 2 * bar + 14);
  const QRect screen =
      QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
  resize(screen.width() / 4, screen.height() / 5);
  watchEvents(header, this);
  watchEvents(m_caption, this);
  qApp->installEventFilter(this);
}

void TOrvanto_Comment::showComment(const QString &caption, const QString &text, const QPoint &topRight) {
  m_caption->setText(caption);
  setWindowTitle(caption);
  m_view->setPlainText(text);
  const QScreen *screen = QApplication::screenAt(topRight);
  if (!screen) screen = QApplication::primaryScreen();
  move(placement(topRight, size(), screen ? screen->availableGeometry() : QRect(0, 0, 4096, 4096)));
  show();
  raise();
}

QPoint TOrvanto_Comment::placement(const QPoint &topRight, const QSize &size, const QRect &workArea) {
  QPoint at(topRight.x(), topRight.y());
  if (at.x() + size.width() > workArea.right() + 1)
    at.setX(std::max(workArea.left(), workArea.right() + 1 - size.width()));
  if (at.y() + size.height() > workArea.bottom() + 1)
    at.setY(std::max(workArea.top(), workArea.bottom() + 1 - size.height()));
  return at;
}

QString TOrvanto_Comment::text() const { return m_view->toPlainText(); }
QString TOrvanto_Comment::caption() const { return m_caption->text(); }

void TOrvanto_Comment::mousePressEvent(QMouseEvent *event) { m_dragFrom = event->globalPosition().toPoint() - pos(); }

void TOrvanto_Comment::mouseMoveEvent(QMouseEvent *event) {
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - m_dragFrom);
}

bool TOrvanto_Comment::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::ApplicationDeactivate && isVisible()) hide();
  if (watched == m_header || watched == m_caption) {
    if (event->type() == QEvent::MouseButtonPress) mousePressEvent(static_cast<QMouseEvent *>(event));
    if (event->type() == QEvent::MouseMove) mouseMoveEvent(static_cast<QMouseEvent *>(event));
  }
  return QWidget::eventFilter(watched, event);
}

void TOrvanto_Comment::hideEvent(QHideEvent *event) {
  m_view->clear();
  QWidget::hideEvent(event);
}

void TOrvanto_Comment::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace vl
