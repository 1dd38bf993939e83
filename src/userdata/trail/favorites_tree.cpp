#include "shell/command_names.h"
#include "userdata/trail/favorites_tree.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/event_watch.h"
#include "common/message_box.h"
#include "common/safe_format.h"
#include "common/text_utils.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "shell/topic_tree.h"
#include "userdata/trail/favorites_model.h"

namespace vl {

namespace {

const QString kDragFormat = QStringLiteral("application/x-vialume-favorite");

QWidget *dragStrip(const QString &name, QWidget *parent) {
  auto *strip = new QWidget(parent);
  strip->setObjectName(name);
  strip->setFixedHeight(3);
  strip->setAcceptDrops(true);
  return strip;
}

}  // namespace

FavoritesTree::FavoritesTree(TformMain &window) : QObject(&window), window_(window) {
  setObjectName(QStringLiteral("favoritesTree"));
  view_ = window.favoritesView();
  model_ = new FavoritesModel(window.contents(), this);
  model_->setCommentsAsHints([&window] { return window.settings().showCommentsOnTree; });
  view_->setModel(model_);
  view_->setRootIsDecorated(false);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setIconSize(QSize(24, 16));
  view_->setMouseTracking(true);
  view_->setDragDropMode(QAbstractItemView::NoDragDrop);
  view_->viewport()->setAcceptDrops(true);
  viewport_ = view_->viewport();
  watchEvents(viewport_, this);

  // the tool bar above the tree, with the delete button that also takes drops
  if (auto *bar = window.findChild<QToolBar *>(QStringLiteral("toolBarFavorites"))) {
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addAction(window.action(cmd::kFavAdd));
    bar->addAction(window.action(cmd::kFavRen));
    deleteButton_ = new QToolButton(bar);
    deleteButton_->setObjectName(QStringLiteral("toolButtonFavDel"));
    deleteButton_->setDefaultAction(window.action(cmd::kFavDel));
    deleteButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    deleteButton_->setAutoRaise(true);
    deleteButton_->setAcceptDrops(true);
    watchEvents(deleteButton_, this);
    bar->addWidget(deleteButton_);
  }
  // the auto-scroll strips above and below the tree
  QWidget *page = view_->parentWidget();
  if (auto *layout = page ? qobject_cast<QVBoxLayout *>(page->layout()) : nullptr) {
    const int at = layout->indexOf(view_);
    stripTop_ = dragStrip(QStringLiteral("panelFavTop"), page);
    stripBottom_ = dragStrip(QStringLiteral("panelFavBottom"), page);
    layout->insertWidget(at, stripTop_);
    layout->insertWidget(at + 2, stripBottom_);
    watchEvents(stripTop_, this);
    watchEvents(stripBottom_, this);
  }
  if (auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("pgCtrlNodes"))) {
    const int tab = tabs->indexOf(page);
    const QString hint = QStringLiteral("Para ordenar grupos ou tópicos, use arrastrar e soltar.");
    if (tab >= 0) tabs->setTabToolTip(tab, hint);
    if (page) page->setStatusTip(hint);
  }

  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, &FavoritesTree::selectionChanged);
  connect(view_, &QTreeView::expanded, this, [this](const QModelIndex &group) {
    if (model_->rowCount(group) > 0) model_->setStateImage(group, FavoritesModel::GroupExpanded);
  });
  connect(view_, &QTreeView::collapsed, this, [this](const QModelIndex &group) {
    if (model_->rowCount(group) > 0) model_->setStateImage(group, FavoritesModel::GroupCollapsed);
  });
  connect(model_, &FavoritesModel::duplicateGroupName, this, [this](const QModelIndex &) {
    // after the editor has closed
    QTimer::singleShot(0, this,
                       [this] { InfoBox({QStringLiteral("Já existe um grupo com ese nome.")}, pageCaption()); });
  });
  connect(model_, &FavoritesModel::topicFlagChanged, this, &FavoritesTree::topicFlagChanged);

  window.setCommandHandler(cmd::kFavAdd, [this] { addGroup(); });
  window.setCommandHandler(cmd::kFavRen, [this] { renameSelected(); });
  window.setCommandHandler(cmd::kFavDel, [this] { deleteNode(view_->currentIndex()); });
  window.setCommandHandler(cmd::kAddToFavorites, [this] { addCurrentTopic(0); });
  if (auto *menu = window.findChild<QMenu *>(QStringLiteral("popMenuFavGroups")))
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { buildGroupMenu(menu); });
  refreshCommands();
}

