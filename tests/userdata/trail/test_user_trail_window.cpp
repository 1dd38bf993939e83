#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/command_names.h"
#include "common/ini_file.h"
#include "common/message_box.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "shell/topic_tree.h"
#include "support/fake_module.h"
#include "support/main_window.h"
#include "support/qt_application.h"
#include "userdata/trail/comment_window.h"
#include "userdata/trail/favorites_model.h"
#include "userdata/trail/favorites_tree.h"
#include "userdata/trail/user_trail.h"
#include "viewers/text/text_viewer_install.h"

using namespace vl;
using vltest::topic;

namespace {

class TrailWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::application();
    ASSERT_TRUE(dir.isValid());
    program = dir.filePath(QStringLiteral("VL"));
    QFile core(dir.filePath(QStringLiteral("vl-core.cdb")));
    ASSERT_TRUE(core.open(QIODevice::WriteOnly));
    core.write("module");
  }
  std::unique_ptr<TformMain> start() {
    auto window = std::make_unique<TformMain>(vltest::windowOptions(
        program, vltest::fakeFactory(vltest::moduleWith(
                     {topic(1, "Legislação", "", "rtf", "LEGI0001"), topic(2, "Código", "", "rtf", "LEGI0002"),
                      topic(2, "Penas", "", "rtf", "LEGI0003"), topic(1, "Sinalização", "", "rtf", "SINA0001")}))));
    installTextPage(*window);
    trail = installUserTrail(*window);
    vltest::startWindow(*window);
    return window;
  }
  void select(TformMain &window, const char *id) {
    window.selectNode(window.contents().nodeById(QLatin1String(id)), true);
  }
  static void run(TformMain &window, const char *command) {
    QAction *action = window.action(QLatin1String(command));
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
  }
  static bool enabled(TformMain &window, const char *command) {
    return window.action(QLatin1String(command))->isEnabled();
  }
  IniFile settings() const {
    IniFile ini(dir.filePath(QStringLiteral("VL.ini")));
    ini.load();
    return ini;
  }

  QTemporaryDir dir;
  QString program;
  UserTrail *trail = nullptr;
  ScopedMessageRecorder boxes{true};
};

}  // namespace

