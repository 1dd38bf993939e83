#include "shell/command_names.h"
#include "audio/audio_install.h"

#include <QAction>
#include <QMenu>
#include <QTextBrowser>
#include <QToolButton>

#include "audio/audio_system.h"
#include "audio/text_reader.h"
#include "shell/event_sound.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "shell/speech_calls.h"

namespace vl {

namespace {

void readTopicAloud(TformMain &window, AudioSystem &audio, TextReader &reader) {
  AudioFlags &flags = audio.flags();
  const bool saved = flags.soundsEnabled;
  flags.soundsEnabled = true;  // the reading command sounds even with sounds switched off
  reader.stop();
  audio.sounds().PlayEventSound(QString());
  const unsigned char kind = window.viewerKind();
  if (kind == KindText || kind == KindHotImage) {
    if (const TNodeData *topic = window.currentTopic()) audio.SpeakText(topic->Title, false);
  } else {
    emit window.readAloud(kind);
  }
  flags.soundsEnabled = saved;
}

// "Ler o texto": the second item of the speech button's menu.
void installTextReading(TformMain &window, AudioSystem &audio, TextReader &reader) {
  auto *readText = new QAction(QStringLiteral("Ler o texto"), &window);
  readText->setObjectName(cmd::kSpeechText);
  readText->setStatusTip(QStringLiteral("Lê em voz alta o texto do tópico, destacando cada palavra."));
  QObject::connect(readText, &QAction::triggered, &window, [&window, &audio, &reader] {
    if (window.viewerKind() != KindText || !audio.flags().speechAvailable) return;
    audio.sounds().PlayEventSound(QString());
    reader.read(window.textView());
  });
  auto *menu = new QMenu(&window);
  menu->setObjectName(QStringLiteral("popMenuSpeech"));
  menu->addAction(window.action(cmd::kSpeech));
  menu->addAction(readText);
  QObject::connect(menu, &QMenu::aboutToShow, &window, [&window, &audio, readText] {
    readText->setEnabled(window.viewerKind() == KindText && audio.flags().speechAvailable &&
                         !window.textView()->document()->isEmpty());
  });
  if (auto *button = window.findChild<QToolButton *>(QStringLiteral("toolButtonSpeech"))) {
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
  }
  // a new topic (or none) ends the reading and its highlight
  QObject::connect(&window, &TformMain::topicDisplayed, &reader, [&reader] { reader.stop(); });
}

}  // namespace

AudioSystem &installAudio(TformMain &window) { return installAudio(window, AudioSystem::createDefault().release()); }

AudioSystem &installAudio(TformMain &window, AudioSystem *system) {
  AudioSystem &audio = *system;
  audio.setParent(&window);
  audio.setSettings(&window.settings());
  auto *reader = new TextReader(audio.speech(), &audio);

  QAction *soundsEnabled = window.action(cmd::kSoundsEnabled);
  audio.flags().soundsEnabled = soundsEnabled->isChecked();
  QObject::connect(soundsEnabled, &QAction::toggled, &audio, [&audio](bool on) { audio.flags().soundsEnabled = on; });

  setEventSoundPlayer([&audio](const QString &event) { audio.sounds().PlayEventSound(event); });
  setWavePlayer(
      [&audio](const QByteArray &wave) { audio.sounds().PlayWaveBytes(wave.constData(), std::size_t(wave.size())); });
  SpeechBackend backend;
  backend.speakText = [&audio](const QString &text, bool wait) { audio.SpeakText(text, wait); };
  backend.speakOrPlayRecording = [&audio](DataSet &dataset, const QString &text, bool prefer) {
    audio.SpeakOrPlayRecording(dataset, text, prefer);
  };
  backend.available = [&audio] { return audio.flags().speechAvailable; };
  setSpeechBackend(std::move(backend));

  ShellHooks &hooks = window.hooks();
  hooks.chooseSpeechEngine = [&audio](TformMain &w) { audio.ChooseSpeechEngine(w.settings()); };
  hooks.loadSounds = [&audio](TformMain &w) {
    if (w.modules().empty()) return;
    if (!audio.sounds().LoadSoundTable(*w.modules().front().database, QStringLiteral("Sons"))) return;
    QList<SoundSetting> settings = audio.sounds().sounds().settings();
    if (w.settingsStore().LoadSoundSettings(settings)) audio.sounds().sounds().applySettings(settings);
  };
  hooks.speechAvailability = [&audio] {
    if (audio.speech().Engines().isEmpty()) return SpeechAvailability::NoEngine;
    return audio.flags().portugueseEngine ? SpeechAvailability::PortugueseEngine
                                          : SpeechAvailability::NoPortugueseEngine;
  };
  hooks.preferRecordedVoice = [&window] { window.settings().autoSpeechNatural = true; };
  hooks.stopSounds = [&audio, reader] {
    reader->stop();
    audio.sounds().PlayEventSound(QString());
    if (audio.speech().Speaking()) audio.speech().Stop();
    audio.sounds().FreeSoundTable();
    setEventSoundPlayer({});
    setWavePlayer({});
    setSpeechBackend({});
  };
  window.setCommandHandler(cmd::kSpeech, [&window, &audio, reader] { readTopicAloud(window, audio, *reader); });
  installTextReading(window, audio, *reader);
  window.parts().provide(audio);
  return audio;
}

}  // namespace vl
