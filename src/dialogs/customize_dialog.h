#pragma once
// TfrmVlCustomize "Personalização": look, colours and font, window positions, event sounds,
// reading and voice, help options. Colours, font and sound files are written into the settings
// and the sound list at once (Ap&licar shows them); &Cancelar undoes them; check boxes and the
// sound tree's states are taken over only by &Ok.
#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

#include "dialogs/sound_tree.h"
#include "shell/look.h"
#include "userdata/settings.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

class SoundPlayer;
class SpeechPlatform;
class TBV_hotButton;
class TBV_LinkLabel;
class TBv_PanelGradient;
class TMSSpeech;
class TVLSounds;

struct CustomizeContext {
  Settings *settings = nullptr;
  TVLSounds *sounds = nullptr;                       // null: no module loaded
  SoundPlayer *player = nullptr;                     // test play of an event
  SpeechPlatform *speech = nullptr;                  // the dialog's own component enumerates it
  std::function<void()> applyLook;                   // the main window's ApplyLook
  QString speechInfoAddress;                         // the speech installation page
  std::function<void(const QString &)> openAddress;  // default handler (tests record it)
  // Colour and font choosers (tests answer them); empty: the system dialogs.
  std::function<bool(QColor &colour, const QList<QColor> &custom)> chooseColour;
  std::function<bool(QFont &font, QColor &colour)> chooseFont;
  std::function<QString(const QString &title, const QString &start)> chooseFile;
};

class TfrmVlCustomize : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmVlCustomize(CustomizeContext context, QWidget *parent = nullptr);
  ~TfrmVlCustomize() override;

  // The 15 custom colours of the colour chooser, as "ColorA=c0dcc0" ... "ColorO=...".
  QStringList customColourEntries() const;
  SoundTree &soundTree() { return m_tree; }
  TMSSpeech &speech() { return *m_speech; }
  bool testSpeaking() const { return m_testSpeaking; }
  // Toggles the selected sound node (the Space key).
  void toggleSelectedSound();

 protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void done(int result) override;

 private:
  void buildLayoutPage(QWidget *page);
  void buildSoundPage(QWidget *page);
  void buildSpeechPage(QWidget *page);
  void buildHelpPage(QWidget *page);
  void firstShow();
  void showPreview();
  void showFontSample();
  void pickColour(int *setting);
  void pickFont();
  void useDefaultColours();
  void usePreset(const LookPreset &preset);
  void buildSoundTree();
  void refreshNode(int node);
  void soundSelected();
  void fileChanged(const QString &text);
  void refreshWarning();
  void browseFile();
  void playSelected();
  void fillEngines();
  void addOtherLanguagesHeading();
  bool ensureEngine();
  void setSpeechControls(bool on);
  void updateSpeakButton();
  void speakTest();
  void openSpeechInfo();
  void apply();
  void layoutControls();
  void acceptChanges();
  void restoreOpening();

  CustomizeContext m_context;
  Settings &m_settings;
  std::unique_ptr<TMSSpeech> m_speech;
  SoundTree m_tree;
  QList<QTreeWidgetItem *> m_items;  // by node index
  // opening copies
  QString m_openFontName;
  int m_openFontSize = 10;
  int m_openColorInitialPanel = 0, m_openColorPanel = 0, m_openColorWin = 0, m_openColorBack = 0, m_openFontColor = 0;
  bool m_openFlat = true;
  // dialog state
  bool m_initialised = false;
  bool m_applied = false;
  bool m_testSpeaking = false;
  bool m_collapsed = false;
  int m_selectedEvent = -1;
  int m_pressedNode = -1;
  QString m_previousFile;
  bool m_fileChanging = false;

  QTabWidget *m_pages = nullptr;
  QCheckBox *m_checkBoxReuseWin = nullptr;
  QCheckBox *m_checkBoxFlat = nullptr;
  QFrame *m_panelAppearanceShow = nullptr;
  QFrame *m_panelAppearanceBack = nullptr;
  TBv_PanelGradient *m_bvpAppearanceShow = nullptr;
  QFrame *m_separator = nullptr;
  QFrame *m_panelAppearanceWin = nullptr;
  QFrame *m_bottomStrip = nullptr;
  TBV_hotButton *m_bvhColorLeft = nullptr;
  TBV_hotButton *m_bvhColorPanel = nullptr;
  TBV_hotButton *m_bvhBackgroundColor = nullptr;
  TBV_hotButton *m_bvhWinColor = nullptr;
  TBV_hotButton *m_bvhFont = nullptr;
  TBV_hotButton *m_bvhFontColor = nullptr;
  QLabel *m_fontSample = nullptr;
  TBV_LinkLabel *m_bvlDefaultColors = nullptr;
  QList<TBV_LinkLabel *> m_presetLinks;  // "Escuro", "Alto contraste"
  QTreeWidget *m_treeViewSound = nullptr;
  QToolButton *m_btnPlay = nullptr;
  QLabel *m_warning = nullptr;
  QLineEdit *m_fileNameSound = nullptr;
  QToolButton *m_fileBrowse = nullptr;
  QCheckBox *m_checkBoxReadItems = nullptr;
  QCheckBox *m_checkBoxReadItemsNatural = nullptr;
  QCheckBox *m_checkBoxInformResults = nullptr;
  QCheckBox *m_checkBoxUseSpeech = nullptr;
  TBV_LinkLabel *m_bvlMsSpeechInfo = nullptr;
  QGroupBox *m_groupSpeech = nullptr;
  QComboBox *m_comboBoxEngines = nullptr;
  QPushButton *m_btnSpeechConfig = nullptr;
  QPushButton *m_btnSpeechAbout = nullptr;
  QLineEdit *m_editSpeechSound = nullptr;
  QPushButton *m_btnSpeechSpeak = nullptr;
  QCheckBox *m_checkBoxHints = nullptr;
  QCheckBox *m_checkBoxInstructions = nullptr;
  QCheckBox *m_checkBoxShowComment = nullptr;
  QPushButton *m_btnOk = nullptr;
  QPushButton *m_btnCancel = nullptr;
  QPushButton *m_btnApply = nullptr;
};

}  // namespace vl
