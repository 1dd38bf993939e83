#pragma once
// SpeechPlatform on libespeak-ng. The library is not thread-safe: every call into it runs in one
// worker thread; its PCM and word events come back to the UI thread queued, the PCM goes to our
// own AudioSink and the words are reported when playing reaches them. The worker thread is
// started with the first platform and serves every platform of the process until it ends.
#include <QByteArray>
#include <QTimer>

#include <deque>
#include <memory>

#include "audio/speech_platform.h"
#include "audio/wave_format.h"

namespace vl {

class AudioSink;
class EspeakWorker;

class EspeakPlatform : public SpeechPlatform {
  Q_OBJECT
 public:
  // `sink` receives the PCM of speech to the sound device; it must outlive the platform.
  explicit EspeakPlatform(AudioSink &sink, QObject *parent = nullptr);
  ~EspeakPlatform() override;

  bool enumerate(std::vector<VoiceDescription> &voices) override;
  bool prepare(const VoiceDescription &voice, VoiceRanges &ranges) override;
  quint64 speak(const VoiceDescription &voice, const QString &text, const QString &file) override;
  void stop(quint64 job) override;

  // Milliseconds from speak() to the first PCM of the current job (-1 before it); for benchmarks.
  qint64 firstPcmLatencyMs() const { return m_firstPcmMs; }

 private:
  friend class EspeakWorker;
  void onPcm(quint64 job, const QByteArray &pcm);
  void onWord(quint64 job, int position, int audioMs);
  void onDone(quint64 job, bool toFile);
  void dispatchWords(bool all);
  void finishJob(quint64 job);

  AudioSink &m_sink;
  EspeakWorker *m_worker = nullptr;  // shared by every platform: the library is process-wide
  quint64 m_id = 0;                  // this platform's number in the dispatch table
  quint64 m_current = 0;             // the job whose audio is playing or coming
  bool m_started = false;
  bool m_toFile = false;
  struct Word {
    int position;
    int audioMs;
  };
  std::deque<Word> m_words;
  QTimer m_wordTimer;
  qint64 m_speakStartMs = 0;
  qint64 m_firstPcmMs = -1;
};

// The Windows language identifier of an espeak language tag ("pt-br" -> 0x0416); 0 when unknown.
std::uint16_t languageIdForTag(const QString &tag);

}  // namespace vl
