#pragma once
// Line ends of EMF+ pens drawn as shapes: the anchor caps (square, round, diamond, arrow) and
// custom caps (an adjustable arrow, or fill and outline paths of their own).
#include <QList>
#include <QPainterPath>
#include <QPointF>

namespace vl::mf::plus {

class Reader;

// A line end shape in units of the pen width, with the line's end point at the origin and +y
// pointing out of the line.
struct LineEndShape {
  QPainterPath fill;     // filled with the pen's brush
  QPainterPath outline;  // stroked with the pen
  qreal inset = 0;       // the line stops this far short of its end
  bool anchor = false;   // an anchor cap: sized at least a few pixels
  bool isEmpty() const { return fill.isEmpty() && outline.isEmpty(); }
};

// The anchor caps (LineCap 0x11 .. 0x14); empty for the others.
LineEndShape anchorShape(qint32 cap);

// An EmfPlusCustomLineCap object; false when it is damaged.
bool readCustomCap(Reader &r, LineEndShape &shape);

// An end of an open figure: the point and the unit direction out of the line there.
struct FigureEnd {
  QPointF at, out;
  int element = -1;  // the path element at the end, when it may be moved back (a line's end)
};
// The starts and ends of the open figures of `path` (closed figures have no ends).
void openFigureEnds(const QPainterPath &path, QList<FigureEnd> &starts, QList<FigureEnd> &ends);

// `shape` placed at `end`, `scale` world units to one pen width.
QPainterPath placed(const QPainterPath &shape, const FigureEnd &end, qreal scale);

}  // namespace vl::mf::plus
