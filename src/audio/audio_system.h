#pragma once
// Sound and speech of the main window: the wave output, the event sounds, the speech component
// and the operations every window uses (SpeakText, SpeakOrPlayRecording, ChooseSpeechEngine).
#include <QObject>

#include <memory>

#include "audio/audio_flags.h"
#include "audio/ms_speech.h"
#include "audio/sound_player.h"

namespace vl {

class AudioSink;
class DataSet;
struct Settings;
class SpeechPlatform;

class AudioSystem : public QObject {
  Q_OBJECT
 public:
  // Sinks and platform are borrowed; `platform` may be null (no speech on this machine).
  AudioSystem(AudioSink &waveSink, SpeechPlatform *platform, QObject *parent = nullptr);
  ~AudioSystem() override;

  // The production set: the default sound device and espeak-ng, owned by the returned object.
  static std::unique_ptr<AudioSystem> createDefault(QObject *parent = nullptr);

  AudioFlags &flags() { return m_flags; }
  SoundPlayer &sounds() { return m_player; }
  TMSSpeech &speech() { return *m_speech; }
  SpeechPlatform *platform() const { return m_platform; }

  // Synthesises a text (not gated by the sounds switch); blank stops. With `wait` the events are
  // processed until the speech ends, at most waitLimitMs().
  void SpeakText(const QString &text, bool wait);
  // The record's SPEECH recording when present and preferred (or "AutoSpeechNatural"), else the text.
  void SpeakOrPlayRecording(DataSet &dataset, const QString &text, bool preferRecording);
  // Selects the main component's engine: the saved GUID, else a Portuguese engine, else any.
  void ChooseSpeechEngine(const Settings &settings);
  // The settings SpeakOrPlayRecording reads ("AutoSpeechNatural"); kept by the owner.
  void setSettings(const Settings *settings) { m_settings = settings; }

  int waitLimitMs() const { return m_waitLimitMs; }
  void setWaitLimitMs(int ms) { m_waitLimitMs = ms; }

 private:
  bool trySelect(const TMSSpeechEngineInfo &info);

  std::unique_ptr<AudioSink> m_ownedSink;
  std::unique_ptr<AudioSink> m_ownedSpeechSink;
  std::unique_ptr<SpeechPlatform> m_ownedPlatform;
  AudioFlags m_flags;
  SoundPlayer m_player;
  SpeechPlatform *m_platform;
  std::unique_ptr<TMSSpeech> m_speech;
  const Settings *m_settings = nullptr;
  int m_waitLimitMs = 5000;
};

}  // namespace vl
