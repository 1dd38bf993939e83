#pragma once
// The pictures of signs named by their code, for the exam's sign questions: looked up in the
// module's sign tables (shell/sign_keys.h), by CODIGO or CHAVE.
#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>

namespace vl {

class TVLTables;

// The FILE bytes of the sign with the code (ignoring case); empty when no sign table holds it.
using SignPictureLookup = std::function<QByteArray(const QString &code)>;

// Finds the records of `codes` once; the lookup reads a picture when asked and puts the shared
// table cursor back where it stood. The tables must outlive the lookup.
SignPictureLookup makeSignPictureLookup(TVLTables &tables, const QSet<QString> &codes);

}  // namespace vl
