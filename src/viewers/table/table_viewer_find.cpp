// The table viewer's find dialog over the grid column, and the copy of a record.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

#include "common/message_box.h"
#include "common/safe_format.h"
#include "controls/orvanto_db_grid.h"
#include "controls/vl_db_text.h"
#include "controls/vl_image.h"
#include "data/orvanto_table.h"
#include "shell/event_sound.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "viewers/table/table_topic_rules.h"
#include "viewers/table/table_viewer.h"
#include "viewers/text/text_viewer.h"
#include "viewers/text/text_viewer_find_dialog.h"

namespace vl {

void TableViewer::openFindDialog(const QString &initialText) {
  if (m_grid->isEnabled()) m_grid->setFocus();
  if (!m_findDialog) {
    m_findDialog = new TfindDialog(&m_window);
    m_findDialog->setObjectName(QStringLiteral("findDialog"));
    connect(m_findDialog, &TfindDialog::findNext, this, &TableViewer::findDialogFind);
    connect(m_findDialog, &QDialog::finished, this, &TableViewer::findDialogClose);
  }
  FindRequest request = m_findDialog->request();
  request.text = initialText.isEmpty() ? m_search->text() : initialText;
  m_findDialog->setRequest(request);
  m_findDialog->show();
  m_findDialog->raise();
}

void TableViewer::findDialogFind(const FindRequest &request) {
  m_grid->setFocus();
  if (!FindInTable(request) || !m_findDialog) return;
  // move the dialog off the found cell
  const QRect cellRect = m_grid->SelectedCellRect();
  const QRect cell(m_grid->viewport()->mapToGlobal(cellRect.topLeft()), cellRect.size());
  QRect dialog = m_findDialog->frameGeometry();
  if (dialog.contains(cell.topLeft()) || dialog.contains(cell.bottomRight() + QPoint(0, 20))) {
    const QScreen *screen = m_findDialog->screen();
    const int screenHeight = screen ? screen->geometry().height() : 768;
    if (dialog.height() + 20 < cell.top())
      dialog.moveBottom(cell.top() - 20);
    else if (cell.top() + dialog.height() < screenHeight)
      dialog.moveTop(cell.top() + 40);
    m_findDialog->move(dialog.topLeft());
  }
}

void TableViewer::findDialogClose() {
  m_grid->setFocus();
  if (m_text && m_findDialog) m_text->searchHistory().add(m_findDialog->request().text);
}

bool TableViewer::FindInTable(const FindRequest &request) {
  if (!m_table || !m_table->active()) return false;
  const bool ignoreCase = !request.matchCase;
  const QString key = ignoreCase ? request.text.toUpper() : request.text;
  if (key.trimmed().isEmpty()) return false;
  const Field *field = m_table->findField(m_grid->columnFields().value(0).toStdString());
  if (!field) return false;
  const Bookmark start = m_table->bookmark();
  bool found = false;
  int position = 0;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_table->disableControls();
  try {
    request.down ? m_table->next() : m_table->prior();
    while (request.down ? !m_table->eof() : !m_table->bof()) {
      QString value = QString::fromStdString(field->displayText());
      if (ignoreCase) value = value.toUpper();
      position = findInValue(value, key, request.wholeWord);
      if (position > 0) {
        found = true;
        break;
      }
      request.down ? m_table->next() : m_table->prior();
    }
    if (!found && m_table->bookmarkValid(start)) m_table->gotoBookmark(start);
  } catch (...) {
    m_table->enableControls();
    QApplication::restoreOverrideCursor();
    throw;
  }
  m_table->enableControls();
  QApplication::restoreOverrideCursor();
  if (found) {
    m_grid->SetHighlightStart(position - 1);
    m_grid->SetHighlightLength(static_cast<int>(key.size()));
    m_grid->viewport()->update();
  } else {
    PlayEventSound(QStringLiteral("NOT_FOUND"));
    InfoBox({Format(QStringLiteral("Não encontrei o texto \"%s\"."), {request.text})});
  }
  return found;
}

void TableViewer::composeCopy(QTextDocument &buffer) {
  buffer.clear();
  if (!m_copyFromRecord && m_search->hasFocus()) {
    buffer.setPlainText(m_search->text());
    return;
  }
  QTextCursor cursor(&buffer);
  cursor.insertText(m_caption + QLatin1Char('\n'));
  QTextCharFormat plain;
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  const TVLDBText *panels[3] = {m_text1, m_text2, m_text3};
  for (int i = 0; i < 3; ++i) {
    if (m_fields[i].isEmpty()) continue;
    const QString text = panels[i]->caption();
    if (text.trimmed().isEmpty()) continue;
    cursor.insertText(text, i == 0 ? bold : plain);
    cursor.insertText(QStringLiteral("\n"), plain);
  }
  if (!m_fields[3].isEmpty() && !m_memo->toPlainText().isEmpty())
    cursor.insertText(m_memo->toPlainText() + QLatin1Char('\n'), plain);
  const TVLMetaFile &picture = m_image->Picture();
  if (!picture.empty() && picture.NaturalWidth() > 0) {
    const int h = std::max(1, 60 * picture.NaturalHeight() / picture.NaturalWidth());
    const QImage image = picture.image(QSize(60, h));
    buffer.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("vl-copy-picture")), image);
    QTextImageFormat format;
    format.setName(QStringLiteral("vl-copy-picture"));
    format.setWidth(60);
    format.setHeight(h);
    cursor.insertImage(format);
    cursor.insertText(QStringLiteral("\n"), plain);
  }
  cursor.insertText(QStringLiteral("\n"), plain);
}

void TableViewer::copySelection() {
  QString text;
  if (m_search->hasFocus() || !m_copyFromRecord) text = m_search->selectedText();
  if (text.isEmpty() && m_copyFromRecord)
    text = m_memo->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

}  // namespace vl
