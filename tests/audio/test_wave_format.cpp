// The WAVE reader on files made by another program (sox) and on hand-made images with the
// layouts other writers produce: chunks in any order, odd chunks padded, sizes that lie.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include "audio/wave_format.h"

namespace {

using vl::WaveError;
using vl::WaveFormat;

QByteArray fixture(const char *name) {
  QFile file(QString::fromUtf8(qgetenv("VL_SOURCE_DIR")) + QStringLiteral("/tests/audio/wave/") + QLatin1String(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

vl::WaveImage parse(const QByteArray &bytes) {
  return vl::parseWave(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                       static_cast<std::size_t>(bytes.size()));
}

QByteArray chunk(const char *tag, const QByteArray &body) {
  QByteArray c(tag, 4);
  const auto n = static_cast<quint32>(body.size());
  c.append(char(n & 0xFF)).append(char((n >> 8) & 0xFF)).append(char((n >> 16) & 0xFF)).append(char(n >> 24));
  c.append(body);
  if (n & 1) c.append('\0');
  return c;
}

QByteArray fmtBody(WaveFormat f) {
  const std::string header = vl::waveHeader(f, 0);
  return QByteArray(header.data() + 20, 16);
}

QByteArray riff(const QByteArray &chunks) {
  QByteArray r("RIFF");
  const auto n = static_cast<quint32>(chunks.size() + 4);
  r.append(char(n & 0xFF)).append(char((n >> 8) & 0xFF)).append(char((n >> 16) & 0xFF)).append(char(n >> 24));
  return r + "WAVE" + chunks;
}

TEST(WaveFormat, FilesOfAnotherProgram) {
  struct Case {
    const char *file;
    WaveError error;
    WaveFormat format;
  } cases[] = {
      {"mono8.wav", WaveError::None, {1, 8000, 8}},
      {"stereo16.wav", WaveError::None, {2, 44100, 16}},
      {"mono16_11k.wav", WaveError::None, {1, 11025, 16}},
      {"comment.wav", WaveError::None, {1, 8000, 16}},
      {"ulaw.wav", WaveError::NotPcm, {}},
      {"float.wav", WaveError::NotPcm, {}},
      {"pcm24.wav", WaveError::BadBits, {}},  // sox writes it as WAVE_FORMAT_EXTENSIBLE PCM
      {"quad.wav", WaveError::BadChannels, {}},
  };
  for (const Case &c : cases) {
    const QByteArray bytes = fixture(c.file);
    const vl::WaveImage wave = parse(bytes);
    EXPECT_EQ(wave.error, c.error) << c.file;
    if (c.error != WaveError::None) continue;
    EXPECT_EQ(wave.format, c.format) << c.file;
    EXPECT_GT(wave.dataSize, 0u) << c.file;
    EXPECT_LE(wave.dataOffset + wave.dataSize, static_cast<std::size_t>(bytes.size())) << c.file;
  }
}

TEST(WaveFormat, ChunkLayouts) {
  const WaveFormat mono16{1, 22050, 16};
  const QByteArray fmt = chunk("fmt ", fmtBody(mono16));
  const QByteArray pcm("\x01\x02\x03\x04\x05\x06", 6);
  struct Case {
    const char *what;
    QByteArray image;
    WaveError error;
    std::size_t dataSize;
  } cases[] = {
      {"fmt then data", riff(fmt + chunk("data", pcm)), WaveError::None, 6},
      {"data before fmt", riff(chunk("data", pcm) + fmt), WaveError::None, 6},
      {"odd unknown chunk padded", riff(chunk("LIST", "abc") + fmt + chunk("data", pcm)), WaveError::None, 6},
      {"odd data keeps whole frames", riff(fmt + chunk("data", pcm.left(5))), WaveError::None, 4},
      {"data cut short", riff(fmt + chunk("data", pcm)).left(44 + 3), WaveError::None, 2},
      {"RIFF size too large",
       [&] {
         QByteArray r = riff(fmt + chunk("data", pcm));
         r[4] = char(0xFF);
         r[5] = char(0xFF);
         return r;
       }(),
       WaveError::None, 6},
      {"no data", riff(fmt), WaveError::NoData, 0},
      {"no fmt", riff(chunk("data", pcm)), WaveError::NoFormat, 0},
      {"fmt too short", riff(chunk("fmt ", fmtBody(mono16).left(14)) + chunk("data", pcm)), WaveError::NoFormat, 0},
      {"not RIFF", QByteArray("RIFX") + riff(fmt).mid(4), WaveError::NotRiff, 0},
      {"empty", QByteArray(), WaveError::NotRiff, 0},
      {"bad block align",
       [&] {
         QByteArray body = fmtBody(mono16);
         body[12] = 3;
         return riff(chunk("fmt ", body) + chunk("data", pcm));
       }(),
       WaveError::BadBlockAlign, 0},
      {"rate zero", riff(chunk("fmt ", fmtBody({1, 0, 16})) + chunk("data", pcm)), WaveError::BadRate, 0},
  };
  for (const Case &c : cases) {
    const vl::WaveImage wave = parse(c.image);
    EXPECT_EQ(wave.error, c.error) << c.what;
    EXPECT_EQ(wave.dataSize, c.dataSize) << c.what;
    if (wave.ok()) {
      EXPECT_EQ(QByteArray(c.image.constData() + wave.dataOffset, 2), pcm.left(2)) << c.what;
    }
  }
  EXPECT_STRNE(vl::waveErrorText(WaveError::NotPcm), "");
}

TEST(WaveFormat, ExtensiblePcmAccepted) {
  QByteArray body = fmtBody({2, 48000, 16});
  body[0] = char(0xFE);
  body[1] = char(0xFF);
  body.append("\x16\x00\x10\x00\x03\x00\x00\x00", 8);  // cbSize 22, valid bits, channel mask
  body.append(QByteArray::fromHex("0100000000001000800000aa00389b71"));
  const vl::WaveImage wave = parse(riff(chunk("fmt ", body) + chunk("data", QByteArray(8, '\0'))));
  ASSERT_TRUE(wave.ok());
  EXPECT_EQ(wave.format, (WaveFormat{2, 48000, 16}));
  body[24] = 3;  // IEEE float sub-format
  EXPECT_EQ(parse(riff(chunk("fmt ", body) + chunk("data", QByteArray(8, '\0')))).error, WaveError::NotPcm);
}

TEST(WaveFormat, HeaderReadsBack) {
  const WaveFormat f{2, 11025, 8};
  const QByteArray image = QByteArray::fromStdString(vl::waveHeader(f, 4)) + QByteArray("abcd");
  ASSERT_EQ(image.size(), static_cast<qsizetype>(vl::kWaveHeaderSize + 4));
  const vl::WaveImage wave = parse(image);
  ASSERT_TRUE(wave.ok());
  EXPECT_EQ(wave.format, f);
  EXPECT_EQ(wave.dataOffset, vl::kWaveHeaderSize);
  EXPECT_EQ(wave.dataSize, 4u);
}

}  // namespace
