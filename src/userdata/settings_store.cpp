#include "userdata/settings_store.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QWidget>

#include "common/ini_file.h"
#include "common/message_box.h"
#include "common/user_data_folder.h"

namespace vl {

namespace {

const QString kReadLayout = QStringLiteral("Ocorreu um erro ao ler o layout da janela de");
const QString kSaveLayout = QStringLiteral("Ocorreu um erro ao salvar o layout da janela em ");
const QString kSaveConfig = QStringLiteral("Ocorreu um erro ao salvar as configurações do usuário em");
const QString kReadSounds = QStringLiteral("Ocorreu um erro ao ler as personalizações de som de");
const QString kReadPlacement = QStringLiteral("Ocorreu um erro ao ler o tamanho da janela em");
const QString kSavePlacement = QStringLiteral("Ocorreu um erro ao salvar o tamanho da janela em");

// What a window's placement is, in the list of a report.
QString placementName(const QWidget *window, const QString &section) {
  if (section == QString::fromUtf16(kSectionCommentPos)) return QStringLiteral("o tamanho da janela de comentários");
  if (section == QString::fromUtf16(kSectionExamPos)) return QStringLiteral("o tamanho da janela da prova");
  if (section == QString::fromUtf16(kSectionCustomize)) return QStringLiteral("o tamanho da janela de personalização");
  const QString title = window ? window->windowTitle().trimmed() : QString();
  return title.isEmpty() ? QStringLiteral("o tamanho de uma janela")
                         : QStringLiteral("o tamanho da janela \"%1\"").arg(title);
}

}  // namespace

QString defaultSettingsPath() {
  return ChooseUserDataFolder(QCoreApplication::applicationFilePath()).filePath(QStringLiteral("VL.ini"));
}

SettingsStore::SettingsStore(QString path) : path_(std::move(path)) {}

void SettingsStore::warn(const QString &line, const QString &message, const QString &what) {
  if (line.isEmpty()) return;
  if (reportDepth_ == 0) {
    WarningBox({line, path_, QString(), message});
    return;
  }
  const QString item = what.isEmpty() ? line : what;
  if (!notKept_.contains(item)) notKept_ << item;
  if (!reportMessages_.contains(message)) reportMessages_ << message;
}

void SettingsStore::beginReport() { ++reportDepth_; }

void SettingsStore::endReport() {
  if (reportDepth_ == 0 || --reportDepth_ > 0 || notKept_.isEmpty()) return;
  QStringList lines{QStringLiteral("Não consegui gravar estas informações em"), path_, QString()};
  for (const QString &item : std::as_const(notKept_)) lines << QStringLiteral("- ") + item;
  lines << QString() << reportMessages_;
  notKept_.clear();
  reportMessages_.clear();
  WarningBox(lines);
}

bool SettingsStore::read(const std::function<void(const IniFile &)> &use, const QString &errorLine) {
  IniFile ini(path_);
  try {
    ini.load();
    use(ini);
    return true;
  } catch (const IniFileError &e) {
    warn(errorLine, e.message());
  } catch (const std::exception &e) {
    warn(errorLine, QString::fromLocal8Bit(e.what()));
  }
  return false;
}

bool SettingsStore::update(const std::function<void(IniFile &)> &change, const QString &errorLine,
                           const QString &what) {
  if (readOnly_) return false;
  IniFile ini(path_);
  try {
    ini.load();  // an unreadable file throws here and is left alone
    change(ini);
    ini.save();
    return true;
  } catch (const IniFileError &e) {
    warn(errorLine, e.message(), what);
  } catch (const std::exception &e) {
    warn(errorLine, QString::fromLocal8Bit(e.what()), what);
  }
  return false;
}

void applySettingsFont(QWidget *window, const Settings &settings) {
  if (!window || settings.fontName.trimmed().isEmpty() || settings.fontSize < kMinFontSize ||
      settings.fontSize > kMaxFontSize)
    return;
  QFont font = window->font();
  font.setFamily(settings.fontName.trimmed());
  font.setPointSize(settings.fontSize);
  window->setFont(font);
}

MainLayout SettingsStore::LoadLayoutAndConfig(QWidget *mainWindow, Settings &settings, LayoutGeometry geometry) {
  MainLayout layout;
  geometry.mainWidth = mainWindow->width();
  const bool ok = read(
      [&](const IniFile &ini) {
        QList<ExtraValue> none;
        LoadWindowPlacement(ini, mainWindow, QString::fromUtf16(kSectionMainPos), none, true);
        geometry.mainWidth = mainWindow->width();
        layout = readMainLayout(ini, geometry);
        readConfig(ini, settings);
      },
      kReadLayout);
  if (!ok) layout = readMainLayout(IniFile(), geometry);  // the defaults
  applySettingsFont(mainWindow, settings);
  return layout;
}

bool SettingsStore::SaveLayout(const QWidget *mainWindow, const MainLayout &layout) {
  return update(
      [&](IniFile &ini) {
        writeMainLayout(ini, layout);
        SaveWindowPlacement(ini, mainWindow, QString::fromUtf16(kSectionMainPos));
      },
      kSaveLayout, QStringLiteral("o layout da janela"));
}

bool SettingsStore::SaveConfig(const Settings &settings, const QList<SoundSetting> &sounds) {
  return update(
      [&](IniFile &ini) {
        writeConfig(ini, settings);
        writeSoundSettings(ini, sounds);
      },
      kSaveConfig, QStringLiteral("as configurações"));
}

bool SettingsStore::LoadSoundSettings(QList<SoundSetting> &sounds) {
  return read([&](const IniFile &ini) { readSoundSettings(ini, sounds); }, kReadSounds);
}

void SettingsStore::LoadPersistent(Settings &settings) {
  Settings loaded = settings;
  if (read([&](const IniFile &ini) { readPersistent(ini, loaded); }, QString())) {
    settings = loaded;
  } else {
    readPersistent(IniFile(), settings);  // the defaults
  }
}

void SettingsStore::SavePersistent(const Settings &settings) {
  update([&](IniFile &ini) { writePersistent(ini, settings); }, QString());
}

bool SettingsStore::LoadPlacement(QWidget *window, const QString &section, QList<ExtraValue> &extras, bool silent) {
  return read(
      [&](const IniFile &ini) {
        LoadWindowPlacement(ini, window, section, extras, false);
        if (window->isWindow()) KeepOnScreen(window, false);
      },
      silent ? QString() : kReadPlacement);
}

bool SettingsStore::LoadPlacement(QWidget *window, const QString &section, bool silent) {
  QList<ExtraValue> none;
  return LoadPlacement(window, section, none, silent);
}

bool SettingsStore::SavePlacement(const QWidget *window, const QString &section, const QList<ExtraValue> &extras,
                                  bool silent) {
  return update([&](IniFile &ini) { SaveWindowPlacement(ini, window, section, extras); },
                silent ? QString() : kSavePlacement, placementName(window, section));
}

}  // namespace vl
