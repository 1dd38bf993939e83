#include "question_ids.h"

#include "content_checks.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace vl::build {

namespace {

struct PublishedId {
  QString table;
  QString id;
  bool takenOut = false;
  SourcePlace place;
};

QString keyOf(const QString &table, const QString &id) { return table.toLower() + QLatin1Char('|') + id; }

QList<PublishedId> readPublished(const ContentSources &s) {
  QList<PublishedId> out;
  const QString path = s.absolutePath(questionIdsFile);
  if (!QFileInfo(path).isFile()) return out;
  const QStringList lines = readSourceText(path, questionIdsFile).split(QLatin1Char('\n'));
  QSet<QString> listed;
  for (int n = 0; n < lines.size(); ++n) {
    QString line = lines[n].trimmed();
    const SourcePlace place{questionIdsFile, n + 1};
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    PublishedId p;
    p.place = place;
    if (line.startsWith(QLatin1Char('-'))) {
      p.takenOut = true;
      line = line.mid(1).trimmed();
    }
    const qsizetype bar = line.lastIndexOf(QLatin1Char('|'));
    p.table = bar < 0 ? QString() : line.left(bar).trimmed();
    p.id = bar < 0 ? QString() : line.mid(bar + 1).trimmed();
    if (p.table.isEmpty() || p.id.isEmpty())
      throw BuildError(place, QStringLiteral("linha malformada: escreva 'Tabela | ID' (ou '- Tabela | ID' para "
                                             "uma questão retirada)"));
    const QString key = (p.takenOut ? QStringLiteral("-") : QString()) + keyOf(p.table, p.id);
    if (listed.contains(key))
      throw BuildError(place, QStringLiteral("o id '%1' da tabela '%2' aparece duas vezes").arg(p.id, p.table));
    listed.insert(key);
    out.append(p);
  }
  // A question taken out stays listed as published; its "-" line is what counts.
  out.erase(std::remove_if(out.begin(), out.end(),
                           [&](const PublishedId &p) {
                             return !p.takenOut && listed.contains(QStringLiteral("-") + keyOf(p.table, p.id));
                           }),
            out.end());
  return out;
}

// The labels of one table: well formed and unique.
QHash<QString, SourcePlace> tableIds(const TableSource &table) {
  static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
  QHash<QString, SourcePlace> ids;
  for (const RecordSource &r : table.records) {
    if (!shape.match(r.label).hasMatch() || r.label.size() > questionIdSize)
      throw BuildError(r.place, QStringLiteral("o rótulo '%1' não serve de id de questão: até %2 letras sem "
                                               "acento, algarismos, '.', '_' ou '-'")
                                    .arg(r.label)
                                    .arg(questionIdSize));
    if (ids.contains(r.label))
      throw BuildError(
          r.place,
          QStringLiteral("id de questão repetido '%1' (já usado em %2)").arg(r.label, ids.value(r.label).toString()));
    ids.insert(r.label, r.place);
  }
  return ids;
}

void checkAgainstPublished(const ContentSources &s, const QHash<QString, QHash<QString, SourcePlace>> &ids) {
  const QList<PublishedId> published = readPublished(s);
  if (published.isEmpty() && !QFileInfo(s.absolutePath(questionIdsFile)).isFile())
    return;  // a module that has published nothing yet
  QSet<QString> listed;
  for (const PublishedId &p : published) {
    listed.insert(keyOf(p.table, p.id));
    const auto table = ids.constFind(p.table.toLower());
    const bool present = table != ids.constEnd() && table->contains(p.id);
    if (p.takenOut && present)
      throw BuildError(table->value(p.id), QStringLiteral("o id '%1' foi de uma questão retirada (%2) e não "
                                                          "pode ser usado de novo")
                                               .arg(p.id, p.place.toString()));
    if (!p.takenOut && !present)
      throw BuildError(p.place, QStringLiteral("a questão publicada '%1' não está na tabela '%2'; para "
                                               "retirá-la escreva '- %2 | %1' numa linha nova")
                                    .arg(p.id, p.table));
  }
  for (const TableSource &t : s.tables) {
    const auto table = ids.constFind(t.name.toLower());
    if (table == ids.constEnd()) continue;
    for (const RecordSource &r : t.records)
      if (!listed.contains(keyOf(t.name, r.label)))
        throw BuildError(r.place, QStringLiteral("a questão '%1' não está em %2: acrescente a linha '%3 | %1'")
                                      .arg(r.label, questionIdsFile, t.name));
  }
}

}  // namespace

QStringList questionTableNames(const ContentSources &s) {
  QStringList names;
  for (const TopicSource &t : s.topics)
    if (t.kind == TopicKind::Exam && t.table.compare(simuladoTableName, Qt::CaseInsensitive) != 0 &&
        !names.contains(t.table, Qt::CaseInsensitive))
      names.append(t.table);
  return names;
}

void addQuestionIds(const ContentSources &s, ModuleModel &m) {
  QHash<QString, QHash<QString, SourcePlace>> ids;  // by table name in lower case
  for (const QString &name : questionTableNames(s)) {
    const TableSource *source = s.table(name);
    if (!source) continue;  // reported by the topic checks
    if (source->columnIndex(questionIdColumn) >= 0)
      throw BuildError(source->namePlace, QStringLiteral("a coluna '%1' é escrita pelo construtor a partir "
                                                         "dos rótulos; não a declare")
                                              .arg(questionIdColumn));
    ids.insert(source->name.toLower(), tableIds(*source));
    for (TableModel &table : m.tables) {
      if (table.name.compare(source->name, Qt::CaseInsensitive) != 0) continue;
      table.columns.append({questionIdColumn, ColumnType::String, questionIdSize});
      for (int r = 0; r < table.rows.size(); ++r) table.rows[r].append(source->records[r].label);
    }
  }
  checkAgainstPublished(s, ids);
}

}  // namespace vl::build
