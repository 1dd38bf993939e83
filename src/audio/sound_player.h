#pragma once
// Event sounds and wave playing: the sound table, its sound list and the play buffer that every
// recording is copied into before it plays (20480 bytes at first, grows, never shrinks).
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "audio/audio_flags.h"
#include "audio/sound_list.h"
#include "audio/wave_format.h"

class QWidget;

namespace vl {

class AudioSink;
class Field;
class ModuleDatabase;
class ModuleTable;

inline constexpr std::size_t kPlayBufferSize = 20480;

class SoundPlayer {
 public:
  SoundPlayer(AudioSink &sink, const AudioFlags &flags);
  ~SoundPlayer();

  // Reads the event list of the table `name` in the order of its index "ACTION". On an error the
  // error box (captioned with the table's name) tells that there will be no sound; the events
  // read before the error stay in the list, but none plays.
  bool LoadSoundTable(ModuleDatabase &database, const QString &name);
  void FreeSoundTable();
  bool loaded() const { return m_table != nullptr; }

  // Plays an event's sound; an empty name stops every sound and the speech (see setSpeechStop).
  void PlayEventSound(const QString &event);
  // Plays a wave blob of a record; nothing when the field is null or sounds are off.
  void PlayWaveData(const Field &field);
  void PlayWaveData(ModuleTable &table, const QString &field);
  // Plays the bytes of a wave file already read (a record's picture field holding a sound).
  void PlayWaveBytes(const char *data, std::size_t size);
  void PlayWaveFile(const QString &path);
  // Purge.
  void stopWave();

  // Called by PlayEventSound(none) to stop the speech when it is speaking.
  void setSpeechStop(std::function<void()> stop) { m_speechStop = std::move(stop); }

  TVLSounds &sounds() { return m_sounds; }
  std::size_t bufferCapacity() const { return m_buffer.size(); }
  // Why the last sound did not play (empty when it played or nothing was asked).
  QString lastError() const { return m_lastError; }

 private:
  // Makes room for `size` bytes in the play buffer.
  char *reserve(std::size_t size);
  void playBuffer(std::size_t size);

  AudioSink &m_sink;
  const AudioFlags &m_flags;
  std::unique_ptr<ModuleTable> m_table;
  const Field *m_fileField = nullptr;  // FILE of the table's component, when it has one
  TVLSounds m_sounds;
  std::vector<char> m_buffer;
  std::function<void()> m_speechStop;
  QString m_lastError;
};

}  // namespace vl
