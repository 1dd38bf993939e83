#pragma once
// Calendar days in the learner's local time zone, as the notebook counts them.
#include <cstdint>

namespace vl::study {

// Days since 1970-01-01 of the local date of `ms` (milliseconds since 1970, UTC).
std::int64_t localDay(std::int64_t ms);
// The first millisecond of a local day.
std::int64_t localDayStartMs(std::int64_t day);

}  // namespace vl::study
