// Showing a topic: the tree's change handling, viewer dispatch, the title bar, the blank page,
// tree hints and status-bar hints.
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QUrl>

#include "shell/command_names.h"
#include "controls/panel_gradient.h"
#include "shell/event_sound.h"
#include "shell/speech_calls.h"
#include "shell/form_main.h"
#include "shell/focus_order.h"
#include "shell/heading_page.h"
#include "shell/hints.h"
#include "shell/node_data.h"
#include "shell/picture_lists.h"
#include "shell/topic_tree.h"

namespace vl {

void TformMain::onTreeSelectionChanged() {
  // state 5: a topic reached through the history is shown too (without entering the history)
  if (m_state != StateReady && m_state != StateHistory) return;
  // Other states, such as loading, ignore selection changes.
  showTopic(currentNode());
}

void TformMain::clearViewers() {
  // The pending speech start is stopped, so the topic left is not read out after the switch.
  m_timerStartSpeech->stop();
  m_reInfo->clear();
  if (m_reHotText) m_reHotText->clear();
  m_reParents->clear();
  forEachViewer([this](TopicViewer &viewer) { viewer.clear(*this); });
}

void TformMain::showTopic(const QModelIndex &node) {
  TNodeData *topic = m_tree->nodeData(node);
  // The shown node is recorded even when it has no topic data.
  m_shownNode = node;
  // An invalid node, or one without data, gives the blank page, and the topicDisplayed signal is
  // still sent.
  if (!topic) {
    clearViewers();
    showBlankPage();
    syncCommands();
    emit topicDisplayed(node);
    return;
  }
  // After a link or parents-line jump the jump's own "LINK" sound goes on; only the speech of
  // the topic left is stopped.
  if (m_suppressOpenSound)
    SpeakText(QString());
  else
    PlayEventSound(QStringLiteral("OPEN_TOPIC"));
  // The flag covers only the next topic shown.
  m_suppressOpenSound = false;
  // The wait cursor is popped at the end of this path; the blank path above returns before pushing
  // it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  refreshStateIcons(topic);
  refreshTitlePicture(node);
  // read-mark commands: the read-marks subsystem refines them through topicShown
  m_rules.setEnabled(cmd::kSetReaded, topic->CanRevise && topic->ReadState == 0);
  m_rules.setEnabled(cmd::kResetReaded, topic->CanRevise && topic->ReadState == 1);
  m_treeViewMain->scrollTo(node);
  clearViewers();
  // With no history hook, the history counts as empty.
  const bool historyEmpty = m_hooks.historyEmpty ? m_hooks.historyEmpty() : true;
  // The rules learn whether a previous and a next node exist for the navigation commands.
  m_rules.topicShown(*topic, m_tree->previousNode(node).isValid(), m_tree->nextNode(node).isValid(), historyEmpty);
  refreshNavCommands(node);
  emit topicShown(node);

  ModuleTable *table = currentTopicTable();
  const std::shared_ptr<TopicViewer> viewer = viewerFor(*topic);
  // A topic is shown by its viewer only when both the table and the viewer for its kind exist.
  if (table && viewer) {
    m_titleBar->setCaption(topic->Title);
    const QString readText = m_hooks.readStatusText ? m_hooks.readStatusText(*topic) : QString();
    m_titleBar->setToolTip(QString());
    // The title bar's status tip is set only for topics whose ReadState is 1.
    m_titleBar->setStatusTip(topic->ReadState == 1 ? readText : QString());
    m_viewerKind = topic->Kind;
    // Commenting is allowed only after initialisation and with a module loaded.
    m_rules.setEnabled(cmd::kDoComment, m_initialised && !m_modules.empty());
    syncCommands();
    viewer->showTopic(*this, node, *topic);
  } else if (m_tree->rowCount(node) > 0) {
    showHeadingPage(node, *topic);  // a topic without text of its own leads to its children
  } else {
    // pictures and kinds whose viewer is not installed
    showBlankPage();
  }
  syncCommands();
  QApplication::restoreOverrideCursor();
  emit topicDisplayed(node);
}

void TformMain::showBlankPage() {
  m_reHeading->hide();
  m_reHeading->clear();
  clearTitlePicture();
  m_imageTopicState->clear();
  m_imageTopicState->setToolTip(QString());
  m_imageTopicComment->hide();
  // Kind 0 marks that no viewer is showing.
  m_viewerKind = 0;
  m_titleBar->setCaption(QString());
  // The blank tab is found by its object name.
  m_pgCtrlViewers->setCurrentWidget(page(QStringLiteral("tabSheetBlank")));
  m_rules.blankPage();
  syncCommands();
}

void TformMain::showHeadingPage(const QModelIndex &node, const TNodeData &topic) {
  // The heading page starts from the blank page and then rebuilds the title, icons and picture.
  showBlankPage();
  m_titleBar->setCaption(topic.Title);
  refreshStateIcons(&topic);
  refreshTitlePicture(node);
  // With no title picture on the path, the node's own image is tried, first as a title picture and
  // then as a contents picture, scaled keeping its aspect ratio.
  if (m_imageTopicTitle->pixmap().isNull()) {
    // no title picture on the path: the heading's own picture of the contents tree
    const int image = m_tree->imageIndex(node);
    QPixmap own = m_pictures->titlePictureFor(image);
    if (own.isNull()) own = m_pictures->contentsPicture(image);
    if (!own.isNull()) m_imageTopicTitle->setPixmap(own.scaled(m_imageTopicTitle->size(), Qt::KeepAspectRatio));
  }
  QStringList children;
  // The child titles are the column-0 display text of each row under the node.
  for (int row = 0; row < m_tree->rowCount(node); ++row) children << m_tree->index(row, 0, node).data().toString();
  const QPixmap picture = m_imageTopicTitle->pixmap();
  QTextDocument *document = m_reHeading->document();
  // The picture is registered under headingPictureName, even when null, so the page's HTML can
  // refer to it; the HTML is told whether it exists.
  document->addResource(QTextDocument::ImageResource, QUrl(headingPictureName()), picture.toImage());
  m_reHeading->setHtml(headingPageHtml(topic.Title, !picture.isNull(), children));
  m_reHeading->show();
}

void TformMain::clearTitlePicture() {
  m_imageTopicTitle->clear();
  // -1 means no picture shown, so the next refreshTitlePicture always sets one.
  m_titlePictureShown = -1;
}

void TformMain::refreshTitlePicture(const QModelIndex &node) {
  // The walk starts at the node and goes up to the root; the first entry with a state index other
  // than -1 decides.
  for (QModelIndex up = node; up.isValid(); up = up.parent()) {
    const int state = m_tree->stateIndex(up);
    if (state == -1) continue;
    // The pixmap is replaced only when it changes: state 3 already showing is left as it is.
    if (state != m_titlePictureShown) {
      m_imageTopicTitle->setPixmap(m_pictures->titlePictureFor(state));
      m_titlePictureShown = state;
    }
    return;
  }
  // no picture on the path: the one shown before stays
}

void TformMain::refreshStateIcons(const TNodeData *topic) {
  // A null topic gives -1, which clears the icon.
  const int state = topic ? stateIconIndex(*topic) : -1;
  if (state < 0)
    m_imageTopicState->clear();
  else
    m_imageTopicState->setPixmap(m_pictures->statePicture(state));
  const QString hint = topic ? stateIconHint(*topic) : QString();
  m_imageTopicState->setToolTip(hintTooltip(hint));
  m_imageTopicState->setStatusTip(hint.isEmpty() ? QString() : hintStatusPart(hint));
  // The comment icon appears only for a non-blank comment, and its tooltip is the full comment.
  const bool comment = topic && !topic->Comment.trimmed().isEmpty();
  m_imageTopicComment->setVisible(comment);
  m_imageTopicComment->setToolTip(comment ? topic->Comment : QString());
}

void TformMain::refreshStateIndicator() { refreshStateIcons(currentTopic()); }

void TformMain::refreshNavCommands(const QModelIndex &node) {
  const struct {
    const char *name;
    QModelIndex target;
    const char *button;
  } sides[] = {{cmd::kNavPrior, m_tree->previousNode(node), "bvhBtnPrior"},
               {cmd::kNavNext, m_tree->nextNode(node), "bvhBtnNext"}};
  for (const auto &side : sides) {
    QAction *act = action(QLatin1String(side.name));
    const QString caption = act->text();
    const QString hint = side.target.isValid()
                             ? caption + u'|' + caption + QStringLiteral(": ") + side.target.data().toString()
                             : caption + u'|' + caption;
    act->setToolTip(hintTooltip(hint));
    act->setStatusTip(hintStatusPart(hint));
    if (auto *button = findChild<QWidget *>(QLatin1String(side.button))) {
      button->setToolTip(act->toolTip());
      button->setStatusTip(act->statusTip());
      // The button is enabled only when a neighbour exists; the action's enabled state is left to
      // the rules.
      button->setEnabled(side.target.isValid());
    }
  }
}

void TformMain::updateTreeHint(const QPoint &position) {
  const QModelIndex node = m_treeViewMain->indexAt(position);
  const TNodeData *topic = m_tree->nodeData(node);
  if (!topic) {
    m_treeViewMain->setToolTip(QString());
    m_treeViewMain->setStatusTip(QString());
    return;
  }
  const bool commentsOnTree = m_settings.showCommentsOnTree;
  const QString readText = m_hooks.readStatusText ? m_hooks.readStatusText(*topic) : QString();
  const QString hint = treeNodeHint(*topic, m_tree->rowCount(node) > 0, commentsOnTree, readText);
  const QString shortPart = hintTooltip(hint);
  // A visible tooltip is hidden when the hint changes to a non-blank one, so the old text does not
  // stay over a new node.
  if (shortPart != m_treeViewMain->toolTip() && !shortPart.trimmed().isEmpty()) QToolTip::hideText();
  m_treeViewMain->setToolTip(shortPart);
  showHintInStatus(hint);
}

void TformMain::showHintInStatus(const QString &hint) { SetStatusText(statusLineForHint(hint)); }

bool TformMain::event(QEvent *event) {
  if (event->type() == QEvent::StatusTip) {
    // the application's current hint: its long part in the status line
    if (m_panelStatusGauge->isHidden()) showHintInStatus(static_cast<QStatusTipEvent *>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

// Tab goes through the window in reading order: the left pane's page links and pages, the viewer
// shown, the navigation bar, the tool bar.
bool TformMain::focusNextPrevChild(bool next) {
  // The tab chain is rebuilt before each move, since the viewer page shown can change.
  orderTabChain(*this, {m_panelPageBtns, m_pgCtrlNodes, m_pgCtrlViewers, m_panelPropNav, m_toolBarViewers});
  return QMainWindow::focusNextPrevChild(next);
}

void TformMain::holdTreePane() {
  // Before the window is shown its size is not final: the pane keeps its width until then.
  if (!isVisible()) return;
  const int total = m_splitterMain->width();
  const int limit = maxTreesWidth(total);
  // The pane's maximum width follows the splitter's width on every call.
  m_panelMainLeft->setMaximumWidth(limit);
  if (!m_treeToggle.shown() || m_treeToggle.size() <= limit) return;
  m_treeToggle.setSize(limit);
  // A shown pane wider than the limit is shrunk: with a limit of 300 and a 900-wide splitter, a
  // 350 pane becomes 300/600.
  m_splitterMain->setSizes({limit, std::max(0, total - limit)});
}

bool TformMain::eventFilter(QObject *watched, QEvent *event) {
  // With hints off, tooltip events for widgets in this window are swallowed.
  if (event->type() == QEvent::ToolTip && !m_settings.showHint && watched->isWidgetType() &&
      static_cast<QWidget *>(watched)->window() == this)
    return true;  // hints switched off
  if (watched == m_splitterNav && event->type() == QEvent::Resize) {
    const int height = m_navToggle.size();
    const int total = m_splitterNav->height();
    // The bottom pane keeps the toggle's height: a 600-high splitter with a 120-high bar splits
    // 480/120; nothing changes when the splitter is no taller than the bar.
    if (total > height && m_splitterNav->sizes().value(1) != height) m_splitterNav->setSizes({total - height, height});
    // false lets the resize go on to the splitter itself.
    return false;
  }
  if (watched == m_splitterMain && event->type() == QEvent::Resize) {
    holdTreePane();
    return false;
  }
  if (watched == m_treeViewMain->viewport() && event->type() == QEvent::MouseMove) {
    updateTreeHint(static_cast<QMouseEvent *>(event)->position().toPoint());
  } else if (watched == m_treeViewMain->viewport() && event->type() == QEvent::ToolTip) {
    const QModelIndex node = m_treeViewMain->indexAt(static_cast<QHelpEvent *>(event)->pos());
    const QString tip = m_treeViewMain->toolTip();
    // Over empty space, or with no hint, any tooltip is hidden and the event consumed.
    if (!node.isValid() || tip.isEmpty()) {
      QToolTip::hideText();
      return true;
    }
    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), tip, m_treeViewMain);
    return true;
  } else if ((watched == m_treeViewMain || watched == m_treeViewFavorites) && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    auto *tree = static_cast<QTreeView *>(watched);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      const QModelIndex node = tree->currentIndex();
      // Enter on a node with children expands or collapses it instead of passing the key on.
      if (node.isValid() && tree->model()->rowCount(node) > 0) {
        tree->setExpanded(node, !tree->isExpanded(node));
        return true;
      }
    }
    if (watched == m_treeViewFavorites) {
      // Delete and F2 in the favourites tree trigger the delete and rename commands when these
      // exist.
      if (key->key() == Qt::Key_Delete && action(cmd::kFavDel)) {
        action(cmd::kFavDel)->trigger();
        return true;
      }
      if (key->key() == Qt::Key_F2 && action(cmd::kFavRen)) {
        action(cmd::kFavRen)->trigger();
        return true;
      }
    }
  } else if (watched == m_imageTopicComment && event->type() == QEvent::MouseButtonRelease) {
    // A click on the comment icon opens the comment command.
    triggerCommand(cmd::kDoComment);
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace vl
