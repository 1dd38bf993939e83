#include "dialogs/customize_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QStandardItemModel>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/event_watch.h"
#include "audio/ms_speech.h"
#include "audio/sound_list.h"
#include "audio/sound_player.h"
#include "common/message_box.h"
#include "common/program_files.h"
#include "common/safe_format.h"
#include "common/text_utils.h"
#include "controls/hot_button.h"
#include "controls/link_label.h"
#include "controls/panel_gradient.h"
#include "dialogs/sound_pictures.h"
#include "common/window_utils.h"
#include "dialogs/language_names.h"

namespace vl {

namespace {

constexpr int kNodeRole = Qt::UserRole + 1;
constexpr int kEngineRole = Qt::UserRole + 2;

QString genderWord(std::uint8_t gender) {
  return gender == 1 ? QStringLiteral("homem") : gender == 2 ? QStringLiteral("mulher") : QString();
}

QString ageWord(std::uint32_t age) {
  switch (age) {
    case 1: return QStringLiteral("nenê");
    case 3: return QStringLiteral("bebê");
    case 6: return QStringLiteral("criança");
    case 14: return QStringLiteral("adolescente");
    case 30: return QStringLiteral("adulto");
    case 70: return QStringLiteral("idoso");
    default: return QString();
  }
}

// The voice's language named in Portuguese ("português (Brasil)", "inglês (Estados Unidos)").
QString languageName(const TMSSpeechEngineInfo &info) {
  QString tag = info.Dialect.trimmed();
  if (tag.isEmpty() && info.LanguageID == kLanguagePortugueseBrazil) tag = QStringLiteral("pt-BR");
  const QString name = portugueseLanguageName(tag);
  return name.isEmpty() ? info.Dialect : name;
}

bool isPortugueseVoice(const TMSSpeechEngineInfo &info) {
  return (info.LanguageID & 0x3FF) == (kLanguagePortugueseBrazil & 0x3FF) ||
         info.Dialect.trimmed().startsWith(QStringLiteral("pt"), Qt::CaseInsensitive);
}

// Brazilian voices first, then the other Portuguese ones, then every other language.
int voiceGroup(const TMSSpeechEngineInfo &info) {
  if (info.LanguageID == kLanguagePortugueseBrazil ||
      info.Dialect.trimmed().compare(QStringLiteral("pt-br"), Qt::CaseInsensitive) == 0)
    return 0;
  return isPortugueseVoice(info) ? 1 : 2;
}

void setHint(QWidget *widget, const QString &hint) {
  const int bar = hint.indexOf(u'|');
  widget->setToolTip(bar < 0 ? hint : hint.left(bar));
  widget->setStatusTip(bar < 0 ? QString() : hint.mid(bar + 1));
  if (widget->toolTip().isEmpty()) widget->setToolTip(widget->statusTip());
}

TBV_hotButton *hotButton(const QString &name, const QString &hint, QStyle::StandardPixmap icon, QWidget *parent) {
  auto *button = new TBV_hotButton(parent);
  button->setObjectName(name);
  button->setGlyph(QApplication::style()->standardIcon(icon).pixmap(16, 16));
  button->setFixedSize(22, 22);
  button->setHotStyle(true);
  button->setMonoGlyphInHotStyle(false);
  setHint(button, hint);
  return button;
}

QFrame *plainFrame(const QString &name, QWidget *parent) {
  auto *frame = new QFrame(parent);
  frame->setObjectName(name);
  frame->setAutoFillBackground(true);
  return frame;
}

void fillColour(QWidget *widget, const QColor &colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
}

}  // namespace

TfrmVlCustomize::TfrmVlCustomize(CustomizeContext context, QWidget *parent)
    : QDialog(parent), m_context(std::move(context)), m_settings(*m_context.settings) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setObjectName(QStringLiteral("frmVlCustomize"));
  setWindowTitle(QStringLiteral("Personalização"));
  setDialogFrame(this);  // a dialog of its own: it stays on the screen while its file chooser is open
  setSizeGripEnabled(true);
  setMinimumSize(420, 250);
  resize(445, 339);
  setFont(QFont(QStringLiteral("Tahoma"), font().pointSize()));

  m_speech = std::make_unique<TMSSpeech>(m_context.speech);
  connect(m_speech.get(), &TMSSpeech::OnStop, this, [this] {
    m_testSpeaking = false;
    updateSpeakButton();
  });

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  m_pages = new QTabWidget(this);
  m_pages->setObjectName(QStringLiteral("pageControl"));
  const auto addPage = [this](const char *name, const QString &caption) {
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(name));
    m_pages->addTab(page, caption);
    return page;
  };
  buildLayoutPage(addPage("tabLayout", QStringLiteral("L&ayout")));
  buildSoundPage(addPage("tabSound", QStringLiteral("&Som")));
  buildSpeechPage(addPage("tabSpeech", QStringLiteral("&Fala")));
  buildHelpPage(addPage("tabHelp", QStringLiteral("Aju&da")));
  outer->addWidget(m_pages, 1);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_btnOk = new QPushButton(QStringLiteral("&Ok"), this);
  m_btnOk->setObjectName(QStringLiteral("btnOk"));
  m_btnOk->setDefault(true);
  m_btnCancel = new QPushButton(QStringLiteral("&Cancelar"), this);
  m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
  m_btnApply = new QPushButton(QStringLiteral("Ap&licar"), this);
  m_btnApply->setObjectName(QStringLiteral("btnApply"));
  buttons->addWidget(m_btnOk);
  buttons->addSpacing(8);
  buttons->addWidget(m_btnCancel);
  buttons->addSpacing(16);
  buttons->addWidget(m_btnApply);
  outer->addLayout(buttons);
  connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_btnApply, &QPushButton::clicked, this, &TfrmVlCustomize::apply);

  m_editSpeechSound->setText(QApplication::applicationName().isEmpty() ? QStringLiteral("Vialume")
                                                                       : QApplication::applicationName());
  m_pages->setCurrentIndex(0);
  QApplication::restoreOverrideCursor();
}

