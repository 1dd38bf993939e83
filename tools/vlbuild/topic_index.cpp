#include "topic_index.h"

namespace vl::build {

TopicIndex::TopicIndex(const QList<TopicSource> &topics) {
  byName_.reserve(topics.size() * 2);
  const auto add = [this](const QString &name, int position) {
    const QString key = name.toCaseFolded();
    if (!key.isEmpty() && !byName_.contains(key)) byName_.insert(key, position);
  };
  for (int i = 0; i < topics.size(); ++i) {
    add(topics[i].id, i);
    add(topics[i].caption, i);
    add(topics[i].title, i);
  }
}

int TopicIndex::find(const QString &identifier) const { return byName_.value(identifier.toCaseFolded(), -1); }

}  // namespace vl::build