TEST_F(TrailWindowTest, MarksCommentsAndFavoritesComeBackAfterARestart) {
  {
    auto window = start();
    select(*window, "LEGI0002");
    auto *button = window->findChild<QToolButton *>(QStringLiteral("toolButtonReaded"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->defaultAction(), window->action(vl::cmd::kSetReaded));
    EXPECT_FALSE(trail->anyChanged());
    run(*window, vl::cmd::kSetReaded);
    EXPECT_EQ(window->currentTopic()->ReadState, 1);
    EXPECT_FALSE(enabled(*window, vl::cmd::kSetReaded));
    EXPECT_TRUE(enabled(*window, vl::cmd::kResetReaded));
    EXPECT_EQ(button->defaultAction(), window->action(vl::cmd::kResetReaded));
    auto *popup = window->findChild<QMenu *>(QStringLiteral("popMenuContent"));
    EXPECT_TRUE(popup->actions().contains(window->action(vl::cmd::kResetReaded)));
    EXPECT_FALSE(popup->actions().contains(window->action(vl::cmd::kSetReaded)));
    auto *state = window->findChild<QLabel *>(QStringLiteral("imageTopicState"));
    EXPECT_FALSE(state->pixmap().isNull());
    EXPECT_TRUE(state->toolTip().startsWith(QStringLiteral("Lido")));
    EXPECT_TRUE(window->anyUserDataChanged());

    // the comment window follows the selection; the marker follows the memo
    run(*window, vl::cmd::kDoComment);
    TfrmComment *comment = trail->commentWindow();
    ASSERT_NE(comment, nullptr);
    EXPECT_TRUE(window->action(vl::cmd::kShowComment)->isChecked());
    // it opens below the title band, whose state and comment marks stay in view
    auto *band = window->findChild<QWidget *>(QStringLiteral("bvpgPropTitle"));
    EXPECT_GE(comment->frameGeometry().top(), band->mapToGlobal(QPoint(0, band->height())).y());
    auto *marker = window->findChild<QLabel *>(QStringLiteral("imageTopicComment"));
    EXPECT_FALSE(marker->isVisibleTo(window.get()));
    QTest::keyClicks(comment->memo(), QStringLiteral("x"));
    EXPECT_TRUE(marker->isVisibleTo(window.get()));
    comment->memo()->clear();
    EXPECT_FALSE(marker->isVisibleTo(window.get()));
    comment->memo()->setPlainText(QStringLiteral("linha 1\nlinha 2\nlinha 3"));
    select(*window, "LEGI0003");
    EXPECT_EQ(window->contents().nodeData(window->contents().nodeById(QStringLiteral("LEGI0002")))->Comment,
              QStringLiteral("linha 1\r\nlinha 2\r\nlinha 3"));
    EXPECT_EQ(comment->attachedTopic(), window->currentTopic());
    EXPECT_TRUE(comment->memo()->toPlainText().isEmpty());
    comment->memo()->setPlainText(QString(300, u'a'));
    EXPECT_EQ(comment->memo()->toPlainText().size(), 254);
    comment->memo()->setPlainText(QStringLiteral("aberta ao sair"));  // kept although the window stays open

    // favorites: the default group, one more, the current topic into it
    FavoritesModel &favorites = trail->favorites().model();
    ASSERT_EQ(favorites.groupCount(), 1);
    EXPECT_EQ(favorites.index(0, 0).data().toString(), QStringLiteral("Meu Grupo"));
    EXPECT_FALSE(enabled(*window, vl::cmd::kFavDel));  // the protected default group
    run(*window, vl::cmd::kFavAdd);
    EXPECT_EQ(favorites.index(1, 0).data().toString(), QStringLiteral("Novo Grupo"));
    EXPECT_EQ(trail->favorites().view()->currentIndex(), favorites.index(1, 0));
    run(*window, vl::cmd::kAddToFavorites);
    EXPECT_TRUE(window->currentTopic()->InFavorites);
    EXPECT_FALSE(enabled(*window, vl::cmd::kAddToFavorites));
    select(*window, "LEGI0002");
    auto *groups = window->findChild<QMenu *>(QStringLiteral("popMenuFavGroups"));
    ASSERT_NE(groups, nullptr);
    emit groups->aboutToShow();
    ASSERT_EQ(groups->actions().size(), 2);
    EXPECT_EQ(groups->actions().at(0)->objectName(), QStringLiteral("AddGroup1"));
    EXPECT_EQ(groups->actions().at(0)->statusTip(), QStringLiteral("Adiciona o tópico ativo ao grupo \"Meu Grupo\"."));
    groups->actions().at(0)->trigger();
    EXPECT_EQ(favorites.rowCount(favorites.index(0, 0)), 1);
    EXPECT_EQ(state->toolTip(), QStringLiteral("Lido e em Favoritos"));
    window->close();
  }
  const IniFile ini = settings();
  EXPECT_TRUE(ini.valueExists(QStringLiteral("Readed"), QStringLiteral("LEGI0002")));
  EXPECT_EQ(ini.readString(QStringLiteral("Comments"), QStringLiteral("LEGI0003")), QStringLiteral("aberta ao sair"));
  {
    auto window = start();
    TopicTree &tree = window->contents();
    const TNodeData *code = tree.nodeData(tree.nodeById(QStringLiteral("LEGI0002")));
    EXPECT_EQ(code->ReadState, 1);
    EXPECT_EQ(tree.nodeData(tree.nodeById(QStringLiteral("LEGI0001")))->ReadDescendants, 1);
    EXPECT_EQ(code->Comment, QStringLiteral("linha 1\r\nlinha 2\r\nlinha 3"));
    EXPECT_TRUE(code->InFavorites);
    FavoritesModel &favorites = trail->favorites().model();
    ASSERT_EQ(favorites.groupCount(), 2);
    EXPECT_EQ(favorites.index(1, 0).data().toString(), QStringLiteral("Novo Grupo"));
    EXPECT_EQ(favorites.index(0, 0, favorites.index(1, 0)).data().toString(), QStringLiteral("Penas"));
    EXPECT_FALSE(trail->anyChanged());
    // unmarking and deleting the comment remove their keys at the next save
    select(*window, "LEGI0002");
    run(*window, vl::cmd::kResetReaded);
    run(*window, vl::cmd::kShowComment);
    trail->commentWindow()->memo()->clear();
    run(*window, vl::cmd::kShowComment);  // closes it; the text reaches the topic
    EXPECT_EQ(trail->commentWindow(), nullptr);
    auto *save = window->findChild<QAction *>(QStringLiteral("mni_SaveConfig"));
    emit window->findChild<QMenu *>(QStringLiteral("mnFile"))->aboutToShow();
    ASSERT_TRUE(save->isEnabled());
    save->trigger();
    emit window->findChild<QMenu *>(QStringLiteral("mnFile"))->aboutToShow();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(trail->anyChanged());
  }
  const IniFile after = settings();
  EXPECT_FALSE(after.valueExists(QStringLiteral("Readed"), QStringLiteral("LEGI0002")));
  EXPECT_FALSE(after.valueExists(QStringLiteral("Comments"), QStringLiteral("LEGI0002")));
  EXPECT_TRUE(after.sectionExists(QStringLiteral("CommentPos")));
}

TEST_F(TrailWindowTest, DeletingAsksUnlessShiftIsHeld) {
  auto window = start();
  FavoritesTree &tree = trail->favorites();
  FavoritesModel &favorites = tree.model();
  select(*window, "LEGI0002");
  run(*window, vl::cmd::kAddToFavorites);
  const QModelIndex group = favorites.index(0, 0);
  boxes.setAnswer(false);
  tree.deleteNode(group);
  ASSERT_EQ(boxes.requests().size(), 1);
  EXPECT_EQ(boxes.requests().front().caption, QStringLiteral("Favoritos"));
  EXPECT_EQ(boxes.requests().front().text,
            QStringLiteral("Tem certeza de que deseja excluir o grupo 'Meu Grupo'\ne todo o seu conteúdo?"));
  EXPECT_EQ(favorites.rowCount(group), 1);
  boxes.setAnswer(true);
  tree.deleteNode(favorites.index(0, 0, group));
  EXPECT_EQ(boxes.requests().back().text,
            QStringLiteral("Tem certeza de que deseja excluir o tópico 'Código' da lista dos favoritos?"));
  EXPECT_FALSE(window->currentTopic()->InFavorites);
  EXPECT_TRUE(enabled(*window, vl::cmd::kAddToFavorites));  // the current topic can be added again
}

TEST_F(TrailWindowTest, DamagedSettingsFileNeverLosesTheOtherSections) {
  QFile file(dir.filePath(QStringLiteral("VL.ini")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "[Config]\r\nFlat=0\r\n\x01\x02 garbage line\r\n[Readed]\r\nLEGI0002=1e999\r\nLEGI0003=ontem\r\n=\r\n"
      "[Comments]\r\nLEGI0002=" +
      QByteArray(1000, 'c') +
      "\r\nZZZ9=x\r\n"
      "[Favorites000]\r\nName=A\r\n1=LEGI0002\r\n[Favorites000]\r\n2=LEGI0003\r\n[Favorites001]\r\nName=a\r\n1="
      "LEGI0002\r\n"
      "[Favorites099]\r\nName=longe\r\n[Sounds.Disable]\r\nCLICK=1\r\n");
  file.close();
  {
    auto window = start();
    TopicTree &tree = window->contents();
    EXPECT_EQ(tree.nodeData(tree.nodeById(QStringLiteral("LEGI0002")))->ReadState, 0);
    EXPECT_EQ(tree.nodeData(tree.nodeById(QStringLiteral("LEGI0002")))->Comment.size(), 254);
    FavoritesModel &favorites = trail->favorites().model();
    ASSERT_EQ(favorites.groupCount(), 2);
    EXPECT_EQ(favorites.index(1, 0).data().toString(), QStringLiteral("a 1"));
    EXPECT_EQ(favorites.rowCount(favorites.index(0, 0)), 2);                    // the repeated section is merged
    EXPECT_EQ(favorites.rowCount(favorites.index(1, 0)), 0);                    // its topic is already a favorite
    EXPECT_TRUE(trail->favorites().view()->isExpanded(favorites.index(0, 0)));  // the first group opens
    EXPECT_FALSE(trail->favorites().view()->isExpanded(favorites.index(1, 0)));
    select(*window, "LEGI0003");
    run(*window, vl::cmd::kSetReaded);
    window->close();
  }
  const IniFile ini = settings();
  EXPECT_EQ(ini.readString(QStringLiteral("Config"), QStringLiteral("Flat")), QStringLiteral("0"));
  EXPECT_EQ(ini.readString(QStringLiteral("Sounds.Disable"), QStringLiteral("CLICK")), QStringLiteral("1"));
  EXPECT_EQ(ini.readString(QStringLiteral("Comments"), QStringLiteral("ZZZ9")), QStringLiteral("x"));
  EXPECT_TRUE(ini.valueExists(QStringLiteral("Readed"), QStringLiteral("LEGI0003")));
}

// A process killed while it saves leaves the old or the new file, never a mix.
TEST(TrailSafety, KilledSaveLeavesAWholeFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("VL.ini"));
  const auto version = [](char letter) {
    IniFile ini;
    for (int i = 0; i < 400; ++i)
      ini.writeString(QStringLiteral("Readed"), QStringLiteral("TOPIC%1").arg(i), QString(40, QLatin1Char(letter)));
    return ini;
  };
  const IniFile a = version('a');
  const IniFile b = version('b');
  IniFile first = a;
  first.setPath(path);
  first.save();
  for (int round = 0; round < 12; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      IniFile ini[2] = {a, b};
      for (IniFile &one : ini) one.setPath(path);
      for (int i = 0;; ++i) ini[i % 2].save();
    }
    usleep(2000 + 1700 * round);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << round;
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes == a.toBytes() || bytes == b.toBytes()) << "round " << round << ", " << bytes.size() << " bytes";
  }
}

