#include "question_signs.h"

#include "build_error.h"

#include <QRegularExpression>

namespace vl::build {

QSet<QString> signTableCodes(const ContentSources &s) {
  static const QString keyColumns[] = {QStringLiteral("CODIGO"), QStringLiteral("CHAVE")};
  QSet<QString> codes;
  for (const TableSource &t : s.tables) {
    if (t.columnIndex(QStringLiteral("FILE")) < 0) continue;
    for (const QString &column : keyColumns) {
      const int key = t.columnIndex(column);
      if (key < 0) continue;
      for (const RecordSource &r : t.records)
        if (const FieldSource *f = r.field(key); f && !f->value.trimmed().isEmpty())
          codes.insert(f->value.trimmed().toUpper());
    }
  }
  return codes;
}

QStringList signCodesNamed(const QString &text, const QSet<QString> &knownCodes) {
  static const QRegularExpression word(QStringLiteral("(?<![\\w-])([A-Z]{1,4}-\\d+[a-z]?)(?![\\w-])"));
  static const QRegularExpression vertical(QStringLiteral("^[RA]-\\d+[a-z]?$"));
  QStringList codes;
  for (auto it = word.globalMatch(text); it.hasNext();) {
    const QString code = it.next().captured(1);
    if ((vertical.match(code).hasMatch() || knownCodes.contains(code.toUpper())) && !codes.contains(code))
      codes.append(code);
  }
  return codes;
}

static void requireType(const TableSource &t, const QString &column, QList<ColumnType> types, const QString &typeName) {
  const int c = t.columnIndex(column);
  if (c >= 0 && !types.contains(t.columns[c].type))
    throw BuildError(t.columnPlaces[c],
                     QStringLiteral("a coluna '%1' de uma tabela de prova deve ser %2").arg(column, typeName));
}

void checkQuestionSigns(const TableSource &t, const QSet<QString> &knownCodes) {
  requireType(t, signColumnName, {ColumnType::String}, QStringLiteral("string"));
  requireType(t, explanationColumnName, {ColumnType::Memo, ColumnType::String}, QStringLiteral("memo"));
  const int question = t.columnIndex(QStringLiteral("QUESTION"));
  const int sign = t.columnIndex(signColumnName);
  for (const RecordSource &r : t.records) {
    const FieldSource *text = r.field(question);
    const QStringList named = text ? signCodesNamed(text->value, knownCodes) : QStringList();
    const FieldSource *placa = sign >= 0 ? r.field(sign) : nullptr;
    const QString code = placa ? placa->value.trimmed() : QString();
    if (!named.isEmpty() && code.isEmpty())
      throw BuildError(text->place, QStringLiteral("a questão cita a placa %1: informe em %2 a placa a mostrar")
                                        .arg(named.first(), signColumnName));
    if (code.isEmpty()) continue;
    if (!knownCodes.contains(code.toUpper()))
      throw BuildError(placa->place, QStringLiteral("a placa '%1' não está em nenhuma tabela de sinais").arg(code));
    if (!named.isEmpty() && !named.contains(code, Qt::CaseInsensitive))
      throw BuildError(
          placa->place,
          QStringLiteral("%1 = %2, mas a questão cita %3").arg(signColumnName, code, named.join(QStringLiteral(", "))));
  }
}

}  // namespace vl::build