TfrmVlCustomize::~TfrmVlCustomize() {
  if (m_speech && m_speech->Speaking()) m_speech->Stop();
}

// ---- pages ----

void TfrmVlCustomize::buildLayoutPage(QWidget *page) {
  auto *layout = new QVBoxLayout(page);
  m_checkBoxReuseWin = new QCheckBox(QStringLiteral("Lembrar posição e &tamanho das janelas"), page);
  m_checkBoxReuseWin->setObjectName(QStringLiteral("checkBoxReuseWin"));
  setHint(m_checkBoxReuseWin, QStringLiteral("|Antes de fechar a janela, são salvas a posição e tamanho."));
  m_checkBoxFlat = new QCheckBox(QStringLiteral("Aparência &Plana"), page);
  m_checkBoxFlat->setObjectName(QStringLiteral("checkBoxFlat"));
  setHint(m_checkBoxFlat, QStringLiteral("|Exibe as janelas em modo plano ou no padrão do Windows."));
  connect(m_checkBoxFlat, &QCheckBox::toggled, this, [this] { showPreview(); });
  layout->addWidget(m_checkBoxReuseWin);
  layout->addWidget(m_checkBoxFlat);

  m_panelAppearanceShow = plainFrame(QStringLiteral("panelAppearanceShow"), page);
  auto *showLayout = new QVBoxLayout(m_panelAppearanceShow);
  showLayout->setContentsMargins(3, 3, 3, 3);
  m_panelAppearanceBack = plainFrame(QStringLiteral("panelAppearanceBack"), m_panelAppearanceShow);
  showLayout->addWidget(m_panelAppearanceBack);
  auto *backLayout = new QVBoxLayout(m_panelAppearanceBack);
  backLayout->setContentsMargins(4, 4, 4, 0);
  backLayout->setSpacing(0);
  m_bvpAppearanceShow = new TBv_PanelGradient(m_panelAppearanceBack);
  m_bvpAppearanceShow->setObjectName(QStringLiteral("bvpAppearanceShow"));
  m_bvpAppearanceShow->setFixedHeight(28);
  m_bvpAppearanceShow->setCaption(QStringLiteral("Vialume"));
  m_bvpAppearanceShow->setAlignment(Qt::AlignCenter);
  m_bvpAppearanceShow->setFillMode(TBv_PanelGradient::Fill::Horizontal);
  m_separator = plainFrame(QStringLiteral("panelAppearanceSeparator"), m_panelAppearanceBack);
  m_separator->setFixedHeight(4);
  m_panelAppearanceWin = plainFrame(QStringLiteral("panelAppearanceWin"), m_panelAppearanceBack);
  m_panelAppearanceWin->setMinimumHeight(60);
  m_bottomStrip = plainFrame(QStringLiteral("panelAppearanceBottom"), m_panelAppearanceBack);
  m_bottomStrip->setFixedHeight(23);
  m_bottomStrip->setAutoFillBackground(false);
  backLayout->addWidget(m_bvpAppearanceShow);
  backLayout->addWidget(m_separator);
  backLayout->addWidget(m_panelAppearanceWin, 1);
  backLayout->addWidget(m_bottomStrip);
  layout->addWidget(m_panelAppearanceShow, 1);

  m_bvhColorLeft = hotButton(QStringLiteral("bvh_ColorLeft"), QStringLiteral("Cor esquerda|Seleciona cor da esquerda."),
                             QStyle::SP_ArrowLeft, m_bvpAppearanceShow);
  m_bvhColorPanel = hotButton(QStringLiteral("bvh_ColorPanel"),
                              QStringLiteral("Cor direita e paneis|Seleciona cor da direita e dos paneis."),
                              QStyle::SP_ArrowRight, m_bvpAppearanceShow);
  m_bvhBackgroundColor =
      hotButton(QStringLiteral("bvh_backgroundColor"), QStringLiteral("Cor do fundo|Seleciona cor do fundo."),
                QStyle::SP_DesktopIcon, m_bottomStrip);
  m_bvhWinColor =
      hotButton(QStringLiteral("bvh_WinColor"), QStringLiteral("Cor da janela|Seleciona a cor das janelas de texto."),
                QStyle::SP_FileDialogDetailedView, m_panelAppearanceWin);
  m_bvhFont = hotButton(QStringLiteral("bvh_Font"), QStringLiteral("Fonte|Seleciona fonte."),
                        QStyle::SP_FileDialogContentsView, m_panelAppearanceWin);
  m_bvhFontColor = hotButton(QStringLiteral("bvh_FontColor"), QStringLiteral("Cor da Fonte|Seleciona cor da fonte"),
                             QStyle::SP_DialogResetButton, m_panelAppearanceWin);
  m_fontSample = new QLabel(m_panelAppearanceWin);
  m_fontSample->setObjectName(QStringLiteral("labelFontSample"));
  m_fontSample->setAlignment(Qt::AlignCenter);
  m_fontSample->setCursor(Qt::PointingHandCursor);
  watchEvents(m_fontSample, this);
  m_bvlDefaultColors = new TBV_LinkLabel(QStringLiteral("Usar padrão"), m_bottomStrip);
  m_bvlDefaultColors->setObjectName(QStringLiteral("bvl_DefaultColors"));
  m_bvlDefaultColors->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  connect(m_bvhColorLeft, &QAbstractButton::clicked, this, [this] { pickColour(&m_settings.colorInitialPanel); });
  connect(m_bvhColorPanel, &QAbstractButton::clicked, this, [this] { pickColour(&m_settings.colorPanel); });
  connect(m_bvhBackgroundColor, &QAbstractButton::clicked, this, [this] { pickColour(&m_settings.colorBack); });
  connect(m_bvhWinColor, &QAbstractButton::clicked, this, [this] { pickColour(&m_settings.colorWin); });
  connect(m_bvhFontColor, &QAbstractButton::clicked, this, [this] { pickColour(&m_settings.fontColor); });
  connect(m_bvhFont, &QAbstractButton::clicked, this, &TfrmVlCustomize::pickFont);
  connect(m_bvlDefaultColors, &TBV_LinkLabel::clicked, this, &TfrmVlCustomize::useDefaultColours);
  // The dark and high-contrast colour schemes, beside "Usar padrão".
  for (const LookPreset &preset : lookPresets().mid(1)) {
    auto *link = new TBV_LinkLabel(QString::fromUtf8(preset.name), m_bottomStrip);
    link->setObjectName(QStringLiteral("bvl_Preset") + QString::number(m_presetLinks.size() + 1));
    link->setToolTip(QStringLiteral("Usa as cores do esquema \"%1\".").arg(link->text()));
    connect(link, &TBV_LinkLabel::clicked, this, [this, preset] { usePreset(preset); });
    m_presetLinks.append(link);
  }
}

