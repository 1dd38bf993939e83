#include "audio/espeak_platform.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <limits>

#include <espeak-ng/speak_lib.h>

#include "audio/audio_sink.h"

namespace vl {

namespace {

const QUuid &voiceNamespace() {
  static const QUuid id(QStringLiteral("{6f1c2d0e-8a43-5b7e-9d21-3c4b5a6e7f80}"));
  return id;
}

qint64 nowMs() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock.elapsed();
}

std::uint32_t ageBucket(unsigned years) {
  if (years == 0) return 30;  // not given: an adult voice
  if (years < 2) return 1;
  if (years < 5) return 3;
  if (years < 10) return 6;
  if (years < 18) return 14;
  if (years < 60) return 30;
  return 70;
}

}  // namespace

std::uint16_t languageIdForTag(const QString &tag) {
  static const QHash<QString, std::uint16_t> ids = {
      {"pt-br", 0x0416}, {"pt", 0x0816},     {"pt-pt", 0x0816},  {"en", 0x0809},
      {"en-gb", 0x0809}, {"en-us", 0x0409},  {"en-029", 0x2409}, {"en-gb-scotland", 0x0809},
      {"es", 0x0C0A},    {"es-419", 0x580A}, {"fr", 0x040C},     {"fr-fr", 0x040C},
      {"fr-be", 0x080C}, {"fr-ch", 0x100C},  {"de", 0x0407},     {"it", 0x0410},
      {"ca", 0x0403},    {"gl", 0x0456},     {"eu", 0x042D},     {"ro", 0x0418},
      {"nl", 0x0413},    {"da", 0x0406},     {"sv", 0x041D},     {"nb", 0x0414},
      {"fi", 0x040B},    {"is", 0x040F},     {"pl", 0x0415},     {"cs", 0x0405},
      {"sk", 0x041B},    {"sl", 0x0424},     {"hr", 0x041A},     {"sr", 0x081A},
      {"bs", 0x141A},    {"hu", 0x040E},     {"el", 0x0408},     {"ru", 0x0419},
      {"uk", 0x0422},    {"bg", 0x0402},     {"mk", 0x042F},     {"tr", 0x041F},
      {"ar", 0x0401},    {"he", 0x040D},     {"fa", 0x0429},     {"hi", 0x0439},
      {"ja", 0x0411},    {"ko", 0x0412},     {"cmn", 0x0804},    {"yue", 0x0C04},
      {"vi", 0x042A},    {"id", 0x0421},     {"ms", 0x043E},     {"th", 0x041E},
      {"et", 0x0425},    {"lv", 0x0426},     {"lt", 0x0427},     {"af", 0x0436},
      {"sq", 0x041C},    {"hy", 0x042B},     {"ka", 0x0437},     {"cy", 0x0452},
      {"ga", 0x083C},    {"la", 0x0476},     {"sw", 0x0441},     {"ta", 0x0449},
      {"bn", 0x0445}};
  return ids.value(tag.toLower(), 0);
}

// Lives in the worker thread; the only code that calls into libespeak-ng.
class EspeakWorker : public QObject {
 public:
  // The one worker of the process, created by the first platform on the UI thread.
  static EspeakWorker *instance() {
    static EspeakWorker *worker = [] {
      auto *thread = new QThread;  // lives until the process ends, as the library's state does
      thread->setObjectName(QStringLiteral("speech"));
      auto *w = new EspeakWorker;
      w->moveToThread(thread);
      thread->start();
      return w;
    }();
    return worker;
  }

  quint64 registerPlatform(EspeakPlatform *platform) {
    const quint64 id = ++m_lastPlatform;
    platforms().insert(id, platform);
    return id;
  }
  void unregisterPlatform(quint64 id) { platforms().remove(id); }
  quint64 newJob() { return ++m_lastJob; }
  void cancel(quint64 job) {
    QMutexLocker lock(&m_mutex);
    m_cancelled.insert(job);
  }

