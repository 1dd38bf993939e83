#pragma once
// Date-times stored as day counts: days since 1899-12-30 as a floating-point number, the time of
// day as the fraction.
#include <QDateTime>

#include <optional>

namespace vl {

double toDayCount(const QDateTime &time);
// Local date-time of a day count; none for a count that is not finite or outside the years 100-9999.
std::optional<QDateTime> fromDayCount(double days);

}  // namespace vl
