#pragma once
// The sign tables of a module: tables with the picture column FILE and a key column CODIGO (the
// manual's code, "R-1") or CHAVE (the record's key, "LUZ-VERMELHA"). A sign record answers to its
// CODIGO and to its CHAVE, case ignored.
#include <QString>
#include <QStringList>

namespace vl {

class ModuleTable;

inline const QString kSignPictureField = QStringLiteral("FILE");

// True when the table holds signs with pictures. May throw ModuleError.
bool isSignTable(ModuleTable &table);

// The codes of the table's current record, in upper case (none empty). May throw ModuleError.
QStringList signKeysOfRecord(ModuleTable &table);

}  // namespace vl
