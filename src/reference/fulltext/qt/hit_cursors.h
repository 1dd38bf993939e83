#pragma once
// The hits of a query in a shown document, as selections for the highlight and for F3.
#include <QList>
#include <QTextCursor>

#include "reference/fulltext/search_query.h"

class QTextDocument;

namespace vl::fulltext {

QList<QTextCursor> hitCursors(QTextDocument &document, const Query &query);

}  // namespace vl::fulltext
