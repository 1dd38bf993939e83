#include "reference/fulltext/qt/visible_text.h"

#include <QImage>
#include <QTextDocument>

#include "engine/cp1252.h"
#include "formats/rtf/rtf_reader.h"

namespace vl::fulltext {

QByteArray cp1252PerUnit(const QString &text) {
  QByteArray out(text.size(), ' ');
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text.at(i).unicode();
    if (u < 0x20) continue;
    const int b = unicodeToCp1252(u);
    if (b > 0) out[i] = static_cast<char>(b);
  }
  return out;
}

QByteArray documentText(const QTextDocument &document) { return cp1252PerUnit(document.toRawText()); }

std::string richTextVisible(std::string_view rtf) {
  QTextDocument document;
  RtfReadOptions options;
  // Metafiles stay blank: only the text matters here, and the shared rasterizer is not thread-safe.
  options.metafileRasterizer = [](const RtfMetafile &, QSize) { return QImage(); };
  readRtf(QByteArrayView(rtf.data(), qsizetype(rtf.size())), &document, options);
  return documentText(document).toStdString();
}

}  // namespace vl::fulltext
