#include "shell/command_names.h"
#include "learning/instructions_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include "common/message_box.h"
#include "common/system_error.h"
#include "formats/rtf/rtf_reader.h"
#include "shell/event_sound.h"
#include "shell/rich_zoom.h"
#include "shell/text_size.h"
#include "viewers/text/copy_print_compose.h"

namespace vl {

namespace {

struct CommandEntry {
  const char *name, *caption, *hint;
  QKeySequence key;
};

}  // namespace

TfrmInstructions::TfrmInstructions(QWidget *parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmInstructions"));
  setWindowTitle(QStringLiteral("Instruções"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(2);
  m_text = new QTextBrowser(this);
  m_text->setObjectName(QStringLiteral("reInstructions"));
  m_text->setReadOnly(true);
  m_text->setOpenLinks(false);
  m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  m_text->setContextMenuPolicy(Qt::CustomContextMenu);
  m_heading = new QLabel(QStringLiteral("  Observação"), this);
  m_heading->setObjectName(QStringLiteral("labelNote"));
  QFont bold = m_heading->font();
  bold.setBold(true);
  m_heading->setFont(bold);
  m_memo = new QPlainTextEdit(this);
  m_memo->setObjectName(QStringLiteral("memoNote"));
  m_memo->setTabChangesFocus(true);
  m_memo->setFixedHeight(5 * m_memo->fontMetrics().height() + 12);
  m_memo->setReadOnly(true);
  connect(m_memo, &QPlainTextEdit::textChanged, this, &TfrmInstructions::limitNote);
  m_noteState = new QLabel(this);
  m_noteState->setObjectName(QStringLiteral("labelNoteState"));
  m_noteState->setWordWrap(true);
  m_noteState->setStyleSheet(QStringLiteral("color:#8a4b00"));
  m_noteState->hide();
  layout->addWidget(m_text, 1);
  layout->addWidget(m_heading);
  layout->addWidget(m_noteState);
  layout->addWidget(m_memo);

  const CommandEntry commands[] = {
      {cmd::kRefreshNote, "Atualizar nota", "Lê a observação guardada.", QKeySequence(Qt::Key_F5)},
      {cmd::kSaveNote, "Salvar", "Salva a observação.", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {cmd::kCopyAll, "&Copiar todo", "Copia as Instruções e Observação", QKeySequence(Qt::CTRL | Qt::Key_C)},
      {cmd::kPrint, "Imprimir", "Imprime as Instruções e Observação", QKeySequence(Qt::CTRL | Qt::Key_P)}};
  for (const CommandEntry &c : commands) {
    auto *a = new QAction(QString::fromUtf8(c.caption), this);
    a->setObjectName(QLatin1String(c.name));
    a->setStatusTip(QString::fromUtf8(c.hint));
    a->setToolTip(QString(a->text()).remove(u'&'));
    a->setShortcut(c.key);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
  }
  connect(action(cmd::kRefreshNote), &QAction::triggered, this, [this] {
    readNote();
    m_text->viewport()->update();
  });
  connect(action(cmd::kSaveNote), &QAction::triggered, this, [this] { saveNote(false); });
  connect(action(cmd::kCopyAll), &QAction::triggered, this, &TfrmInstructions::copyAll);
  connect(action(cmd::kPrint), &QAction::triggered, this, &TfrmInstructions::print);
  action(cmd::kSaveNote)->setEnabled(false);
  connect(m_text, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
    QMenu menu(this);
    menu.addAction(action(cmd::kCopyAll));
    menu.addAction(action(cmd::kPrint));
    menu.exec(m_text->viewport()->mapToGlobal(at));
  });

  setMinimumSize(250, 200);
  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    resize(std::max(250, area.width() / 3), std::max(200, area.height() * 2 / 3));
    move(area.center() - rect().center());
  }
}

QAction *TfrmInstructions::action(const QString &name) const { return findChild<QAction *>(name); }

void TfrmInstructions::setNoteFile(const QString &path) { m_note.setFile(path); }

void TfrmInstructions::setSection(int section) {
  m_note.setSection(section);
  readNote();
}

void TfrmInstructions::loadInstructions(const QByteArray &rtf, const QString &topicTitle) {
  QTextDocument *document = m_text->document();
  document->clear();
  readRtf(rtf, document);
  m_title = QStringLiteral("Vialume: ") + topicTitle;
  document->setMetaInformation(QTextDocument::DocumentTitle, m_title);
  m_text->moveCursor(QTextCursor::Start);
  m_text->ensureCursorVisible();
}

void TfrmInstructions::setTextSize(int level) { applyZoom(m_text, TextSizeLevels::ratio(level)); }

void TfrmInstructions::applyLook(const LookColours &look) {
  const bool flat = look.flat;
  setPalette(lookPalette(look, LookArea::Panel));
  setAutoFillBackground(true);
  for (QFrame *frame : {static_cast<QFrame *>(m_text), static_cast<QFrame *>(m_memo)}) {
    frame->setFrameShape(flat ? QFrame::Box : QFrame::StyledPanel);
    frame->setFrameShadow(flat ? QFrame::Plain : QFrame::Sunken);
  }
}

void TfrmInstructions::readNote() {
  const QSignalBlocker blocker(m_memo);
  if (!m_note.read()) {
    m_memo->clear();
    m_memo->setReadOnly(true);
  } else {
    m_memo->setPlainText(m_note.text());
    m_memo->setReadOnly(!m_note.editable());
  }
  m_saved = m_memo->toPlainText();
  action(cmd::kSaveNote)->setEnabled(m_note.loaded() && m_note.editable());
  showNoteState();
}

// Typing into a note that cannot be kept is refused; the window says why instead of staying mute.
void TfrmInstructions::showNoteState() {
  QString state;
  if (!m_note.loaded())
    state = QStringLiteral("A observação não está disponível: o arquivo do Hall da Fama (%1) não pôde ser lido.")
                .arg(m_note.file());
  else if (!m_note.editable())
    state = QStringLiteral(
                "Somente leitura: o arquivo do Hall da Fama (%1) não pode ser gravado, por isso a observação "
                "não pode ser alterada.")
                .arg(m_note.file());
  m_noteState->setText(state);
  m_noteState->setVisible(!state.isEmpty() && !m_note.file().isEmpty());
  m_memo->setToolTip(state);
}

bool TfrmInstructions::saveNote(bool automatic) {
  if (!m_note.loaded()) return false;
  if (!automatic) PlayEventSound(QStringLiteral("CLICK"));
  const QString text = m_memo->toPlainText();
  if (m_note.save(text)) {
    m_saved = text;
    return true;
  }
  if (!automatic)
    ErrorBox({QStringLiteral("Não será posível guardar a Observação."), QString(),
              QStringLiteral("Arquivo: ") + m_note.file(), SystemErrorText(m_note.errorCode())},
             windowTitle());
  return false;
}

void TfrmInstructions::limitNote() {
  const QString text = m_memo->toPlainText();
  if (text.size() <= InstructionNote::kMaxLength) return;
  const QSignalBlocker blocker(m_memo);
  QTextCursor cursor = m_memo->textCursor();
  const int position = std::min(cursor.position(), InstructionNote::kMaxLength);
  m_memo->setPlainText(text.left(InstructionNote::kMaxLength));
  cursor = m_memo->textCursor();
  cursor.setPosition(position);
  m_memo->setTextCursor(cursor);
  QApplication::beep();
}

void TfrmInstructions::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  if (isActiveWindow()) {
    readNote();
  } else if (m_note.loaded() && m_note.editable() && m_memo->toPlainText() != m_saved) {
    saveNote(true);
  }
}

void TfrmInstructions::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TfrmInstructions::composeCopy(QTextDocument &buffer) const {
  buffer.clear();
  QTextCursor cursor(&buffer);
  cursor.insertFragment(QTextDocumentFragment(m_text->document()));
  cursor.movePosition(QTextCursor::End);
  cursor.insertBlock();
  QTextCharFormat heading;
  heading.setFontWeight(QFont::Bold);
  cursor.insertText(m_heading->text(), heading);
  cursor.insertBlock();
  cursor.insertText(m_memo->toPlainText(), QTextCharFormat());
  buffer.setMetaInformation(QTextDocument::DocumentTitle, m_title);
}

void TfrmInstructions::copyAll() {
  PlayEventSound(QStringLiteral("CLICK"));
  QTextDocument copy;
  composeCopy(copy);
  QApplication::clipboard()->setMimeData(clipboardForms(copy).release());
}

void TfrmInstructions::print() {
  PlayEventSound(QStringLiteral("CLICK"));
  QPrinter printer;
  printer.setDocName(m_title);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  QTextDocument copy;
  composeCopy(copy);
  copy.print(&printer);
}

}  // namespace vl