void TfrmVlCustomize::usePreset(const LookPreset &preset) {
  applyLookPreset(m_settings, preset);
  m_checkBoxFlat->setChecked(true);  // the scheme's colours are those of the flat look
  showPreview();
  showFontSample();
}

void TfrmVlCustomize::buildSoundPage(QWidget *page) {
  auto *layout = new QVBoxLayout(page);
  m_treeViewSound = new QTreeWidget(page);
  m_treeViewSound->setObjectName(QStringLiteral("treeViewSound"));
  m_treeViewSound->setHeaderHidden(true);
  m_treeViewSound->setIndentation(24);
  m_treeViewSound->setIconSize(QSize(41, 16));
  m_treeViewSound->setEditTriggers(QAbstractItemView::NoEditTriggers);
  watchEvents(m_treeViewSound, this);
  watchEvents(m_treeViewSound->viewport(), this);
  layout->addWidget(m_treeViewSound, 1);
  auto *row = new QHBoxLayout;
  m_btnPlay = new QToolButton(page);
  m_btnPlay->setObjectName(QStringLiteral("btnPlay"));
  m_btnPlay->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  setHint(m_btnPlay, QStringLiteral("Tocar|Toca o som selecionado."));
  m_warning = new QLabel(page);
  m_warning->setObjectName(QStringLiteral("imageFileWarning"));
  m_warning->setPixmap(warningPicture());
  m_warning->setToolTip(QStringLiteral("Arquivo não encontrado"));
  m_warning->setVisible(false);
  m_fileNameSound = new QLineEdit(page);
  m_fileNameSound->setObjectName(QStringLiteral("fileNameSound"));
  m_fileBrowse = new QToolButton(page);
  m_fileBrowse->setObjectName(QStringLiteral("fileNameSoundBrowse"));
  m_fileBrowse->setText(QStringLiteral("..."));
  row->addWidget(m_btnPlay);
  row->addWidget(m_warning);
  row->addSpacing(5);
  row->addWidget(m_fileNameSound, 1);
  row->addWidget(m_fileBrowse);
  row->addSpacing(5);
  layout->addLayout(row);
  connect(m_treeViewSound, &QTreeWidget::currentItemChanged, this, [this] { soundSelected(); });
  connect(m_treeViewSound, &QTreeWidget::itemCollapsed, this, [this] { m_collapsed = true; });
  connect(m_treeViewSound, &QTreeWidget::itemDoubleClicked, this, [this] { playSelected(); });
  connect(m_fileNameSound, &QLineEdit::textChanged, this, &TfrmVlCustomize::fileChanged);
  connect(m_fileBrowse, &QToolButton::clicked, this, &TfrmVlCustomize::browseFile);
  connect(m_btnPlay, &QToolButton::clicked, this, &TfrmVlCustomize::playSelected);
}

