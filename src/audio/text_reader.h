#pragma once
// Reading a text view's body aloud with the word being spoken highlighted (an extra selection,
// the document is not changed) and kept in view; stopping clears the highlight.
#include <QObject>
#include <QPointer>
#include <QTextEdit>

namespace vl {

class TMSSpeech;

class TextReader : public QObject {
  Q_OBJECT
 public:
  TextReader(TMSSpeech &speech, QObject *parent = nullptr);

  // Speaks the view's plain text; false when it is blank or the engine cannot speak.
  bool read(QTextEdit *view);
  void stop();
  bool reading() const { return m_view != nullptr; }
  // The highlighted range [start, start + length) in the document; length 0 when none.
  int highlightStart() const { return m_start; }
  int highlightLength() const { return m_length; }

 private:
  void highlightWord(int position);
  void clearHighlight();

  TMSSpeech &m_speech;
  QPointer<QTextEdit> m_view;
  int m_start = 0;
  int m_length = 0;
};

}  // namespace vl