QString FavoritesTree::pageCaption() const {
  if (auto *tabs = window_.findChild<QTabWidget *>(QStringLiteral("pgCtrlNodes"))) {
    const int tab = tabs->indexOf(view_->parentWidget());
    if (tab >= 0) return CleanCaption(tabs->tabText(tab), false);
  }
  return QStringLiteral("Favoritos");
}

void FavoritesTree::afterLoad() {
  model_->ensureDefaultGroup();
  view_->collapseAll();
  for (int g = 0; g < model_->rowCount(); ++g)
    model_->setStateImage(model_->index(g, 0), model_->groupStateImage(model_->index(g, 0), false));
  view_->setCurrentIndex(model_->index(0, 0));
  view_->expand(model_->index(0, 0));  // the first group opens with its topics in view
  refreshCommands();
}

void FavoritesTree::refreshCommands() {
  const QModelIndex current = view_->currentIndex();
  CommandRules &rules = window_.rules();
  rules.setEnabled(cmd::kFavAdd, model_->canAddGroup());
  rules.setEnabled(cmd::kFavRen, model_->isGroup(current));
  rules.setEnabled(cmd::kFavDel, current.isValid() && !model_->isProtectedDefault(current));
  window_.syncCommands();
}

void FavoritesTree::selectionChanged() {
  refreshCommands();
  const QModelIndex current = view_->currentIndex();
  if (!current.isValid() || model_->isGroup(current)) return;
  const QModelIndex topic = model_->topicOf(current);
  if (topic.isValid() && topic != window_.currentNode()) window_.selectNode(topic, true);
}

void FavoritesTree::topicFlagChanged(const QModelIndex &contentsNode) {
  if (contentsNode != window_.currentNode()) return;
  window_.refreshStateIndicator();
  const TNodeData *topic = window_.currentTopic();
  if (topic && !topic->InFavorites) {
    window_.rules().setEnabled(cmd::kAddToFavorites, true);
    window_.syncCommands();
  }
}

void FavoritesTree::addGroup() {
  const QModelIndex group = model_->addGroup({});
  if (group.isValid()) {
    view_->setCurrentIndex(group);
    view_->scrollTo(group);
  }
  refreshCommands();
}

void FavoritesTree::renameSelected() {
  const QModelIndex group = view_->currentIndex();
  if (!model_->isGroup(group)) return;
  view_->scrollTo(group);
  view_->edit(group);
}

void FavoritesTree::deleteNode(const QModelIndex &node, bool confirm) {
  if (!node.isValid() || node.model() != model_ || model_->isProtectedDefault(node)) return;
  const bool shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
  if (confirm && !shift) {
    const QString name = node.data().toString();
    QString question;
    if (model_->isGroup(node))
      question = SafeFormat(QStringLiteral("Tem certeza de que deseja excluir o grupo '%s'"), {name}) +
                 (model_->rowCount(node) > 0 ? QStringLiteral("\r\ne todo o seu conteúdo?") : QStringLiteral("?"));
    else
      question =
          SafeFormat(QStringLiteral("Tem certeza de que deseja excluir o tópico '%s' da lista dos favoritos?"), {name});
    if (!AskYesNo({question}, pageCaption(), false)) return;
  }
  model_->deleteNode(node);
  if (!view_->currentIndex().isValid()) view_->setCurrentIndex(model_->index(0, 0));
  refreshCommands();
}

