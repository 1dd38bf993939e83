#pragma once
// The text a reader sees, in code page 1252 with one byte per UTF-16 unit, so that byte offsets
// are document positions.
#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

class QTextDocument;

namespace vl::fulltext {

// One cp1252 byte per UTF-16 unit: characters outside the code page, paragraph and line
// separators and object marks become spaces.
QByteArray cp1252PerUnit(const QString &text);

// The document's raw text that way (positions as QTextCursor counts them).
QByteArray documentText(const QTextDocument &document);

// The visible text of RTF (pictures are not drawn); safe in any thread.
std::string richTextVisible(std::string_view rtf);

}  // namespace vl::fulltext
