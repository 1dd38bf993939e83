// Event sounds from a "Sons" table through a sink that records what would be played.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "audio/audio_system.h"
#include "audio/sound_player.h"
#include "audio_fakes.h"
#include "common/message_box.h"
#include "support/fake_module.h"
#include "support/qt_application.h"

namespace {

using vltest::Record;

QByteArray wave(int pcmBytes, char fill, vl::WaveFormat format = {1, 22050, 16}) {
  return QByteArray::fromStdString(vl::waveHeader(format, static_cast<std::uint32_t>(pcmBytes))) +
         QByteArray(pcmBytes, fill);
}

Record sound(const char *action, const char *group, const QByteArray &file) {
  return Record{{QStringLiteral("ACTION"), QString::fromLatin1(action)},
                {QStringLiteral("TOPIC"), QString::fromLatin1(group)},
                {QStringLiteral("IMAGE"), 1},
                {QStringLiteral("DESCRIP"), QStringLiteral("Evento %1").arg(QLatin1String(action))},
                {QStringLiteral("FILE"), file}};
}

struct SoundFixture : ::testing::Test {
  void SetUp() override {
    vltest::application();
    data = std::make_shared<vltest::FakeModuleData>();
    data->tableOrder = {QStringLiteral("Sons")};
    data->tables[QStringLiteral("Sons")] = {
        sound("CLICK", "Navegação", wave(100, 'c')), sound("LINK", "Navegação", wave(30000, 'l')),
        sound("OPEN_TOPIC", "Navegação", wave(200, 'o')), sound("BROKEN", "Outros", QByteArray("RIFF....AVI "))};
    database = std::make_unique<vltest::FakeDatabase>(data);
    ASSERT_TRUE(player.LoadSoundTable(*database, QStringLiteral("Sons")));
  }
  char lastFill() const { return sink.played.back().pcm.at(0); }

  std::shared_ptr<vltest::FakeModuleData> data;
  std::unique_ptr<vltest::FakeDatabase> database;
  vltest::RecordingSink sink;
  vl::AudioFlags flags;
  vl::SoundPlayer player{sink, flags};
};

TEST_F(SoundFixture, ListAndCaseInsensitiveNames) {
  ASSERT_EQ(player.sounds().count(), 4);
  EXPECT_EQ(player.sounds().eventName(1), QStringLiteral("LINK"));
  EXPECT_EQ(player.sounds()[1].recordNumber, 2);
  EXPECT_EQ(player.sounds()[1].description, QStringLiteral("Evento LINK"));
  for (const char *name : {"CLICK", "click", "Click"}) {
    player.PlayEventSound(QLatin1String(name));
    ASSERT_FALSE(sink.played.empty()) << name;
    EXPECT_EQ(lastFill(), 'c') << name;
    EXPECT_EQ(sink.played.back().pcm.size(), 100) << name;
  }
  const size_t before = sink.played.size();
  player.PlayEventSound(QStringLiteral("UNKNOWN"));
  player.PlayEventSound(QStringLiteral("BROKEN"));  // not a wave: rejected, nothing plays
  EXPECT_EQ(sink.played.size(), before);
  EXPECT_FALSE(player.lastError().isEmpty());
}

TEST_F(SoundFixture, DisabledEventDoesNotInterruptAndNoneStops) {
  bool speechStopped = false;
  player.setSpeechStop([&] { speechStopped = true; });
  player.PlayEventSound(QStringLiteral("LINK"));
  player.sounds().find(QStringLiteral("CLICK"))->enabled = false;
  const int stops = sink.stops;
  player.PlayEventSound(QStringLiteral("CLICK"));
  EXPECT_EQ(sink.stops, stops);
  EXPECT_TRUE(sink.playing);
  player.PlayEventSound(QString());
  EXPECT_FALSE(sink.playing);
  EXPECT_TRUE(speechStopped);
}

TEST_F(SoundFixture, SoundsOffSilencesWavesButNoneStopsNothing) {
  bool speechStopped = false;
  player.setSpeechStop([&] { speechStopped = true; });
  player.PlayEventSound(QStringLiteral("LINK"));
  flags.soundsEnabled = false;
  player.PlayEventSound(QString());
  EXPECT_TRUE(sink.playing);
  EXPECT_FALSE(speechStopped);
  const size_t before = sink.played.size();
  player.PlayEventSound(QStringLiteral("CLICK"));
  player.PlayWaveData(*database->createTable(QStringLiteral("Sons")), QStringLiteral("FILE"));
  EXPECT_EQ(sink.played.size(), before);
}

TEST_F(SoundFixture, CustomFilePlaysAndDeletedFilePlaysNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("meu som.wav"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(wave(50, 'f', {2, 8000, 8}));
  file.close();
  player.sounds().find(QStringLiteral("CLICK"))->customFile = path;
  player.PlayEventSound(QStringLiteral("CLICK"));
  ASSERT_FALSE(sink.played.empty());
  EXPECT_EQ(lastFill(), 'f');
  EXPECT_EQ(sink.played.back().format, (vl::WaveFormat{2, 8000, 8}));
  QFile::remove(path);
  const size_t before = sink.played.size();
  player.PlayEventSound(QStringLiteral("CLICK"));  // no fall-back to the table's recording
  EXPECT_EQ(sink.played.size(), before);
}

TEST_F(SoundFixture, PlayBufferGrowsAndIsReused) {
  EXPECT_EQ(player.bufferCapacity(), vl::kPlayBufferSize);
  player.PlayEventSound(QStringLiteral("CLICK"));
  EXPECT_EQ(player.bufferCapacity(), vl::kPlayBufferSize);
  const char *small = sink.played.back().address;
  player.PlayEventSound(QStringLiteral("LINK"));
  const std::size_t grown = player.bufferCapacity();
  EXPECT_EQ(grown, 30000u + vl::kWaveHeaderSize);
  player.PlayEventSound(QStringLiteral("OPEN_TOPIC"));
  EXPECT_EQ(player.bufferCapacity(), grown);  // never shrinks
  EXPECT_EQ(sink.played.back().address, sink.played[1].address);
  EXPECT_EQ(lastFill(), 'o');
  (void)small;
}

TEST(SoundTable, UnreadableTableReportsAndStaysSilent) {
  vltest::application();
  auto data = std::make_shared<vltest::FakeModuleData>();
  data->tables[QStringLiteral("Sons")] = {sound("CLICK", "Navegação", wave(10, 'c')),
                                          Record{{QStringLiteral("TOPIC"), QStringLiteral("x")}}};
  vltest::FakeDatabase database(data);
  vltest::RecordingSink sink;
  vl::AudioFlags flags;
  vl::SoundPlayer player(sink, flags);
  {
    vl::ScopedMessageRecorder boxes;
    EXPECT_FALSE(player.LoadSoundTable(database, QStringLiteral("Nada")));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].kind, vl::MessageKind::Error);
    EXPECT_TRUE(boxes.requests()[0].text.startsWith(
        QStringLiteral("Tive problemas com os dados do som.\nNão haverá som disponível.")));
    EXPECT_EQ(boxes.requests()[0].caption, QStringLiteral("Nada"));
  }
  player.PlayEventSound(QStringLiteral("CLICK"));
  EXPECT_TRUE(sink.played.empty());
}

}  // namespace