void FavoritesTree::addCurrentTopic(int groupId) {
  const TNodeData *topic = window_.currentTopic();
  if (!topic || topic->InFavorites) return;
  const QModelIndex selected = view_->currentIndex();
  const int id = groupId != 0 ? groupId : model_->groupId(selected);
  const int position = selected.isValid() && !model_->isGroup(selected) ? selected.row() : -1;
  const QModelIndex added = model_->addFavorite(topic->TopicId, id, position);
  if (!added.isValid()) return;
  view_->setCurrentIndex(added);
  view_->scrollTo(added);
  window_.rules().setEnabled(cmd::kAddToFavorites, false);
  window_.syncCommands();
}

void FavoritesTree::buildGroupMenu(QMenu *menu) {
  menu->clear();
  const QModelIndex selected = view_->currentIndex();
  for (int g = 0; g < model_->rowCount(); ++g) {
    const QModelIndex group = model_->index(g, 0);
    const QString name = group.data().toString();
    QAction *item = menu->addAction(name);
    item->setObjectName(QStringLiteral("AddGroup%1").arg(g + 1));
    const int id = model_->groupId(group);
    item->setData(id);
    const QString hint = SafeFormat(QStringLiteral("Adiciona o tópico ativo ao grupo \"%s\"."), {name});
    item->setToolTip(hint);
    item->setStatusTip(hint);
    connect(item, &QAction::triggered, this, [this, id] { addCurrentTopic(id); });
    if (model_->isGroup(selected) && selected == group) menu->setDefaultAction(item);
  }
}

// ---- drag and drop ----

void FavoritesTree::startDrag(const QModelIndex &node) {
  if (!node.isValid() || node.model() != model_) return;
  dragged_ = node;
  draggingGroup_ = model_->isGroup(node);
  model_->setData(node, view_->palette().color(QPalette::Disabled, QPalette::Text), Qt::ForegroundRole);
  model_->setData(node, view_->palette().color(QPalette::Base), Qt::BackgroundRole);
  if (draggingGroup_) {
    model_->setStateImage(node, FavoritesModel::GroupDragged);
    window_.SetStatusText(QStringLiteral("Libere o grupo sobre o que ficará embaixo."));
  } else {
    const QModelIndex topic = model_->topicOf(node);
    if (topic.isValid() && topic != window_.currentNode()) window_.selectNode(topic, true);
    window_.SetStatusText(QStringLiteral("Libere o tópico sobre um grupo ou sobre o tópico que ficará embaixo."));
  }
}

bool FavoritesTree::dragOver(const QModelIndex &target, bool overStateImage) {
  if (!dragged_.isValid() || !model_->canDrop(dragged_, target)) return false;
  if (!draggingGroup_ && model_->isGroup(target) && overStateImage && model_->rowCount(target) > 0 &&
      !view_->isExpanded(target))
    view_->expand(target);
  return true;
}

void FavoritesTree::dropOn(const QModelIndex &target) {
  if (!dragged_.isValid()) return;
  const QModelIndex moved = model_->drop(dragged_, target);
  if (!moved.isValid()) return;
  dragged_ = moved;
  const QModelIndex group = moved.parent().isValid() ? moved.parent() : moved;
  if (moved.parent().isValid()) view_->expand(group);
  view_->setCurrentIndex(moved);
}

void FavoritesTree::endDrag() {
  if (dragged_.isValid()) {
    model_->setData(dragged_, QVariant(), Qt::ForegroundRole);
    model_->setData(dragged_, QVariant(), Qt::BackgroundRole);
  }
  dragged_ = QPersistentModelIndex();
  for (int g = 0; g < model_->rowCount(); ++g) {
    const QModelIndex group = model_->index(g, 0);
    model_->setStateImage(group, model_->groupStateImage(group, view_->isExpanded(group)));
  }
  view_->viewport()->update();
  window_.SetStatusText(QString());
}

