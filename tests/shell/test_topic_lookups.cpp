// The contents tree's look-ups by identifier, link name, topic record and table: they answer as a
// walk over the tree in order would, also after nodes are appended, removed or renamed.
#include <gtest/gtest.h>

#include <QStandardItem>

#include "shell/node_data.h"
#include "shell/topic_tree.h"
#include "support/qt_application.h"

using namespace vl;

namespace {

struct NodeRow {
  int parent;  // creation position of the parent, -1 for a top-level node
  const char *caption;
  const char *id;
  const char *title;
  unsigned char kind;
  int record;
  const char *table;
};

const NodeRow kNodes[] = {
    {-1, "Legislação", "LEGI0000", "Legislação", KindHeading, 1, ""},
    {0, "Velocidade", "VELO0001", "Limites de velocidade", KindText, 2, ""},
    {0, "Placas", "PLAR0001", "Placas de Regulamentação", KindTable, 0, "Placas de Regulamentação"},
    {-1, "Cenas", "CENA0001", "Cruzamento", KindHotImage, 4, "Exemplos"},
    {3, "velocidade", "VELO0002", "Outra velocidade", KindText, 5, ""},  // same caption, later
    {3, "Catálogo", "PLAR0002", "Catálogo", KindTable, 0, "placas de regulamentação"},
};

// As the loader does: the node first, its data filled in after.
void append(TopicTree &tree, const NodeRow &n) {
  const QModelIndex node = tree.appendNode(n.parent < 0 ? QModelIndex() : tree.nodeAt(n.parent),
                                           QString::fromUtf8(n.caption), std::make_unique<TNodeData>());
  TNodeData *data = tree.nodeData(node);
  data->TopicId = QString::fromUtf8(n.id);
  data->Title = QString::fromUtf8(n.title);
  data->Kind = n.kind;
  data->RecordNumber = n.record;
  data->TableName = QString::fromUtf8(n.table);
}

// The rule the maps stand for, as a walk in tree order.
QModelIndex walkByName(const TopicTree &tree, const QString &name) {
  for (QModelIndex node = tree.firstNode(); node.isValid(); node = tree.nextNode(node)) {
    const TNodeData *d = tree.nodeData(node);
    const auto same = [&](const QString &text) {
      return !text.isEmpty() && text.compare(name, Qt::CaseInsensitive) == 0;
    };
    if (same(d->TopicId) || same(d->Title) || same(node.data().toString())) return node;
  }
  return {};
}

const QStringList kNames = {"legi0000",
                            "VELOCIDADE",
                            "Limites de velocidade",
                            "velo0002",
                            "outra velocidade",
                            "PLACAS DE REGULAMENTAÇÃO",
                            "catálogo",
                            "Cruzamento",
                            "Cenas",
                            "nada",
                            "Novo",
                            "NOVO0001"};

void expectSameAsWalk(const TopicTree &tree) {
  for (const QString &name : kNames) EXPECT_EQ(tree.nodeByName(name), walkByName(tree, name)) << name.toStdString();
}

}  // namespace

TEST(TopicLookups, AnswerAsAWalkInTreeOrder) {
  vltest::application();
  TopicTree tree;
  for (const NodeRow &n : kNodes) append(tree, n);
  tree.refreshLookups();
  expectSameAsWalk(tree);
  EXPECT_EQ(tree.nodeByName(QStringLiteral("VELOCIDADE")), tree.nodeAt(1));  // the first of two captions
  EXPECT_EQ(tree.nodeById(QStringLiteral("velo0002")), tree.nodeAt(4));
  EXPECT_FALSE(tree.nodeById(QString()).isValid());
  EXPECT_EQ(tree.topicByRecord(0, 2), tree.nodeAt(1));
  EXPECT_EQ(tree.topicByRecord(0, 4), tree.nodeAt(3));  // hot-image topics too
  EXPECT_FALSE(tree.topicByRecord(0, 1).isValid());     // a heading is no text topic
  EXPECT_FALSE(tree.topicByRecord(1, 2).isValid());     // another module
  EXPECT_EQ(tree.tableTopic(QStringLiteral("PLACAS DE REGULAMENTAÇÃO")), tree.nodeAt(2));
  EXPECT_FALSE(tree.tableTopic(QStringLiteral("Exemplos")).isValid());  // not shown by a table topic
}

TEST(TopicLookups, StayRightWhenTheTreeChanges) {
  vltest::application();
  TopicTree tree;
  for (const NodeRow &n : kNodes) append(tree, n);
  expectSameAsWalk(tree);

  // appended after a look-up
  append(tree, {0, "Novo", "NOVO0001", "Novo", KindText, 9, ""});
  expectSameAsWalk(tree);
  EXPECT_EQ(tree.topicByRecord(0, 9), tree.nodeAt(6));

  // removed: a failed load truncates the nodes it added
  tree.truncate(2);
  expectSameAsWalk(tree);
  EXPECT_FALSE(tree.nodeById(QStringLiteral("NOVO0001")).isValid());
  EXPECT_FALSE(tree.tableTopic(QStringLiteral("Placas de Regulamentação")).isValid());
  EXPECT_EQ(tree.nodeByName(QStringLiteral("velocidade")), tree.nodeAt(1));

  // loaded again
  for (int i = 2; i < int(std::size(kNodes)); ++i) append(tree, kNodes[i]);
  expectSameAsWalk(tree);
  EXPECT_EQ(tree.tableTopic(QStringLiteral("placas de regulamentação")), tree.nodeAt(2));

  // renamed through the model
  tree.itemFromIndex(tree.nodeAt(1))->setText(QStringLiteral("Rapidez"));
  expectSameAsWalk(tree);
  EXPECT_EQ(tree.nodeByName(QStringLiteral("velocidade")), tree.nodeAt(4));
  EXPECT_EQ(tree.nodeByName(QStringLiteral("rapidez")), tree.nodeAt(1));
}
