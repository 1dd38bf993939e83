#include "audio/audio_system.h"

#include <QApplication>
#include <QElapsedTimer>

#include "audio/espeak_platform.h"
#include "audio/qt_audio_output.h"
#include "common/text_utils.h"
#include "data/dataset.h"
#include "userdata/settings.h"

namespace vl {

AudioSystem::AudioSystem(AudioSink &waveSink, SpeechPlatform *platform, QObject *parent)
    : QObject(parent), m_player(waveSink, m_flags), m_platform(platform) {
  m_speech = std::make_unique<TMSSpeech>(platform);
  m_player.setSpeechStop([this] {
    if (m_speech->Speaking()) m_speech->Stop();
  });
}

AudioSystem::~AudioSystem() {
  m_player.FreeSoundTable();
  m_speech.reset();
}

std::unique_ptr<AudioSystem> AudioSystem::createDefault(QObject *parent) {
  auto wave = std::make_unique<QtAudioOutput>();
  auto speechSink = std::make_unique<QtAudioOutput>();
  auto platform = std::make_unique<EspeakPlatform>(*speechSink);
  auto system = std::make_unique<AudioSystem>(*wave, platform.get(), parent);
  system->m_ownedSink = std::move(wave);
  system->m_ownedSpeechSink = std::move(speechSink);
  system->m_ownedPlatform = std::move(platform);
  return system;
}

void AudioSystem::SpeakText(const QString &text, bool wait) {
  if (!m_flags.speechAvailable || !m_speech) return;
  if (IsBlank(text)) {
    m_speech->Stop();
    return;
  }
  m_speech->Text = QStringList{text};
  try {
    m_speech->Speak();
  } catch (const EMSpeechException &) {
    return;
  }
  if (!wait) return;
  QApplication::processEvents();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QElapsedTimer clock;
  clock.start();
  try {
    while (m_speech->Speaking() && clock.elapsed() < m_waitLimitMs)
      QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
}

void AudioSystem::SpeakOrPlayRecording(DataSet &dataset, const QString &text, bool preferRecording) {
  const Field *speech = dataset.findField("SPEECH");
  const bool natural = m_settings && m_settings->autoSpeechNatural;
  if (speech && !speech->isNull() && (preferRecording || natural)) {
    m_player.PlayWaveData(*speech);
    return;
  }
  SpeakText(text, false);
}

bool AudioSystem::trySelect(const TMSSpeechEngineInfo &info) {
  try {
    m_speech->Select(info.ModeName);
  } catch (const EMSpeechException &) {
    return false;
  }
  if (m_speech->SelectedIndex() < 0) {
    m_flags.portugueseEngine = false;
    return false;
  }
  m_flags.portugueseEngine = info.LanguageID == kLanguagePortugueseBrazil;
  return true;
}

void AudioSystem::ChooseSpeechEngine(const Settings &settings) {
  m_flags.speechAvailable = false;
  if (m_speech->Speaking()) m_speech->Stop();
  if (!settings.useMSSpeech) return;
  const QStringList engines = m_speech->Engines();
  bool selected = false;
  if (!settings.msSpeechEngine.isNull()) {
    for (const QString &name : engines) {
      TMSSpeechEngineInfo info;
      if (m_speech->GetEngineInfo(name, info) && info.ModeID == settings.msSpeechEngine) {
        selected = trySelect(info);
        break;
      }
    }
  }
  for (int pass = 0; pass < 2 && !selected; ++pass) {
    for (const QString &name : engines) {
      TMSSpeechEngineInfo info;
      if (!m_speech->GetEngineInfo(name, info)) continue;
      if (pass == 0 && info.LanguageID != kLanguagePortugueseBrazil) continue;
      if ((selected = trySelect(info))) break;
    }
  }
  m_flags.speechAvailable = selected;
}

}  // namespace vl
