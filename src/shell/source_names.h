#pragma once
// The names of the legal sources that exam questions cite in FONTE ("CTB", "R1020"), read from the
// module's table "Referências do Dicionário" (column Fonte, name in NOME).
#include <QHash>
#include <QString>

namespace vl {

class TVLTables;

inline const QString kSourceTable = QStringLiteral("Referências do Dicionário");

// Source names by key in upper case, as the table's "Fonte" index compares them. Empty when the
// module has no such table or it cannot be read.
QHash<QString, QString> readSourceNames(TVLTables &tables);

}  // namespace vl
