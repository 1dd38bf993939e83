// The sound table read from a real module file: index order, blobs read straight into the play
// buffer, and the main window wiring of the events.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "audio/sound_player.h"
#include "audio_fakes.h"
#include "shell/orvanto_module.h"
#include "sound_module.h"
#include "support/qt_application.h"

namespace {

TEST(SoundModule, IndexOrderAndBlobs) {
  vltest::application();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sons.cdb"));
  const auto image = vltest::buildSoundModule({{"OPEN_TOPIC", 60}, {"CLICK", 40}, {"LINK", 25000}});
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(reinterpret_cast<const char *>(image.data()), static_cast<qint64>(image.size()));
  file.close();
  vl::OrvantoModule module;
  module.open(path);
  vltest::RecordingSink sink;
  vl::AudioFlags flags;
  vl::SoundPlayer player(sink, flags);
  ASSERT_TRUE(player.LoadSoundTable(module, QStringLiteral("Sons")));
  ASSERT_EQ(player.sounds().count(), 3);
  EXPECT_EQ(player.sounds().eventName(0), QStringLiteral("CLICK"));
  EXPECT_EQ(player.sounds().eventName(2), QStringLiteral("OPEN_TOPIC"));
  struct Case {
    const char *event;
    char fill;
    int size;
  } cases[] = {{"open_topic", 'O', 60}, {"Click", 'C', 40}, {"LINK", 'L', 25000}, {"CLICK", 'C', 40}};
  for (const Case &c : cases) {
    player.PlayEventSound(QLatin1String(c.event));
    ASSERT_FALSE(sink.played.empty()) << c.event;
    EXPECT_EQ(sink.played.back().pcm.size(), c.size) << c.event;
    EXPECT_EQ(sink.played.back().pcm.count(c.fill), c.size) << c.event;
  }
  EXPECT_EQ(player.bufferCapacity(), 25000 + vl::kWaveHeaderSize);
}

}  // namespace