  bool initialise() {
    if (m_rate == 0) {
      m_rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 60, nullptr, espeakINITIALIZE_DONT_EXIT);
      if (m_rate <= 0)
        m_rate = -1;
      else
        espeak_SetSynthCallback(&EspeakWorker::callback);
    }
    return m_rate > 0;
  }

  bool enumerate(std::vector<VoiceDescription> *voices) {
    if (!initialise()) return false;
    const espeak_VOICE **list = espeak_ListVoices(nullptr);
    if (!list) return false;
    const QUuid engine = QUuid::createUuidV5(voiceNamespace(), QStringLiteral("espeak-ng"));
    for (; *list; ++list) {
      const espeak_VOICE &v = **list;
      const QString identifier = QString::fromUtf8(v.identifier ? v.identifier : "");
      if (identifier.isEmpty() || identifier.startsWith(QLatin1String("mb/"))) continue;  // external synthesiser
      VoiceDescription d;
      d.identifier = identifier;
      d.modeName = QString::fromUtf8(v.name ? v.name : "").replace(QLatin1Char('_'), QLatin1Char(' '));
      const char *languages = v.languages;
      d.dialect = languages && *languages ? QString::fromUtf8(languages + 1) : QString();
      d.languageId = languageIdForTag(d.dialect);
      d.manufacturer = QStringLiteral("eSpeak NG");
      d.product = QStringLiteral("eSpeak NG %1").arg(QString::fromUtf8(espeak_Info(nullptr)));
      d.modeId = QUuid::createUuidV5(voiceNamespace(), identifier);
      d.engineId = engine;
      d.speaker = d.modeName;
      d.style = QStringLiteral("normal");
      d.gender = v.gender == 1 || v.gender == 2 ? v.gender : 0;
      d.age = ageBucket(v.age);
      voices->push_back(std::move(d));
    }
    return true;
  }

  bool useVoice(const QString &identifier) {
    if (!initialise()) return false;
    if (identifier == m_voice) return true;
    if (espeak_SetVoiceByName(identifier.toUtf8().constData()) != EE_OK) return false;
    m_voice = identifier;
    return true;
  }

  void synthesise(quint64 platform, quint64 job, const QString &voice, const QString &text, const QString &file) {
    m_platformId = platform;
    m_job = job;
    if (cancelled(job) || !useVoice(voice)) {
      done(job, !file.isEmpty());
      return;
    }
    m_file.reset();
    m_fileBytes = 0;
    if (!file.isEmpty()) {
      m_file = std::make_unique<QFile>(file);
      if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        m_file.reset();
      else
        m_file->write(waveHeader(format(), 0).c_str(), static_cast<qint64>(kWaveHeaderSize));
    }
    // Positions come back in code points; the map turns them into QString offsets.
    m_offsets.clear();
    for (int i = 0; i < text.size(); ++i) {
      m_offsets.push_back(i);
      if (text.at(i).isHighSurrogate() && i + 1 < text.size()) ++i;
    }
    m_offsets.push_back(static_cast<int>(text.size()));
    const QByteArray utf8 = text.toUtf8();
    espeak_Synth(utf8.constData(), static_cast<size_t>(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                 espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, this);
    if (m_file) {
      if (m_fileBytes & 1) m_file->write("", 1);
      m_file->seek(0);
      m_file->write(waveHeader(format(), static_cast<std::uint32_t>(m_fileBytes)).c_str(),
                    static_cast<qint64>(kWaveHeaderSize));
      m_file->close();
      m_file.reset();
    }
    done(job, !file.isEmpty());
    QMutexLocker lock(&m_mutex);
    m_cancelled.remove(job);
  }

  WaveFormat format() const {
    WaveFormat f;
    f.channels = 1;
    f.bitsPerSample = 16;
    f.sampleRate = static_cast<std::uint32_t>(m_rate > 0 ? m_rate : 22050);
    return f;
  }

 private:
  static int callback(short *samples, int count, espeak_EVENT *events) {
    auto *self = events ? static_cast<EspeakWorker *>(events->user_data) : nullptr;
    if (!self) return 0;
    return self->received(samples, count, events) ? 0 : 1;
  }

  bool cancelled(quint64 job) {
    QMutexLocker lock(&m_mutex);
    return m_cancelled.contains(job);
  }

  // Runs `call` on the UI thread with the platform of the current job, if it still exists.
  template <class F>
  void post(F call) {
    QMetaObject::invokeMethod(
        qApp,
        [id = m_platformId, call] {
          if (EspeakPlatform *p = platforms().value(id)) call(p);
        },
        Qt::QueuedConnection);
  }

  static QHash<quint64, EspeakPlatform *> &platforms() {  // UI thread only
    static QHash<quint64, EspeakPlatform *> table;
    return table;
  }

  bool received(short *samples, int count, espeak_EVENT *events) {
    const quint64 job = m_job;
    if (cancelled(job)) return false;  // stopped: abort the synthesis
    for (espeak_EVENT *e = events; e->type != espeakEVENT_LIST_TERMINATED; ++e) {
      if (e->type != espeakEVENT_WORD) continue;
      const int point = std::clamp(e->text_position - 1, 0, static_cast<int>(m_offsets.size()) - 1);
      const int position = m_offsets[static_cast<size_t>(point)];
      const int audioMs = e->audio_position;
      post([job, position, audioMs](EspeakPlatform *p) { p->onWord(job, position, audioMs); });
    }
    if (samples && count > 0) {
      const auto bytes = static_cast<qsizetype>(count) * 2;
      if (m_file) {
        m_file->write(reinterpret_cast<const char *>(samples), bytes);
        m_fileBytes += bytes;
      } else {
        QByteArray pcm(reinterpret_cast<const char *>(samples), bytes);
        post([job, pcm](EspeakPlatform *p) { p->onPcm(job, pcm); });
      }
    }
    return true;
  }

  void done(quint64 job, bool toFile) {
    post([job, toFile](EspeakPlatform *p) { p->onDone(job, toFile); });
  }

  quint64 m_lastPlatform = 0;  // UI thread
  quint64 m_lastJob = 0;       // UI thread
  QMutex m_mutex;
  QSet<quint64> m_cancelled;
  quint64 m_platformId = 0;  // worker thread: the platform of the current job
  int m_rate = 0;            // 0 not yet initialised, -1 failed
  QString m_voice;
  quint64 m_job = 0;
  std::unique_ptr<QFile> m_file;
  qint64 m_fileBytes = 0;
  std::vector<int> m_offsets;
};

