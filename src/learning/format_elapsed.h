#pragma once
// Elapsed times as the result lists and messages show them.
#include <QString>

#include <cstdint>

namespace vl {

struct ElapsedText {
  QString text;
  bool singular = false;  // exactly one minute or one second
};

// Short: "01:05.4" (hours only when there are any); long: "1 minuto e 5.4 segundos". The time is
// rounded to tenths of a second first (half to even), so 59.96 s reads as 01:00.0.
ElapsedText FormatElapsed(std::uint32_t milliseconds, bool shortForm);

// The system's time separator (":" when the locale gives none).
QString TimeSeparator();

// "%.2d%s%.2d" of minutes and seconds, the clock text of exams and games.
QString ClockText(std::uint32_t milliseconds);

}  // namespace vl
