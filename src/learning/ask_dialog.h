#pragma once
// The ask dialog TfrmGet (a question, a one-line text entry or an information message, each with a
// large picture) and the calls that show it.
#include <QDialog>

#include <functional>

#include "learning/ask_pictures.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vl {

enum class AskMode { Question = 0, TextEntry = 1, Information = 2 };

class TfrmGet : public QDialog {
  Q_OBJECT
 public:
  TfrmGet(AskMode mode, const QString &caption, const QString &text, int pictureIndex, PictureSet set,
          QWidget *owner = nullptr);

  AskMode mode() const { return m_mode; }
  QString enteredText() const;
  void setEnteredText(const QString &text);

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void layOut(const QString &text);

  AskMode m_mode;
  QLabel *m_label = nullptr;
  QLineEdit *m_edit = nullptr;
  QLabel *m_picture = nullptr;
  QPushButton *m_yes = nullptr;
  QPushButton *m_cancel = nullptr;
  QPushButton *m_ok = nullptr;
};

// What the calls below hand to the presenter.
struct AskRequest {
  AskMode mode = AskMode::Question;
  QString caption;
  QString text;  // question, label or message ("|" already turned into line breaks)
  int pictureIndex = 0;
  PictureSet set = PictureSet::Misc;
  QString entry;  // text entry: the default text
  bool speak = false;
};
struct AskAnswer {
  bool confirmed = false;
  QString entry;
};
// Replaces the modal dialog (tests answer the requests); an empty one restores it. Returns the previous.
using AskPresenter = std::function<AskAnswer(const AskRequest &)>;
AskPresenter setAskPresenter(AskPresenter presenter);

// True unless cancelled; beeps first when sounds are on.
bool AskQuestion(QWidget *owner, const QString &caption, const QString &text, int pictureIndex, PictureSet set);
// True unless cancelled; on OK `text` receives the entry, trimmed.
bool AskString(QWidget *owner, const QString &caption, const QString &label, int pictureIndex, PictureSet set,
               QString &text);
// Modal, OK only; with `speak` the text is read aloud while the dialog is open.
void ShowInformation(QWidget *owner, const QString &caption, const QString &text, bool speak, int pictureIndex,
                     PictureSet set);

}  // namespace vl
