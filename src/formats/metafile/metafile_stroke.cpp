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

namespace {

bool withinDevice(const QRectF &extent) {
  return std::abs(extent.left()) <= MaxDeviceExtent && std::abs(extent.right()) <= MaxDeviceExtent &&
         std::abs(extent.top()) <= MaxDeviceExtent && std::abs(extent.bottom()) <= MaxDeviceExtent;
}

// The device's area with a margin, as a path in device pixels.
QPainterPath deviceArea(const QPainter &painter) {
  QPainterPath area;
  const QPaintDevice *device = painter.device();
  const QRectF box = device ? QRectF(0, 0, device->width(), device->height()) : QRectF(0, 0, 1, 1);
  area.addRect(box.adjusted(-16, -16, 16, 16));
  return area;
}

// Fills a device-pixel path cut to the device; patterns and gradients keep their placement.
void fillDevicePath(QPainter &painter, const QPainterPath &devicePath, QBrush brush, const QTransform &t) {
  const QPainterPath cut = devicePath.intersected(deviceArea(painter));
  if (cut.isEmpty()) return;
  if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush) brush.setTransform(brush.transform() * t);
  painter.save();
  painter.setTransform(QTransform());
  painter.fillPath(cut, brush);
  painter.restore();
}

}  // namespace

void fillBounded(QPainter &painter, const QPainterPath &path, const QBrush &brush, const QTransform &t) {
  if (withinDevice(t.mapRect(path.controlPointRect()))) {
    painter.fillPath(path, brush);
    return;
  }
  fillDevicePath(painter, t.map(path), brush, t);
}

void strokeBounded(QPainter &painter, const QPainterPath &path, const QPen &pen, const QTransform &t) {
  if (pen.style() == Qt::NoPen) return;
  const bool cosmetic = pen.isCosmetic() || pen.widthF() == 0;
  const qreal margin = cosmetic ? pen.widthF() + 1 : pen.widthF() * largestScale(t) + 1;
  if (withinDevice(t.mapRect(path.controlPointRect()).adjusted(-margin, -margin, margin, margin))) {
    painter.strokePath(path, pen);
    return;
  }
  // The outline of the stroke, cut to the device like a fill.
  QPainterPathStroker stroker(pen);
  if (cosmetic) {
    stroker.setWidth(std::max<qreal>(pen.widthF(), 1));
    fillDevicePath(painter, stroker.createStroke(t.map(path)), pen.brush(), t);
  } else {
    fillDevicePath(painter, t.map(stroker.createStroke(path)), pen.brush(), t);
  }
}

}  // namespace vl::mf
