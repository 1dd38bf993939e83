#include "viewers/table/table_topic_rules.h"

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

bool opensWord(QChar c) {
  return c == u' ' || c == u'"' || c == u'(' || c == u',' || c == u'.';
}
bool closesWord(QChar c) {
  return c == u' ' || c == u'"' || c == u')' || c == u',' || c == u'.';
}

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

}  // namespace vl
