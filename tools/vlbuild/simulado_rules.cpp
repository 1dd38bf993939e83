#include "simulado_rules.h"

#include "question_ids.h"
#include "study/simulado_rule.h"

namespace vl::build {

namespace {

QString fieldText(const RecordSource &r, const TableSource &t, const QString &column) {
  const FieldSource *f = r.field(t.columnIndex(column));
  return f ? f->value.trimmed() : QString();
}

int fieldNumber(const RecordSource &r, const TableSource &t, const QString &column) {
  bool ok = false;
  const int n = fieldText(r, t, column).toInt(&ok);
  if (!ok) throw BuildError(r.place, QStringLiteral("%1 deve ser um número inteiro").arg(column));
  return n;
}

}  // namespace

void checkSimuladoRules(const ContentSources &s, const TableSource &t, const SourcePlace &topicPlace) {
  const QList<std::pair<QString, ColumnType>> columns = {
      {QStringLiteral("NOME"), ColumnType::String},         {QStringLiteral("QUESTOES"), ColumnType::Integer},
      {QStringLiteral("APROVACAO"), ColumnType::Integer},   {QStringLiteral("MINUTOS"), ColumnType::Integer},
      {QStringLiteral("TEMPO_DOBRO"), ColumnType::Boolean}, {QStringLiteral("COTAS"), ColumnType::Memo}};
  for (const auto &[name, type] : columns) {
    const int c = t.columnIndex(name);
    if (c < 0 || t.columns[c].type != type)
      throw BuildError(topicPlace,
                       QStringLiteral("a tabela '%1' precisa da coluna %2 %3").arg(t.name, name, columnTypeName(type)));
  }
  if (t.records.isEmpty())
    throw BuildError(t.namePlace, QStringLiteral("a tabela '%1' não tem nenhuma regra").arg(t.name));
  const QStringList questionTables = questionTableNames(s);
  for (const RecordSource &r : t.records) {
    study::SimuladoRule rule;
    rule.name = fieldText(r, t, QStringLiteral("NOME")).toStdString();
    rule.questionCount = fieldNumber(r, t, QStringLiteral("QUESTOES"));
    rule.passMark = fieldNumber(r, t, QStringLiteral("APROVACAO"));
    rule.minutes = fieldNumber(r, t, QStringLiteral("MINUTOS"));
    std::string error;
    rule.quotas = study::parseQuotas(fieldText(r, t, QStringLiteral("COTAS")).toStdString(), error);
    if (error.empty()) error = study::ruleProblem(rule);
    if (!error.empty()) throw BuildError(r.place, QString::fromStdString(error));
    for (const study::SimuladoQuota &q : rule.quotas) {
      const QString name = QString::fromStdString(q.table);
      const TableSource *questions = s.table(name);
      if (!questions || !questionTables.contains(name, Qt::CaseInsensitive))
        throw BuildError(r.place, QStringLiteral("'%1' não é uma tabela de questões de uma prova").arg(name));
      if (questions->records.size() < q.count)
        throw BuildError(r.place, QStringLiteral("a tabela '%1' tem %2 questões; a cota pede %3")
                                      .arg(name)
                                      .arg(questions->records.size())
                                      .arg(q.count));
    }
  }
}

}  // namespace vl::build
