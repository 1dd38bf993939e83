#include "study/memory/local_day.h"

#include <algorithm>
#include <ctime>

namespace vl::study {

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian calendar).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + std::int64_t(doe) - 719468;
}

}  // namespace

std::int64_t localDay(std::int64_t ms) {
  // A time from a damaged record stays within some hundred thousand years.
  constexpr std::int64_t kLimit = 10'000'000'000'000'000;
  ms = std::clamp(ms, -kLimit, kLimit);
  const std::time_t seconds = std::time_t(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
  std::tm parts{};
  localtime_r(&seconds, &parts);
  return daysFromCivil(parts.tm_year + 1900, unsigned(parts.tm_mon + 1), unsigned(parts.tm_mday));
}

std::int64_t localDayStartMs(std::int64_t day) {
  // The date's fields, then midnight of that date by the local clock (mktime resolves the offset
  // and a midnight skipped by a clock change).
  const std::time_t noonUtc = std::time_t(day * 86400 + 43200);
  std::tm parts{};
  gmtime_r(&noonUtc, &parts);
  parts.tm_hour = 0;
  parts.tm_min = 0;
  parts.tm_sec = 0;
  parts.tm_isdst = -1;
  return std::int64_t(std::mktime(&parts)) * 1000;
}

}  // namespace vl::study
