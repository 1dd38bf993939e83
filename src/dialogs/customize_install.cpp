#include "shell/command_names.h"
#include "dialogs/customize_install.h"

#include <QAction>
#include <QDesktopServices>
#include <QUrl>

#include "audio/audio_system.h"
#include "dialogs/customize_dialog.h"
#include "shell/form_main.h"

namespace vl {

namespace {

// The look of the settings record in the main window (its 3-D command follows "Flat").
void applyLookFromSettings(TformMain &window) {
  Settings &settings = window.settings();
  window.action(cmd::kShow3d)->setChecked(!settings.flat);
  window.setBaseFont(QFont(settings.fontName, settings.fontSize));
  window.selectTextSize(window.textSize());
  window.applyLook();
}

// actionCustomize over the sounds and voices of the speech system.
void installCustomizeOver(TformMain &window, AudioSystem &audio) {
  window.setCommandHandler(cmd::kCustomize, [&window, &audio] {
    CustomizeContext context;
    context.settings = &window.settings();
    context.sounds = audio.sounds().loaded() ? &audio.sounds().sounds() : nullptr;
    context.player = &audio.sounds();
    context.speech = audio.platform();
    context.applyLook = [&window] { applyLookFromSettings(window); };
    context.speechInfoAddress = TformMain::productAddress() + QStringLiteral("fala/");
    context.openAddress = [](const QString &address) { QDesktopServices::openUrl(QUrl(address)); };
    TfrmVlCustomize dialog(std::move(context), &window);
    window.settingsStore().LoadPlacement(&dialog, QString::fromUtf16(kSectionCustomize), true);
    if (audio.speech().Speaking()) audio.speech().Stop();
    if (dialog.exec() != QDialog::Accepted) return;
    applyLookFromSettings(window);
    window.settingsStore().SaveConfig(window.settings(), audio.sounds().sounds().settings());
    audio.ChooseSpeechEngine(window.settings());
    if (window.settings().reUseWin)
      window.settingsStore().SavePlacement(&dialog, QString::fromUtf16(kSectionCustomize));
  });
}

}  // namespace

void installCustomize(TformMain &window) {
  window.parts().use<AudioSystem>([&window](AudioSystem &audio) { installCustomizeOver(window, audio); });
}

}  // namespace vl
