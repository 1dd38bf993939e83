#include "formats/metafile/metafile_stroke.h"

#include <cmath>

namespace vl::mf {

qreal largestScale(const QTransform &t) {
  // Singular values of the linear part: the square roots of the eigenvalues of MᵀM.
  const qreal a = t.m11(), b = t.m12(), c = t.m21(), d = t.m22();
  const qreal p = a * a + b * b + c * c + d * d;
  const qreal q = a * d - b * c;
  const qreal disc = std::sqrt(std::max<qreal>(0, p * p - 4 * q * q));
  const qreal s = std::sqrt(std::max<qreal>(0, (p + disc) / 2));
  return std::isfinite(s) ? s : 0;
}

qreal controlLength(const QPainterPath &path) {
  qreal length = 0;
  QPointF last;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    const QPointF p(e.x, e.y);
    if (!e.isMoveTo()) length += std::hypot(p.x() - last.x(), p.y() - last.y());
    last = p;
  }
  return length;
}

qreal dashRepetitions(const QPen &pen, const QPainterPath &path, const QTransform &t) {
  if (pen.style() == Qt::SolidLine || pen.style() == Qt::NoPen) return 0;
  qreal period = 0;
  for (qreal d : pen.dashPattern()) period += std::abs(d);
  // Cosmetic pens dash in device pixels, the others in the path's coordinates; both in pen widths.
  const bool cosmetic = pen.isCosmetic() || pen.widthF() == 0;
  const qreal width = cosmetic ? std::max<qreal>(pen.widthF(), 1) : pen.widthF();
  const qreal length = cosmetic ? controlLength(t.map(path)) : controlLength(path);
  if (!std::isfinite(length)) return qInf();
  if (period * width <= 0) return length > 0 ? qInf() : 0;
  return length / (period * width);
}

QPen boundedPen(QPen pen, const QPainterPath &path, const QTransform &t) {
  if (pen.style() == Qt::NoPen) return pen;
  if (!pen.isCosmetic() && pen.widthF() > 0) {
    const qreal scale = largestScale(t);
    if (pen.widthF() * scale > MaxDevicePenWidth) pen.setWidthF(MaxDevicePenWidth / scale);
  } else if (pen.isCosmetic() && pen.widthF() > MaxDevicePenWidth) {
    pen.setWidthF(MaxDevicePenWidth);
  }
  if (!(dashRepetitions(pen, path, t) <= MaxDashRepetitions)) pen.setStyle(Qt::SolidLine);
  return pen;
}

}  // namespace vl::mf
