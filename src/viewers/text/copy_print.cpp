#include "shell/command_names.h"
#include "viewers/text/copy_print.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QImage>
#include <QTextCursor>
#include <QUrl>
#include <QTextDocument>
#include <QTextEdit>

#include "common/message_box.h"
#include "common/program_files.h"
#include "common/version_text.h"
#include "viewers/text/copy_print_compose.h"
#include "shell/form_main.h"
#include "shell/node_data.h"

namespace vl {

namespace {

const QString kHallCaption = QStringLiteral("Enviar 'Hall da Fama' para publicação");

// A copy of the document reduced to [from, to), resources included.
std::unique_ptr<QTextDocument> documentRange(const QTextDocument &document, int from, int to) {
  std::unique_ptr<QTextDocument> copy(document.clone());
  QTextCursor cursor(copy.get());
  cursor.setPosition(to);
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  cursor.setPosition(0);
  cursor.setPosition(from, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  return copy;
}

}  // namespace

CopyPrint::CopyPrint(TformMain &window)
    : QObject(&window),
      m_window(window),
      m_reCopy(std::make_unique<QTextDocument>()),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  m_reCopy->setObjectName(QStringLiteral("reCopy"));
  printDialog = [&window](QPrinter &printer, bool selectionAvailable, bool &selection) {
    if (QPrinterInfo::availablePrinters().isEmpty())
      WarningBox({QStringLiteral("Nenhuma impressora está instalada."),
                  QStringLiteral("Instale uma impressora ou imprima para um arquivo.")});
    QPrintDialog dialog(&printer, &window);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, selectionAvailable);
    dialog.setPrintRange(selectionAvailable && selection ? QAbstractPrintDialog::Selection
                                                         : QAbstractPrintDialog::AllPages);
    if (dialog.exec() != QDialog::Accepted) return false;
    selection = dialog.printRange() == QAbstractPrintDialog::Selection;
    return true;
  };
  pageSetupDialog = [&window](QPrinter &printer) {
    QPageSetupDialog dialog(&printer, &window);
    dialog.exec();
  };
  window.setCommandHandler(cmd::kCopySel, [this] { CopySelection(); });
  window.setCommandHandler(cmd::kCopyAll, [this] { CopyAll(); });
  window.setCommandHandler(cmd::kPagConfig, [this] { PageSetup(); });
  window.setCommandHandler(cmd::kPrint, [this] { Print(); });
  window.setCommandHandler(cmd::kSendHall, [this] { SendHallOfFame(); });
}

CopyPrint::~CopyPrint() = default;

void CopyPrint::disable(const QString &command) {
  TformMain &window = m_window;
  window.rules().setEnabled(command, false);
  window.syncCommands();
}

void CopyPrint::CopySelection() {
  TformMain &window = m_window;
  const unsigned char kind = window.viewerKind();
  if (kind == KindTable && copyTableSelection) {
    copyTableSelection();
    return;
  }
  QTextEdit *view = window.currentRichView();
  if (!view) {
    disable(cmd::kCopySel);
    return;
  }
  const QTextCursor cursor = view->textCursor();
  if (!cursor.hasSelection()) return;
  const auto range = documentRange(*view->document(), cursor.selectionStart(), cursor.selectionEnd());
  QApplication::clipboard()->setMimeData(clipboardForms(*range, linkAddress).release());
}

void CopyPrint::CopyAll() {
  TformMain &window = m_window;
  m_reCopy->clear();
  const unsigned char kind = window.viewerKind();
  if (QTextEdit *view = window.currentRichView()) {
    const QSignalBlocker blocker(view);
    m_reCopy.reset(view->document()->clone());
    m_reCopy->setObjectName(QStringLiteral("reCopy"));
  } else if (kind == KindTable && composeTableCopy) {
    composeTableCopy(*m_reCopy);
  } else if (const auto viewer = window.currentViewer(); !viewer || !viewer->composeCopy(window, *m_reCopy)) {
    disable(cmd::kCopyAll);
    return;
  }
  Transfer();
}

void CopyPrint::Transfer() {
  TformMain &window = m_window;
  appendCopyFooter(*m_reCopy, CopyFooter{VersionText(), window.coreVersion()});
  QApplication::clipboard()->setMimeData(clipboardForms(*m_reCopy, linkAddress).release());
  m_reCopy->clear();
}