void TfrmVlCustomize::buildSpeechPage(QWidget *page) {
  auto *layout = new QVBoxLayout(page);
  m_checkBoxReadItems = new QCheckBox(QStringLiteral("Ler os itens das &tabelas"), page);
  m_checkBoxReadItems->setObjectName(QStringLiteral("checkBoxReadItems"));
  setHint(m_checkBoxReadItems, QStringLiteral("|Os itens das tabelas são lidos quando selecionados."));
  m_checkBoxReadItemsNatural =
      new QCheckBox(QStringLiteral("&Priorizar voz humana (se não disponível, usar sintetizada)"), page);
  m_checkBoxReadItemsNatural->setObjectName(QStringLiteral("checkBoxReadItemsNatural"));
  setHint(
      m_checkBoxReadItemsNatural,
      QStringLiteral("|Se marcado, a leitura será feita (quando disponível) com voz natural; se não, sintetizada. Se "
                     "desmarcado, somente a voz sintetizada será utilizada."));
  m_checkBoxInformResults = new QCheckBox(QStringLiteral("&Informar resultados dos jogos e provas em voz alta"), page);
  m_checkBoxInformResults->setObjectName(QStringLiteral("checkBoxInformResults"));
  setHint(m_checkBoxInformResults, QStringLiteral("|Os resultados dos jogos são lidos com voz sintetizada."));
  auto *useRow = new QHBoxLayout;
  m_checkBoxUseSpeech = new QCheckBox(QStringLiteral("&Usar voz sintetizada:"), page);
  m_checkBoxUseSpeech->setObjectName(QStringLiteral("checkBoxUseSpeech"));
  setHint(m_checkBoxUseSpeech, QStringLiteral("|Utiliza voz sintetizada quando a natural não estiver disponível."));
  m_bvlMsSpeechInfo = new TBV_LinkLabel(QStringLiteral("MS speech"), page);
  m_bvlMsSpeechInfo->setObjectName(QStringLiteral("bvl_msSpeechInfo"));
  setHint(m_bvlMsSpeechInfo,
          QStringLiteral("Mais informação|Abre o navegador Internet no URL: ") + m_context.speechInfoAddress);
  useRow->addWidget(m_checkBoxUseSpeech);
  useRow->addSpacing(5);
  useRow->addWidget(m_bvlMsSpeechInfo);
  useRow->addStretch(1);
  layout->addWidget(m_checkBoxReadItems);
  layout->addWidget(m_checkBoxReadItemsNatural);
  layout->addWidget(m_checkBoxInformResults);
  layout->addLayout(useRow);

  m_groupSpeech = new QGroupBox(QStringLiteral(" MS Speech "), page);
  m_groupSpeech->setObjectName(QStringLiteral("groupBoxSpeech"));
  auto *grid = new QGridLayout(m_groupSpeech);
  m_comboBoxEngines = new QComboBox(m_groupSpeech);
  m_comboBoxEngines->setObjectName(QStringLiteral("comboBoxEngines"));
  m_btnSpeechConfig = new QPushButton(QStringLiteral("Configurar..."), m_groupSpeech);
  m_btnSpeechConfig->setObjectName(QStringLiteral("btnSpeechConfig"));
  setHint(m_btnSpeechConfig,
          QStringLiteral("Configurar...|Abre a janela de configurações do motor de voz selecioando."));
  m_btnSpeechAbout = new QPushButton(QStringLiteral("Sobre..."), m_groupSpeech);
  m_btnSpeechAbout->setObjectName(QStringLiteral("btnSpeechAbout"));
  setHint(m_btnSpeechAbout,
          QStringLiteral("Sobre...|Abre a janela de informações sobre o produtor do motor de voz selecioando."));
  m_editSpeechSound = new QLineEdit(m_groupSpeech);
  m_editSpeechSound->setObjectName(QStringLiteral("editSpeechSound"));
  m_btnSpeechSpeak = new QPushButton(QStringLiteral("Falar"), m_groupSpeech);
  m_btnSpeechSpeak->setObjectName(QStringLiteral("btnSpeechSpeak"));
  setHint(m_btnSpeechSpeak, QStringLiteral("Fala|Falar o texto escrito com o motor selecionado."));
  grid->addWidget(m_comboBoxEngines, 0, 0);
  grid->addWidget(m_btnSpeechConfig, 0, 1);
  grid->addWidget(m_btnSpeechAbout, 0, 2);
  grid->addWidget(m_editSpeechSound, 1, 0, 1, 2);
  grid->addWidget(m_btnSpeechSpeak, 1, 2);
  grid->setColumnStretch(0, 1);
  layout->addWidget(m_groupSpeech);
  layout->addStretch(1);

  connect(m_checkBoxReadItems, &QCheckBox::toggled, m_checkBoxReadItemsNatural, &QWidget::setEnabled);
  connect(m_checkBoxUseSpeech, &QCheckBox::clicked, this, [this](bool on) { setSpeechControls(on); });
  connect(m_editSpeechSound, &QLineEdit::textChanged, this, [this] { updateSpeakButton(); });
  connect(m_btnSpeechSpeak, &QPushButton::clicked, this, &TfrmVlCustomize::speakTest);
  const auto engineDialog = [this](int kind) {
    if (!ensureEngine()) return;
    if (!m_speech->ShowDialog(kind, this))
      InfoBox({QStringLiteral("O motor de voz selecionado não oferece esta janela.")}, m_pages->tabText(2));
  };
  connect(m_btnSpeechConfig, &QPushButton::clicked, this, [engineDialog] { engineDialog(1); });
  connect(m_btnSpeechAbout, &QPushButton::clicked, this, [engineDialog] { engineDialog(0); });
  connect(m_bvlMsSpeechInfo, &TBV_LinkLabel::clicked, this, &TfrmVlCustomize::openSpeechInfo);
}

