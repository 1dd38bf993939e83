#pragma once
// One result of an exam or a game as the result files store it (72 bytes, little-endian).
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace vl {

struct ScoreRecord {
  static constexpr int kSize = 72;
  static constexpr int kNameLength = 30;

  QString name;               // at most 30 characters are stored
  std::int32_t hits = -1;     // right answers or signs found; -1 in an empty slot
  std::int32_t misses = 0;    // wrong answers (exams)
  std::int32_t total = 0;     // questions or signs
  std::uint32_t elapsed = 0;  // milliseconds
  double finish = 0;          // day counts since 1899-12-30
  double start = 0;
  std::int32_t counter = 0;    // the game's move counter
  std::uint32_t reserved = 0;  // the last 4 bytes, kept as they are

  QByteArray encode() const;
  // `bytes` must hold at least kSize bytes.
  static ScoreRecord decode(const char *bytes);
};

// Day counts since 1899-12-30 with the time of day as the fraction, in local time.
double toDayCount(const QDateTime &moment);
QDateTime fromDayCount(double days);

}  // namespace vl
