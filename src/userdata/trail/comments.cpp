#include "userdata/trail/comments.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include "common/ini_file.h"
#include "common/text_utils.h"
#include "shell/node_data.h"
#include "shell/topic_tree.h"

namespace vl {

QString encodeComment(const QString &comment) {
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
  QStringList lines = comment.split(lineBreak);
  while (!lines.isEmpty() && lines.front().trimmed().isEmpty()) lines.removeFirst();
  for (QString &line : lines) line = line.trimmed();
  return lines.join(u'|');
}

QString decodeComment(const QString &stored) { return ExpandBreaks(stored); }

QString commentFromMemo(const QString &memoText) {
  QString text = memoText;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text.replace(u'\n', QStringLiteral("\r\n"));
}

QString memoFromComment(const QString &comment) {
  QString text = comment;
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void LoadComments(const IniFile &ini, TopicTree &tree) {
  QHash<QString, QString> stored;
  for (const auto &[key, value] : ini.pairs(QString::fromUtf16(kSectionComments)))
    if (!stored.contains(key.toUpper())) stored.insert(key.toUpper(), value);
  for (QModelIndex node = tree.firstNode(); node.isValid(); node = tree.nextNode(node)) {
    TNodeData *topic = tree.nodeData(node);
    if (!topic) continue;
    topic->Comment = decodeComment(stored.value(topic->TopicId.toUpper()).left(kMaxCommentLength));
  }
}

void SaveComments(IniFile &ini, const TopicTree &tree) {
  const QString section = QString::fromUtf16(kSectionComments);
  for (QModelIndex node = tree.firstNode(); node.isValid(); node = tree.nextNode(node)) {
    const TNodeData *topic = tree.nodeData(node);
    if (!topic || topic->TopicId.trimmed().isEmpty()) continue;
    const QString encoded = encodeComment(topic->Comment);
    if (IsBlank(encoded))
      ini.deleteKey(section, topic->TopicId);
    else
      ini.writeString(section, topic->TopicId, encoded);
  }
}

}  // namespace vl
