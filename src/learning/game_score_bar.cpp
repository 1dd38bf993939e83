#include "learning/game_score_bar.h"

#include <QPainter>

#include "controls/painted_accessible.h"
#include "learning/game_session.h"

namespace vl {

namespace {
QColor contrasting(const QColor &c) {
  return 0.3 * c.red() + 0.59 * c.green() + 0.11 * c.blue() > 127.5 ? Qt::black : Qt::white;
}
}  // namespace

GameScoreBar::GameScoreBar(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("scoreBar"));
  setMinimumSize(120, 18);
  setAccessible(this, QAccessible::ProgressBar);  // named by its hint
  setScore(0, 0);
}

void GameScoreBar::setScore(int found, int total) {
  m_found = found;
  m_total = total;
  const QString hint = scoreBarHint(found, total);
  setToolTip(hint.section(QLatin1Char('|'), 0, 0));
  setStatusTip(hint.section(QLatin1Char('|'), -1));
  update();
}

void GameScoreBar::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const QRect r = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(r, m_panel);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(r);
  if (m_total < 1 || m_found < 1) return;
  const QColor highlight = palette().color(QPalette::Highlight);
  const int filled = int(qint64(m_found) * width() / m_total);
  const QRect done(0, 0, filled, height());
  painter.fillRect(done, highlight);
  const QString text = scoreBarText(m_found, m_total);
  painter.save();
  painter.setClipRect(done);
  painter.setPen(contrasting(highlight));
  painter.drawText(rect(), Qt::AlignCenter, text);
  painter.restore();
  painter.setClipRect(QRect(filled, 0, width() - filled, height()));
  painter.setPen(contrasting(m_panel));
  painter.drawText(rect(), Qt::AlignCenter, text);
}

}  // namespace vl