void FavoritesTree::runDrag() {
  auto *drag = new QDrag(view_);
  auto *mime = new QMimeData;
  mime->setData(kDragFormat, QByteArray::number(model_->groupId(dragged_)));
  drag->setMimeData(mime);
  drag->exec(Qt::MoveAction);
  endDrag();
}

void FavoritesTree::scrollStrip(bool up) {
  const QModelIndex top = view_->indexAt(QPoint(1, 1));
  if (!top.isValid()) return;
  const QModelIndex next = up ? view_->indexAbove(top) : view_->indexBelow(top);
  if (next.isValid()) view_->scrollTo(next, QAbstractItemView::PositionAtTop);
}

bool FavoritesTree::viewportEvent(QEvent *event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto *mouse = static_cast<QMouseEvent *>(event);
      if (mouse->button() == Qt::LeftButton) {
        pressed_ = view_->indexAt(mouse->position().toPoint());
        pressPosition_ = mouse->position().toPoint();
      }
      return false;
    }
    case QEvent::MouseMove: {
      auto *mouse = static_cast<QMouseEvent *>(event);
      const QPoint at = mouse->position().toPoint();
      if ((mouse->buttons() & Qt::LeftButton) && pressed_.isValid() &&
          (at - pressPosition_).manhattanLength() >= QApplication::startDragDistance()) {
        const QModelIndex node = pressed_;
        pressed_ = QPersistentModelIndex();
        startDrag(node);
        runDrag();
        return true;
      }
      // a hint of another node replaces the one on screen
      const QString hint = view_->indexAt(at).data(Qt::ToolTipRole).toString();
      if (QToolTip::isVisible() && hint != QToolTip::text()) QToolTip::hideText();
      return false;
    }
    case QEvent::MouseButtonRelease: pressed_ = QPersistentModelIndex(); return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto *drag = static_cast<QDragMoveEvent *>(event);
      if (drag->source() != view_ || !drag->mimeData()->hasFormat(kDragFormat)) {
        drag->ignore();
        return true;
      }
      if (event->type() == QEvent::DragEnter) {
        drag->acceptProposedAction();
        return true;
      }
      const QPoint at = drag->position().toPoint();
      const QModelIndex target = view_->indexAt(at);
      const QRect rect = view_->visualRect(target);
      const bool overImage =
          target.isValid() && at.x() >= rect.left() && at.x() < rect.left() + view_->iconSize().width() + 4;
      if (dragOver(target, overImage))
        drag->acceptProposedAction();
      else
        drag->ignore(rect);
      return true;
    }
    case QEvent::Drop: {
      auto *drop = static_cast<QDropEvent *>(event);
      if (drop->source() != view_) return true;
      dropOn(view_->indexAt(drop->position().toPoint()));
      drop->acceptProposedAction();
      return true;
    }
    default: return false;
  }
}

bool FavoritesTree::eventFilter(QObject *watched, QEvent *event) {
  if (watched == viewport_) return viewportEvent(event);
  if (watched == deleteButton_ && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
    auto *drag = static_cast<QDragMoveEvent *>(event);
    if (qobject_cast<QTreeView *>(drag->source()))
      drag->acceptProposedAction();
    else
      drag->ignore();
    return true;
  }
  if (watched == deleteButton_ && event->type() == QEvent::Drop) {
    auto *drop = static_cast<QDropEvent *>(event);
    const QPersistentModelIndex node = dragged_.isValid() ? dragged_ : QPersistentModelIndex(view_->currentIndex());
    drop->acceptProposedAction();
    // the question comes after the drag has ended
    QTimer::singleShot(0, this, [this, node] { deleteNode(node); });
    return true;
  }
  if ((watched == stripTop_ || watched == stripBottom_) &&
      (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
    auto *drag = static_cast<QDragMoveEvent *>(event);
    if (event->type() == QEvent::DragEnter) {
      drag->accept();  // to receive the moves; the drop itself is never accepted
      return true;
    }
    scrollStrip(watched == stripTop_);
    drag->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vl
