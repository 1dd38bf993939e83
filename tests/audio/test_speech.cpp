// The speech component and the speech operations over a fake voice list, and one real synthesis
// through espeak-ng into a wave file.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "audio/audio_system.h"
#include "audio/espeak_platform.h"
#include "audio/ms_speech.h"
#include "audio/qt_audio_output.h"
#include "audio_fakes.h"
#include "data/memory_dataset.h"
#include "support/qt_application.h"
#include "userdata/settings.h"

namespace {

using vltest::FakeSpeechPlatform;

struct SpeechFixture : ::testing::Test {
  void SetUp() override {
    vltest::application();
    platform.voices = {FakeSpeechPlatform::voice("english", 0x0409), FakeSpeechPlatform::voice("portugal", 0x0816),
                       FakeSpeechPlatform::voice("brasil-1", 0x0416), FakeSpeechPlatform::voice("brasil-2", 0x0416)};
  }
  std::unique_ptr<vl::AudioSystem> system() {
    auto audio = std::make_unique<vl::AudioSystem>(sink, &platform);
    audio->setSettings(&settings);
    return audio;
  }
  QString chosen(vl::AudioSystem &audio) {
    audio.ChooseSpeechEngine(settings);
    if (!audio.flags().speechAvailable) return QString();
    return audio.speech().Engines().value(audio.speech().SelectedIndex());
  }
  FakeSpeechPlatform platform;
  vltest::RecordingSink sink;
  vl::Settings settings;
};

TEST_F(SpeechFixture, EngineChoiceFallsBackInOrder) {
  auto audio = system();
  EXPECT_EQ(chosen(*audio), QStringLiteral("brasil-1"));  // null GUID: the first Portuguese engine
  EXPECT_TRUE(audio->flags().portugueseEngine);
  settings.msSpeechEngine = platform.voices[3].modeId;
  EXPECT_EQ(chosen(*audio), QStringLiteral("brasil-2"));  // the saved one
  settings.msSpeechEngine = platform.voices[1].modeId;
  EXPECT_EQ(chosen(*audio), QStringLiteral("portugal"));
  EXPECT_FALSE(audio->flags().portugueseEngine);
  settings.msSpeechEngine = QUuid::createUuid();  // no installed engine has it
  platform.unusable = {QStringLiteral("brasil-1")};
  EXPECT_EQ(chosen(*audio), QStringLiteral("brasil-2"));  // first selectable Portuguese
  platform.unusable = {QStringLiteral("brasil-1"), QStringLiteral("brasil-2")};
  EXPECT_EQ(chosen(*audio), QStringLiteral("english"));  // then the first selectable engine
  settings.msSpeechEngine = platform.voices[2].modeId;   // saved but unusable: the search goes on
  EXPECT_EQ(chosen(*audio), QStringLiteral("english"));
  settings.useMSSpeech = false;
  EXPECT_EQ(chosen(*audio), QString());
}

TEST_F(SpeechFixture, ComponentErrorsAndInfo) {
  FakeSpeechPlatform none;
  none.enumerationFails = true;
  vl::TMSSpeech empty(&none);
  EXPECT_FALSE(empty.Initialized());
  const auto message = [](const std::function<void()> &f) {
    try {
      f();
    } catch (const vl::EMSpeechException &e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(message([&] { empty.Select(QStringLiteral("x")); }), "Speech Engine not initialized");
  EXPECT_EQ(message([&] { empty.Speak(); }), "Speech Engine not initialized");
  vl::TMSSpeech speech(&platform);
  EXPECT_EQ(speech.Version, QStringLiteral("MS Speech 1.1.0"));
  EXPECT_EQ(speech.Engines().size(), 4);
  EXPECT_EQ(message([&] { speech.Speak(); }), "Speech Engine not selected");
  EXPECT_EQ(message([&] { speech.Select(QStringLiteral("nenhum")); }), "Specified Speech Engine not found");
  speech.Select(QStringLiteral("BRASIL-2"));
  EXPECT_EQ(speech.SelectedIndex(), 3);
  EXPECT_EQ(speech.EngineInfo().SpeedMax, 450u);
  vl::TMSSpeechEngineInfo info;
  ASSERT_TRUE(speech.GetEngineInfo(QStringLiteral("english"), info));
  EXPECT_EQ(info.LanguageID, 0x0409);
  EXPECT_EQ(info.SpeedMax, 0u);  // ranges only for the selected engine
  platform.unusable = {QStringLiteral("english")};
  speech.Select(QStringLiteral("english"));  // a failure after the checks is silent
  EXPECT_FALSE(speech.Selected());
  EXPECT_EQ(speech.SelectedIndex(), -1);
}

TEST_F(SpeechFixture, SpeakTextWaitIsBounded) {
  auto audio = system();
  audio->ChooseSpeechEngine(settings);
  platform.neverStops = true;
  audio->setWaitLimitMs(300);
  EXPECT_EQ(vl::AudioSystem(sink, &platform).waitLimitMs(), 5000);
  QElapsedTimer clock;
  clock.start();
  audio->SpeakText(QStringLiteral("Olá"), true);
  EXPECT_GE(clock.elapsed(), 300);
  EXPECT_TRUE(audio->speech().Speaking());
  EXPECT_EQ(platform.spoken, QStringList{QStringLiteral("Olá")});
  audio->SpeakText(QStringLiteral("  "), false);  // blank: stop
  QTRY_VERIFY_WITH_TIMEOUT(!audio->speech().Speaking(), 2000);
  platform.neverStops = false;
  audio->SpeakText(QStringLiteral("Pare"), true);
  EXPECT_FALSE(audio->speech().Speaking());
}

TEST_F(SpeechFixture, RecordingOrSynthesis) {
  using namespace vl::test;
  using vl::FieldType;
  const std::string recording = vl::waveHeader({1, 8000, 8}, 4) + "abcd";
  MemoryDataSet ds({def("NOME", FieldType::String, 1, 20), def("SPEECH", FieldType::Blob, 2)},
                   {{vl::Value("Pare"), vl::Value(recording)}, {vl::Value("Siga"), vl::Value()}});
  ds.open();
  auto audio = system();
  audio->ChooseSpeechEngine(settings);
  struct Case {
    bool natural, prefer, secondRecord;
    bool recorded;
  } cases[] = {
      {false, false, false, false}, {true, false, false, true}, {false, true, false, true}, {true, true, true, false}};
  for (const Case &c : cases) {
    settings.autoSpeechNatural = c.natural;
    c.secondRecord ? ds.last() : ds.first();
    sink.played.clear();
    platform.spoken.clear();
    audio->SpeakOrPlayRecording(ds, QStringLiteral("texto"), c.prefer);
    EXPECT_EQ(sink.played.size(), c.recorded ? 1u : 0u) << c.natural << c.prefer << c.secondRecord;
    EXPECT_EQ(platform.spoken.size(), c.recorded ? 0 : 1) << c.natural << c.prefer << c.secondRecord;
  }
  // synthesis off: silent; recorded speech still plays
  settings.useMSSpeech = false;
  audio->ChooseSpeechEngine(settings);
  ds.first();
  platform.spoken.clear();
  audio->SpeakText(QStringLiteral("nada"), false);
  EXPECT_TRUE(platform.spoken.isEmpty());
  sink.played.clear();
  audio->SpeakOrPlayRecording(ds, QStringLiteral("texto"), true);
  EXPECT_EQ(sink.played.size(), 1u);
  // sounds off: the recording is silent, synthesis is not gated by it
  settings.useMSSpeech = true;
  audio->ChooseSpeechEngine(settings);
  audio->flags().soundsEnabled = false;
  sink.played.clear();
  audio->SpeakOrPlayRecording(ds, QStringLiteral("texto"), true);
  EXPECT_TRUE(sink.played.empty());
  audio->SpeakText(QStringLiteral("fala"), false);
  EXPECT_EQ(platform.spoken.last(), QStringLiteral("fala"));
}

TEST(EspeakPlatform, LanguageIdentifiers) {
  EXPECT_EQ(vl::languageIdForTag(QStringLiteral("pt-br")), 0x0416);
  EXPECT_EQ(vl::languageIdForTag(QStringLiteral("PT-BR")), 0x0416);
  EXPECT_EQ(vl::languageIdForTag(QStringLiteral("pt")), 0x0816);
  EXPECT_EQ(vl::languageIdForTag(QStringLiteral("en-us")), 0x0409);
  EXPECT_EQ(vl::languageIdForTag(QStringLiteral("xx-yy")), 0);
}

// A real Brazilian Portuguese sentence synthesised into a wave file.
TEST(EspeakPlatform, SynthesisesPortugueseToWaveFile) {
  vltest::application();
  vltest::RecordingSink sink;
  vl::EspeakPlatform platform(sink);
  vl::TMSSpeech speech(&platform);
  ASSERT_TRUE(speech.Initialized());
  vl::TMSSpeechEngineInfo info;
  const QString portuguese = vltest::portugueseVoice(speech, &info);
  ASSERT_FALSE(portuguese.isEmpty()) << "no pt-br voice";
  vl::TMSSpeechEngineInfo again;
  vl::TMSSpeech second(&platform);
  ASSERT_TRUE(second.GetEngineInfo(portuguese, again));
  EXPECT_EQ(again.ModeID, info.ModeID);  // stable identifier
  speech.Select(portuguese);
  ASSERT_TRUE(speech.Selected());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("fala.wav"));
  speech.Output = vl::TSpeechOutput::soFile;
  speech.Filename = path;
  const QString sentence = QStringLiteral("A faixa de pedestres dá preferência a quem atravessa.");
  speech.Text = QStringList{sentence};
  QList<int> words;
  int starts = 0, stops = 0;
  QObject::connect(&speech, &vl::TMSSpeech::OnWord, [&](int position) { words.append(position); });
  QObject::connect(&speech, &vl::TMSSpeech::OnStart, [&] { ++starts; });
  QObject::connect(&speech, &vl::TMSSpeech::OnStop, [&] { ++stops; });
  speech.Speak();
  EXPECT_TRUE(speech.Speaking());
  QTRY_VERIFY_WITH_TIMEOUT(!speech.Speaking(), 20000);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(stops, 1);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const vl::WaveImage wave =
      vl::parseWave(reinterpret_cast<const std::uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
  ASSERT_TRUE(wave.ok());
  EXPECT_EQ(wave.format.channels, 1);
  EXPECT_EQ(wave.format.bitsPerSample, 16);
  const double seconds = double(wave.dataSize) / wave.format.bytesPerFrame() / wave.format.sampleRate;
  EXPECT_GT(seconds, 1.5);
  EXPECT_LT(seconds, 10.0);
  const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData() + wave.dataOffset);
  int loud = 0;
  for (std::size_t i = 0; i < wave.dataSize / 2; ++i) loud += std::abs(samples[i]) > 2000;
  EXPECT_GT(loud, 1000);  // not silence
  // word events point at the words of the text
  ASSERT_GE(words.size(), 6);
  for (int position : words) {
    ASSERT_GE(position, 0);
    ASSERT_LT(position, sentence.size());
    EXPECT_TRUE(sentence.at(position).isLetterOrNumber()) << position;
  }
  EXPECT_EQ(sentence.mid(words.at(1), 5), QStringLiteral("faixa"));
  EXPECT_TRUE(sink.stream.isEmpty());  // nothing went to the device
}

TEST(EspeakPlatform, SpeechToSinkStopsAtOnce) {
  vltest::application();
  vltest::RecordingSink sink;
  vl::EspeakPlatform platform(sink);
  vl::TMSSpeech speech(&platform);
  if (const QString voice = vltest::portugueseVoice(speech); !voice.isEmpty()) speech.Select(voice);
  ASSERT_TRUE(speech.Selected());
  speech.Text = QStringList{QStringLiteral("Um texto longo que será interrompido antes do fim, sem esperar.")};
  speech.Speak();
  QTRY_VERIFY_WITH_TIMEOUT(!sink.stream.isEmpty(), 10000);
  EXPECT_EQ(sink.streamFormat.bitsPerSample, 16);
  speech.Stop();
  QTRY_VERIFY_WITH_TIMEOUT(!speech.Speaking(), 2000);
}

// Without a sound device the output is silent and ends at once.
TEST(QtAudioOutput, NoDeviceMeansSilence) {
  vltest::application();
  vl::QtAudioOutput output;
  if (output.hasDevice()) GTEST_SKIP() << "a sound device is present";
  const std::string image = vl::waveHeader({1, 8000, 8}, 8) + "12345678";
  output.play({1, 8000, 8}, image.data() + 44, 8);
  bool finished = false;
  output.beginStream({1, 22050, 16}, [&] { finished = true; });
  output.appendStream("abcd", 4);
  output.endStream();
  EXPECT_FALSE(finished);  // never from inside the call
  QTRY_VERIFY_WITH_TIMEOUT(finished, 1000);
  output.stop();
}

}  // namespace