void TfrmVlCustomize::buildHelpPage(QWidget *page) {
  auto *layout = new QVBoxLayout(page);
  m_checkBoxHints = new QCheckBox(QStringLiteral("E&xibir dicas"), page);
  m_checkBoxHints->setObjectName(QStringLiteral("checkBoxHints"));
  m_checkBoxInstructions = new QCheckBox(QStringLiteral("Mostrar &instruções nos jogos"), page);
  m_checkBoxInstructions->setObjectName(QStringLiteral("checkBoxInstructions"));
  m_checkBoxShowComment = new QCheckBox(QStringLiteral("&Mostrar o comentário do tópico na árvore de conteúdo"), page);
  m_checkBoxShowComment->setObjectName(QStringLiteral("checkBoxShowComment"));
  layout->addWidget(m_checkBoxHints);
  layout->addWidget(m_checkBoxInstructions);
  layout->addWidget(m_checkBoxShowComment);
  layout->addStretch(1);
}

// ---- first show ----

void TfrmVlCustomize::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (!m_initialised) firstShow();
}

void TfrmVlCustomize::firstShow() {
  m_openFontName = m_settings.fontName;
  m_openFontSize = m_settings.fontSize;
  m_openColorInitialPanel = m_settings.colorInitialPanel;
  m_openColorPanel = m_settings.colorPanel;
  m_openColorWin = m_settings.colorWin;
  m_openColorBack = m_settings.colorBack;
  m_openFontColor = m_settings.fontColor;
  m_openFlat = m_settings.flat;
  m_checkBoxReuseWin->setChecked(m_settings.reUseWin);
  m_checkBoxFlat->setChecked(m_settings.flat);
  m_checkBoxReadItems->setChecked(m_settings.autoSpeech);
  m_checkBoxReadItemsNatural->setChecked(m_settings.autoSpeechNatural);
  m_checkBoxReadItemsNatural->setEnabled(m_settings.autoSpeech);
  m_checkBoxInformResults->setChecked(m_settings.informResults);
  m_checkBoxHints->setChecked(m_settings.showHint);
  m_checkBoxInstructions->setChecked(m_settings.giveInstructions);
  m_checkBoxShowComment->setChecked(m_settings.showCommentsOnTree);
  showFontSample();
  showPreview();
  buildSoundTree();
  m_initialised = true;
  layoutControls();
  fillEngines();
  if (m_comboBoxEngines->count() > 0 && m_comboBoxEngines->currentIndex() < 0) m_comboBoxEngines->setCurrentIndex(0);
  ensureEngine();
  m_checkBoxUseSpeech->setEnabled(m_comboBoxEngines->count() > 0);
  setSpeechControls(m_checkBoxUseSpeech->isEnabled() && m_settings.useMSSpeech);
}

// ---- look ----

void TfrmVlCustomize::showPreview() {
  const QPalette system = QApplication::palette();
  fillColour(m_panelAppearanceShow, m_checkBoxFlat->isChecked()
                                        ? system.color(QPalette::Active, QPalette::Highlight)
                                        : system.color(QPalette::Inactive, QPalette::Highlight));
  fillColour(m_panelAppearanceBack, m_settings.colorBackValue());
  fillColour(m_separator, m_settings.colorBackValue());
  fillColour(m_panelAppearanceWin, m_settings.colorWinValue());
  m_bvpAppearanceShow->setColorInitial(m_settings.colorInitialPanelValue());
  m_bvpAppearanceShow->setColorFinal(m_settings.colorPanelValue());
  QFont caption = m_bvpAppearanceShow->font();
  caption.setBold(false);
  m_bvpAppearanceShow->setFont(caption);
  QPalette palette = m_bvpAppearanceShow->palette();
  palette.setColor(QPalette::WindowText, m_settings.fontColorValue());
  m_bvpAppearanceShow->setPalette(palette);
  m_bvpAppearanceShow->update();
}

void TfrmVlCustomize::showFontSample() {
  QFont font(m_settings.fontName, std::max(1, m_settings.fontSize));
  m_fontSample->setFont(font);
  QPalette palette = m_fontSample->palette();
  palette.setColor(QPalette::WindowText, m_settings.fontColorValue());
  m_fontSample->setPalette(palette);
  m_fontSample->setText(QStringLiteral("%1, %2 pt").arg(m_settings.fontName).arg(m_settings.fontSize));
  layoutControls();
}

QStringList TfrmVlCustomize::customColourEntries() const {
  const int values[15] = {12639424,
                          16777215,
                          16777215,
                          11522991,
                          0,
                          m_openColorInitialPanel,
                          m_openColorWin,
                          m_openColorPanel,
                          m_openColorBack,
                          m_openFontColor,
                          m_settings.colorInitialPanel,
                          m_settings.colorPanel,
                          m_settings.colorWin,
                          m_settings.colorBack,
                          m_settings.fontColor};
  QStringList entries;
  for (int i = 0; i < 15; ++i)
    entries.append(
        QStringLiteral("Color%1=%2").arg(QChar(u'A' + i)).arg(values[i] & 0xFFFFFF, 6, 16, QLatin1Char('0')));
  return entries;
}

