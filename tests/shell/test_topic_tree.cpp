// The contents tree built in a batch (as the loader builds a module's contents): the same tree as
// node-by-node appending, one insertion signal for each top-level node, look-ups right after it
// ends, and nothing left behind when a failure ends it. Also the roles a node keeps as members.
#include <gtest/gtest.h>

#include <QIcon>
#include <QSignalSpy>

#include <stdexcept>
#include <utility>

#include "shell/node_data.h"
#include "shell/picture_lists.h"
#include "shell/topic_tree.h"
#include "support/qt_application.h"

using namespace vl;

namespace {

// Parent position (-1 for a top-level node) and caption of each node, in creation order: two
// top-level nodes, levels down to four, a sibling after a deeper branch.
using NodeRow = std::pair<int, const char *>;
const NodeRow kNodes[] = {{-1, "Legislação"}, {0, "Velocidade"}, {1, "Rodovias"},  {2, "Pistas"},
                          {0, "Placas"},      {-1, "Cenas"},     {5, "Cruzamento"}};

QString idAt(int position) { return QStringLiteral("TOPI%1").arg(position, 4, 10, QChar(u'0')); }

std::unique_ptr<TNodeData> dataFor(int position) {
  auto data = std::make_unique<TNodeData>();
  data->TopicId = idAt(position);
  data->Kind = KindText;
  return data;
}

// Captions in tree order with each node's descendant count.
QStringList shape(const TopicTree &tree) {
  QStringList out;
  for (QModelIndex n = tree.firstNode(); n.isValid(); n = tree.nextNode(n))
    out << n.data().toString() + u'/' + QString::number(tree.nodeData(n)->DescendantCount);
  return out;
}

}  // namespace

TEST(TopicTreeBatch, BuildsTheTreeAppendingNodeByNodeBuilds) {
  vltest::application();
  TopicTree single, batched;
  const auto appendSingle = [&](int position, const NodeRow &n) {
    const QModelIndex parent = n.first < 0 ? QModelIndex() : single.nodeAt(n.first);
    single.countAsDescendant(single.appendNode(parent, QString::fromUtf8(n.second), dataFor(position)));
  };
  for (int i = 0; i < int(std::size(kNodes)); ++i) appendSingle(i, kNodes[i]);
  QSignalSpy inserted(&batched, &QAbstractItemModel::rowsInserted);
  QSignalSpy changed(&batched, &QAbstractItemModel::dataChanged);
  {
    TopicTree::Batch batch(batched);
    for (int i = 0; i < int(std::size(kNodes)); ++i)
      EXPECT_EQ(batch.append(kNodes[i].first, QString::fromUtf8(kNodes[i].second), dataFor(i)), i);
    // Not in the model yet: no index, and the look-ups do not see the nodes.
    EXPECT_EQ(batched.rowCount(), 0);
    EXPECT_FALSE(batched.nodeAt(3).isValid());
    EXPECT_FALSE(batched.nodeById(idAt(3)).isValid());
    batch.attach();
  }
  EXPECT_EQ(inserted.count(), 2);  // one for each top-level node
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(shape(batched), shape(single));
  EXPECT_EQ(shape(batched).first(), QStringLiteral("Legislação/4"));
  for (int i = 0; i < int(std::size(kNodes)); ++i) {
    const QModelIndex node = batched.nodeAt(i);
    ASSERT_TRUE(node.isValid()) << i;
    EXPECT_EQ(batched.creationPosition(node), i);
    EXPECT_EQ(batched.nodeById(idAt(i)), node) << i;
    EXPECT_EQ(batched.nodeByName(QString::fromUtf8(kNodes[i].second).toUpper()), node) << i;
  }

  // A later batch under a node already in the tree, and under its own node.
  const NodeRow later[] = {{4, "Regulamentação"}, {7, "Pare"}};
  for (int i = 0; i < 2; ++i) appendSingle(7 + i, later[i]);
  {
    TopicTree::Batch batch(batched);
    for (int i = 0; i < 2; ++i) batch.append(later[i].first, QString::fromUtf8(later[i].second), dataFor(7 + i));
  }
  EXPECT_EQ(shape(batched), shape(single));
  EXPECT_EQ(shape(batched).first(), QStringLiteral("Legislação/6"));
  EXPECT_EQ(batched.nodeById(idAt(8)), batched.nodeAt(8));
}

TEST(TopicTreeBatch, AFailureEndingTheBatchLeavesNodesTruncateCanRemove) {
  vltest::application();
  TopicTree tree;
  tree.appendNode({}, QStringLiteral("Antes"), dataFor(0));
  const int before = tree.nodeCount();
  try {
    TopicTree::Batch batch(tree);
    const int top = batch.append(-1, QStringLiteral("Novo"), dataFor(1));
    batch.append(top, QStringLiteral("Filho"), dataFor(2));
    throw std::runtime_error("registro danificado");
  } catch (const std::runtime_error &) {
  }
  ASSERT_EQ(tree.nodeCount(), before + 2);
  EXPECT_TRUE(tree.nodeById(idAt(2)).isValid());
  tree.truncate(before);
  EXPECT_EQ(tree.rowCount(), 1);
  EXPECT_EQ(tree.nodeCount(), 1);
  EXPECT_FALSE(tree.nodeById(idAt(1)).isValid());
  EXPECT_EQ(tree.nodeByName(QStringLiteral("antes")), tree.nodeAt(0));
}

TEST(TopicTreeNode, IconFollowsTheImageIndexAndCaptionIsNotEditable) {
  vltest::application();
  PictureLists pictures;
  ASSERT_GT(pictures.contentsCount(), 1);
  TopicTree tree;
  tree.setPictures(&pictures);
  const QModelIndex node = tree.appendNode({}, QStringLiteral("Placas"), dataFor(0), 1);
  const QIcon icon = node.data(Qt::DecorationRole).value<QIcon>();
  EXPECT_FALSE(icon.isNull());
  EXPECT_EQ(icon.pixmap(pictures.contentsPicture(1).size()).toImage(), pictures.contentsPicture(1).toImage());

  QSignalSpy changed(&tree, &QAbstractItemModel::dataChanged);
  tree.setImageIndex(node, -1);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_TRUE(changed.first().at(2).value<QList<int>>().contains(Qt::DecorationRole));
  EXPECT_TRUE(node.data(Qt::DecorationRole).value<QIcon>().isNull());
  tree.setImageIndex(node, pictures.contentsCount());  // no such picture
  EXPECT_TRUE(node.data(Qt::DecorationRole).value<QIcon>().isNull());

  EXPECT_FALSE(tree.flags(node).testFlag(Qt::ItemIsEditable));
  EXPECT_TRUE(tree.flags(node).testFlag(Qt::ItemIsSelectable));
  EXPECT_EQ(tree.itemData(node).value(Qt::DisplayRole).toString(), QStringLiteral("Placas"));
  tree.setData(node, QStringLiteral("Sinais"));
  EXPECT_EQ(node.data().toString(), QStringLiteral("Sinais"));
  EXPECT_EQ(tree.nodeByName(QStringLiteral("sinais")), node);
  EXPECT_FALSE(tree.nodeByName(QStringLiteral("placas")).isValid());
}
