#pragma once
// A small contents tree for the trail tests:
//   Legislação (LEGI0001) > Código (LEGI0002), Penas (LEGI0003) > Multas (LEGI0004)
//   Sinalização (SINA0001, cannot be marked read)
#include <memory>

#include "shell/node_data.h"
#include "shell/topic_tree.h"

namespace trailtest {

inline QModelIndex addTopic(vl::TopicTree &tree, const QModelIndex &parent, const QString &caption, const QString &id,
                            bool canRevise = true) {
  auto data = std::make_unique<vl::TNodeData>();
  data->Title = caption;
  data->TopicId = id;
  data->CanRevise = canRevise;
  data->Kind = vl::KindText;
  const QModelIndex node = tree.appendNode(parent, caption, std::move(data));
  tree.countAsDescendant(node);
  return node;
}

struct SmallTree {
  vl::TopicTree tree;
  QModelIndex legislation, code, penalties, fines, signs;
  SmallTree() {
    legislation = addTopic(tree, {}, QStringLiteral("Legislação"), QStringLiteral("LEGI0001"));
    code = addTopic(tree, legislation, QStringLiteral("Código"), QStringLiteral("LEGI0002"));
    penalties = addTopic(tree, legislation, QStringLiteral("Penas"), QStringLiteral("LEGI0003"));
    fines = addTopic(tree, penalties, QStringLiteral("Multas"), QStringLiteral("LEGI0004"));
    signs = addTopic(tree, {}, QStringLiteral("Sinalização"), QStringLiteral("SINA0001"), false);
  }
  vl::TNodeData &data(const QModelIndex &node) { return *tree.nodeData(node); }
};

}  // namespace trailtest
