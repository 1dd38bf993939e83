#pragma once
// TfrmInstructions: the instructions of a game topic with the player's personal note, which is
// read whenever the window is activated and saved when it loses the focus.
#include <QWidget>

#include "learning/instruction_note.h"
#include "shell/look.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QTextBrowser;
class QTextDocument;

namespace vl {

class TfrmInstructions : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmInstructions(QWidget *parent = nullptr);

  void setNoteFile(const QString &path);
  // The game's section; reads its note.
  void setSection(int section);
  int section() const { return m_note.section(); }
  // The instructions as rich text (RTF bytes) and the print title "Vialume: " + topic title.
  void loadInstructions(const QByteArray &rtf, const QString &topicTitle);
  void setTextSize(int level);  // the main window's text size level
  void applyLook(const LookColours &look);

  QTextBrowser *textView() const { return m_text; }
  QPlainTextEdit *noteMemo() const { return m_memo; }
  QAction *action(const QString &name) const;
  const InstructionNote &note() const { return m_note; }

  // "Atualizar nota": reads the note again.
  void readNote();
  // "Salvar": writes the memo as the note; automatic saves play no sound and report no error.
  bool saveNote(bool automatic);
  // The rich-text copy of the instructions and the note under its heading.
  void composeCopy(QTextDocument &buffer) const;

 protected:
  void changeEvent(QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void showNoteState();
  void copyAll();
  void print();
  void limitNote();

  InstructionNote m_note;
  QString m_saved;
  QTextBrowser *m_text = nullptr;
  QLabel *m_heading = nullptr;
  QLabel *m_noteState = nullptr;  // why the note cannot be edited, when it cannot
  QPlainTextEdit *m_memo = nullptr;
  QString m_title;
};

}  // namespace vl
