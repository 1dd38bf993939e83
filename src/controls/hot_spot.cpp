#include "controls/hot_spot.h"

#include <QPolygon>

#include <algorithm>

#include "controls/hot_image.h"

namespace vl {

TSpot::TSpot(unsigned char shape) : m_shape(shape) {
  if (shape != Polygon) m_points = {QPoint(), QPoint()};
}

void TSpot::copyFrom(const TSpot &other) {
  m_shape = other.m_shape;
  m_points = other.m_points;
  Text = other.Text;
  Active = other.Active;
  Tag = other.Tag;
  discardRegion();
}

void TSpot::setShape(unsigned char shape) {
  if (shape == m_shape) return;
  m_shape = shape;
  if (shape != Polygon) m_points = {QPoint(), QPoint()};
  discardRegion();
}

void TSpot::setPointCount(int count) {
  m_shape = Polygon;
  m_points.resize(std::max(0, count));
  discardRegion();
}

void TSpot::setPoint(int i, const QPoint &point) {
  if (i < 0 || i >= m_points.size()) return;
  m_points[i] = point;
  discardRegion();
}

void TSpot::setPoints(const QList<QPoint> &points) {
  m_points = points;
  discardRegion();
}

QRect TSpot::bounds() const {
  if (m_points.isEmpty()) return {};
  if (m_shape != Polygon && m_points.size() >= 2) return QRect(m_points[0], m_points[1] - QPoint(1, 1)).normalized();
  return QPolygon(m_points).boundingRect();
}

QRegion TSpot::region() const {
  if (m_points.isEmpty()) return {};
  switch (m_shape) {
    case Rectangle: return QRegion(bounds());
    case Ellipse: return QRegion(bounds(), QRegion::Ellipse);
    default: return QRegion(QPolygon(m_points), Qt::OddEvenFill);
  }
}

bool TSpot::Contains(const QPoint &p) const {
  if (m_points.size() < 2) return false;
  if (m_shape == Rectangle) {
    const QPoint a = m_points[0], b = m_points[1];
    return p.x() >= a.x() && p.x() < b.x() && p.y() >= a.y() && p.y() < b.y();
  }
  if (!m_region) m_region = region();
  const bool inside = m_region->contains(p);
  if (!inside) m_region.reset();
  return inside;
}

void TSpot::setMaskItem(const TMaskItem &item) {
  TMaskItem masked = item;
  masked.states &= 3;
  if (masked.states == 0)
    m_mask.reset();
  else
    m_mask = masked;
}

THotSpots::~THotSpots() { Clear(); }

void THotSpots::Clear() {
  if (m_image && !m_items.empty()) m_image->selectHoverSpot(nullptr);
  while (!m_items.empty()) m_items.pop_back();  // last first
}

TSpot *THotSpots::Add(std::unique_ptr<TSpot> spot) {
  spot->m_owner = this;
  m_items.push_back(std::move(spot));
  return m_items.back().get();
}

int THotSpots::IndexOf(const TSpot *spot) const {
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].get() == spot) return int(i);
  return -1;
}

std::unique_ptr<TSpot> THotSpots::remove(TSpot *spot) {
  const int i = IndexOf(spot);
  if (i < 0) return nullptr;
  if (m_image) m_image->spotRemoved(spot);
  std::unique_ptr<TSpot> taken = std::move(m_items[size_t(i)]);
  m_items.erase(m_items.begin() + i);
  taken->m_owner = nullptr;
  return taken;
}

int THotSpots::IndexAtPoint(const QPoint &p) const {
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i]->Active && m_items[i]->Contains(p)) return int(i);
  return -1;
}

void THotSpots::Assign(const THotSpots &other) {
  Clear();
  for (const auto &source : other.m_items) {
    auto copy = std::make_unique<TSpot>(source->shape());
    copy->copyFrom(*source);
    if (source->maskItem()) copy->setMaskItem(*source->maskItem());
    Add(std::move(copy));
  }
}

}  // namespace vl
