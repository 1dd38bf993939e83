#pragma once
// Readability of text colours: the contrast ratio of two colours and the choice of a text colour
// that reads on a background.
#include <QColor>

namespace vl {

// The contrast ratio of two colours (1 to 21), from their relative luminance.
double contrastRatio(const QColor &a, const QColor &b);

// The ratio normal text needs to read.
inline constexpr double kReadableContrast = 4.5;

// `preferred` when it reaches `ratio` on every background given, else black or white, whichever
// reads better on the worst of them.
QColor readableOn(const QColor &background, const QColor &preferred, double ratio = kReadableContrast);
QColor readableOnBoth(const QColor &from, const QColor &to, const QColor &preferred, double ratio = kReadableContrast);

}  // namespace vl
