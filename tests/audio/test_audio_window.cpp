// Sound and speech installed in the main window: the wired events, the reading command, the
// body reading with its word highlight, and the sound settings read at start-up.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "shell/command_names.h"
#include "audio/audio_install.h"
#include "audio/audio_system.h"
#include "audio_fakes.h"
#include "shell/node_data.h"
#include "shell/speech_calls.h"
#include "viewers/text/text_window_fixture.h"
#include "support/main_window.h"

namespace {

using vltest::FakeSpeechPlatform;

QByteArray wave(char fill) {
  return QByteArray::fromStdString(vl::waveHeader({1, 22050, 16}, 64)) + QByteArray(64, fill);
}

vltest::Record sound(const char *action, char fill) {
  return vltest::Record{{QStringLiteral("ACTION"), QString::fromLatin1(action)},
                        {QStringLiteral("TOPIC"), QStringLiteral("Navegação")},
                        {QStringLiteral("IMAGE"), 0},
                        {QStringLiteral("DESCRIP"), QString::fromLatin1(action)},
                        {QStringLiteral("FILE"), wave(fill)}};
}

class AudioWindowTest : public ::testing::Test {
 protected:
  void start(const QByteArray &ini = {}) {
    vltest::application();
    QFile core(dir.filePath(QStringLiteral("vl-core.cdb")));
    ASSERT_TRUE(core.open(QIODevice::WriteOnly));
    core.write("module");
    core.close();
    if (!ini.isEmpty()) {
      QFile settings(dir.filePath(QStringLiteral("VL.ini")));
      ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
      settings.write(ini);
    }
    auto data = vltest::textModule();
    data->tableOrder.append(QStringLiteral("Sons"));
    data->tables[QStringLiteral("Sons")] = {sound("CLICK", 'c'), sound("LINK", 'l'), sound("OPEN_TOPIC", 'o')};
    platform.voices = {FakeSpeechPlatform::voice("brasil", 0x0416)};
    window = std::make_unique<vl::TformMain>(
        vltest::windowOptions(dir.filePath(QStringLiteral("VL")), vltest::fakeFactory(data)));
    page = vl::installTextPage(*window);
    page.text->speechAvailable = [] { return vl::SpeechAvailable(); };
    audio = &vl::installAudio(*window, new vl::AudioSystem(sink, &platform));
    vltest::startWindow(*window);
    ASSERT_EQ(window->state(), vl::TformMain::StateReady);
  }
  void TearDown() override { window.reset(); }
  char lastFill() const { return sink.played.empty() ? '\0' : sink.played.back().pcm.at(0); }
  void show(int creation) { window->selectNode(window->contents().nodeAt(creation), true); }

  QTemporaryDir dir;
  vl::ScopedMessageRecorder boxes;
  vltest::RecordingSink sink;
  FakeSpeechPlatform platform;
  std::unique_ptr<vl::TformMain> window;
  vl::TextPage page;
  vl::AudioSystem *audio = nullptr;
};

TEST_F(AudioWindowTest, EventsOfTheWindow) {
  start();
  ASSERT_EQ(audio->sounds().sounds().count(), 3);
  EXPECT_TRUE(audio->flags().speechAvailable);
  show(vltest::Urban);
  EXPECT_EQ(lastFill(), 'o');
  window->action(vl::cmd::kNavNext)->trigger();
  ASSERT_GE(sink.played.size(), 2u);
  EXPECT_EQ(sink.played[sink.played.size() - 2].pcm.at(0), 'c');  // the command's click, then the topic
  EXPECT_EQ(lastFill(), 'o');
  show(vltest::Legislation);
  const size_t before = sink.played.size();
  const auto &links = page.text->links();
  int link = -1;
  for (size_t i = 0; i < links.size(); ++i)
    if (links[i].displayText == QStringLiteral("ver regras")) link = static_cast<int>(i);
  ASSERT_GE(link, 0);
  page.text->LinkClicked(vl::linkHref(link));
  QTest::qWait(50);
  ASSERT_GT(sink.played.size(), before);
  EXPECT_EQ(lastFill(), 'l');  // no "OPEN_TOPIC" after a link, and the link's sound is not purged
  EXPECT_TRUE(sink.playing);
  window->action(vl::cmd::kSoundsEnabled)->trigger();  // off
  const size_t silent = sink.played.size();
  window->action(vl::cmd::kNavNext)->trigger();
  EXPECT_EQ(sink.played.size(), silent);
}

TEST_F(AudioWindowTest, ReadingTitleAndBodyWithHighlight) {
  start();
  show(vltest::Urban);
  window->action(vl::cmd::kSoundsEnabled)->trigger();  // off: the reading still speaks
  QAction *speech = window->action(vl::cmd::kSpeech);
  ASSERT_TRUE(speech->isEnabled());
  speech->trigger();
  ASSERT_FALSE(platform.spoken.isEmpty());
  EXPECT_EQ(platform.spoken.last(), window->currentTopic()->Title);
  EXPECT_FALSE(audio->flags().soundsEnabled);  // restored after the command

  platform.neverStops = true;
  auto *readText = window->findChild<QAction *>(vl::cmd::kSpeechText);
  ASSERT_NE(readText, nullptr);
  readText->trigger();
  EXPECT_EQ(platform.spoken.last(), window->textView()->document()->toPlainText());
  QTRY_VERIFY(!window->textView()->extraSelections().isEmpty());
  const QTextEdit::ExtraSelection word = window->textView()->extraSelections().first();
  EXPECT_EQ(word.cursor.selectedText(), QStringLiteral("Na"));
  show(vltest::Road);  // another topic ends the reading and its highlight
  EXPECT_TRUE(window->textView()->extraSelections().isEmpty());
  QTRY_VERIFY(!audio->speech().Speaking());
}

TEST_F(AudioWindowTest, SoundSettingsReadAtStart) {
  start("[Sounds.Disable]\nOPEN_TOPIC=1\n[Sounds.Files]\nLINK= /nao/existe.wav \n");
  vl::TVLSounds &list = audio->sounds().sounds();
  EXPECT_FALSE(list.find(QStringLiteral("OPEN_TOPIC"))->enabled);
  EXPECT_TRUE(list.find(QStringLiteral("CLICK"))->enabled);
  EXPECT_EQ(list.find(QStringLiteral("LINK"))->customFile, QStringLiteral("/nao/existe.wav"));
  sink.played.clear();
  show(vltest::Urban);
  EXPECT_TRUE(sink.played.empty());
}

}  // namespace