TEST_F(TrailWindowTest, AFailedCloseShowsOneBoxListingWhatWasNotKept) {
  auto window = start();
  select(*window, "LEGI0002");
  run(*window, vl::cmd::kSetReaded);
  run(*window, vl::cmd::kDoComment);
  trail->commentWindow()->memo()->setPlainText(QStringLiteral("um comentário"));
  run(*window, vl::cmd::kAddToFavorites);
  // a folder where the settings file should be: nothing can be written any more
  QFile::remove(dir.filePath(QStringLiteral("VL.ini")));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("VL.ini")));
  const qsizetype before = boxes.requests().size();
  ASSERT_TRUE(window->close());
  ASSERT_EQ(boxes.requests().size(), before + 1);
  const MessageRequest &box = boxes.requests().back();
  EXPECT_EQ(box.kind, MessageKind::Warning);
  const QStringList lines = box.text.split(u'\n');
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("Não consegui gravar estas informações em"));
  EXPECT_EQ(lines[1], dir.filePath(QStringLiteral("VL.ini")));
  for (const char *item : {"- os favoritos", "- os comentários", "- as marcas de tópicos lidos", "- o layout da janela",
                           "- o tamanho da janela de comentários"})
    EXPECT_TRUE(lines.contains(QString::fromUtf8(item))) << item << "\n" << box.text.toStdString();
  EXPECT_FALSE(lines.back().isEmpty());        // the file's own error
  EXPECT_TRUE(trail->anyChanged());            // nothing is marked as kept
  EXPECT_EQ(trail->commentWindow(), nullptr);  // closed with the program, its size among the rest
}
