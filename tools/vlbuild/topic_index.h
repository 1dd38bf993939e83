#pragma once
// Topic link targets by name, as the program resolves them: the first topic (in contents order)
// whose identifier, caption or title equals the name ignoring case. Built once, so checking the
// links of a large module stays linear in topics and links.
#include <QHash>
#include <QList>
#include <QString>

#include "content_sources.h"

namespace vl::build {

class TopicIndex {
 public:
  explicit TopicIndex(const QList<TopicSource> &topics);
  // The topic's position in the list, -1 when no topic has the name.
  int find(const QString &identifier) const;

 private:
  QHash<QString, int> byName_;
};

}  // namespace vl::build
