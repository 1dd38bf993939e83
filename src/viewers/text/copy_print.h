#pragma once
// The copy, print, page setup and mail commands of the main window.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "viewers/text/copy_print_compose.h"
#include "viewers/text/copy_print_mail.h"

class QImage;
class QPrinter;
class QTextDocument;
class QTextEdit;

namespace vl {

class TformMain;

class CopyPrint : public QObject {
  Q_OBJECT
 public:
  explicit CopyPrint(TformMain &window);
  ~CopyPrint() override;

  void CopySelection();
  void CopyAll();
  // Footer, clipboard, empty buffer.
  void Transfer();
  void PageSetup();
  void Print();
  void SendHallOfFame();

  // Prints the current rich text view (or its selection) on `printer`.
  void printView(QPrinter &printer, bool selectionOnly);

  QTextDocument &copyBuffer() { return *m_reCopy; }  // reCopy
  QPrinter &printer() { return *m_printer; }
  QString hallOfFamePath() const;

  // The print dialog: true to print; `selection` is set when the user chose the selection range.
  // When a selection is available, `selection` on entry says whether that range is offered first.
  std::function<bool(QPrinter &printer, bool selectionAvailable, bool &selection)> printDialog;
  // The page setup dialog.
  std::function<void(QPrinter &printer)> pageSetupDialog;
  // The table viewer composes the buffer for table topics (other pages through their viewer's
  // composeCopy).
  std::function<void(QTextDocument &buffer)> composeTableCopy;
  std::function<void()> copyTableSelection;
  // Table topics: the print of the current record (the dialog's selection range, offered first)
  // or of the whole table as a sheet.
  std::function<void(QTextDocument &buffer, bool wholeTable)> composeTablePrint;
  // Scene (hot image) topics: the scene's picture, printed above its text; null when none.
  std::function<QImage()> scenePicture;
  // The web address behind a link of the shown text (see exportLinks).
  LinkAddressLookup linkAddress;
  // Searches section 1 of the hall-of-fame file for a completed game. Throws on a read error
  // (the exception's text is shown). Unset: nothing is found (no result store).
  std::function<bool(const QString &path)> findCompletedGame;
  MailComposer mail;

 private:
  void disable(const QString &command);
  bool printTable();  // false when the shown topic is not a table topic
  bool printPage();   // false when the shown page has no document to print
  TformMain &m_window;
  std::unique_ptr<QTextDocument> m_reCopy;
  std::unique_ptr<QPrinter> m_printer;
};

}  // namespace vl
