#include "formats/metafile/emf_plus_caps.h"

#include <QTransform>
#include <cmath>

#include "formats/metafile/emf_plus_objects.h"

namespace vl::mf::plus {

namespace {

enum : qint32 { SquareAnchor = 0x11, RoundAnchor = 0x12, DiamondAnchor = 0x13, ArrowAnchor = 0x14 };
enum : quint32 { CapDefault = 0, CapAdjustableArrow = 1 };
enum : quint32 { CapFillPath = 1, CapLinePath = 2 };
constexpr qreal MaxCapUnits = 1000;  // pen widths; larger caps are damage

bool sane(qreal v) { return std::isfinite(v) && std::abs(v) <= MaxCapUnits; }

bool sanePath(const QPainterPath &p) {
  const QRectF b = p.boundingRect();
  return sane(b.left()) && sane(b.right()) && sane(b.top()) && sane(b.bottom());
}

}  // namespace

LineEndShape anchorShape(qint32 cap) {
  LineEndShape s;
  s.anchor = true;
  switch (cap) {
    case SquareAnchor: s.fill.addRect(QRectF(-1, -1, 2, 2)); break;
    case RoundAnchor: s.fill.addEllipse(QPointF(0, 0), 1, 1); break;
    case DiamondAnchor: s.fill.addPolygon(QPolygonF({{0, 1.5}, {1.5, 0}, {0, -1.5}, {-1.5, 0}})); break;
    case ArrowAnchor:
      s.fill.addPolygon(QPolygonF({{0, 0}, {-1, -2}, {1, -2}}));
      s.inset = 2;
      break;
    default: s.anchor = false; break;
  }
  s.fill.closeSubpath();
  return s;
}

bool readCustomCap(Reader &r, LineEndShape &shape) {
  shape = {};
  r.u32();  // version
  const quint32 type = r.u32();
  if (!r.ok()) return false;
  if (type == CapAdjustableArrow) {
    const qreal width = r.f32(), height = r.f32(), middleInset = r.f32();
    const bool filled = r.u32() != 0;
    r.skip(4 * 4);  // start and end caps, join, miter limit of the outline
    const qreal widthScale = r.f32();
    r.skip(4 * 4);  // hot spots
    if (!r.ok() || !sane(width) || !sane(height) || !sane(middleInset) || !sane(widthScale)) return false;
    const qreal k = widthScale > 0 ? widthScale : 1;
    const qreal w = std::abs(width) / 2 * k, h = std::abs(height) * k, m = middleInset * k;
    if (filled) {
      shape.fill.addPolygon(QPolygonF({{0, 0}, {-w, -h}, {0, -h + m}, {w, -h}}));
      shape.fill.closeSubpath();
      shape.inset = std::max<qreal>(0, h - m);
    } else {
      shape.outline.addPolygon(QPolygonF({{-w, -h}, {0, 0}, {w, -h}}));
    }
    return true;
  }
  if (type != CapDefault) return false;
  const quint32 flags = r.u32();
  r.u32();  // base cap
  const qreal baseInset = r.f32();
  r.skip(4 * 4);  // caps, join, miter limit of the outline
  const qreal widthScale = r.f32();
  r.skip(4 * 4);  // hot spots
  if (!r.ok() || !sane(baseInset) || !sane(widthScale)) return false;
  const qreal k = widthScale > 0 ? widthScale : 1;
  const auto pathOf = [&](QPainterPath &out) {
    Reader sub = r.sized();
    QPainterPath p;
    if (!r.ok() || !readPath(sub, p) || !sanePath(p)) return false;
    out = QTransform::fromScale(k, k).map(p);
    return true;
  };
  if ((flags & CapFillPath) && !pathOf(shape.fill)) return false;
  if ((flags & CapLinePath) && !pathOf(shape.outline)) return false;
  shape.inset = std::max<qreal>(0, baseInset * k);
  return true;
}

void openFigureEnds(const QPainterPath &path, QList<FigureEnd> &starts, QList<FigureEnd> &ends) {
  const int n = path.elementCount();
  for (int first = 0; first < n;) {
    int last = first;
    while (last + 1 < n && path.elementAt(last + 1).type != QPainterPath::MoveToElement) ++last;
    const QPointF a = path.elementAt(first), z = path.elementAt(last);
    if (last > first && a != z) {
      // Directions from the nearest point that differs (a curve's control point gives its tangent).
      for (int i = first + 1; i <= last; ++i) {
        const QPointF d = a - QPointF(path.elementAt(i));
        if (const qreal len = std::hypot(d.x(), d.y()); len > 0) {
          starts.append({a, d / len, path.elementAt(i).type == QPainterPath::LineToElement ? first : -1});
          break;
        }
      }
      for (int i = last - 1; i >= first; --i) {
        const QPointF d = z - QPointF(path.elementAt(i));
        if (const qreal len = std::hypot(d.x(), d.y()); len > 0) {
          ends.append({z, d / len, path.elementAt(last).type == QPainterPath::LineToElement ? last : -1});
          break;
        }
      }
    }
    first = last + 1;
  }
}

QPainterPath placed(const QPainterPath &shape, const FigureEnd &end, qreal scale) {
  // +y along `out`, +x across it.
  const QPointF y = end.out * scale, x(-y.y(), y.x());
  return QTransform(x.x(), x.y(), y.x(), y.y(), end.at.x(), end.at.y()).map(shape);
}

}  // namespace vl::mf::plus