void TfrmVlCustomize::pickColour(int *setting) {
  QList<QColor> custom;
  for (const QString &entry : customColourEntries()) custom.append(colorFromStored(entry.mid(7).toInt(nullptr, 16)));
  QColor colour = colorFromStored(*setting);
  bool chosen = false;
  if (m_context.chooseColour) {
    chosen = m_context.chooseColour(colour, custom);
  } else {
    for (int i = 0; i < custom.size() && i < QColorDialog::customCount(); ++i)
      QColorDialog::setCustomColor(i, custom[i]);
    const QColor picked = QColorDialog::getColor(colour, this);
    chosen = picked.isValid();
    if (chosen) colour = picked;
  }
  if (!chosen) return;
  *setting = colorToStored(colour);
  showPreview();
  showFontSample();
}

void TfrmVlCustomize::pickFont() {
  QFont font(m_settings.fontName, m_settings.fontSize);
  QColor colour = m_settings.fontColorValue();
  bool chosen = false;
  if (m_context.chooseFont) {
    chosen = m_context.chooseFont(font, colour);
  } else {
    font = QFontDialog::getFont(&chosen, font, this, QString(), QFontDialog::ScalableFonts);
  }
  if (!chosen) return;
  m_settings.fontName = font.family();
  m_settings.fontSize = std::clamp(font.pointSize() > 0 ? font.pointSize() : m_settings.fontSize, 8, 20);
  m_settings.fontColor = colorToStored(colour);
  showPreview();
  showFontSample();
}

void TfrmVlCustomize::useDefaultColours() {
  m_settings.colorWin = 16777215;
  m_settings.colorPanel = 16777215;
  m_settings.colorBack = 11522991;
  m_settings.colorInitialPanel = 12639424;
  m_settings.fontColor = 0;
  m_settings.fontName = QStringLiteral("Tahoma");
  m_settings.fontSize = 10;
  showPreview();
  showFontSample();
}

// ---- sound tree ----

void TfrmVlCustomize::buildSoundTree() {
  m_treeViewSound->clear();
  m_items.clear();
  m_tree.build(m_context.sounds);
  for (int i = 0; i < m_tree.count(); ++i) {
    const SoundTree::Node &node = m_tree.node(i);
    QTreeWidgetItem *item =
        node.parent < 0 ? new QTreeWidgetItem(m_treeViewSound) : new QTreeWidgetItem(m_items.at(node.parent));
    item->setText(0, node.text);
    item->setData(0, kNodeRole, i);
    m_items.append(item);
    refreshNode(i);
  }
  m_items.first()->setExpanded(true);
  m_treeViewSound->setCurrentItem(m_items.first());
  soundSelected();
}

void TfrmVlCustomize::refreshNode(int node) {
  if (node < 0 || node >= m_items.size()) return;
  if (node == SoundTree::root() || !m_tree.node(node).info.group) {
    m_items[node]->setIcon(0, QIcon(combinedPicture(soundStatePicture(m_tree.picture(node)), QPixmap(0, 16))));
  } else {
    m_items[node]->setIcon(0, QIcon(combinedPicture(soundStatePicture(m_tree.picture(node)),
                                                    soundGroupPicture(m_tree.node(node).groupImage))));
  }
  m_items[node]->setData(0, Qt::UserRole + 3, m_tree.picture(node));
}

void TfrmVlCustomize::toggleSelectedSound() {
  QTreeWidgetItem *item = m_treeViewSound->currentItem();
  if (!item) return;
  m_tree.toggle(item->data(0, kNodeRole).toInt());
  for (int i = 0; i < m_tree.count(); ++i) refreshNode(i);
}

void TfrmVlCustomize::soundSelected() {
  QTreeWidgetItem *item = m_treeViewSound->currentItem();
  const int node = item ? item->data(0, kNodeRole).toInt() : -1;
  if (node < 0) return;
  m_tree.select(node);
  const TSoundInfo &info = m_tree.node(node).info;
  m_fileChanging = true;
  if (info.group || !m_context.sounds) {
    m_selectedEvent = -1;
    m_fileNameSound->clear();
    m_fileNameSound->setEnabled(false);
    m_fileBrowse->setEnabled(false);
    m_btnPlay->setEnabled(false);
  } else {
    m_selectedEvent = info.eventIndex;
    m_previousFile = (*m_context.sounds)[m_selectedEvent].customFile;
    m_fileNameSound->setText(m_previousFile);
    m_fileNameSound->setEnabled(true);
    m_fileBrowse->setEnabled(true);
    m_btnPlay->setEnabled(true);
  }
  m_fileChanging = false;
  refreshWarning();
}

void TfrmVlCustomize::fileChanged(const QString &text) {
  if (m_fileChanging) return;
  if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"')) {
    m_fileNameSound->setText(text.mid(1, text.size() - 2));  // runs this handler again
    refreshWarning();
    return;
  }
  if (m_selectedEvent < 0 || !m_context.sounds) return;
  TVLSound &sound = (*m_context.sounds)[m_selectedEvent];
  const bool wasBlank = IsBlank(sound.customFile);
  sound.customFile = text.trimmed();
  if (wasBlank != IsBlank(text)) refreshNode(m_tree.nodeOfEvent(m_selectedEvent));
  refreshWarning();
}

void TfrmVlCustomize::refreshWarning() {
  const QString text = m_fileNameSound->text();
  m_warning->setVisible(!IsBlank(text) && !FilePresent(text.trimmed()));
}

