#include "reference/fulltext/qt/hit_cursors.h"

#include <QTextDocument>

#include "reference/fulltext/qt/visible_text.h"
#include "reference/fulltext/text_hits.h"

namespace vl::fulltext {

QList<QTextCursor> hitCursors(QTextDocument &document, const Query &query) {
  QList<QTextCursor> out;
  const QByteArray text = documentText(document);
  for (const TextRange &r : findHits(std::string_view(text.constData(), std::size_t(text.size())), query)) {
    QTextCursor cursor(&document);
    cursor.setPosition(int(r.begin));
    cursor.setPosition(int(r.end), QTextCursor::KeepAnchor);
    out.append(cursor);
  }
  return out;
}

}  // namespace vl::fulltext