void CopyPrint::PageSetup() {
  if (pageSetupDialog) pageSetupDialog(*m_printer);
}

void CopyPrint::printView(QPrinter &printer, bool selectionOnly) {
  TformMain &window = m_window;
  QTextEdit *view = window.currentRichView();
  if (!view) return;
  const QString title = window.currentTopic() ? window.currentTopic()->Title : QString();
  if (selectionOnly && view->textCursor().hasSelection()) {
    CopySelection();
    const QTextCursor cursor = view->textCursor();
    m_reCopy = documentRange(*view->document(), cursor.selectionStart(), cursor.selectionEnd());
    m_reCopy->setObjectName(QStringLiteral("reCopy"));
    printDocument(*m_reCopy, printer, printJobTitle(title, true));
    m_reCopy->clear();
    return;
  }
  const QImage picture = window.viewerKind() == KindHotImage && scenePicture ? scenePicture() : QImage();
  if (picture.isNull()) {
    printDocument(*view->document(), printer, printJobTitle(title, false));
    return;
  }
  // a scene: its picture above its text
  std::unique_ptr<QTextDocument> scene(view->document()->clone());
  scene->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("vl-print-scene")), picture);
  QTextCursor cursor(scene.get());
  cursor.movePosition(QTextCursor::Start);
  QTextImageFormat format;
  format.setName(QStringLiteral("vl-print-scene"));
  format.setWidth(picture.width());
  format.setHeight(picture.height());
  cursor.insertImage(format);
  cursor.insertBlock();
  printDocument(*scene, printer, printJobTitle(title, false));
}

bool CopyPrint::printTable() {
  TformMain &window = m_window;
  if (window.viewerKind() != KindTable || !composeTablePrint) return false;
  bool record = true;  // the current record is offered first
  if (!printDialog || !printDialog(*m_printer, true, record)) return true;
  QTextDocument buffer;
  composeTablePrint(buffer, !record);
  const QString title = window.currentTopic() ? window.currentTopic()->Title : QString();
  printDocument(buffer, *m_printer, printJobTitle(title, record));
  return true;
}

bool CopyPrint::printPage() {
  QTextDocument buffer;
  const auto viewer = m_window.currentViewer();
  if (!viewer || !viewer->composePrint(m_window, buffer)) return false;
  bool selection = false;
  if (!printDialog || !printDialog(*m_printer, false, selection)) return true;
  const QString title = m_window.currentTopic() ? m_window.currentTopic()->Title : QString();
  printDocument(buffer, *m_printer, printJobTitle(title, false));
  return true;
}

void CopyPrint::Print() {
  TformMain &window = m_window;
  if (printTable() || printPage()) return;
  QTextEdit *view = window.currentRichView();
  if (!view) {
    disable(cmd::kPrint);
    return;
  }
  bool selection = false;
  if (!printDialog || !printDialog(*m_printer, view->textCursor().hasSelection(), selection)) return;
  printView(*m_printer, selection);
}

QString CopyPrint::hallOfFamePath() const { return m_window.sharedResultsPath(QStringLiteral(".gme")); }

void CopyPrint::SendHallOfFame() {
  const QString path = hallOfFamePath();
  bool found = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    found = findCompletedGame && findCompletedGame(path);
  } catch (const std::exception &error) {
    QApplication::restoreOverrideCursor();
    InfoBox({QStringLiteral("Ocorreu um erro durante a pesquisa no arquivo"), path, QString(),
             QString::fromUtf8(error.what()), QStringLiteral("Tente mais tarde.")},
            kHallCaption);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    found = false;
  }
  QApplication::restoreOverrideCursor();
  if (!found) {
    InfoBox({QStringLiteral("Nenhum jogo foi concluído."),
             QStringLiteral("Continue tentando. Conclua um jogo, e então envie o resultado para publicação no Hall da "
                            "Fama Nacional.")},
            kHallCaption);
    return;
  }
  mail.send(MailMessage{QStringLiteral("Hall da Fama"),
                        QStringLiteral("Caros\r\n\r\nEstou encaminhando em anexo meu Hall da Fama para eventual "
                                       "publicação no site de Vialume.\r\n\r\nAtenciosamente\r\n"),
                        {path}});
}

}  // namespace vl
