#pragma once
// Text in symbol fonts (Symbol, Wingdings, OpenSymbol): their bullet codes become real Unicode.
#include <QString>

namespace vl::rtf {

enum class SymbolFont { None, Symbol, Wingdings, OpenSymbol };

// By the font's name, or the symbol character set (2) for unknown names.
SymbolFont symbolFontOf(const QString &name, int charset);

// Maps the bullet characters of the font, given as bytes (U+0020..U+00FF) or as the private-use
// characters U+F020..U+F0FF, to Unicode bullets; other characters stay.
void mapSymbolText(QString &text, SymbolFont font);

}  // namespace vl::rtf
