#include "userdata/score_record.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

#include "common/cp1252_qt.h"

namespace vl {

namespace {

const QDate kDayZero(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

template <typename T>
void put(QByteArray &out, int offset, T value) {
  qToLittleEndian(value, out.data() + offset);
}

template <typename T>
T get(const char *bytes, int offset) {
  return qFromLittleEndian<T>(bytes + offset);
}

}  // namespace

QByteArray ScoreRecord::encode() const {
  QByteArray out(kSize, '\0');
  const QByteArray text = toCp1252(name.left(kNameLength));
  out[0] = char(text.size());
  std::memcpy(out.data() + 1, text.constData(), size_t(text.size()));
  put(out, 32, hits);
  put(out, 36, misses);
  put(out, 40, total);
  put(out, 44, elapsed);
  put(out, 48, finish);
  put(out, 56, start);
  put(out, 64, counter);
  put(out, 68, reserved);
  return out;
}

ScoreRecord ScoreRecord::decode(const char *bytes) {
  ScoreRecord r;
  const int length = qMin(int(static_cast<unsigned char>(bytes[0])), kNameLength);
  r.name = fromCp1252(QByteArrayView(bytes + 1, length));
  r.hits = get<std::int32_t>(bytes, 32);
  r.misses = get<std::int32_t>(bytes, 36);
  r.total = get<std::int32_t>(bytes, 40);
  r.elapsed = get<std::uint32_t>(bytes, 44);
  r.finish = get<double>(bytes, 48);
  r.start = get<double>(bytes, 56);
  r.counter = get<std::int32_t>(bytes, 64);
  r.reserved = get<std::uint32_t>(bytes, 68);
  return r;
}

double toDayCount(const QDateTime &moment) {
  const QDateTime local = moment.toLocalTime();
  const double days = double(kDayZero.daysTo(local.date()));
  const double fraction = local.time().msecsSinceStartOfDay() / kMsPerDay;
  // Before the day zero the fraction still counts forwards from midnight.
  return days >= 0 ? days + fraction : days - fraction;
}

QDateTime fromDayCount(double days) {
  if (!std::isfinite(days) || std::fabs(days) > 3.0e6) return {};
  const double whole = std::trunc(days);
  const double fraction = std::fabs(days - whole);
  auto ms = qint64(std::llround(fraction * kMsPerDay));
  qint64 dayOffset = qint64(whole);
  if (ms >= qint64(kMsPerDay)) {
    ms -= qint64(kMsPerDay);
    ++dayOffset;
  }
  return QDateTime(kDayZero.addDays(dayOffset), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

}  // namespace vl
