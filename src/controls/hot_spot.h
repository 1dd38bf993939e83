#pragma once
// The spots of a hot-spot picture: rectangles, ellipses and polygons in picture coordinates,
// each with a code, a hint text and an optional mask item for its highlighted look.
#include <QList>
#include <QPoint>
#include <QRegion>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace vl {

class THotImage;
class THotSpots;

// The highlight offsets of a spot: which states have a look (bit 0 hot, bit 1 pressed) and, per
// state, where the spot's look starts in the mask picture.
struct TMaskItem {
  unsigned char states = 0;
  std::array<QPoint, 2> offsets{};
};

class TSpot {
 public:
  enum Shape : unsigned char { Polygon = 0, Rectangle = 1, Ellipse = 2 };

  explicit TSpot(unsigned char shape = Rectangle);
  // Shape, points, text, active flag and tag of `other`; not its code.
  void copyFrom(const TSpot &other);

  unsigned char shape() const { return m_shape; }
  // A different non-zero shape resets the points to two zero points.
  void setShape(unsigned char shape);
  int pointCount() const { return int(m_points.size()); }
  // Makes the spot a polygon of `count` points (new points are zero).
  void setPointCount(int count);
  const QList<QPoint> &points() const { return m_points; }
  void setPoint(int i, const QPoint &point);
  void setPoints(const QList<QPoint> &points);  // keeps the shape

  // The shape's bounding rectangle: (left, top) to (right, bottom), right and bottom excluded.
  QRect bounds() const;
  // Whether the picture point lies in the shape (rectangle: right and bottom edges excluded).
  bool Contains(const QPoint &p) const;
  // The shape as a region in picture coordinates (polygons with the alternate fill rule).
  QRegion region() const;
  bool passive() const { return Code.startsWith(QLatin1Char('~')); }

  const std::optional<TMaskItem> &maskItem() const { return m_mask; }
  // An item whose state set is empty (after masking with 3) removes the mask item.
  void setMaskItem(const TMaskItem &item);
  void clearMaskItem() { m_mask.reset(); }

  THotSpots *owner() const { return m_owner; }

  QString Text;
  int Tag = 0;
  QString Code;
  bool Active = true;

 private:
  friend class THotSpots;
  void discardRegion() const { m_region.reset(); }

  THotSpots *m_owner = nullptr;
  unsigned char m_shape;
  QList<QPoint> m_points;
  std::optional<TMaskItem> m_mask;
  mutable std::optional<QRegion> m_region;  // kept only while the last tested point is inside
};

class THotSpots {
 public:
  explicit THotSpots(THotImage *image = nullptr) : m_image(image) {}
  THotSpots(const THotSpots &) = delete;
  THotSpots &operator=(const THotSpots &) = delete;
  ~THotSpots();

  void Clear();
  int Count() const { return int(m_items.size()); }
  TSpot *Item(int i) const { return i >= 0 && i < Count() ? m_items[size_t(i)].get() : nullptr; }
  // Appends the spot, which the list then owns.
  TSpot *Add(std::unique_ptr<TSpot> spot);
  // Detaches the spot and hands it back (the image first drops it as its hover spot).
  std::unique_ptr<TSpot> remove(TSpot *spot);
  int IndexOf(const TSpot *spot) const;
  // The first active spot in list order containing the picture point.
  int IndexAtPoint(const QPoint &p) const;
  TSpot *SpotAtPoint(const QPoint &p) const { return Item(IndexAtPoint(p)); }
  // Clears, then copies each spot (as copyFrom: without its code) and its mask item.
  void Assign(const THotSpots &other);

  THotImage *image() const { return m_image; }

 private:
  THotImage *m_image;
  std::vector<std::unique_ptr<TSpot>> m_items;
};

}  // namespace vl
