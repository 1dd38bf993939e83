#pragma once
// Decoding 8-bit text in Windows code pages, chosen directly or by a font's character set.
#include <QByteArrayView>
#include <QString>

#include <map>
#include <memory>

namespace vl {

// The Windows code page of a font character set (RTF \fcharset, a metafile font's charset); 0
// when the charset names no code page of its own (ANSI, default, symbol): the surrounding one applies.
int codePageOfCharset(int charset);

// Decodes bytes in a Windows code page (single- or double-byte). 1252 is decoded directly, other
// code pages through ICU; a code page ICU does not know is read as 1252.
class CodePageDecoder {
 public:
  CodePageDecoder();
  ~CodePageDecoder();
  CodePageDecoder(const CodePageDecoder &) = delete;
  CodePageDecoder &operator=(const CodePageDecoder &) = delete;

  // Appends the decoded text to `out`; control characters other than tab are dropped.
  void decode(QByteArrayView bytes, int codePage, QString &out);

 private:
  struct Converter;
  Converter *converter(int codePage);
  std::map<int, std::unique_ptr<Converter>> converters_;
};

}  // namespace vl
