#pragma once
// The turn of a card: a surface that collapses a picture horizontally toward its vertical centre
// line, or expands one out from it, step by step on the UI thread without handling other input.
#include <QImage>
#include <QWidget>

namespace vl {

class CardFlipSurface : public QWidget {
  Q_OBJECT
 public:
  explicit CardFlipSurface(QWidget *parent = nullptr);

  void setBackground(const QColor &color) { m_background = color; }
  void setStepDelay(int milliseconds) { m_delay = milliseconds; }
  void setSteps(int steps) { m_steps = std::max(1, steps); }
  int steps() const { return m_steps; }

  // expanding: the picture opens out from the middle; otherwise it closes toward the middle.
  // framed: a thin frame follows the moving edges. Returns when the last step has been painted.
  void play(const QImage &picture, bool expanding, bool framed);

  // The visible width of a w-wide picture after `step` of `steps` (expanding).
  static int openWidth(int w, int step, int steps);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QImage m_picture;
  QColor m_background = Qt::white;
  int m_width = 0;  // visible width of the picture
  bool m_framed = false;
  int m_delay = 6;
  int m_steps = 12;
};

}  // namespace vl
