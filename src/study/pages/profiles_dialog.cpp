#include "study/pages/profiles_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "common/message_box.h"
#include "study/pages/profile_transfer.h"
#include "userdata/profile_list.h"

namespace vl {

namespace {

const QString kCaption = QStringLiteral("Alunos");
const QString kFileFilter = QStringLiteral("Aluno do Vialume (*.vlaluno)");

QPushButton *button(const QString &text, const char *name, QWidget *parent) {
  auto *b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

ProfilesDialog::ProfilesDialog(ProfileList &profiles, Purpose purpose, std::function<void()> saveActive,
                               QWidget *parent)
    : QDialog(parent), m_profiles(profiles), m_purpose(purpose), m_saveActive(std::move(saveActive)) {
  setObjectName(QStringLiteral("dlgProfiles"));
  setWindowTitle(purpose == Purpose::Start ? QStringLiteral("Quem vai estudar?") : QStringLiteral("Trocar de aluno"));
  auto *label = new QLabel(QStringLiteral("&Alunos deste computador:"), this);
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("lstProfiles"));
  label->setBuddy(m_list);
  m_list->setAccessibleName(QStringLiteral("Alunos deste computador"));

  auto *side = new QVBoxLayout;
  auto *add = button(QStringLiteral("&Novo aluno..."), "btnNewProfile", this);
  m_rename = button(QStringLiteral("&Renomear..."), "btnRenameProfile", this);
  m_remove = button(QStringLiteral("&Excluir"), "btnRemoveProfile", this);
  m_export = button(QStringLiteral("E&xportar..."), "btnExportProfile", this);
  auto *import = button(QStringLiteral("&Importar..."), "btnImportProfile", this);
  for (QPushButton *b : {add, m_rename, m_remove, m_export, import}) side->addWidget(b);
  side->addStretch();
  connect(add, &QPushButton::clicked, this, &ProfilesDialog::addLearner);
  connect(m_rename, &QPushButton::clicked, this, &ProfilesDialog::renameLearner);
  connect(m_remove, &QPushButton::clicked, this, &ProfilesDialog::removeLearner);
  connect(m_export, &QPushButton::clicked, this, &ProfilesDialog::exportLearner);
  connect(import, &QPushButton::clicked, this, &ProfilesDialog::importLearner);

  auto *buttons = new QDialogButtonBox(this);
  m_choose = buttons->addButton(purpose == Purpose::Start ? QStringLiteral("Estudar") : QStringLiteral("Trocar"),
                                QDialogButtonBox::AcceptRole);
  m_choose->setObjectName(QStringLiteral("btnChooseProfile"));
  buttons->addButton(purpose == Purpose::Start ? QStringLiteral("Sair") : QStringLiteral("Cancelar"),
                     QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(m_list, &QListWidget::currentRowChanged, this, &ProfilesDialog::updateButtons);

  auto *middle = new QHBoxLayout;
  middle->addWidget(m_list, 1);
  middle->addLayout(side);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addLayout(middle);
  layout->addWidget(buttons);
  fill(m_profiles.active());
  m_list->setFocus();
}

int ProfilesDialog::chosen() const { return current(); }
int ProfilesDialog::current() const { return m_list->currentRow(); }

void ProfilesDialog::fill(int select) {
  m_list->clear();
  for (int i = 0; i < m_profiles.count(); ++i) {
    QString text = m_profiles.profiles()[std::size_t(i)].name;
    if (m_purpose == Purpose::Switch && i == m_profiles.active()) text += QStringLiteral(" (em uso)");
    m_list->addItem(text);
  }
  m_list->setCurrentRow(std::clamp(select, 0, m_profiles.count() - 1));
  updateButtons();
}

void ProfilesDialog::updateButtons() {
  const int row = current();
  const bool any = row >= 0;
  m_choose->setEnabled(any);
  m_rename->setEnabled(any);
  m_export->setEnabled(any);
  // the learner in use keeps their files open: another must be chosen first
  m_remove->setEnabled(any && m_profiles.count() > 1 && (m_purpose == Purpose::Start || row != m_profiles.active()));
}

void ProfilesDialog::addLearner() {
  bool ok = false;
  const QString name = QInputDialog::getText(this, QStringLiteral("Novo aluno"), QStringLiteral("Nome do aluno:"),
                                             QLineEdit::Normal, QString(), &ok);
  if (!ok) return;
  if (const QString error = m_profiles.create(name); !error.isEmpty()) return WarningBox({error}, kCaption);
  fill(m_profiles.count() - 1);
}

void ProfilesDialog::renameLearner() {
  const int row = current();
  if (row < 0) return;
  bool ok = false;
  const QString name = QInputDialog::getText(this, QStringLiteral("Renomear aluno"), QStringLiteral("Novo nome:"),
                                             QLineEdit::Normal, m_profiles.profiles()[std::size_t(row)].name, &ok);
  if (!ok) return;
  if (const QString error = m_profiles.rename(row, name); !error.isEmpty()) return WarningBox({error}, kCaption);
  fill(row);
}

void ProfilesDialog::removeLearner() {
  const int row = current();
  if (row < 0) return;
  const QString name = m_profiles.profiles()[std::size_t(row)].name;
  if (!AskYesNo({QStringLiteral("Excluir o aluno \"%1\"?").arg(name),
                 QStringLiteral("As marcas de leitura, os favoritos, os comentários e o histórico de estudo dele "
                                "serão apagados deste computador.")},
                kCaption))
    return;
  // at start nobody studies yet: the last learner may go too, another becomes the last one
  if (m_purpose == Purpose::Start && row == m_profiles.active()) m_profiles.setActive(row == 0 ? 1 : 0);
  if (const QString error = m_profiles.remove(row); !error.isEmpty()) return WarningBox({error}, kCaption);
  fill(row);
}

void ProfilesDialog::exportLearner() {
  const int row = current();
  if (row < 0) return;
  if (row == m_profiles.active() && m_saveActive) m_saveActive();
  const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                .filePath(m_profiles.profiles()[std::size_t(row)].name + QStringLiteral(".vlaluno"));
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar aluno"), suggested, kFileFilter);
  if (path.isEmpty()) return;
  if (!path.endsWith(QStringLiteral(".vlaluno"), Qt::CaseInsensitive)) path += QStringLiteral(".vlaluno");
  if (const QString error = exportProfile(m_profiles, row, path); !error.isEmpty()) return ErrorBox({error}, kCaption);
  InfoBox({QStringLiteral("O aluno foi exportado para \"%1\".").arg(QDir::toNativeSeparators(path))}, kCaption);
}

void ProfilesDialog::importLearner() {
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Importar aluno"), QString(), kFileFilter);
  if (path.isEmpty()) return;
  int added = -1;
  if (const QString error = importProfile(m_profiles, path, &added); !error.isEmpty())
    return ErrorBox({error}, kCaption);
  fill(added);
}

}  // namespace vl
