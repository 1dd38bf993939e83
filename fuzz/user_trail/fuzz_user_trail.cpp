// Settings file bytes into read marks, comments and favorites over a small contents tree; what
// is saved must load back to the same state.
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "common/ini_file.h"
#include "shell/node_data.h"
#include "shell/topic_tree.h"
#include "userdata/trail/comments.h"
#include "userdata/trail/favorites_model.h"
#include "userdata/trail/read_marks.h"

namespace {

struct Tree {
  vl::TopicTree tree;
  Tree() {
    QModelIndex parent;
    for (int i = 0; i < 6; ++i) {
      auto data = std::make_unique<vl::TNodeData>();
      data->TopicId = QStringLiteral("T%1").arg(i);
      data->Title = data->TopicId;
      data->CanRevise = i != 5;
      const QModelIndex node = tree.appendNode(i % 2 ? parent : QModelIndex(), data->TopicId, std::move(data));
      tree.countAsDescendant(node);
      if (i % 2 == 0) parent = node;
    }
  }
};

QByteArray state(const vl::TopicTree &tree, const vl::FavoritesModel &favorites) {
  QByteArray out;
  for (QModelIndex node = tree.firstNode(); node.isValid(); node = tree.nextNode(node)) {
    const vl::TNodeData *d = tree.nodeData(node);
    out += d->TopicId.toUtf8() + ' ' + QByteArray::number(d->ReadState) + ' ' + QByteArray::number(d->ReadDescendants) +
           ' ' + vl::encodeComment(d->Comment).toUtf8() + ' ' + QByteArray::number(d->InFavorites) + '\n';
  }
  for (int g = 0; g < favorites.rowCount(); ++g) {
    out += favorites.index(g, 0).data().toString().toUtf8() + ':';
    for (int t = 0; t < favorites.rowCount(favorites.index(g, 0)); ++t)
      out += favorites.index(t, 0, favorites.index(g, 0)).data().toString().toUtf8() + ',';
    out += '\n';
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size) {
  vl::IniFile ini;
  ini.parse(QByteArray(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(size)));
  Tree first;
  vl::FavoritesModel favorites(first.tree);
  vl::LoadReadMarks(ini, first.tree);
  vl::LoadComments(ini, first.tree);
  favorites.load(ini);
  if (favorites.groupCount() > vl::FavoritesModel::kMaxGroups) std::abort();
  for (QModelIndex node = first.tree.firstNode(); node.isValid(); node = first.tree.nextNode(node))
    // In memory a line break is two characters; stored, the comment keeps its limit.
    if (first.tree.nodeData(node)->ReadDescendants < 0 ||
        vl::encodeComment(first.tree.nodeData(node)->Comment).size() > vl::kMaxCommentLength)
      std::abort();

  vl::IniFile saved;
  try {
    vl::SaveReadMarks(saved, first.tree);
    vl::SaveComments(saved, first.tree);
    favorites.save(saved);
  } catch (const vl::IniFileError &) {
    return 0;  // a group name that cannot be stored as a value
  }
  vl::IniFile reread;
  reread.parse(saved.toBytes());
  Tree second;
  vl::FavoritesModel back(second.tree);
  vl::LoadReadMarks(reread, second.tree);
  vl::LoadComments(reread, second.tree);
  back.load(reread);
  if (state(first.tree, favorites) != state(second.tree, back)) std::abort();
  return 0;
}
