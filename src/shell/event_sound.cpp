#include "shell/event_sound.h"

#include <utility>

namespace vl {

namespace {
EventSoundPlayer &player() {
  static EventSoundPlayer instance;
  return instance;
}
WavePlayer &wavePlayer() {
  static WavePlayer instance;
  return instance;
}
}  // namespace

void PlayEventSound(const QString &eventName) {
  if (player()) player()(eventName);
}

EventSoundPlayer setEventSoundPlayer(EventSoundPlayer next) { return std::exchange(player(), std::move(next)); }

void PlayWave(const QByteArray &wave) {
  if (wavePlayer()) wavePlayer()(wave);
}

WavePlayer setWavePlayer(WavePlayer next) { return std::exchange(wavePlayer(), std::move(next)); }

}  // namespace vl
