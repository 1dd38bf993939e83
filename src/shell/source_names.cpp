#include "shell/source_names.h"

#include "shell/module_database.h"
#include "shell/vl_tables.h"

namespace vl {

QHash<QString, QString> readSourceNames(TVLTables &tables) {
  QHash<QString, QString> names;
  const int position = tables.indexOf(kSourceTable);
  TVLTable *entry = position >= 0 ? tables.Item(position) : nullptr;
  if (!entry) return names;
  try {
    ModuleTable *table = entry->openedTable();
    for (table->first(); !table->eof(); table->next()) {
      const QString key = table->asText(QStringLiteral("Fonte")).trimmed().toUpper();
      if (!key.isEmpty() && !names.contains(key)) names.insert(key, table->asText(QStringLiteral("NOME")).trimmed());
    }
  } catch (const ModuleError &) {
    names.clear();
  }
  return names;
}

}  // namespace vl
