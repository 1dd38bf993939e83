#include "shell/about_window.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "common/version_text.h"
#include "shell/module_properties.h"

// The resource lives in the static shell library: it is registered on first use.
static void initProgramIconResource() { Q_INIT_RESOURCE(program_icon); }
#include "common/window_utils.h"

namespace vl {

QPixmap programPicture(int size) {
  static const bool registered = (initProgramIconResource(), true);
  Q_UNUSED(registered);
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QSvgRenderer svg(QStringLiteral(":/program/vialume.svg"));
  QPainter g(&pixmap);
  g.setRenderHint(QPainter::Antialiasing);
  svg.render(&g);
  return pixmap;
}

QIcon programIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(programPicture(size));
  return icon;
}

namespace {

QDialogButtonBox *okButton(QDialog *dialog) {
  auto *buttons = new QDialogButtonBox(dialog);
  QPushButton *ok = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("buttonOk"));
  ok->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  return buttons;
}

}  // namespace

AboutWindow::AboutWindow(const QString &caption, const QString &userDataFolder, QWidget *parent) : QDialog(parent) {
  setDialogFrame(this);
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(caption);
  setModal(true);
  auto *layout = new QVBoxLayout(this);
  auto *top = new QHBoxLayout;
  auto *picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("imageProgram"));
  picture->setPixmap(programPicture(72));
  top->addWidget(picture, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  auto *name = new QLabel(QStringLiteral("Vialume"), this);
  name->setObjectName(QStringLiteral("labelProgram"));
  QFont big = name->font();
  big.setPointSize(big.pointSize() + 8);
  big.setBold(true);
  name->setFont(big);
  texts->addWidget(name);
  auto *version = new QLabel(QStringLiteral("Versão ") + VersionText(), this);
  version->setObjectName(QStringLiteral("labelVersion"));
  texts->addWidget(version);
  auto *rights = new QLabel(QStringLiteral("© 2026 Equipe Vialume. Todos os direitos reservados."), this);
  rights->setObjectName(QStringLiteral("labelRights"));
  texts->addWidget(rights);
  auto *description =
      new QLabel(QStringLiteral("Enciclopédia interativa das regras de trânsito brasileiras: legislação, sinalização, "
                                "direção defensiva, simulados de prova e jogos para aprender as placas."),
                 this);
  description->setObjectName(QStringLiteral("labelDescription"));
  description->setWordWrap(true);
  texts->addWidget(description);
  QLabel *folder = userDataFolder.isEmpty() ? nullptr : userDataFolderLabel(userDataFolder, this);
  if (folder) texts->addWidget(folder);
  top->addLayout(texts, 1);
  layout->addLayout(top);
  layout->addWidget(okButton(this));
  setFixedWidth(420);
  // A window does not grow for a wrapped label by itself: reserve its height at the width it gets.
  layout->activate();
  description->setMinimumHeight(description->heightForWidth(description->width()));
  if (folder) folder->setMinimumHeight(folder->heightForWidth(folder->width()));
  adjustSize();
}

CreditsWindow::CreditsWindow(const QString &caption, QWidget *parent) : QDialog(parent) {
  setDialogFrame(this);
  setObjectName(QStringLiteral("frmCredits"));
  setWindowTitle(caption);
  setModal(true);
  auto *layout = new QVBoxLayout(this);
  auto *text = new QTextBrowser(this);
  text->setObjectName(QStringLiteral("reCredits"));
  text->setOpenLinks(false);
  text->setHtml(QStringLiteral(
      "<h3>Vialume</h3>"
      "<p><b>Conteúdo:</b> textos próprios da equipe Vialume sobre o Código de Trânsito Brasileiro "
      "(Lei nº 9.503/1997) e as resoluções do CONTRAN, com os desenhos das placas feitos pela equipe.</p>"
      "<p><b>Programa:</b> equipe de desenvolvimento Vialume.</p>"
      "<p><b>Bibliotecas:</b> Qt, zlib, ICU, libjpeg, espeak-ng.</p>"
      "<p><b>Agradecimentos:</b> aos instrutores e alunos de autoescola que testaram as primeiras versões, "
      "e a todos que enviaram sugestões e correções.</p>"));
  layout->addWidget(text);
  layout->addWidget(okButton(this));
  resize(460, 320);
}

}  // namespace vl
