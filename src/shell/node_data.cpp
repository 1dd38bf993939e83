#include "shell/node_data.h"

#include <algorithm>
#include <limits>

namespace vl {

unsigned char topicKindOf(const QString &topicType, const QString &contentType) {
  const QStringView type = QStringView(topicType).trimmed();
  if (type.isEmpty()) {
    const QStringView content = QStringView(contentType).trimmed();
    // The names are ASCII: no other character lower-cases to one of their letters.
    const auto is = [&](const char(&name)[4]) {
      if (content.size() != 3) return false;
      for (int i = 0; i < 3; ++i) {
        const char16_t c = content[i].unicode();
        if ((c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c) != char16_t(name[i])) return false;
      }
      return true;
    };
    if (is("txt") || is("rtf")) return KindText;
    if (is("wmf")) return KindPicture;
    return KindHeading;
  }
  switch (type.at(0).toUpper().unicode()) {
    case 'T': return KindTable;
    case 'A': return KindGame;
    case 'X': return KindExam;
    case 'H': return KindHotImage;
    default: return KindHeading;
  }
}

int topicNumberOf(const QString &topicId) {
  const QStringView digits = QStringView(topicId).mid(4, 20);
  if (digits.isEmpty()) return 0;
  constexpr qint64 kMax = std::numeric_limits<int>::max();
  qint64 value = 0;
  for (const QChar c : digits) {
    if (c < u'0' || c > u'9') return 0;
    value = std::min(value * 10 + (c.unicode() - u'0'), kMax + 1);  // past the largest int: 0
  }
  return value > kMax ? 0 : static_cast<int>(value);
}

int defaultTreePicture(unsigned char kind) {
  switch (kind) {
    case KindHeading: return 0;
    case KindText: return 1;
    case KindTable: return 2;
    case KindExam: return 3;
    case KindHotImage: return 4;
    default: return -1;
  }
}

}  // namespace vl
