#pragma once
// Where PCM goes: the sound device (QtAudioOutput) or, in tests and benchmarks, a recorder.
#include <QtGlobal>

#include <functional>

#include "audio/wave_format.h"

namespace vl {

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // Plays a whole PCM image asynchronously from memory that the caller keeps unchanged until the
  // next stop() or play(); whatever was playing stops first.
  virtual void play(const WaveFormat &format, const char *pcm, qsizetype size) = 0;
  // A stream of PCM whose end is not known yet (speech): begin, append any number of times, end.
  // `finished` is called (on the UI thread, never from inside these calls) when the last byte
  // has been played after end(), or at once when there is no device; not after stop().
  virtual void beginStream(const WaveFormat &format, std::function<void()> finished) = 0;
  virtual void appendStream(const char *pcm, qsizetype size) = 0;
  virtual void endStream() = 0;
  // Purge: silence at once.
  virtual void stop() = 0;
  // Milliseconds of the current sound or stream already heard (all of it without a device).
  virtual qint64 playedMs() const = 0;
};

}  // namespace vl
