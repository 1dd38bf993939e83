// The contents tree built in a batch (as the loader builds a module's contents): the same tree as
// node-by-node appending, one insertion signal for each top-level node, look-ups right after it
// ends, and nothing left behind when a failure ends it. Also the roles a node keeps as members.
#include <gtest/gtest.h>

#include <QIcon>
#include <QSignalSpy>

#include <stdexcept>

#include "shell/node_data.h"
#include "shell/picture_lists.h"
#include "shell/topic_tree.h"
#include "support/qt_application.h"

using namespace vl;

namespace {

struct Spec {
  int parent;  // creation position of the parent, -1 for a top-level node
  const char *caption;
  const char *id;
};

// Two top-level nodes, levels down to four, a sibling after a deeper branch.
const Spec kNodes[] = {{-1, "Legislação", "LEGI0000"}, {0, "Velocidade", "VELO0001"}, {1, "Rodovias", "RODO0001"},
                       {2, "Pistas", "PIST0001"},      {0, "Placas", "PLAC0001"},     {-1, "Cenas", "CENA0001"},
                       {5, "Cruzamento", "CRUZ0001"}};

std::unique_ptr<TNodeData> dataFor(const Spec &n) {
  auto data = std::make_unique<TNodeData>();
  data->TopicId = QString::fromUtf8(n.id);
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

TEST(TopicTreeBatch, BuildsTheTreeNodeByNodeAppendingBuilds) {
  vltest::application();
  TopicTree single, batched;
  for (const Spec &n : kNodes) {
    const QModelIndex node = single.appendNode(n.parent < 0 ? QModelIndex() : single.nodeAt(n.parent),
                                               QString::fromUtf8(n.caption), dataFor(n));
    single.countAsDescendant(node);
  }
  QSignalSpy inserted(&batched, &QAbstractItemModel::rowsInserted);
  QSignalSpy changed(&batched, &QAbstractItemModel::dataChanged);
  {
    TopicTree::Batch batch(batched);
    for (int i = 0; i < int(std::size(kNodes)); ++i)
      EXPECT_EQ(batch.append(kNodes[i].parent, QString::fromUtf8(kNodes[i].caption), dataFor(kNodes[i])), i);
    // Not in the model yet: no index, and the look-ups do not see the nodes.
    EXPECT_EQ(batched.rowCount(), 0);
    EXPECT_FALSE(batched.nodeAt(3).isValid());
    EXPECT_FALSE(batched.nodeById(QStringLiteral("PIST0001")).isValid());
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
    EXPECT_EQ(batched.nodeById(QString::fromUtf8(kNodes[i].id)), node) << i;
    EXPECT_EQ(batched.nodeByName(QString::fromUtf8(kNodes[i].caption).toUpper()), node) << i;
  }

  // A later batch under a node already in the tree, and under its own node.
  const Spec later[] = {{4, "Regulamentação", "REGU0001"}, {7, "Pare", "PARE0001"}};
  for (const Spec &n : later)
    single.countAsDescendant(single.appendNode(single.nodeAt(n.parent), QString::fromUtf8(n.caption), dataFor(n)));
  {
    TopicTree::Batch batch(batched);
    for (const Spec &n : later) batch.append(n.parent, QString::fromUtf8(n.caption), dataFor(n));
  }
  EXPECT_EQ(shape(batched), shape(single));
  EXPECT_EQ(shape(batched).first(), QStringLiteral("Legislação/6"));
  EXPECT_EQ(batched.nodeById(QStringLiteral("PARE0001")), batched.nodeAt(8));
}

TEST(TopicTreeBatch, AFailureEndingTheBatchLeavesNodesTruncateCanRemove) {
  vltest::application();
  TopicTree tree;
  tree.appendNode({}, QStringLiteral("Antes"), dataFor({-1, "Antes", "ANTE0001"}));
  const int before = tree.nodeCount();
  try {
    TopicTree::Batch batch(tree);
    const int top = batch.append(-1, QStringLiteral("Novo"), dataFor({-1, "Novo", "NOVO0001"}));
    batch.append(top, QStringLiteral("Filho"), dataFor({0, "Filho", "FILH0001"}));
    throw std::runtime_error("registro danificado");
  } catch (const std::runtime_error &) {
  }
  ASSERT_EQ(tree.nodeCount(), before + 2);
  EXPECT_TRUE(tree.nodeById(QStringLiteral("FILH0001")).isValid());
  tree.truncate(before);
  EXPECT_EQ(tree.rowCount(), 1);
  EXPECT_EQ(tree.nodeCount(), 1);
  EXPECT_FALSE(tree.nodeById(QStringLiteral("NOVO0001")).isValid());
  EXPECT_EQ(tree.nodeByName(QStringLiteral("antes")), tree.nodeAt(0));
}

TEST(TopicTreeNode, IconFollowsTheImageIndexAndCaptionIsNotEditable) {
  vltest::application();
  PictureLists pictures;
  ASSERT_GT(pictures.contentsCount(), 1);
  TopicTree tree;
  tree.setPictures(&pictures);
  const QModelIndex node = tree.appendNode({}, QStringLiteral("Placas"), dataFor({-1, "Placas", "PLAC0001"}), 1);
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
