#include "shell/speech_calls.h"

namespace vl {

namespace {
SpeechBackend &backend() {
  static SpeechBackend instance;
  return instance;
}
}  // namespace

void SpeakText(const QString &text, bool wait) {
  if (backend().speakText) backend().speakText(text, wait);
}

void SpeakOrPlayRecording(DataSet &dataset, const QString &text, bool preferRecording) {
  if (backend().speakOrPlayRecording) backend().speakOrPlayRecording(dataset, text, preferRecording);
}

bool SpeechAvailable() { return backend().available && backend().available(); }

SpeechBackend setSpeechBackend(SpeechBackend next) {
  SpeechBackend previous = std::move(backend());
  backend() = std::move(next);
  return previous;
}

}  // namespace vl
