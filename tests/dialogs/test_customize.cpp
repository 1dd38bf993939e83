// The customize dialog driven through its controls: the sound tree's states, the file box, the
// colours and font with Apply/Cancel/OK, and the engine list over a fake voice list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QStandardItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "audio/sound_list.h"
#include "audio/sound_player.h"
#include "audio_fakes.h"
#include "common/message_box.h"
#include "dialogs/customize_dialog.h"
#include "dialogs/language_names.h"
#include "support/qt_application.h"

namespace {

using vltest::FakeSpeechPlatform;

struct CustomizeFixture : ::testing::Test {
  void SetUp() override {
    vltest::application();
    // The third event's group is spelled in lower case, yet the tree builds a single group from
    // both spellings; the fourth event gives the tree a second group, Provas.
    sounds.append(QStringLiteral("CLICK"), QStringLiteral("Navegação"), 0, QStringLiteral("Clique"), 1);
    sounds.append(QStringLiteral("LINK"), QStringLiteral("Navegação"), 0, QStringLiteral("Link"), 2);
    sounds.append(QStringLiteral("OPEN_TOPIC"), QStringLiteral("navegação"), 0, QStringLiteral("Abrir"), 3);
    sounds.append(QStringLiteral("EXAM_OK"), QStringLiteral("Provas"), 2, QStringLiteral("Acerto"), 4);
    // Turning off only the Link event leaves Navegação with a mix of on and off events, so that
    // group and the root start as PicturePartly.
    sounds[1].enabled = false;
    // Only the second voice is offered as the Portuguese engine; EngineList depends on that to
    // expect it first in the combo box.
    platform.voices = {FakeSpeechPlatform::voice("english", 0x0409), FakeSpeechPlatform::voice("brasil", 0x0416)};
  }
  // The context's callbacks record into applied and opened, and the colour and font pickers answer
  // at once without a modal window. withSounds false passes a null sound list, which NoSoundList
  // covers. The dialog is shown so that key clicks and visibility checks act on live widgets.
  std::unique_ptr<vl::TfrmVlCustomize> open(bool withSounds = true) {
    vl::CustomizeContext context;
    context.settings = &settings;
    context.sounds = withSounds ? &sounds : nullptr;
    context.player = &player;
    context.speech = &platform;
    // The font colour is recorded at each call, so a test can count the applies and see which
    // colour the main window was last given.
    context.applyLook = [this] { applied.append(settings.fontColor); };
    context.openAddress = [this](const QString &a) { opened.append(a); };
    // The custom colour list is ignored; the picker always returns nextColour and reports
    // acceptance.
    context.chooseColour = [this](QColor &colour, const QList<QColor> &) {
      colour = nextColour;
      return true;
    };
    // The font picker always accepts, setting a 14 pt DejaVu Sans and pure blue.
    context.chooseFont = [](QFont &font, QColor &colour) {
      font = QFont(QStringLiteral("DejaVu Sans"), 14);
      colour = QColor(0, 0, 255);
      return true;
    };
    auto dialog = std::make_unique<vl::TfrmVlCustomize>(std::move(context));
    dialog->show();
    return dialog;
  }
  template <class T>
  static T *child(QWidget &w, const char *name) {
    // A missing name adds a non-fatal failure that names the object, and null is returned.
    T *found = w.findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static QTreeWidgetItem *item(vl::TfrmVlCustomize &d, const QString &text) {
    // The search covers every level of the tree and returns the first column-0 match.
    // MatchFixedString without MatchCaseSensitive makes the match case-insensitive; null is
    // returned when nothing matches.
    const auto items =
        child<QTreeWidget>(d, "treeViewSound")->findItems(text, Qt::MatchFixedString | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : items.first();
  }
  // The tree stores each item's state picture under UserRole + 3 in column 0; tests compare it
  // with the vl::Picture constants.
  static int picture(QTreeWidgetItem *i) { return i->data(0, Qt::UserRole + 3).toInt(); }

  vl::Settings settings;
  vl::TVLSounds sounds;
  vltest::RecordingSink sink;
  vl::AudioFlags flags;
  // player takes sink and flags, which works only because members are initialised in declaration
  // order and both come before it.
  vl::SoundPlayer player{sink, flags};
  FakeSpeechPlatform platform;
  QList<int> applied;
  QStringList opened;
  QColor nextColour{10, 20, 30};
};

TEST_F(CustomizeFixture, PagesAndTexts) {
  auto d = open();
  EXPECT_EQ(d->windowTitle(), QStringLiteral("Personalização"));
  auto *pages = child<QTabWidget>(*d, "pageControl");
  ASSERT_EQ(pages->count(), 4);
  EXPECT_EQ(pages->currentIndex(), 0);
  const QStringList captions{QStringLiteral("L&ayout"), QStringLiteral("&Som"), QStringLiteral("&Fala"),
                             QStringLiteral("Aju&da")};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pages->tabText(i), captions[i]);
  // The speech test text is the application name, or Vialume when the name is empty.
  EXPECT_EQ(child<QLineEdit>(*d, "editSpeechSound")->text(),
            QApplication::applicationName().isEmpty() ? QStringLiteral("Vialume") : QApplication::applicationName());
  const QStringList colours = d->customColourEntries();
  // Each entry has the form Name=hex with lower-case digits; checking three of them pins both the
  // letter naming and the format.
  ASSERT_EQ(colours.size(), 15);
  EXPECT_EQ(colours[0], QStringLiteral("ColorA=c0dcc0"));
  EXPECT_EQ(colours[1], QStringLiteral("ColorB=ffffff"));
  EXPECT_EQ(colours[3], QStringLiteral("ColorD=afd3af"));
}

TEST_F(CustomizeFixture, SoundTreeStatesAndToggleCycle) {
  auto d = open();
  auto *tree = child<QTreeWidget>(*d, "treeViewSound");
  // All groups hang under one root item captioned Som.
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem *root = tree->topLevelItem(0);
  EXPECT_EQ(root->text(0), QStringLiteral("Som"));
  ASSERT_EQ(root->childCount(), 2);  // "Navegação" gathers both spellings
  QTreeWidgetItem *navigation = item(*d, QStringLiteral("Navegação"));
  ASSERT_NE(navigation, nullptr);
  EXPECT_EQ(navigation->childCount(), 3);
  EXPECT_EQ(navigation->child(0)->text(0), QStringLiteral("Abrir"));  // sorted by group + description
  // Navegação is partly checked because Link is off while Clique and Abrir are on.
  EXPECT_EQ(picture(navigation), vl::PicturePartly);
  EXPECT_EQ(picture(root), vl::PicturePartly);
  // Space on a partly checked item cycles unchecked, checked, then back to the saved mixture,
  // which restores each child's own state.
  tree->setCurrentItem(navigation);
  QTest::keyClick(tree, Qt::Key_Space);
  EXPECT_EQ(picture(navigation), vl::PictureUnchecked);
  QTest::keyClick(tree, Qt::Key_Space);
  EXPECT_EQ(picture(navigation), vl::PictureChecked);
  EXPECT_EQ(picture(item(*d, QStringLiteral("Link"))), vl::PictureChecked);
  QTest::keyClick(tree, Qt::Key_Space);  // back to the earlier mixture
  EXPECT_EQ(picture(navigation), vl::PicturePartly);
  EXPECT_EQ(picture(item(*d, QStringLiteral("Link"))), vl::PictureUnchecked);
  EXPECT_EQ(picture(item(*d, QStringLiteral("Clique"))), vl::PictureChecked);
  // the root unchecked: OK disables every event
  tree->setCurrentItem(root);
  QTest::keyClick(tree, Qt::Key_Space);
  QTest::keyClick(tree, Qt::Key_Space);  // partly -> unchecked, then checked
  EXPECT_EQ(picture(root), vl::PictureChecked);
  QTest::keyClick(tree, Qt::Key_Space);  // saved mixture again
  QTest::keyClick(tree, Qt::Key_Space);  // 2 -> 0
  // Four presses took the root from partly to unchecked, checked, partly and unchecked again.
  EXPECT_EQ(picture(root), vl::PictureUnchecked);
  // OK with the root unchecked writes false into every event, including the ones that started
  // enabled.
  child<QPushButton>(*d, "btnOk")->click();
  for (int i = 0; i < sounds.count(); ++i) EXPECT_FALSE(sounds[i].enabled) << i;
}

TEST_F(CustomizeFixture, FileBoxQuotesMissingFileAndCancel) {
  QTemporaryDir dir;
  auto d = open();
  auto *tree = child<QTreeWidget>(*d, "treeViewSound");
  auto *file = child<QLineEdit>(*d, "fileNameSound");
  auto *warning = child<QLabel>(*d, "imageFileWarning");
  EXPECT_FALSE(file->isEnabled());  // the root is selected
  tree->setCurrentItem(item(*d, QStringLiteral("Clique")));
  ASSERT_TRUE(file->isEnabled());
  const QString missing = dir.filePath(QStringLiteral("não existe.wav"));
  // Quotes around a typed path are stripped from the box.
  file->setText(QLatin1Char('"') + missing + QLatin1Char('"'));
  EXPECT_EQ(file->text(), missing);
  EXPECT_EQ(sounds[0].customFile, missing);  // taken at once
  // The warning shows because the path does not exist, and the item's picture changes to
  // CheckedFile.
  EXPECT_FALSE(warning->isHidden());
  EXPECT_EQ(picture(item(*d, QStringLiteral("Clique"))), vl::PictureCheckedFile);
  {
    // Message boxes are recorded rather than shown, and only inside this scope.
    vl::ScopedMessageRecorder boxes;
    child<QToolButton>(*d, "btnPlay")->click();
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("Arquivo não encontrado\n") + missing);
  }
  // Playing a missing file only warns and sends nothing to the sink.
  EXPECT_TRUE(sink.played.empty());
  child<QPushButton>(*d, "btnCancel")->click();
  // Cancel restores the file the event had before the dialog opened.
  EXPECT_TRUE(sounds[0].customFile.isEmpty());  // given back
}

TEST_F(CustomizeFixture, ColourApplyThenCancelRestores) {
  settings.fontColor = 0x112233;
  auto d = open();
  // The lookup on its own only checks that the button exists.
  child<QWidget>(*d, "bvh_FontColor");
  // The click is invoked by name through the meta-object. The colour reaches settings at once,
  // before Apply.
  QMetaObject::invokeMethod(child<QAbstractButton>(*d, "bvh_FontColor"), "click");
  EXPECT_EQ(settings.fontColor, vl::colorToStored(nextColour));
  // Cancel after Apply still restores the colour from before the dialog, not the applied one.
  child<QPushButton>(*d, "btnApply")->click();
  child<QPushButton>(*d, "btnCancel")->click();
  EXPECT_EQ(settings.fontColor, 0x112233);
  ASSERT_EQ(applied.size(), 2);
  // applied holds exactly two colours, and the last restores the old one.
  EXPECT_EQ(applied.last(), 0x112233);  // the main window shows the old colour again
}

TEST_F(CustomizeFixture, OkTakesCheckBoxesAndFont) {
  auto d = open();
  QMetaObject::invokeMethod(child<QAbstractButton>(*d, "bvh_Font"), "click");
  // The sample label is built from the family and point size the picker returned.
  EXPECT_EQ(child<QLabel>(*d, "labelFontSample")->text(), QStringLiteral("DejaVu Sans, 14 pt"));
  child<QCheckBox>(*d, "checkBoxReadItems")->setChecked(false);
  // Reading items naturally depends on reading items, so unchecking the first disables the second.
  EXPECT_FALSE(child<QCheckBox>(*d, "checkBoxReadItemsNatural")->isEnabled());
  child<QCheckBox>(*d, "checkBoxHints")->setChecked(false);
  child<QCheckBox>(*d, "checkBoxFlat")->setChecked(false);
  child<QPushButton>(*d, "btnOk")->click();
  EXPECT_FALSE(settings.autoSpeech);
  EXPECT_FALSE(settings.showHint);
  EXPECT_FALSE(settings.flat);
  EXPECT_EQ(settings.fontName, QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(settings.fontSize, 14);
  EXPECT_EQ(settings.msSpeechEngine, platform.voices[1].modeId);  // the Portuguese engine chosen first

  vl::Settings before = settings;
  // A second dialog on the already saved settings; comparing the whole Settings after Cancel shows
  // that a changed check box is not written.
  auto again = open();
  child<QCheckBox>(*again, "checkBoxHints")->setChecked(true);
  child<QPushButton>(*again, "btnCancel")->click();
  EXPECT_EQ(settings, before);  // check boxes only on OK
}

TEST_F(CustomizeFixture, EngineList) {
  auto d = open();
  auto *engines = child<QComboBox>(*d, "comboBoxEngines");
  ASSERT_EQ(engines->count(), 4);  // the Portuguese voice, a separator, the heading, the other voice
  EXPECT_TRUE(engines->itemText(0).startsWith(
      QStringLiteral("português (Brasil) (mulher ")));  // Portuguese first, in Portuguese
  EXPECT_EQ(engines->itemText(2), QStringLiteral("Outras línguas"));
  // The heading's model item is disabled, so it cannot be chosen as an engine.
  EXPECT_FALSE(qobject_cast<QStandardItemModel *>(engines->model())->item(2)->isEnabled());
  EXPECT_TRUE(engines->itemText(3).startsWith(QStringLiteral("english")));
  // With no engine saved, the first entry, the Portuguese voice, is selected.
  EXPECT_EQ(engines->currentIndex(), 0);
  d->reject();
  // Now no voice is Portuguese; the saved engine is the German one, which the list selects.
  platform.voices = {FakeSpeechPlatform::voice("english", 0x0409), FakeSpeechPlatform::voice("deutsch", 0x0407)};
  settings.msSpeechEngine = platform.voices[1].modeId;
  auto saved = open();
  engines = child<QComboBox>(*saved, "comboBoxEngines");
  EXPECT_EQ(engines->currentIndex(), 1);
  EXPECT_TRUE(engines->itemText(1).startsWith(QStringLiteral("deutsch")));
  // Speak may still be running or already done right after the click, so either is accepted.
  // QTRY_VERIFY then polls until speaking ends, and the last spoken text must be the test box's
  // text.
  child<QPushButton>(*saved, "btnSpeechSpeak")->click();
  EXPECT_TRUE(saved->testSpeaking() || !platform.spoken.isEmpty());
  QTRY_VERIFY(!saved->testSpeaking());
  EXPECT_EQ(platform.spoken.last(), child<QLineEdit>(*saved, "editSpeechSound")->text());
  saved->reject();
  // With no voices the use-speech box is disabled and unchecked, and OK stores useMSSpeech as
  // false.
  platform.voices.clear();
  auto none = open();
  EXPECT_FALSE(child<QCheckBox>(*none, "checkBoxUseSpeech")->isEnabled());
  EXPECT_FALSE(child<QCheckBox>(*none, "checkBoxUseSpeech")->isChecked());
  child<QPushButton>(*none, "btnOk")->click();
  EXPECT_FALSE(settings.useMSSpeech);
}

TEST_F(CustomizeFixture, NoSoundList) {
  // With a null sound list the tree has only its root, shown as CheckedFile, and the file box and
  // Play stay disabled.
  auto d = open(false);
  auto *tree = child<QTreeWidget>(*d, "treeViewSound");
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
  EXPECT_EQ(picture(tree->topLevelItem(0)), vl::PictureCheckedFile);
  EXPECT_FALSE(child<QLineEdit>(*d, "fileNameSound")->isEnabled());
  EXPECT_FALSE(child<QToolButton>(*d, "btnPlay")->isEnabled());
}

}  // namespace

TEST(LanguageNames, InPortuguese) {
  struct Case {
    const char *tag, *name;
  } cases[] = {{"pt-BR", "português (Brasil)"},
               {"pt-br", "português (Brasil)"},
               {"en-us", "inglês (Estados Unidos)"},
               {"de", "alemão"},
               {"", ""},
               {"zz", ""}};
  // Tags match whatever the case of the region part. An empty tag and the unknown tag zz both give
  // an empty name.
  for (const Case &c : cases)
    EXPECT_EQ(vl::portugueseLanguageName(QString::fromUtf8(c.tag)), QString::fromUtf8(c.name)) << c.tag;
}
