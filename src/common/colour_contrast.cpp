#include "common/colour_contrast.h"

#include <algorithm>
#include <cmath>

namespace vl {

double contrastRatio(const QColor &a, const QColor &b) {
  const auto luminance = [](const QColor &c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOnBoth(const QColor &from, const QColor &to, const QColor &preferred, double ratio) {
  const auto worst = [&](const QColor &text) { return std::min(contrastRatio(text, from), contrastRatio(text, to)); };
  if (preferred.isValid() && worst(preferred) >= ratio) return preferred;
  const QColor black(Qt::black), white(Qt::white);
  return worst(black) >= worst(white) ? black : white;
}

QColor readableOn(const QColor &background, const QColor &preferred, double ratio) {
  return readableOnBoth(background, background, preferred, ratio);
}

}  // namespace vl
