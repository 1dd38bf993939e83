#pragma once
// Test doubles of the audio layer: a sink that records what would be played and a speech
// platform with a given voice list whose speech ends only when told.
#include <QByteArray>
#include <QTimer>

#include <vector>

#include "audio/audio_sink.h"
#include "audio/ms_speech.h"
#include "audio/speech_platform.h"

namespace vltest {

class RecordingSink : public vl::AudioSink {
 public:
  struct Played {
    vl::WaveFormat format;
    QByteArray pcm;
    const char *address = nullptr;
  };
  void play(const vl::WaveFormat &format, const char *pcm, qsizetype size) override {
    ++stops;  // play purges first
    played.push_back({format, QByteArray(pcm, size), pcm});
    playing = true;
  }
  void beginStream(const vl::WaveFormat &format, std::function<void()> done) override {
    streamFormat = format;
    stream.clear();
    finished = std::move(done);
  }
  void appendStream(const char *pcm, qsizetype size) override { stream.append(pcm, size); }
  void endStream() override {
    if (finished) QTimer::singleShot(0, [f = finished] { f(); });
  }
  void stop() override {
    ++stops;
    playing = false;
    finished = nullptr;
  }
  qint64 playedMs() const override { return std::numeric_limits<qint64>::max(); }

  std::vector<Played> played;
  int stops = 0;
  bool playing = false;
  vl::WaveFormat streamFormat;
  QByteArray stream;
  std::function<void()> finished;
};

class FakeSpeechPlatform : public vl::SpeechPlatform {
 public:
  std::vector<vl::VoiceDescription> voices;
  QStringList unusable;  // identifiers that prepare() refuses
  bool enumerationFails = false;
  bool neverStops = false;  // speech that never reports its end by itself
  QStringList spoken;       // texts handed over
  QStringList files;        // their files ("" = the device)
  quint64 job = 0;

  bool enumerate(std::vector<vl::VoiceDescription> &out) override {
    out = voices;
    return !enumerationFails;
  }
  bool prepare(const vl::VoiceDescription &voice, vl::VoiceRanges &ranges) override {
    ranges.speedMax = 450;
    return !unusable.contains(voice.identifier);
  }
  quint64 speak(const vl::VoiceDescription &, const QString &text, const QString &file) override {
    spoken.append(text);
    files.append(file);
    const quint64 id = ++job;
    QTimer::singleShot(0, this, [this, id] {
      emit audioStarted(id);
      emit wordReached(id, 0);
      if (!neverStops) emit audioStopped(id);
    });
    return id;
  }
  void stop(quint64 id) override {
    QTimer::singleShot(0, this, [this, id] { emit audioStopped(id); });
  }

  static vl::VoiceDescription voice(const QString &id, std::uint16_t language) {
    vl::VoiceDescription v;
    v.identifier = id;
    v.modeName = id;
    v.languageId = language;
    v.modeId = QUuid::createUuidV5(QUuid(), id);
    v.gender = 2;
    return v;
  }
};

// The first installed Brazilian Portuguese voice of a component; empty when there is none.
inline QString portugueseVoice(const vl::TMSSpeech &speech, vl::TMSSpeechEngineInfo *found = nullptr) {
  vl::TMSSpeechEngineInfo info;
  for (const QString &name : speech.Engines()) {
    if (speech.GetEngineInfo(name, info) && info.LanguageID == vl::kLanguagePortugueseBrazil) {
      if (found) *found = info;
      return name;
    }
  }
  return QString();
}

}  // namespace vltest
