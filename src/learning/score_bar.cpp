#include "learning/score_bar.h"

#include <QPainter>

#include "common/safe_format.h"
#include "controls/painted_accessible.h"
#include "learning/dialog_look.h"

namespace vl {

ExamScoreBar::ExamScoreBar(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("scoreBar"));
  setToolTip(QStringLiteral("Pontuação"));
  setMinimumHeight(16);
  setAccessible(this, QAccessible::ProgressBar, QStringLiteral("Pontuação"));
}

void ExamScoreBar::setCounts(int right, int wrong, int total) {
  m_right = right;
  m_wrong = wrong;
  m_total = total;
  if (right + wrong == 0 || total <= 0)
    setToolTip(QStringLiteral("Pontuação"));
  else
    setToolTip(displayBreaks(SafeFormat(QStringLiteral("Corretas: %d|Erradas: %d|Total: %d"), {right, wrong, total})) +
               QStringLiteral("\nPontuação"));
  setAccessibleName(total > 0
                        ? QStringLiteral("Pontuação: %1 corretas, %2 erradas, de %3").arg(right).arg(wrong).arg(total)
                        : QStringLiteral("Pontuação"));
  update();
}

void ExamScoreBar::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  p.setPen(palette().mid().color());
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  if (m_total <= 0 || m_right + m_wrong == 0) return;
  const int width = this->width() - 2;
  const int greenWidth = int(qint64(width) * m_right / m_total);
  const int maroonWidth = int(qint64(width) * m_wrong / m_total);
  const QRect green(1, 1, greenWidth, height() - 2);
  const QRect maroon(1 + greenWidth, 1, maroonWidth, height() - 2);
  p.fillRect(green, QColor(0, 128, 0));
  p.fillRect(maroon, QColor(128, 0, 0));
  p.setPen(Qt::white);
  const QFontMetrics m(font());
  const auto drawCount = [&](const QRect &part, int n) {
    const QString text = QString::number(n);
    if (m.horizontalAdvance(text) + 2 <= part.width()) p.drawText(part, Qt::AlignCenter, text);
  };
  drawCount(green, m_right);
  drawCount(maroon, m_wrong);
}

}  // namespace vl
