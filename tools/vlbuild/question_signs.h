#pragma once
// The optional columns of exam tables that show and explain a sign:
//   PLACA       string  the code or key of a sign of a sign table; the exam shows its picture
//   EXPLICACAO  memo    one to three sentences shown after the answer and on the review page
// A question whose text names a sign by its code must say which sign to show in PLACA.
#include "content_sources.h"

#include <QSet>

namespace vl::build {

inline const QString signColumnName = QStringLiteral("PLACA");
inline const QString explanationColumnName = QStringLiteral("EXPLICACAO");

// Codes of every sign table (a table with the picture column FILE and a key column CODIGO or
// CHAVE), in upper case: a record answers to its CODIGO and to its CHAVE.
QSet<QString> signTableCodes(const ContentSources &sources);

// The sign codes a question names: words such as "R-19" or "A-32b" (regulation and warning
// codes), and any other word that is the code of a sign in `knownCodes`.
QStringList signCodesNamed(const QString &text, const QSet<QString> &knownCodes);

// Throws a BuildError at the first fault: a column of the wrong type, a PLACA that no sign table
// holds or that is not a sign the question names, a question naming a sign without a PLACA.
void checkQuestionSigns(const TableSource &exam, const QSet<QString> &knownCodes);

}  // namespace vl::build
