#include "viewers/table/table_topic_rules.h"

#include <QHash>

namespace vl {

std::array<QString, 4> tableFieldItems(const QString &fields) {
  std::array<QString, 4> items;
  const QStringList parts = fields.split(QLatin1Char(','));
  for (int i = 0; i < 4 && i < parts.size(); ++i) items[static_cast<std::size_t>(i)] = parts.at(i).trimmed();
  return items;
}

QList<TableOrder> resolveTableOrders(const QString &orders, const std::vector<QString> &indexNames,
                                     QStringList *missing) {
  QList<TableOrder> result;
  if (orders.trimmed().isEmpty()) return result;
  for (const QString &part : orders.split(QLatin1Char(','))) {
    const QString name = part.trimmed();
    if (name.isEmpty()) continue;
    bool found = false;
    for (std::size_t i = 0; i < indexNames.size(); ++i) {
      if (indexNames[i].compare(name, Qt::CaseInsensitive) == 0) {
        result.append({indexNames[i], static_cast<int>(i)});
        found = true;
        break;
      }
    }
    if (!found && missing) missing->append(name);
  }
  return result;
}

namespace {

bool opensWord(QChar c) { return c == u' ' || c == u'"' || c == u'(' || c == u',' || c == u'.'; }
bool closesWord(QChar c) { return c == u' ' || c == u'"' || c == u')' || c == u',' || c == u'.'; }

}  // namespace

int findInValue(const QString &value, const QString &key, bool wholeWord) {
  if (key.isEmpty()) return 0;
  for (qsizetype at = value.indexOf(key); at >= 0; at = value.indexOf(key, at + 1)) {
    if (!wholeWord) return static_cast<int>(at) + 1;
    const qsizetype end = at + key.size();
    const bool before = at == 0 || opensWord(value.at(at - 1));
    const bool after = end == value.size() || closesWord(value.at(end));
    if (before && after) return static_cast<int>(at) + 1;
  }
  return 0;
}

PictureKind pictureKindOf(bool fileNull, const QString &type) {
  if (fileNull) return PictureKind::None;
  const QString t = type.trimmed().toLower();
  if (t == u"wmf") return PictureKind::Metafile;
  if (t == u"swf") return PictureKind::Swf;
  return PictureKind::Other;
}

int restoredRow(int savedRow, int visibleRows) { return std::max(0, std::min(savedRow, visibleRows - 1)); }

QString indexDisplayField(const QString &indexFields, const std::function<bool(const QString &field)> &isNumber) {
  const QStringList fields = indexFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  if (fields.isEmpty()) return {};
  if (fields.size() > 1 && isNumber && isNumber(fields[0]) && !isNumber(fields[1])) return fields[1];
  return fields[0];
}

QString fieldCaption(const QString &fieldName) {
  static const QHash<QString, QString> captions = {
      {QStringLiteral("NOME"), QStringLiteral("Nome")},
      {QStringLiteral("CODIGO"), QStringLiteral("Código")},
      {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
      {QStringLiteral("DESCRIP"), QStringLiteral("Descrição")},
      {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
      {QStringLiteral("ORDEM"), QStringLiteral("Ordem do catálogo")},
      {QStringLiteral("FONTE"), QStringLiteral("Fonte")},
      {QStringLiteral("ART"), QStringLiteral("Artigo")},
  };
  const QString name = fieldName.trimmed();
  const auto known = captions.constFind(name.toUpper());
  if (known != captions.constEnd()) return known.value();
  return name.left(1).toUpper() + name.mid(1).toLower();
}

QString orderHint(const QString &topicCaption, const QString &indexName, const QString &firstField) {
  const QString order =
      indexName.trimmed().isEmpty() || indexName.startsWith(u'<') ? fieldCaption(firstField) : indexName.trimmed();
  return QStringLiteral("\"%1\" em ordem de %2").arg(topicCaption, order);
}

}  // namespace vl
