#include "formats/metafile/emf_plus_gradient.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace vl::mf::plus {
namespace {

// The boundary's larger side in texture pixels (the texture is three times as large).
constexpr int Side = 64;
// Boundaries of more vertices are drawn by the caller's simpler gradient.
constexpr qsizetype MaxVertices = 1024;
constexpr int BezierSteps = 12;

// The wedges from the centre through each boundary edge. A point v (relative to the centre) in the
// wedge of edge p0-p1 is β(p0 - c) + γ(p1 - c) with β, γ ≥ 0: s = β + γ is how far out it lies
// (1 on that edge) and γ / s where along the edge its ray meets it.
class Wedges {
 public:
  explicit Wedges(const PathGradient &g) : g_(g) {
    for (qsizetype f = 0; f < g.figures.size(); ++f) {
      const QPolygonF &p = g.figures[f];
      for (qsizetype i = 0; i < p.size(); ++i) {
        const QPointF a = p[i] - g.centre, b = p[(i + 1) % p.size()] - g.centre;
        const qreal det = a.x() * b.y() - a.y() * b.x();
        const qreal scale = std::hypot(a.x(), a.y()) * std::hypot(b.x(), b.y());
        if (!(std::abs(det) > 1e-9 * scale) || !std::isfinite(det)) continue;  // the centre is on the edge's line
        wedges_.append({b.y() / det, -b.x() / det, -a.y() / det, a.x() / det, int(f), int(i)});
      }
    }
  }

  // Of the wedges holding v, the one whose edge lies farthest out along v's ray (smallest s): an
  // inside point then has s ≤ 1, whatever the boundary's shape or the centre's place.
  bool find(QPointF v, qreal &s, QColor *edge) const {
    const Wedge *best = nullptr;
    qreal bestS = 0, bestGamma = 0;
    for (const Wedge &w : wedges_) {
      const qreal beta = w.b0 * v.x() + w.b1 * v.y();
      const qreal gamma = w.g0 * v.x() + w.g1 * v.y();
      if (beta < -1e-9 || gamma < -1e-9) continue;
      const qreal sum = beta + gamma;
      if (!best || sum < bestS) {
        best = &w;
        bestS = sum;
        bestGamma = gamma;
      }
    }
    if (!best) return false;
    s = bestS;
    if (edge) {
      const QList<QColor> &c = g_.colours[best->figure];
      const qreal along = bestS > 0 ? std::clamp<qreal>(bestGamma / bestS, 0, 1) : 0;
      *edge = lerp(c[best->edge], c[(best->edge + 1) % c.size()], along);
    }
    return true;
  }

 private:
  struct Wedge {
    qreal b0, b1, g0, g1;  // rows of the inverse of [p0 - c, p1 - c]
    int figure, edge;
  };
  const PathGradient &g_;
  QList<Wedge> wedges_;
};

QPointF bezierAt(const QPointF &p0, const QPointF &p1, const QPointF &p2, const QPointF &p3, qreal u) {
  const qreal v = 1 - u;
  return p0 * (v * v * v) + p1 * (3 * v * v * u) + p2 * (3 * v * u * u) + p3 * (u * u * u);
}

}  // namespace