void TfrmVlCustomize::browseFile() {
  if (m_selectedEvent < 0 || !m_context.sounds) return;
  TVLSound &sound = (*m_context.sounds)[m_selectedEvent];
  const QString title = SafeFormat(QStringLiteral("Selecionar som '%s'"), {sound.description});
  const QString file = m_context.chooseFile ? m_context.chooseFile(title, sound.customFile)
                                            : QFileDialog::getOpenFileName(this, title, sound.customFile,
                                                                           QStringLiteral("Arquivo de áudio (*.wav)"));
  if (file.isEmpty() || !FilePresent(file)) return;
  m_fileNameSound->setText(file);
}

void TfrmVlCustomize::playSelected() {
  if (m_selectedEvent < 0 || !m_context.sounds) return;
  refreshWarning();
  if (!m_warning->isHidden()) {
    WarningBox({QStringLiteral("Arquivo não encontrado"), m_fileNameSound->text()}, m_pages->tabText(1));
    return;
  }
  if (!m_context.player) return;
  TVLSound &sound = (*m_context.sounds)[m_selectedEvent];
  const bool enabled = sound.enabled;
  sound.enabled = true;
  m_context.player->PlayEventSound(sound.event);
  sound.enabled = enabled;
}

bool TfrmVlCustomize::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_fontSample && event->type() == QEvent::MouseButtonRelease) {
    pickFont();
    return true;
  }
  if (watched == m_treeViewSound && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
    toggleSelectedSound();
    return true;
  }
  if (watched == m_treeViewSound->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      const auto *mouse = static_cast<QMouseEvent *>(event);
      m_pressedNode = -1;
      QTreeWidgetItem *item = m_treeViewSound->itemAt(mouse->position().toPoint());
      if (item && item == m_treeViewSound->currentItem() && !m_collapsed && mouse->button() == Qt::LeftButton) {
        const QRect rect = m_treeViewSound->visualItemRect(item);
        if (mouse->position().x() >= rect.left() && mouse->position().x() < rect.left() + 4 + 21)
          m_pressedNode = item->data(0, kNodeRole).toInt();
      }
    } else if (event->type() == QEvent::MouseButtonRelease) {
      const auto *mouse = static_cast<QMouseEvent *>(event);
      QTreeWidgetItem *item = m_treeViewSound->itemAt(mouse->position().toPoint());
      if (m_pressedNode >= 0 && item && item->data(0, kNodeRole).toInt() == m_pressedNode) toggleSelectedSound();
      m_pressedNode = -1;
      m_collapsed = false;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- speech ----

void TfrmVlCustomize::fillEngines() {
  m_comboBoxEngines->clear();
  int chosen = -1;
  bool headed = false;
  for (const int group : {0, 1, 2}) {
    for (int i = 0; i < m_speech->Engines().size(); ++i) {
      TMSSpeechEngineInfo info;
      if (!m_speech->GetEngineInfo(m_speech->Engines()[i], info) || voiceGroup(info) != group) continue;
      if (group == 2 && !headed && m_comboBoxEngines->count() > 0)
        addOtherLanguagesHeading();  // after the Portuguese voices
      headed = headed || group == 2;
      // named by its language in Portuguese; the engine's own name only when the language is unknown
      const QString language = languageName(info);
      m_comboBoxEngines->addItem(
          SafeFormat(QStringLiteral("%s (%s %s)"),
                     {language.isEmpty() ? info.ModeName : language, genderWord(info.Gender), ageWord(info.Age)}),
          i);
      m_comboBoxEngines->setItemData(m_comboBoxEngines->count() - 1, i, kEngineRole);
      if (!m_settings.msSpeechEngine.isNull() && info.ModeID == m_settings.msSpeechEngine)
        chosen = m_comboBoxEngines->count() - 1;
    }
  }
  m_comboBoxEngines->setCurrentIndex(chosen);
}

void TfrmVlCustomize::addOtherLanguagesHeading() {
  // A heading between the Portuguese voices and the others; it cannot be chosen.
  m_comboBoxEngines->insertSeparator(m_comboBoxEngines->count());
  m_comboBoxEngines->addItem(QStringLiteral("Outras línguas"));
  if (auto *model = qobject_cast<QStandardItemModel *>(m_comboBoxEngines->model())) {
    QStandardItem *heading = model->item(m_comboBoxEngines->count() - 1);
    heading->setFlags(heading->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
  }
}

bool TfrmVlCustomize::ensureEngine() {
  const int item = m_comboBoxEngines->currentIndex();
  if (item < 0) return false;
  const int engine = m_comboBoxEngines->itemData(item, kEngineRole).toInt();
  if (!m_speech->Selected() || m_speech->SelectedIndex() != engine) {
    try {
      m_speech->Select(m_speech->Engines().value(engine));
    } catch (const EMSpeechException &error) {
      WarningBox({QStringLiteral("Não consegui iniciar o motor de voz."), QStringLiteral("O mecanismo etornou:"),
                  QString::fromUtf8(error.what())});
      return false;
    }
  }
  return true;
}

void TfrmVlCustomize::setSpeechControls(bool on) {
  m_checkBoxUseSpeech->setChecked(on);
  m_groupSpeech->setEnabled(on);
  for (QWidget *w : {static_cast<QWidget *>(m_comboBoxEngines), static_cast<QWidget *>(m_editSpeechSound)}) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::Base, on ? QApplication::palette().color(QPalette::Base)
                                        : QApplication::palette().color(QPalette::Button));
    w->setPalette(palette);
  }
  updateSpeakButton();
}

