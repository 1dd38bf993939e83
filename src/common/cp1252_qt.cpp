#include "common/cp1252_qt.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/cp1252.h"

namespace vl {

namespace {

// Whether some byte is in 0x80..0x9F, where code page 1252 differs from Latin-1. Eight bytes at a
// time: a run without a high bit (plain ASCII) needs no closer look.
bool hasHighBlock(QByteArrayView bytes) {
  const char *p = bytes.data();
  qsizetype left = bytes.size();
  const auto inBlock = [](char c) { return (static_cast<unsigned char>(c) & 0xE0) == 0x80; };
  for (; left >= 8; p += 8, left -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if ((word & 0x8080808080808080u) != 0 && std::any_of(p, p + 8, inBlock)) return true;
  }
  return std::any_of(p, p + left, inBlock);
}

}  // namespace

QString fromCp1252(QByteArrayView bytes) {
  // Outside 0x80..0x9F code page 1252 is Latin-1: text without those bytes (nearly all) converts
  // at Latin-1's speed.
  if (!hasHighBlock(bytes)) return QString::fromLatin1(bytes);
  QString out(bytes.size(), Qt::Uninitialized);
  QChar *o = out.data();
  for (const char c : bytes) *o++ = QChar(static_cast<char16_t>(cp1252ToUnicode(static_cast<unsigned char>(c))));
  return out;
}

QByteArray toCp1252(const QString &text, char replacement) {
  QByteArray out;
  out.reserve(text.size());
  for (auto it = text.cbegin(); it != text.cend(); ++it) {
    char32_t cp = it->unicode();
    if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
      cp = QChar::surrogateToUcs4(*it, *(it + 1));
      ++it;
    }
    const int byte = unicodeToCp1252(cp);
    out.append(byte < 0 ? replacement : static_cast<char>(byte));
  }
  return out;
}

}  // namespace vl