QColor lerp(const QColor &a, const QColor &b, qreal t) {
  t = std::clamp<qreal>(t, 0, 1);
  return QColor::fromRgbF(
      float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
      float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor colourAt(const QGradientStops &stops, qreal at) {
  if (stops.isEmpty()) return Qt::transparent;
  if (at <= stops.first().first) return stops.first().second;
  for (qsizetype i = 1; i < stops.size(); ++i)
    if (at <= stops[i].first) {
      const qreal span = stops[i].first - stops[i - 1].first;
      return lerp(stops[i - 1].second, stops[i].second, span > 0 ? (at - stops[i - 1].first) / span : 1);
    }
  return stops.last().second;
}

qsizetype PathGradient::vertexCount() const {
  qsizetype n = 0;
  for (const QPolygonF &f : figures) n += f.size();
  return n;
}

QColor PathGradient::colourAt(const QColor &edge, qreal t) const {
  t = std::clamp<qreal>(t, 0, 1);
  if (!presets.isEmpty()) return plus::colourAt(presets, t);
  qreal share = 1 - t;
  if (!centreShare.isEmpty()) {
    share = centreShare.first().y();
    if (t > centreShare.first().x()) {
      share = centreShare.last().y();
      for (qsizetype i = 1; i < centreShare.size(); ++i)
        if (t <= centreShare[i].x()) {
          const QPointF a = centreShare[i - 1], b = centreShare[i];
          share = b.x() > a.x() ? a.y() + (b.y() - a.y()) * (t - a.x()) / (b.x() - a.x()) : b.y();
          break;
        }
    }
  }
  return lerp(edge, centreColour, share);
}

void boundaryFigures(PathGradient &g, const QPolygonF &points, const QByteArray &types, const QList<QColor> &surround) {
  const auto colour = [&](qsizetype i) {
    return surround.isEmpty() ? g.centreColour : surround[std::min(i, surround.size() - 1)];
  };
  QPolygonF figure;
  QList<QColor> colours;
  const auto finish = [&] {
    if (figure.size() >= 2) {
      g.figures.append(figure);
      g.colours.append(colours);
    }
    figure.clear();
    colours.clear();
  };
  for (qsizetype i = 0; i < points.size(); ++i) {
    const quint8 type = i < types.size() ? quint8(types[i]) : (i == 0 ? 0 : 1);
    if ((type & 0x07) == 0) finish();
    qsizetype last = i;
    if ((type & 0x07) == 3 && i + 2 < points.size() && !figure.isEmpty()) {
      // A Bézier from the figure's last vertex; its colour runs between its end points'.
      const QPointF from = figure.last();
      const QColor fromColour = colours.last(), toColour = colour(i + 2);
      for (int k = 1; k <= BezierSteps; ++k) {
        const qreal u = qreal(k) / BezierSteps;
        figure.append(bezierAt(from, points[i], points[i + 1], points[i + 2], u));
        colours.append(lerp(fromColour, toColour, u));
      }
      last = i + 2;
    } else {
      figure.append(points[i]);
      colours.append(colour(i));
    }
    if (last < types.size() && (quint8(types[last]) & 0x80)) finish();
    i = last;
  }
  finish();
}

QImage pathGradientImage(const PathGradient &g, const QPainterPath &boundary, const QRectF &area) {
  const QPointF c = g.centre;
  if (g.figures.isEmpty() || g.vertexCount() > MaxVertices || !(area.width() > 0) || !(area.height() > 0) ||
      !std::isfinite(area.width()) || !std::isfinite(area.height()) || !std::isfinite(c.x()) || !std::isfinite(c.y()) ||
      std::abs(c.x()) > 1e9 || std::abs(c.y()) > 1e9)
    return {};
  const qreal k = 3 * Side / std::max(area.width(), area.height());
  const QSize size(std::max(1, qRound(area.width() * k)), std::max(1, qRound(area.height() * k)));
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const QTransform toImage = QTransform::fromTranslate(-area.left(), -area.top()) * QTransform::fromScale(k, k);
  const QRect drawn = toImage.mapRect(boundary.boundingRect()).toAlignedRect().adjusted(-2, -2, 2, 2) & image.rect();
  const Wedges wedges(g);
  const bool focus = g.focusX > 0 && g.focusY > 0;
  for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
    QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = drawn.left(); x <= drawn.right(); ++x) {
      const QPointF v = QPointF(area.left() + (x + 0.5) / k, area.top() + (y + 0.5) / k) - c;
      qreal s = 0;
      QColor edge;
      if (!wedges.find(v, s, &edge)) continue;  // behind a centre outside the boundary
      qreal t = s;
      if (focus) {
        // Along v's ray the focus area's edge lies r of the way out, where the boundary point of
        // the unscaled ray lies: the centre colour up to there, the blend beyond.
        qreal unscaled = 0;
        if (s > 0 && wedges.find(QPointF(v.x() / g.focusX, v.y() / g.focusY), unscaled, nullptr) && unscaled > 0) {
          const qreal r = s / unscaled;
          t = r >= 1 || s <= r ? 0 : (s - r) / (1 - r);
        }
      }
      line[x] = qPremultiply(g.colourAt(edge, t).rgba());
    }
  }
  // Nothing outside the boundary; its edge pixels keep their colour a little way out, so that the
  // clear surround does not lighten a fill of the boundary's own shape.
  QImage mask(size, QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  QPainter m(&mask);
  m.setRenderHint(QPainter::Antialiasing);
  m.setTransform(toImage);
  m.fillPath(boundary, Qt::black);
  m.strokePath(boundary, QPen(Qt::black, 1.5 / k));
  m.end();
  QPainter p(&image);
  p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  p.drawImage(0, 0, mask);
  p.end();
  return image;
}

}  // namespace vl::mf::plus
