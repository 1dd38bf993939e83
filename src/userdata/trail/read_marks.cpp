#include "userdata/trail/read_marks.h"

#include <QHash>
#include <QLocale>

#include <cmath>

#include "common/ini_file.h"
#include "shell/node_data.h"
#include "userdata/score_record.h"
#include "shell/topic_tree.h"

namespace vl {

bool SetReadMark(TopicTree &tree, const QModelIndex &node, bool read, const QDateTime &time) {
  TNodeData *topic = tree.nodeData(node);
  if (!topic || !topic->CanRevise) return false;
  if ((topic->ReadState == 1) == read) return false;
  topic->ReadState = read ? 1 : 0;
  topic->ReadDate = read ? time : QDateTime();
  for (QModelIndex up = node.parent(); up.isValid(); up = up.parent())
    if (TNodeData *ancestor = tree.nodeData(up)) ancestor->ReadDescendants += read ? 1 : -1;
  return true;
}

QString ReadStatusText(const TNodeData &topic, const QDateTime &now) {
  if (!topic.CanRevise || topic.ReadState != 1) return {};
  QString text = QStringLiteral("Tópico lido");
  if (!topic.ReadDate.isValid() || !now.isValid()) return text;
  const double days = toDayCount(now) - toDayCount(topic.ReadDate);
  if (!std::isfinite(days)) return text;
  const long long d = std::llround(days);
  const QLocale locale;
  if (d == 0) return text + QStringLiteral(" hoje");
  if (d == 1) return text + QStringLiteral(" ontem");
  if (d == 2) return text + QStringLiteral(" anteontem, ") + locale.toString(topic.ReadDate, QStringLiteral("dddd"));
  return text + QStringLiteral(" em ") + locale.toString(topic.ReadDate.date(), QLocale::ShortFormat) + u' ' +
         locale.toString(topic.ReadDate.time(), QLocale::LongFormat);
}

QString readTimeText(const QDateTime &time) {
  QString text = QString::number(toDayCount(time), 'g', 15);
  return text.replace(u'.', QLocale().decimalPoint());
}

double readTimeValue(const QString &text) {
  QString value = text.trimmed();
  value.replace(u',', u'.');
  bool ok = false;
  const double number = QLocale::c().toDouble(value, &ok);
  return ok && std::isfinite(number) ? number : 0.0;
}

void LoadReadMarks(const IniFile &ini, TopicTree &tree) {
  if (!ini.sectionExists(QString::fromUtf16(kSectionReaded))) return;
  QHash<QString, QString> stored;
  for (const auto &[key, value] : ini.pairs(QString::fromUtf16(kSectionReaded)))
    if (!stored.contains(key.toUpper())) stored.insert(key.toUpper(), value);
  // the counts are rebuilt from nothing
  for (QModelIndex node = tree.firstNode(); node.isValid(); node = tree.nextNode(node))
    if (TNodeData *topic = tree.nodeData(node)) {
      topic->ReadState = 0;
      topic->ReadDate = QDateTime();
      topic->ReadDescendants = 0;
    }
  for (QModelIndex node = tree.firstNode(); node.isValid(); node = tree.nextNode(node)) {
    TNodeData *topic = tree.nodeData(node);
    if (!topic || !topic->CanRevise) continue;
    const QString value = stored.value(topic->TopicId.toUpper());
    if (value.trimmed().isEmpty()) continue;
    const double days = readTimeValue(value);
    if (days <= 0) continue;
    if (const QDateTime time = fromDayCount(days); time.isValid()) SetReadMark(tree, node, true, time);
  }
}

void SaveReadMarks(IniFile &ini, const TopicTree &tree) {
  const QString section = QString::fromUtf16(kSectionReaded);
  for (QModelIndex node = tree.firstNode(); node.isValid(); node = tree.nextNode(node)) {
    const TNodeData *topic = tree.nodeData(node);
    if (!topic || topic->TopicId.trimmed().isEmpty()) continue;
    if (topic->ReadState == 1 && topic->ReadDate.isValid())
      ini.writeString(section, topic->TopicId, readTimeText(topic->ReadDate));
    else
      ini.deleteKey(section, topic->TopicId);
  }
}

}  // namespace vl
