#include "audio/text_reader.h"

#include <QScrollBar>

#include <algorithm>
#include <QTextBlock>
#include <QTextDocument>

#include "audio/ms_speech.h"
#include "common/text_utils.h"

namespace vl {

TextReader::TextReader(TMSSpeech &speech, QObject *parent) : QObject(parent), m_speech(speech) {
  connect(&m_speech, &TMSSpeech::OnWord, this, &TextReader::highlightWord);
  connect(&m_speech, &TMSSpeech::OnStop, this, &TextReader::clearHighlight);
}

bool TextReader::read(QTextEdit *view) {
  stop();
  if (!view) return false;
  // toPlainText keeps one character per document position (blocks end in one line break).
  const QString text = view->document()->toPlainText();
  if (IsBlank(text)) return false;
  m_speech.Text = QStringList{text};
  try {
    m_speech.Speak();
  } catch (const EMSpeechException &) {
    return false;
  }
  if (!m_speech.Speaking()) return false;
  m_view = view;
  return true;
}

void TextReader::stop() {
  if (m_view && m_speech.Speaking()) m_speech.Stop();
  clearHighlight();
}

void TextReader::highlightWord(int position) {
  if (!m_view) return;
  QTextDocument *document = m_view->document();
  QTextCursor cursor(document);
  cursor.setPosition(std::clamp(position, 0, std::max(0, document->characterCount() - 1)));
  // the word runs from the reported position over letters, digits and inner hyphens/apostrophes
  const QString text = document->toPlainText();
  int end = cursor.position();
  while (end < text.size() &&
         (text.at(end).isLetterOrNumber() || ((text.at(end) == u'-' || text.at(end) == u'\'') &&
                                              end + 1 < text.size() && text.at(end + 1).isLetterOrNumber())))
    ++end;
  if (end == cursor.position()) return;
  m_start = cursor.position();
  m_length = end - m_start;
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  QTextEdit::ExtraSelection selection;
  selection.cursor = cursor;
  selection.format.setBackground(m_view->palette().highlight());
  selection.format.setForeground(m_view->palette().highlightedText());
  m_view->setExtraSelections({selection});
  // keep the word in view without moving the caret or the user's selection
  QTextCursor probe(document);
  probe.setPosition(m_start);
  const QRect word = m_view->cursorRect(probe);
  const QRect visible = m_view->viewport()->rect();
  if (!visible.contains(word)) {
    QScrollBar *bar = m_view->verticalScrollBar();
    bar->setValue(bar->value() + word.top() - visible.height() / 3);
  }
}

void TextReader::clearHighlight() {
  m_start = m_length = 0;
  if (m_view) m_view->setExtraSelections({});
  m_view = nullptr;
}

}  // namespace vl
