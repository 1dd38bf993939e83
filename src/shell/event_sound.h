#pragma once
// Event sounds by name ("CLICK", "OPEN_TOPIC", "LINK", ...). The sound subsystem installs the
// player; until then every call is silent.
#include <QByteArray>
#include <QString>

#include <functional>

namespace vl {

using EventSoundPlayer = std::function<void(const QString &eventName)>;

void PlayEventSound(const QString &eventName);
// Installs the player (an empty function makes the calls silent again); returns the previous one.
EventSoundPlayer setEventSoundPlayer(EventSoundPlayer player);

// Wave files held in memory (the recordings of table records), played by the same subsystem.
using WavePlayer = std::function<void(const QByteArray &wave)>;

void PlayWave(const QByteArray &wave);
// Installs the player (an empty function makes the calls silent again); returns the previous one.
WavePlayer setWavePlayer(WavePlayer player);

}  // namespace vl