EspeakPlatform::EspeakPlatform(AudioSink &sink, QObject *parent) : SpeechPlatform(parent), m_sink(sink) {
  m_worker = EspeakWorker::instance();
  m_id = m_worker->registerPlatform(this);
  m_wordTimer.setInterval(20);
  connect(&m_wordTimer, &QTimer::timeout, this, [this] { dispatchWords(false); });
}

EspeakPlatform::~EspeakPlatform() {
  if (m_current) m_worker->cancel(m_current);
  m_worker->unregisterPlatform(m_id);
  m_sink.stop();
}

bool EspeakPlatform::enumerate(std::vector<VoiceDescription> &voices) {
  bool ok = false;
  QMetaObject::invokeMethod(
      m_worker, [&] { ok = m_worker->enumerate(&voices); }, Qt::BlockingQueuedConnection);
  return ok;
}

bool EspeakPlatform::prepare(const VoiceDescription &voice, VoiceRanges &ranges) {
  bool ok = false;
  QMetaObject::invokeMethod(
      m_worker, [&] { ok = m_worker->useVoice(voice.identifier); }, Qt::BlockingQueuedConnection);
  if (!ok) return false;
  ranges.pitchMin = 0;
  ranges.pitchMax = 100;
  ranges.speedMin = espeakRATE_MINIMUM;
  ranges.speedMax = espeakRATE_MAXIMUM;
  ranges.realTimeMin = 0;
  ranges.realTimeMax = 100;
  return true;
}

quint64 EspeakPlatform::speak(const VoiceDescription &voice, const QString &text, const QString &file) {
  if (!file.isEmpty()) {
    QFile probe(file);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
  }
  if (m_current) stop(m_current);
  const quint64 job = m_worker->newJob();
  m_current = job;
  m_started = false;
  m_toFile = !file.isEmpty();
  m_words.clear();
  m_speakStartMs = nowMs();
  m_firstPcmMs = -1;
  if (!m_toFile) {
    WaveFormat format;
    QMetaObject::invokeMethod(
        m_worker,
        [&] {
          m_worker->initialise();
          format = m_worker->format();
        },
        Qt::BlockingQueuedConnection);
    m_sink.beginStream(format, [this, job] { finishJob(job); });
  }
  const QString voiceId = voice.identifier;
  QMetaObject::invokeMethod(
      m_worker, [w = m_worker, id = m_id, job, voiceId, text, file] { w->synthesise(id, job, voiceId, text, file); },
      Qt::QueuedConnection);
  return job;
}

void EspeakPlatform::stop(quint64 job) {
  if (job == 0 || job != m_current) return;
  m_worker->cancel(job);
  if (!m_toFile) m_sink.stop();
  m_current = 0;
  m_words.clear();
  m_wordTimer.stop();
  QMetaObject::invokeMethod(
      this, [this, job] { emit audioStopped(job); }, Qt::QueuedConnection);
}

void EspeakPlatform::onPcm(quint64 job, const QByteArray &pcm) {
  if (job != m_current) return;
  if (!m_started) {
    m_started = true;
    m_firstPcmMs = nowMs() - m_speakStartMs;
    emit audioStarted(job);
    m_wordTimer.start();
  }
  m_sink.appendStream(pcm.constData(), pcm.size());
}

void EspeakPlatform::onWord(quint64 job, int position, int audioMs) {
  if (job != m_current) return;
  m_words.push_back({position, audioMs});
  if (m_toFile) dispatchWords(true);
}

void EspeakPlatform::onDone(quint64 job, bool toFile) {
  if (job != m_current) return;
  if (toFile) {
    if (!m_started) emit audioStarted(job);
    m_started = true;
    dispatchWords(true);
    finishJob(job);
    return;
  }
  m_sink.endStream();  // finishJob follows when the device has played everything
}

void EspeakPlatform::dispatchWords(bool all) {
  const qint64 played = all ? std::numeric_limits<qint64>::max() : m_sink.playedMs();
  const quint64 job = m_current;
  while (!m_words.empty() && m_words.front().audioMs <= played && job == m_current) {
    const Word word = m_words.front();
    m_words.pop_front();
    emit wordReached(job, word.position);
  }
}

void EspeakPlatform::finishJob(quint64 job) {
  if (job != m_current) return;
  dispatchWords(true);
  m_wordTimer.stop();
  m_current = 0;
  if (!m_started) emit audioStarted(job);
  emit audioStopped(job);
}

}  // namespace vl
