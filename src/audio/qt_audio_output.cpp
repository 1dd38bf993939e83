#include "audio/qt_audio_output.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace vl {

namespace {

QAudioFormat toQt(const WaveFormat &format) {
  QAudioFormat qt;
  qt.setSampleRate(static_cast<int>(format.sampleRate));
  qt.setChannelCount(format.channels);
  qt.setSampleFormat(format.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
  return qt;
}

}  // namespace

QtAudioOutput::QtAudioOutput(QObject *parent) : QObject(parent) {
  m_feedTimer = new QTimer(this);
  m_feedTimer->setInterval(10);
  connect(m_feedTimer, &QTimer::timeout, this, &QtAudioOutput::feed);
}

QtAudioOutput::~QtAudioOutput() {
  m_finished = nullptr;
  if (m_sink) m_sink->stop();
}

bool QtAudioOutput::hasDevice() {
  if (m_deviceState < 0) m_deviceState = QMediaDevices::defaultAudioOutput().isNull() ? 0 : 1;
  return m_deviceState == 1;
}

bool QtAudioOutput::openFor(const WaveFormat &format) {
  if (!hasDevice()) return false;
  if (m_sink && !(format == m_format)) {
    m_sink->stop();
    delete m_sink;
    m_sink = nullptr;
  }
  if (!m_sink) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    const QAudioFormat qtFormat = toQt(format);
    if (!device.isFormatSupported(qtFormat)) return false;
    m_sink = new QAudioSink(device, qtFormat, this);
    m_format = format;
  } else {
    m_sink->stop();
  }
  m_device = m_sink->start();
  if (!m_device || m_sink->error() != QAudio::NoError) {
    m_device = nullptr;
    m_deviceState = 0;  // a device that cannot start stays silent for the rest of the run
    return false;
  }
  return true;
}

void QtAudioOutput::play(const WaveFormat &format, const char *pcm, qsizetype size) {
  stop();
  if (size <= 0 || !openFor(format)) return;
  m_pcm = pcm;
  m_size = size;
  m_written = 0;
  feed();
  m_feedTimer->start();
}

void QtAudioOutput::beginStream(const WaveFormat &format, std::function<void()> finished) {
  stop();
  m_streaming = true;
  m_streamEnded = false;
  m_streamBytes = 0;
  m_finished = std::move(finished);
  if (openFor(format)) m_feedTimer->start();
}

void QtAudioOutput::appendStream(const char *pcm, qsizetype size) {
  if (!m_streaming || m_streamEnded || size <= 0) return;
  m_streamBytes += size;
  if (!m_device) return;  // no device: nothing to keep
  m_stream.append(pcm, size);
  feed();
}

void QtAudioOutput::endStream() {
  if (!m_streaming || m_streamEnded) return;
  m_streamEnded = true;
  if (!m_device) {
    // Silence: the stream is over as soon as it is complete, reported from the event loop.
    QTimer::singleShot(0, this, [this, streamBytes = m_streamBytes] {
      if (m_streaming && m_streamEnded && m_streamBytes == streamBytes) finishStream();
    });
  }
}

void QtAudioOutput::stop() {
  m_feedTimer->stop();
  m_pcm = nullptr;
  m_size = m_written = 0;
  m_streaming = m_streamEnded = false;
  m_stream.clear();
  m_finished = nullptr;
  if (m_sink) m_sink->reset();
  m_device = nullptr;
}

qint64 QtAudioOutput::playedMs() const {
  if (!m_sink || !m_device) return std::numeric_limits<qint64>::max();
  return m_sink->processedUSecs() / 1000;
}

void QtAudioOutput::feed() {
  if (!m_sink || !m_device) {
    m_feedTimer->stop();
    return;
  }
  if (m_sink->error() == QAudio::FatalError || m_sink->error() == QAudio::IOError) {
    const bool streaming = m_streaming;
    m_feedTimer->stop();
    m_sink->reset();
    m_device = nullptr;
    if (streaming && m_streamEnded) finishStream();
    return;
  }
  const qsizetype frame = m_format.bytesPerFrame();
  qsizetype room = m_sink->bytesFree();
  room -= room % frame;
  if (m_pcm) {
    const qsizetype n = std::min(room, m_size - m_written);
    if (n > 0) m_written += m_device->write(m_pcm + m_written, n);
    if (m_written >= m_size) {
      m_pcm = nullptr;  // all handed over; the device plays out what it holds
      m_feedTimer->stop();
    }
    return;
  }
  if (!m_streaming) {
    m_feedTimer->stop();
    return;
  }
  if (!m_stream.isEmpty() && room > 0) {
    const qsizetype n = std::min(room, m_stream.size() - m_stream.size() % frame);
    const qint64 written = n > 0 ? m_device->write(m_stream.constData(), n) : 0;
    if (written > 0) m_stream.remove(0, written);
  }
  if (m_streamEnded && m_stream.size() < frame) {
    const bool drained = m_sink->bytesFree() >= m_sink->bufferSize() || m_sink->state() == QAudio::IdleState;
    if (drained) finishStream();
  }
}

void QtAudioOutput::finishStream() {
  std::function<void()> finished = std::move(m_finished);
  m_feedTimer->stop();
  m_streaming = m_streamEnded = false;
  m_stream.clear();
  m_finished = nullptr;
  if (finished) finished();
}

}  // namespace vl
