#pragma once
// THotImage: a picture with spots. It finds the spot under the mouse, switches the cursor over
// active spots, gives spot hints, passes clicks on only over spots, and paints the highlighted
// look of the spot under the mouse from the mask picture.
#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>

#include "controls/hot_spot.h"

class QIODevice;

namespace vl {

// The picture of a hot-spot control: a metafile (drawn at the size it is shown) or a bitmap.
class HotPicture {
 public:
  bool isNull() const { return m_size.isEmpty(); }
  QSize size() const { return m_size; }
  // By extension: "wmf"/"emf" metafile, "ico" icon, "bmp" bitmap; anything else throws
  // EHotImageError. Bytes after the picture (the spot block) are ignored.
  void load(const QByteArray &bytes, const QString &extension);
  void setImage(const QImage &image);
  void clear();
  // The picture scaled to `size` (cached for the last size asked).
  const QImage &rendered(QSize size) const;

 private:
  QByteArray m_metafile;
  QImage m_image;
  QSize m_size;
  mutable QImage m_cache;
};

class THotImage : public QWidget {
  Q_OBJECT
 public:
  explicit THotImage(QWidget *parent = nullptr);
  ~THotImage() override;

  // Clears the spots, reads the stream's spot block and, when asked, the picture by the block's
  // extension. Errors (short stream, damaged block, unknown extension) throw EHotImageError and
  // leave the spot list cleared.
  void LoadPicture(const QByteArray &stream, bool loadPicture);
  void clearPicture();
  const HotPicture &Picture() const { return m_picture; }
  void setPicture(const QImage &image);

  THotSpots &HotSpots() { return m_spots; }
  const THotSpots &HotSpots() const { return m_spots; }
  void setHotSpots(const THotSpots &spots) { m_spots.Assign(spots); }

  bool Center() const { return m_center; }
  void setCenter(bool on);
  bool Stretch() const { return m_stretch; }
  void setStretch(bool on);
  bool HotAreasOnly = true;
  // Cursor outside spots and over passive ones.
  QCursor normalCursor() const { return m_cursor; }
  QCursor HotCursor{Qt::PointingHandCursor};
  void setMaskPicture(const QImage &mask);
  const QImage &MaskPicture() const { return m_mask; }

  // The picture's rectangle in control coordinates and the mappings both ways.
  QRect DisplayRect() const;
  QPoint toPicture(const QPoint &control) const;
  QPoint toControl(const QPoint &picture) const;
  // The spot's shape in control coordinates; empty for a spot without points.
  QRegion SpotRegion(const TSpot *spot) const;
  TSpot *HoverSpot() const { return m_hover; }
  int SpotIndex() const { return m_spots.IndexOf(m_hover); }
  TSpot *HighlightSpot() const { return m_highlightSpot; }
  int HighlightState() const { return m_highlightState; }
  bool highlightShown() const { return m_highlightShown; }

  // The hit test at a control position, as the mouse tracking does it.
  void trackPosition(const QPoint &position);
  void selectHoverSpot(TSpot *spot);
  void spotRemoved(TSpot *spot);
  // Shows the picture's two-part hint: the status part goes to the status line at once.
  void setHint(const QString &hint);
  QString hint() const { return m_hint; }
  // A region (control coordinates) drawn inverted over the picture; empty for none.
  void setInvertedRegion(const QRegion &region);
  QRegion invertedRegion() const { return m_inverted; }
  // The hint text the control would show now.
  QString hintText();

  std::function<void(THotImage &, QPainter &)> OnPaint;
  std::function<void(THotImage &, TSpot *, QString &)> OnGetHintText;
  std::function<void(THotImage &, TSpot *)> OnSelectSpot;
  std::function<void(THotImage &)> OnClick;
  std::function<void(THotImage &)> OnDblClick;
  std::function<void(THotImage &, const QPoint &)> OnMouseMove;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void changeEvent(QEvent *event) override;
  bool event(QEvent *event) override;
  // Keyboard: Tab and the arrow keys walk the active spots, Enter or Space clicks the spot.
  void keyPressEvent(QKeyEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

 private:
  void highlight(TSpot *spot, int state);
  bool clickPasses() const;
  // The next active spot after the hovered one in list order (step +1) or before it (step -1);
  // none past either end.
  TSpot *neighbourSpot(int step) const;
  void focusSpot(TSpot *spot);
  QRect pictureRectToControl(const QRect &rect) const;

  HotPicture m_picture;
  THotSpots m_spots{this};
  QImage m_mask;
  QCursor m_cursor;
  bool m_center = false;
  bool m_stretch = false;
  TSpot *m_hover = nullptr;
  TSpot *m_highlightSpot = nullptr;
  int m_highlightState = 0;
  bool m_pressed = false;
  QImage m_highlight;
  QPoint m_highlightPos;
  bool m_highlightShown = false;
  bool m_tracked = false;
  QPoint m_lastPosition;
  QString m_hint;
  QRegion m_inverted;
};

}  // namespace vl
