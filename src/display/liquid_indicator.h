#pragma once
// An LCD-style display of a few characters: seven-segment digits with colons and points, or a
// 5 x 7 dot matrix. Unlit segments or dots show in the digit-background colour.
#include <QColor>
#include <QString>
#include <QWidget>

namespace vl {

class TLiquidIndicator : public QWidget {
  Q_OBJECT
 public:
  enum class Style { Segments, DotMatrix };

  explicit TLiquidIndicator(QWidget *parent = nullptr, int characters = 5);

  void setText(const QString &text);  // repaints only when the text changes
  QString text() const { return m_text; }
  void setStyle(Style style);
  void setBackgroundColor(const QColor &c);
  void setDigitColor(const QColor &c);
  void setDigitBackgroundColor(const QColor &c);
  QColor backgroundColor() const { return m_back; }
  QColor digitColor() const { return m_digit; }
  QColor digitBackgroundColor() const { return m_unlit; }
  int characters() const { return m_characters; }
  int repaints() const { return m_repaints; }  // text changes that asked for a repaint

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *) override;

 private:
  void paintSegments(class QPainter &p, QChar c, const QRectF &cell) const;
  void paintDots(class QPainter &p, QChar c, const QRectF &cell) const;

  QString m_text;
  Style m_style = Style::Segments;
  QColor m_back{20, 40, 20};
  QColor m_digit{120, 255, 120};
  QColor m_unlit{40, 70, 40};
  int m_characters;
  int m_repaints = 0;
};

}  // namespace vl
