#pragma once
// AudioSink on the default sound device through one QAudioSink, fed in push mode by a timer.
// Without a device (headless machines, CI) or when the device fails, everything is silence:
// no error is shown and nothing waits.
#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <memory>

#include "audio/audio_sink.h"

class QAudioSink;
class QIODevice;
class QTimer;

namespace vl {

class QtAudioOutput : public QObject, public AudioSink {
  Q_OBJECT
 public:
  explicit QtAudioOutput(QObject *parent = nullptr);
  ~QtAudioOutput() override;

  void play(const WaveFormat &format, const char *pcm, qsizetype size) override;
  void beginStream(const WaveFormat &format, std::function<void()> finished) override;
  void appendStream(const char *pcm, qsizetype size) override;
  void endStream() override;
  void stop() override;
  qint64 playedMs() const override;

  // Whether a sound device was found (checked once, at the first sound).
  bool hasDevice();

 private:
  bool openFor(const WaveFormat &format);
  void feed();
  void finishStream();

  QAudioSink *m_sink = nullptr;
  QIODevice *m_device = nullptr;  // the sink's push device
  QTimer *m_feedTimer = nullptr;
  WaveFormat m_format;
  int m_deviceState = -1;  // -1 unknown, 0 none, 1 present
  // the memory image being played
  const char *m_pcm = nullptr;
  qsizetype m_size = 0;
  qsizetype m_written = 0;
  // the stream
  bool m_streaming = false;
  bool m_streamEnded = false;
  QByteArray m_stream;          // bytes not yet written to the device; its capacity is reused
  qsizetype m_streamBytes = 0;  // bytes appended since beginStream
  std::function<void()> m_finished;
};

}  // namespace vl
