#pragma once
// Small placeable WMF pictures for widget tests: a filled rectangle of a given size.
#include <QByteArray>
#include <QColor>

#include "formats/metafile/wmf_writer.h"

namespace vltest {

// A w×h picture (at 96 units per inch, so its natural size is w×h pixels) filled with `color`.
inline QByteArray wmfRectangle(int w, int h, QColor color = Qt::red) {
  vl::mf::WmfWriter writer;
  writer.setWindow(QRect(0, 0, w, h));
  writer.usePen({5, 0, 0});  // PS_NULL
  writer.useBrush({0, color.rgb()});
  writer.polygon(QPolygon(QRect(0, 0, w, h)));
  return writer.finish(QRect(0, 0, w, h), 96);
}

}  // namespace vltest
