#pragma once
// TVLImage: a TVLPanel showing a metafile picture scaled to fit inside its border and margin.
#include <QRect>

#include "controls/vl_metafile.h"
#include "controls/vl_panel.h"

namespace vl {

// Where a picture of natural size natW×natH goes in a panel's client area of `client` with the
// given border and margin; the empty rectangle when the natural size is empty.
QRect fitPictureRect(QSize client, int borderWidth, int margin, int natW, int natH);

class TVLImage : public TVLPanel {
  Q_OBJECT
  Q_PROPERTY(int Margin READ margin WRITE setMargin)
  Q_PROPERTY(bool SuspendPaint READ suspendPaint WRITE setSuspendPaint)
 public:
  explicit TVLImage(QWidget *parent = nullptr);

  TVLMetaFile &Picture() { return *m_picture; }
  const TVLMetaFile &Picture() const { return *m_picture; }
  // Copies `picture` into the panel's own (null clears it).
  void setPicture(const TVLMetaFile *picture);

  int margin() const { return m_margin; }
  void setMargin(int pixels);
  bool suspendPaint() const { return m_suspend; }
  void setSuspendPaint(bool on);

  // The fitted picture; also sizes the picture and stores its position.
  QRect PictureRect();
  // Turns the card: the back collapses toward the middle, then the face opens out from it.
  void FlipShow(bool backFramed, bool faceFramed);
  // Steps and delay of each flip phase (the games and tests may speed it up).
  void setFlipTiming(int steps, int delayMs) {
    m_flipSteps = steps;
    m_flipDelay = delayMs;
  }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  TVLMetaFile *m_picture;
  int m_margin = 0;
  bool m_suspend = false;
  QPoint m_fitted;
  int m_flipSteps = 12;
  int m_flipDelay = 6;
};

}  // namespace vl
