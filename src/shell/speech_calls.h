#pragma once
// Reading aloud from any window. The speech subsystem installs the backend; until then the calls
// do nothing and SpeechAvailable() is false.
#include <QString>

#include <functional>

namespace vl {

class DataSet;

struct SpeechBackend {
  // Synthesises a text; a blank text stops the speech. `wait`: returns when the speech ends
  // (bounded).
  std::function<void(const QString &text, bool wait)> speakText;
  // Reads a record aloud: its SPEECH recording or the text synthesised.
  std::function<void(DataSet &dataset, const QString &text, bool preferRecording)> speakOrPlayRecording;
  // Whether a speech engine is selected.
  std::function<bool()> available;
};

void SpeakText(const QString &text, bool wait = false);
void SpeakOrPlayRecording(DataSet &dataset, const QString &text, bool preferRecording);
bool SpeechAvailable();
// Installs the backend (an empty one makes the calls inert again); returns the previous one.
SpeechBackend setSpeechBackend(SpeechBackend backend);

}  // namespace vl
