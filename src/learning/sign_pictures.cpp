#include "learning/sign_pictures.h"

#include <QHash>

#include "shell/module_database.h"
#include "shell/sign_keys.h"
#include "shell/vl_tables.h"

namespace vl {

namespace {

struct SignRecord {
  int tableIndex = -1;
  int recordNumber = 0;
};

// Scans one sign table for the codes still missing; the cursor goes back afterwards.
void scanTable(ModuleTable &table, int tableIndex, QSet<QString> &missing, QHash<QString, SignRecord> &found) {
  if (!isSignTable(table)) return;
  const int saved = table.recNo();
  for (table.first(); !table.eof() && !missing.isEmpty(); table.next())
    for (const QString &code : signKeysOfRecord(table))
      if (missing.remove(code)) found.insert(code, {tableIndex, table.recNo()});
  if (saved > 0) table.setRecNo(saved);
}

}  // namespace

SignPictureLookup makeSignPictureLookup(TVLTables &tables, const QSet<QString> &codes) {
  QSet<QString> missing;
  for (const QString &code : codes)
    if (!code.trimmed().isEmpty()) missing.insert(code.trimmed().toUpper());
  QHash<QString, SignRecord> found;
  for (int i = 0; i < tables.Count() && !missing.isEmpty(); ++i) {
    TVLTable *entry = tables.Item(i);
    if (!entry) continue;
    try {
      scanTable(*entry->openedTable(), i, missing, found);
    } catch (const ModuleError &) {
      // A damaged table shows no pictures; the exam goes on without them.
    }
  }
  return [&tables, found](const QString &code) -> QByteArray {
    const auto it = found.constFind(code.trimmed().toUpper());
    if (it == found.constEnd()) return {};
    TVLTable *entry = tables.Item(it->tableIndex);
    if (!entry) return {};
    try {
      ModuleTable *table = entry->openedTable();
      const int saved = table->recNo();
      table->setRecNo(it->recordNumber);
      const QByteArray bytes = table->asBytes(kSignPictureField);
      if (saved > 0) table->setRecNo(saved);
      return bytes;
    } catch (const ModuleError &) {
      return {};
    }
  };
}

}  // namespace vl
