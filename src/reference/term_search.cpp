#include "reference/term_search.h"

#include <QStringList>

#include "common/text_utils.h"
#include "data/dataset.h"

namespace vl {

QString NormalizeTerm(const QString &term, int maxLength) {
  QString text = term;
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  while (text.contains(QStringLiteral("  "))) text.replace(QStringLiteral("  "), QStringLiteral(" "));
  if (text.size() > maxLength) {
    text.truncate(maxLength);
    while (text.size() > 20 && !text.endsWith(QLatin1Char(' '))) text.chop(1);
  }
  return text.trimmed();
}

bool locateTermPrefix(DataSet &dictionary, const QString &text) {
  if (IsBlank(text) || !dictionary.active()) return false;
  return dictionary.locate("Entrada", Value(text.toStdString()), loCaseInsensitive | loPartialKey);
}

QStringList lookUpSteps(const QString &normalisedTerm) {
  QStringList steps{QString()};
  for (qsizetype i = 1; i <= normalisedTerm.size(); ++i) steps.append(normalisedTerm.left(i));
  return steps;
}

}  // namespace vl
