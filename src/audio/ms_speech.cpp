#include "audio/ms_speech.h"

#include "common/message_box.h"

namespace vl {

namespace {
const char kNotInitialized[] = "Speech Engine not initialized";
const char kNotFound[] = "Specified Speech Engine not found";
const char kNotSelected[] = "Speech Engine not selected";
}  // namespace

TMSSpeech::TMSSpeech(SpeechPlatform *platform, QObject *owner) : QObject(owner), m_platform(platform) {
  m_initialized = true;
  if (!m_platform || !m_platform->enumerate(m_voices)) m_initialized = false;
  for (const VoiceDescription &voice : m_voices) m_engines.append(voice.modeName);
  if (m_platform) {
    connect(m_platform, &SpeechPlatform::audioStarted, this, &TMSSpeech::audioStarted);
    connect(m_platform, &SpeechPlatform::audioStopped, this, &TMSSpeech::audioStopped);
    connect(m_platform, &SpeechPlatform::wordReached, this, [this](quint64 job, int position) {
      if (job != m_job) return;
      m_wordPosition = position;
      emit OnWord(position);
    });
  }
}

TMSSpeech::~TMSSpeech() {
  if (m_platform && m_job) m_platform->stop(m_job);
}

TMSSpeechEngineInfo TMSSpeech::infoOf(const VoiceDescription &voice) {
  TMSSpeechEngineInfo info;
  info.ModeName = voice.modeName;
  info.Dialect = voice.dialect;
  info.LanguageID = voice.languageId;
  info.Manufacturer = voice.manufacturer;
  info.Product = voice.product;
  info.ModeID = voice.modeId;
  info.EngineID = voice.engineId;
  info.Speaker = voice.speaker;
  info.Style = voice.style;
  info.Gender = voice.gender;
  info.Age = voice.age;
  return info;
}

void TMSSpeech::Select(const QString &modeName) {
  if (!m_initialized) throw EMSpeechException(kNotInitialized);
  int index = -1;
  for (int i = 0; i < m_engines.size() && index < 0; ++i)
    if (m_engines[i].compare(modeName, Qt::CaseInsensitive) == 0) index = i;
  if (index < 0) throw EMSpeechException(kNotFound);
  Stop();
  m_selected = true;
  const VoiceDescription &voice = m_voices[static_cast<size_t>(index)];
  VoiceRanges ranges;
  if (!m_platform->prepare(voice, ranges)) {
    m_selected = false;
    m_selectedIndex = -1;
    return;
  }
  m_engineInfo = infoOf(voice);
  m_engineInfo.PitchMax = ranges.pitchMax;
  m_engineInfo.PitchMin = ranges.pitchMin;
  m_engineInfo.RealTimeMax = ranges.realTimeMax;
  m_engineInfo.RealTimeMin = ranges.realTimeMin;
  m_engineInfo.SpeedMax = ranges.speedMax;
  m_engineInfo.SpeedMin = ranges.speedMin;
  m_selectedIndex = index;
}

bool TMSSpeech::GetEngineInfo(const QString &modeName, TMSSpeechEngineInfo &info) const {
  if (!m_initialized) return false;
  for (int i = 0; i < m_engines.size(); ++i) {
    if (m_engines[i].compare(modeName, Qt::CaseInsensitive) == 0) {
      info = infoOf(m_voices[static_cast<size_t>(i)]);
      return true;
    }
  }
  return false;
}

void TMSSpeech::Speak() {
  if (!m_initialized) throw EMSpeechException(kNotInitialized);
  if (!m_selected || m_selectedIndex < 0) throw EMSpeechException(kNotSelected);
  const QString text = Text.join(QLatin1Char('\n'));
  if (text.isEmpty()) return;
  if (m_job) Stop();
  const QString file = Output == TSpeechOutput::soFile ? Filename : QString();
  if (Output == TSpeechOutput::soFile && file.isEmpty()) return;  // "Cannot open file", swallowed
  m_speaking = true;
  m_wordPosition = 0;
  m_job = m_platform->speak(m_voices[static_cast<size_t>(m_selectedIndex)], text, file);
  if (m_job == 0) m_speaking = false;  // the file could not be opened
}

void TMSSpeech::Stop() {
  if (!m_job) return;
  const quint64 job = m_job;
  m_platform->stop(job);
}

bool TMSSpeech::ShowDialog(int kind, QWidget *parent) {
  if (kind != 0 || !m_selected || m_selectedIndex < 0) return false;
  const TMSSpeechEngineInfo &info = m_engineInfo;
  const QString gender = info.Gender == 1   ? QStringLiteral("masculina")
                         : info.Gender == 2 ? QStringLiteral("feminina")
                                            : QStringLiteral("neutra");
  InfoBox({info.ModeName, info.Product, QString(), QStringLiteral("Idioma: %1").arg(info.Dialect),
           QStringLiteral("Voz %1").arg(gender),
           QStringLiteral("Velocidade: %1 a %2 palavras por minuto").arg(info.SpeedMin).arg(info.SpeedMax)},
          QStringLiteral("Sobre o motor de voz"));
  Q_UNUSED(parent);
  return true;
}

void TMSSpeech::audioStarted(quint64 job) {
  if (job != m_job) return;
  m_speaking = true;
  emit OnStart();
}

void TMSSpeech::audioStopped(quint64 job) {
  if (job != m_job) return;
  m_job = 0;
  emit OnStop();
  m_speaking = false;
}

}  // namespace vl
