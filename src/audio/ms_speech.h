#pragma once
// TMSSpeech: the program's speech component over a SpeechPlatform. Enumerates the voices at
// creation, selects one, speaks its Text to the sound device or into a wave file, and reports
// start, stop and the word being spoken.
#include <QObject>
#include <QStringList>
#include <QUuid>

#include <stdexcept>
#include <vector>

#include "audio/speech_platform.h"

class QWidget;

namespace vl {

class EMSpeechException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TSpeechOutput { soFile, soGeneral };

struct TMSSpeechEngineInfo {
  QString ModeName;
  QString Dialect;
  std::uint16_t LanguageID = 0;
  QString Manufacturer;
  QString Product;
  QUuid ModeID;
  QUuid EngineID;
  QString Speaker;
  QString Style;
  std::uint8_t Gender = 0;  // 0 neutral, 1 male, 2 female
  std::uint32_t Age = 0;
  std::uint32_t Features = 0;
  std::uint32_t Interfaces = 0;
  std::uint16_t PitchMax = 0, PitchMin = 0;
  std::uint32_t RealTimeMax = 0, RealTimeMin = 0;
  std::uint32_t SpeedMax = 0, SpeedMin = 0;
  std::uint32_t Reserved1 = 100, Reserved2 = 0;
};

inline constexpr std::uint16_t kLanguagePortugueseBrazil = 0x0416;

class TMSSpeech : public QObject {
  Q_OBJECT
 public:
  // The platform is shared (several components may use it); it must outlive the component.
  explicit TMSSpeech(SpeechPlatform *platform, QObject *owner = nullptr);
  ~TMSSpeech() override;

  // Published properties.
  QString Filename;
  TSpeechOutput Output = TSpeechOutput::soGeneral;
  QStringList Text;
  QString Version = QStringLiteral("MS Speech 1.1.0");

  const QStringList &Engines() const { return m_engines; }
  bool Initialized() const { return m_initialized; }
  bool Selected() const { return m_selected; }
  int SelectedIndex() const { return m_selectedIndex; }
  bool Speaking() const { return m_speaking; }
  const TMSSpeechEngineInfo &EngineInfo() const { return m_engineInfo; }
  int WordPosition() const { return m_wordPosition; }

  // Throws EMSpeechException "Speech Engine not initialized" / "Specified Speech Engine not found".
  void Select(const QString &modeName);
  bool GetEngineInfo(const QString &modeName, TMSSpeechEngineInfo &info) const;
  // Throws "Speech Engine not initialized" / "Speech Engine not selected"; later failures are swallowed.
  void Speak();
  void Stop();
  // The engine's own windows: 0 about, 1 general settings, 2 lexicon, 3 translation. False when the
  // engine offers none of that kind.
  bool ShowDialog(int kind, QWidget *parent);

 signals:
  void OnStart();
  void OnStop();
  void OnWord(int position);

 private:
  void audioStarted(quint64 job);
  void audioStopped(quint64 job);
  static TMSSpeechEngineInfo infoOf(const VoiceDescription &voice);

  SpeechPlatform *m_platform;
  std::vector<VoiceDescription> m_voices;
  QStringList m_engines;
  bool m_initialized = false;
  bool m_selected = false;
  int m_selectedIndex = -1;
  bool m_speaking = false;
  TMSSpeechEngineInfo m_engineInfo;
  int m_wordPosition = 0;
  quint64 m_job = 0;
};

}  // namespace vl
