#include "common/day_count.h"

#include <cmath>

namespace vl {

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
// 0001-01-01 .. 9999-12-31 as day counts.
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958466.0;

}  // namespace

double toDayCount(const QDateTime &time) {
  const QDateTime local = time.toLocalTime();
  const double days = static_cast<double>(kEpoch.daysTo(local.date()));
  const double fraction = local.time().msecsSinceStartOfDay() / kMsPerDay;
  // Before the epoch the fraction counts away from zero, as the stored format has it.
  return days >= 0 ? days + fraction : days - fraction;
}

std::optional<QDateTime> fromDayCount(double days) {
  if (!std::isfinite(days) || days < kFirstDay || days >= kLastDay) return std::nullopt;
  const double whole = std::trunc(days);
  const double fraction = std::fabs(days - whole);
  int ms = static_cast<int>(std::llround(fraction * kMsPerDay));
  qint64 dayOffset = static_cast<qint64>(whole);
  if (ms >= 86400000) {
    ms -= 86400000;
    dayOffset += days >= 0 ? 1 : -1;
  }
  const QDate date = kEpoch.addDays(dayOffset);
  if (!date.isValid()) return std::nullopt;
  return QDateTime(date, QTime::fromMSecsSinceStartOfDay(ms));
}

}  // namespace vl