void TfrmVlCustomize::updateSpeakButton() {
  m_btnSpeechSpeak->setEnabled(m_checkBoxUseSpeech->isChecked() && m_checkBoxUseSpeech->isEnabled() &&
                               !m_testSpeaking && !IsBlank(m_editSpeechSound->text()));
}

void TfrmVlCustomize::speakTest() {
  if (!m_checkBoxUseSpeech->isEnabled() || IsBlank(m_editSpeechSound->text()) || !ensureEngine()) return;
  m_speech->Stop();
  m_testSpeaking = true;
  m_btnSpeechSpeak->setEnabled(false);
  m_speech->Text = QStringList{m_editSpeechSound->text()};
  try {
    m_speech->Speak();
  } catch (const EMSpeechException &) {
  }
  if (!m_speech->Speaking()) {
    m_testSpeaking = false;
    updateSpeakButton();
  }
}

void TfrmVlCustomize::openSpeechInfo() {
  m_bvlMsSpeechInfo->setEnabled(false);
  if (m_context.openAddress) m_context.openAddress(m_context.speechInfoAddress);
  QTimer::singleShot(5000, this, [this] { m_bvlMsSpeechInfo->setEnabled(true); });
}

// ---- closing ----

void TfrmVlCustomize::apply() {
  m_settings.flat = m_checkBoxFlat->isChecked();
  m_applied = true;
  if (m_context.applyLook) m_context.applyLook();
}

void TfrmVlCustomize::done(int result) {
  if (m_speech->Speaking()) m_speech->Stop();
  if (m_initialised) {
    if (result == QDialog::Accepted)
      acceptChanges();
    else
      restoreOpening();
  }
  QDialog::done(result);
}

void TfrmVlCustomize::acceptChanges() {
  m_settings.flat = m_checkBoxFlat->isChecked();
  m_settings.reUseWin = m_checkBoxReuseWin->isChecked();
  m_settings.autoSpeech = m_checkBoxReadItems->isChecked();
  m_settings.autoSpeechNatural = m_checkBoxReadItemsNatural->isChecked();
  m_settings.useMSSpeech = m_checkBoxUseSpeech->isChecked();
  m_settings.informResults = m_checkBoxInformResults->isChecked();
  if (m_settings.useMSSpeech && ensureEngine()) m_settings.msSpeechEngine = m_speech->EngineInfo().ModeID;
  m_settings.showHint = m_checkBoxHints->isChecked();
  m_settings.giveInstructions = m_checkBoxInstructions->isChecked();
  m_settings.showCommentsOnTree = m_checkBoxShowComment->isChecked();
  if (m_context.sounds) m_tree.storeEnabled(*m_context.sounds);
}

void TfrmVlCustomize::restoreOpening() {
  m_settings.fontName = m_openFontName;
  m_settings.fontSize = m_openFontSize;
  m_settings.colorInitialPanel = m_openColorInitialPanel;
  m_settings.colorPanel = m_openColorPanel;
  m_settings.colorWin = m_openColorWin;
  m_settings.colorBack = m_openColorBack;
  m_settings.fontColor = m_openFontColor;
  m_settings.flat = m_openFlat;
  if (m_context.sounds) m_tree.restoreFiles(*m_context.sounds);
  if (m_applied && m_context.applyLook) m_context.applyLook();
}

// ---- layout ----

void TfrmVlCustomize::resizeEvent(QResizeEvent *event) {
  QDialog::resizeEvent(event);
  if (m_initialised) {
    layoutControls();
    refreshWarning();
  }
}

void TfrmVlCustomize::layoutControls() {
  if (!m_bvpAppearanceShow) return;
  const int strip = m_bvpAppearanceShow->height();
  m_bvhColorLeft->move(5, (strip - m_bvhColorLeft->height()) / 2);
  m_bvhColorPanel->move(m_bvpAppearanceShow->width() - m_bvhColorPanel->width() - 5,
                        (strip - m_bvhColorPanel->height()) / 2);
  const int right = m_panelAppearanceWin->width();
  m_bvhFontColor->move(right - m_bvhFontColor->width() - 5, 2);
  m_bvhFont->move(m_bvhFontColor->x() - m_bvhFont->width() - 5, 2);
  m_bvhWinColor->move(m_bvhFont->x() - m_bvhWinColor->width() - 5, 2);
  m_bvhBackgroundColor->move(2, (m_bottomStrip->height() - m_bvhBackgroundColor->height()) / 2);
  m_bvlDefaultColors->adjustSize();
  m_bvlDefaultColors->move(m_bottomStrip->width() - m_bvlDefaultColors->width() - 5,
                           (m_bottomStrip->height() - m_bvlDefaultColors->height()) / 2);
  int presetRight = m_bvlDefaultColors->x() - 10;
  for (auto it = m_presetLinks.rbegin(); it != m_presetLinks.rend(); ++it) {
    (*it)->adjustSize();
    (*it)->move(presetRight - (*it)->width(), (m_bottomStrip->height() - (*it)->height()) / 2);
    presetRight = (*it)->x() - 10;
  }
  // the sample is centred between the bottom of the window-colour button and the area's bottom
  const int top = m_bvhWinColor->y() + m_bvhWinColor->height();
  m_fontSample->adjustSize();
  m_fontSample->setGeometry(4, top + (m_panelAppearanceWin->height() - top - m_fontSample->height()) / 2, right - 8,
                            m_fontSample->height());
}

}  // namespace vl
