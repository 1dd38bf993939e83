#include "formats/rtf/rtf_symbol_fonts.h"

namespace vl::rtf {

namespace {

char16_t symbolChar(char16_t code) {
  switch (code) {
    case 0xB7: return 0x2022;  // bullet
    case 0xA8: return 0x2663;  // club
    case 0xA9: return 0x2666;  // diamond
    case 0xAA: return 0x2665;  // heart
    case 0xAB: return 0x2660;  // spade
    case 0xAE: return 0x2192;  // arrow
    case 0xD6: return 0x221A;  // radical used as check mark
    case 0xE0: return 0x25CA;  // lozenge
    case 0x2D: return 0x2212;  // minus
    default: return 0;
  }
}

char16_t wingdingsChar(char16_t code) {
  switch (code) {
    case 0x6C: return 0x25CF;  // black circle
    case 0x6D: return 0x274D;
    case 0x6E: return 0x25A0;  // black square
    case 0x6F: return 0x25A1;  // white square
    case 0x71: return 0x2751;
    case 0x75: return 0x25C6;  // black diamond
    case 0x76: return 0x2756;
    case 0x77: return 0x2B25;
    case 0x9F: return 0x2022;
    case 0xA1: return 0x25CB;  // white circle
    case 0xA7: return 0x25AA;  // small black square
    case 0xA8: return 0x25FB;
    case 0xD8: return 0x27A2;  // arrowhead
    case 0xE0: return 0x27A4;
    case 0xE8: return 0x2794;
    case 0xF0: return 0x21E8;
    case 0xFB: return 0x2717;  // ballot x
    case 0xFC: return 0x2713;  // check mark
    case 0xFE: return 0x2611;  // checked box
    default: return 0;
  }
}

// OpenSymbol keeps its bullets in the private-use area from U+E000.
char16_t openSymbolChar(char16_t code) {
  switch (code) {
    case 0xE00A: return 0x25A0;
    case 0xE00B: return 0x25AA;
    case 0xE00C: return 0x25C6;
    case 0xE00D: return 0x2794;
    case 0xE012: return 0x2713;
    case 0xE013: return 0x2717;
    case 0xE016: return 0x25CF;
    case 0xE017: return 0x25CB;
    case 0xE025: return 0x27A2;
    default: return 0;
  }
}

}  // namespace

SymbolFont symbolFontOf(const QString &name, int charset) {
  const QString n = name.trimmed().toLower();
  if (n.startsWith(u"wingdings")) return SymbolFont::Wingdings;
  if (n == u"opensymbol" || n == u"starsymbol") return SymbolFont::OpenSymbol;
  if (n == u"symbol" || charset == 2) return SymbolFont::Symbol;
  return SymbolFont::None;
}

void mapSymbolText(QString &text, SymbolFont font) {
  if (font == SymbolFont::None) return;
  for (QChar &c : text) {
    char16_t code = c.unicode();
    if (font == SymbolFont::OpenSymbol) {
      if (const char16_t mapped = openSymbolChar(code)) c = QChar(mapped);
      continue;
    }
    if (code >= 0xF020 && code <= 0xF0FF) code -= 0xF000;
    if (code > 0xFF) continue;
    const char16_t mapped = font == SymbolFont::Symbol ? symbolChar(code) : wingdingsChar(code);
    if (mapped) c = QChar(mapped);
  }
}

}  // namespace vl::rtf
