#pragma once
// The platform layer under TMSSpeech: an enumerable list of voices and asynchronous synthesis
// to the sound device or to a wave file, with start, stop and word notifications delivered on
// the UI thread. EspeakPlatform is the production one.
#include <QObject>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <vector>

namespace vl {

struct VoiceDescription {
  QString identifier;  // the platform's own name of the voice (stable)
  QString modeName;
  QString dialect;
  std::uint16_t languageId = 0;  // Windows LANGID (0x0416 Portuguese, Brazil)
  QString manufacturer;
  QString product;
  QUuid modeId;    // derived from the identifier
  QUuid engineId;  // the same for every voice of the platform
  QString speaker;
  QString style;
  std::uint8_t gender = 0;  // 0 neutral, 1 male, 2 female
  std::uint32_t age = 30;   // 1, 3, 6, 14, 30 or 70
};

struct VoiceRanges {
  std::uint16_t pitchMax = 0, pitchMin = 0;
  std::uint32_t realTimeMax = 0, realTimeMin = 0;
  std::uint32_t speedMax = 0, speedMin = 0;
};

class SpeechPlatform : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // False when the platform has no speech (the voices found so far stay in `voices`).
  virtual bool enumerate(std::vector<VoiceDescription> &voices) = 0;
  // Whether the voice can be used now; fills its ranges.
  virtual bool prepare(const VoiceDescription &voice, VoiceRanges &ranges) = 0;
  // Starts speaking `text`; to the sound device when `file` is empty, else into that wave file.
  // Returns the job number (> 0), or 0 when it could not start (a file that cannot be created).
  virtual quint64 speak(const VoiceDescription &voice, const QString &text, const QString &file) = 0;
  // Ends the job at once; it reports audioStopped.
  virtual void stop(quint64 job) = 0;

 signals:
  void audioStarted(quint64 job);
  void audioStopped(quint64 job);
  // `position`: offset of the word in the spoken text (QString index).
  void wordReached(quint64 job, int position);
};

}  // namespace vl
