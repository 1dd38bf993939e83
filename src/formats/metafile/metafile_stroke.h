#pragma once
// Bounds on the pens a metafile may ask for. Qt's stroker and rasterizer take time in proportion to
// a pen's width in device pixels and to the number of dashes along a path, so a tiny damaged file
// with a huge pen or a dashed line millions of units long could keep the renderer busy for a long
// time. The limits are far beyond what any real picture needs.
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

namespace vl::mf {

// Widest stroke in device pixels, in any direction.
constexpr qreal MaxDevicePenWidth = 2048;
// Most dashes along one path; beyond it the line is drawn solid.
constexpr qreal MaxDashRepetitions = 20000;

// The largest factor by which `t` stretches a length (its largest singular value).
qreal largestScale(const QTransform &t);

// Length of the path's control polygon (never shorter than the path itself).
qreal controlLength(const QPainterPath &path);

// How many times the pen's dash pattern repeats along `path` drawn through `t` (0 for a solid pen).
qreal dashRepetitions(const QPen &pen, const QPainterPath &path, const QTransform &t);

// `pen` narrowed to MaxDevicePenWidth device pixels and made solid when its dashes would repeat
// more than MaxDashRepetitions times along `path`; `t` maps the path's coordinates to device pixels.
QPen boundedPen(QPen pen, const QPainterPath &path, const QTransform &t);

// Qt's rasterizer takes time in proportion to coordinates up to about 8 million pixels: shapes
// reaching further than this from the device are cut to the device (and a margin) first.
constexpr qreal MaxDeviceExtent = 32768;

// Fills `path` with `brush`, or strokes it with `pen`, on `painter`, whose transform is `t`
// (mapping the path's coordinates to device pixels).
void fillBounded(QPainter &painter, const QPainterPath &path, const QBrush &brush, const QTransform &t);
void strokeBounded(QPainter &painter, const QPainterPath &path, const QPen &pen, const QTransform &t);

}  // namespace vl::mf
