#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "learning/ask_dialog.h"
#include "learning/balloon.h"
#include "learning/dialog_look.h"
#include "learning/show_correct.h"
#include "controls/hot_button.h"
#include "support/qt_application.h"

using namespace vl;

namespace {

// Presses a key in the modal dialog once the event loop runs it.
void pressInModal(Qt::Key key) {
  QTimer::singleShot(0, [key] {
    QWidget *modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    QTest::keyClick(modal, key);
  });
}

TEST(AskDialog, KeysAnswerTheModalDialog) {
  vltest::application();
  DialogLook look;
  look.soundsOn = false;
  setDialogLook(look);
  pressInModal(Qt::Key_Escape);
  EXPECT_FALSE(AskQuestion(nullptr, "Prova", "Deseja finalizar a prova?", 2, PictureSet::Exam));
  pressInModal(Qt::Key_Return);
  EXPECT_TRUE(AskQuestion(nullptr, "Prova", "Deseja finalizar a prova?", 2, PictureSet::Exam));

  TfrmGet info(AskMode::Information, "Prova", "Parabéns!", 1, PictureSet::Exam);
  info.show();
  QTest::keyClick(&info, Qt::Key_Space);
  EXPECT_EQ(info.result(), QDialog::Accepted) << "an information dialog closes with Space";
  EXPECT_NE(info.findChild<QPushButton *>("buttonOk"), nullptr);
  EXPECT_EQ(info.findChild<QPushButton *>("buttonCancel"), nullptr);

  QTimer::singleShot(0, [] {
    auto *dialog = qobject_cast<TfrmGet *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto *edit = dialog->findChild<QLineEdit *>("editText");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "Ana");
    edit->setText("  Beatriz Souza ");
    QTest::keyClick(dialog, Qt::Key_Return);
  });
  QString name = "Ana";
  EXPECT_TRUE(AskString(nullptr, "Prova", "Informe o nome do aluno:", 0, PictureSet::Exam, name));
  EXPECT_EQ(name, "Beatriz Souza") << "the entry is trimmed";

  pressInModal(Qt::Key_Escape);
  QString kept = "Ana";
  EXPECT_FALSE(AskString(nullptr, "Prova", "Informe o nome do aluno:", 0, PictureSet::Exam, kept));
  EXPECT_EQ(kept, "Ana");
}

TEST(AskDialog, TextIsNeverWiderThanHalfTheDesktop) {
  vltest::application();
  const QString longText = QString("palavra ").repeated(400);
  TfrmGet dialog(AskMode::Question, "Prova", longText, 0, PictureSet::Misc);
  dialog.show();
  const int desktop = QGuiApplication::primaryScreen()->availableGeometry().width();
  EXPECT_LE(dialog.width(), desktop / 2 + 24);
  EXPECT_GT(dialog.height(), 98);
}

TEST(Balloon, HidesOnInputButNotOnMouseMoves) {
  vltest::application();
  QWidget owner;
  owner.resize(600, 400);
  auto *target = new QPushButton("alvo", &owner);
  target->setGeometry(40, 60, 80, 30);
  owner.show();
  TVLBalloon balloon(&owner);
  balloon.setText("Clique no dígito da resposta certa");
  balloon.setTarget(target);
  balloon.show();
  ASSERT_TRUE(balloon.isShowing());
  const QPoint tipAt = balloon.tipWindow()->pos();
  EXPECT_EQ(tipAt, target->mapToGlobal(QPoint(10, target->height() - 5)) - QPoint(10, 0));

  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  EXPECT_TRUE(balloon.isShowing());
  QTest::keyClick(target, Qt::Key_A);
  EXPECT_FALSE(balloon.isShowing());

  // Without a target: centred, a third of the way down; a second balloon replaces the first.
  TVLBalloon other(&owner);
  other.setText("Outro");
  balloon.setTarget(nullptr);
  balloon.show();
  other.show();
  EXPECT_FALSE(balloon.isShowing());
  EXPECT_TRUE(other.isShowing());
  EXPECT_EQ(other.tipWindow()->y(), owner.mapToGlobal(QPoint(0, owner.height() / 3)).y());
  QTest::mouseClick(target, Qt::LeftButton);
  EXPECT_FALSE(other.isShowing());
}

TEST(ShowCorrect, RefusesEarlyCloseAndHidesItselfWhenDone) {
  vltest::application();
  TfrmShowCorrect window;
  int callbacks = 0;
  window.setOnClose([&] { ++callbacks; });
  window.setHideMode(TfrmShowCorrect::KeepVisible);
  window.showAndWait(1000);
  EXPECT_FALSE(window.isDone());
  window.close();
  EXPECT_TRUE(window.isVisible()) << "closing before the bar has run out does nothing";
  EXPECT_EQ(callbacks, 0);
  for (int i = 0; i < 4; ++i) window.step();  // 800, 600, 400, then 200 or below: done
  EXPECT_TRUE(window.isDone());
  EXPECT_TRUE(window.isVisible()) << "kept visible in mode 0";
  window.close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(callbacks, 1);

  window.setHideMode(TfrmShowCorrect::HideWhenDone);
  window.showAndWait(400);
  window.step();
  EXPECT_FALSE(window.isVisible()) << "mode 1 closes itself at the end";
  EXPECT_EQ(callbacks, 2);

  window.showAndWait(400);
  auto *config = window.findChild<TBV_hotButton *>("bvhBtnConfig");
  ASSERT_NE(config, nullptr);
  config->setDown(true);
  window.step();
  EXPECT_TRUE(window.isVisible()) << "holding the configuration button keeps it open";
  EXPECT_TRUE(window.isDone());
}

TEST(ShowCorrect, ConfigurationMenuChoosesTheHideMode) {
  vltest::application();
  TfrmShowCorrect window;
  auto *menu = window.findChild<QMenu *>("popMenuConfig");
  ASSERT_NE(menu, nullptr);
  QStringList captions;
  for (QAction *a : menu->actions()) captions << a->text();
  // Without translucent windows (the offscreen platform) the semi-transparent mode is not offered.
  EXPECT_EQ(captions, (QStringList{"&Ocultar ao terminar", "&Manter visível"}));
  menu->actions().at(0)->trigger();
  EXPECT_EQ(window.hideMode(), int(TfrmShowCorrect::HideWhenDone));
  menu->actions().at(1)->trigger();
  EXPECT_EQ(window.hideMode(), int(TfrmShowCorrect::KeepVisible));
  window.setHideMode(TfrmShowCorrect::SemiTransparent);
  EXPECT_EQ(window.inactiveOpacity(), 100) << "mode 2 behaves as mode 0 where translucency is unavailable";
}

}  // namespace
