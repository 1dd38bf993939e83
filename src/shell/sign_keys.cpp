#include "shell/sign_keys.h"

#include "shell/module_database.h"

namespace vl {

namespace {

const QString kKeyFields[] = {QStringLiteral("CODIGO"), QStringLiteral("CHAVE")};

}  // namespace

bool isSignTable(ModuleTable &table) {
  if (!table.hasField(kSignPictureField)) return false;
  for (const QString &field : kKeyFields)
    if (table.hasField(field)) return true;
  return false;
}

QStringList signKeysOfRecord(ModuleTable &table) {
  QStringList keys;
  for (const QString &field : kKeyFields) {
    if (!table.hasField(field)) continue;
    const QString key = table.asText(field).trimmed().toUpper();
    if (!key.isEmpty() && !keys.contains(key)) keys.append(key);
  }
  return keys;
}

}  // namespace vl
