#include "shell/command_names.h"
#include "userdata/trail/user_trail.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolButton>

#include "common/ini_file.h"
#include "common/text_utils.h"
#include "controls/panel_gradient.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "shell/topic_tree.h"
#include "userdata/settings.h"
#include "userdata/trail/comment_window.h"
#include "userdata/trail/comments.h"
#include "userdata/trail/favorites_model.h"
#include "userdata/trail/favorites_tree.h"
#include "userdata/trail/read_marks.h"

namespace vl {

namespace {

const QString kReadError = QStringLiteral("Não consegui leer as informações de");

}  // namespace

UserTrail::UserTrail(TformMain &window) : QObject(&window), window_(window) {
  setObjectName(QStringLiteral("userTrail"));
  favorites_ = new FavoritesTree(window);

  ShellHooks &hooks = window.hooks();
  hooks.readReadMarksAndFavorites = [this](TformMain &) { loadReadMarksAndFavorites(); };
  hooks.readComments = [this](TformMain &) { loadComments(); };
  connect(&window, &TformMain::askUserDataChanged, this, [this](bool &changed) { changed = changed || anyChanged(); });
  connect(&window, &TformMain::saveUserDataRequested, this, [this] { SaveUserData(); });
  hooks.readStatusText = [](const TNodeData &topic) { return ReadStatusText(topic); };

  window.setCommandHandler(cmd::kSetReaded, [this] { setRead(true); });
  window.setCommandHandler(cmd::kResetReaded, [this] { setRead(false); });
  window.setCommandHandler(cmd::kShowComment, [this] { toggleCommentWindow(); });
  window.setCommandHandler(cmd::kDoComment, [this] { doComment(); });
  connect(&window, &TformMain::topicDisplayed, this, &UserTrail::topicDisplayed);
  UpdateReadCommands(false, false);
}

TfrmComment *UserTrail::commentWindow() const { return comment_; }

bool UserTrail::commentsChanged() const {
  if (comment_) {
    const TNodeData *topic = comment_->attachedTopic();
    if (topic && commentFromMemo(comment_->memo()->toPlainText()) != topic->Comment) return true;
  }
  return commentsChanged_;
}

bool UserTrail::favoritesChanged() const { return favorites_->model().changed(); }

void UserTrail::loadReadMarksAndFavorites() {
  TopicTree &tree = window_.contents();
  window_.settingsStore().read([&tree](const IniFile &ini) { LoadReadMarks(ini, tree); }, kReadError);
  readMarksChanged_ = false;
  FavoritesModel &model = favorites_->model();
  window_.settingsStore().read([&model](const IniFile &ini) { model.load(ini); }, kReadError);
  model.setChanged(false);
  favorites_->afterLoad();
}

void UserTrail::loadComments() {
  TopicTree &tree = window_.contents();
  window_.settingsStore().read([&tree](const IniFile &ini) { LoadComments(ini, tree); },
                               QStringLiteral("Não consegui leer os comentários de"));
  commentsChanged_ = false;
  if (comment_) comment_->AttachTopic(window_.currentTopic());
  window_.refreshStateIndicator();
}

void UserTrail::SaveUserData() {
  if (comment_) comment_->AttachTopic(comment_->attachedTopic());  // the memo's text into its topic
  SettingsStore &store = window_.settingsStore();
  const TopicTree &tree = window_.contents();
  FavoritesModel &model = favorites_->model();
  store.beginReport();  // one box for all three
  if (model.changed() && store.update([&model](IniFile &ini) { model.save(ini); },
                                      QStringLiteral("Não consegui gravar as informações de Favoritos em"),
                                      QStringLiteral("os favoritos")))
    model.setChanged(false);
  if (commentsChanged_ &&
      store.update([&tree](IniFile &ini) { SaveComments(ini, tree); },
                   QStringLiteral("Não consegui salvar os comentários em"), QStringLiteral("os comentários")))
    commentsChanged_ = false;
  if (readMarksChanged_ && store.update([&tree](IniFile &ini) { SaveReadMarks(ini, tree); },
                                        QStringLiteral("Não consegui salvar informação sobre os tópicos lidos em"),
                                        QStringLiteral("as marcas de tópicos lidos")))
    readMarksChanged_ = false;
  store.endReport();
}

void UserTrail::setRead(bool read) {
  const QModelIndex node = window_.currentNode();
  if (!SetReadMark(window_.contents(), node, read, QDateTime::currentDateTime())) return;
  window_.refreshStateIndicator();
  UpdateReadCommands(true, read);
  refreshTitleHint(window_.currentTopic());
  readMarksChanged_ = true;
}

void UserTrail::UpdateReadCommands(bool canRead, bool isRead) {
  CommandRules &rules = window_.rules();
  const bool reset = canRead && isRead;
  rules.setEnabled(cmd::kSetReaded, !reset && canRead);
  rules.setEnabled(cmd::kResetReaded, reset);
  QAction *shown = window_.action(reset ? cmd::kResetReaded : cmd::kSetReaded);
  QAction *other = window_.action(reset ? cmd::kSetReaded : cmd::kResetReaded);
  if (auto *button = window_.findChild<QToolButton *>(QStringLiteral("toolButtonReaded"));
      button && button->defaultAction() != shown)
    button->setDefaultAction(shown);
  // the content tree's popup item mni_c_readed follows the button
  if (auto *popup = window_.findChild<QMenu *>(QStringLiteral("popMenuContent"));
      popup && popup->actions().contains(other)) {
    popup->insertAction(other, shown);
    popup->removeAction(other);
  }
  window_.syncCommands();
}

void UserTrail::refreshTitleHint(const TNodeData *topic) {
  auto *title = window_.findChild<TBv_PanelGradient *>(QStringLiteral("bvpgPropTitle"));
  if (!title) return;
  title->setToolTip(QString());
  title->setStatusTip(topic && topic->ReadState == 1 ? ReadStatusText(*topic) : QString());
}

void UserTrail::showCommentMarker(bool visible, const QString &hint) {
  if (auto *marker = window_.findChild<QLabel *>(QStringLiteral("imageTopicComment"))) {
    marker->setVisible(visible);
    marker->setToolTip(visible ? hint : QString());
  }
}

void UserTrail::topicDisplayed() {
  TNodeData *topic = window_.currentTopic();
  const bool shown = topic && window_.viewerKind() != 0;  // the blank page offers no read marks
  UpdateReadCommands(shown && topic->CanRevise, shown && topic->ReadState == 1);
  if (comment_) comment_->AttachTopic(topic);
}

void UserTrail::toggleCommentWindow() {
  if (comment_)
    closeCommentWindow();
  else
    openCommentWindow();
}

void UserTrail::openCommentWindow() {
  if (comment_) return;
  comment_ = new TfrmComment(&window_);
  // Beside the right edge, just below the topic's title band: its state and comment marks stay
  // in view.
  const QRect frame = window_.frameGeometry();
  int top = window_.mapToGlobal(QPoint(0, window_.menuBar()->isVisible() ? window_.menuBar()->height() : 0)).y();
  int right = frame.left() + frame.width();
  if (const QWidget *band = window_.findChild<QWidget *>(QStringLiteral("bvpgPropTitle")); band && band->isVisible()) {
    top = band->mapToGlobal(QPoint(0, band->height())).y() + 4;
    right = band->mapToGlobal(QPoint(band->width(), 0)).x() - 4;
  }
  comment_->move(right - comment_->frameGeometry().width(), top);
  window_.settingsStore().LoadPlacement(comment_, QString::fromUtf16(kSectionCommentPos));
  comment_->AttachTopic(window_.currentTopic());
  comment_->setOnCommentChanged([this] { commentsChanged_ = true; });
  comment_->setOnBlankChanged([this](bool hasText) {
    showCommentMarker(hasText, commentFromMemo(comment_ ? comment_->memo()->toPlainText() : QString()));
  });
  comment_->setOnClose([this] {
    TfrmComment *closing = comment_;
    if (!closing) return;
    if (window_.settings().reUseWin)
      window_.settingsStore().SavePlacement(closing, QString::fromUtf16(kSectionCommentPos));
    window_.action(cmd::kShowComment)->setChecked(false);
    closing->AttachTopic(nullptr);
    comment_ = nullptr;
    closing->deleteLater();
    window_.refreshStateIndicator();
  });
  window_.action(cmd::kShowComment)->setChecked(true);
  comment_->show();
}

void UserTrail::closeCommentWindow() {
  if (comment_) comment_->close();
}

void UserTrail::doComment() {
  openCommentWindow();
  if (!comment_) return;
  comment_->raise();
  comment_->activateWindow();
  comment_->memo()->setFocus();
}

UserTrail *installUserTrail(TformMain &window) { return new UserTrail(window); }

}  // namespace vl
