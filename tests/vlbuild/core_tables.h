#pragma once
// The core module's tables as the content tests read them, straight from content/core.
#include "vlbuild/table_source.h"

namespace vl::build::test {

inline QString coreContentDir() { return qEnvironmentVariable("VL_SOURCE_DIR") + QStringLiteral("/content/core"); }

// A table file of content/core/tables, parsed.
inline TableSource coreTable(const char *file) {
  return readTableSource(coreContentDir() + QStringLiteral("/tables/") + QLatin1String(file), QLatin1String(file));
}

// The text a record gives a column; empty when the record leaves it out.
inline QString fieldText(const TableSource &t, const RecordSource &r, const char *column) {
  const FieldSource *f = r.field(t.columnIndex(QLatin1String(column)));
  return f ? f->value : QString();
}

// The blasts a whistle signal's name calls for, in order: true for a long one. "Dois silvos
// breves" gives {false, false}, "Um silvo longo e um breve" {true, false}; empty when the name
// does not read as whistle blasts.
inline QList<bool> whistleBlastsNamed(const QString &name) {
  const QStringList counts{QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("três")};
  QList<bool> blasts;
  for (const QString &part : name.toLower().split(QStringLiteral(" e "))) {
    const QStringList words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const qsizetype count = words.isEmpty() ? -1 : counts.indexOf(words.first()) + 1;
    const bool isLong = part.contains(QStringLiteral("longo"));
    if (count <= 0 || (!isLong && !part.contains(QStringLiteral("breve")))) return {};
    for (qsizetype i = 0; i < count; ++i) blasts.append(isLong);
  }
  return blasts;
}

}  // namespace vl::build::test
