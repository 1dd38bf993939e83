#include "audio/sound_list.h"

namespace vl {

void TVLSounds::append(QString event, QString group, int imageIndex, QString description, int recordNumber) {
  TVLSound sound;
  sound.owner = this;
  sound.listIndex = count();
  sound.group = std::move(group);
  sound.imageIndex = imageIndex;
  sound.description = std::move(description);
  sound.recordNumber = recordNumber;
  sound.event = std::move(event);
  m_sounds.push_back(std::move(sound));
  for (TVLSound &s : m_sounds) s.owner = this;  // the vector may have moved them
}

int TVLSounds::indexOf(const QString &event) const {
  for (const TVLSound &sound : m_sounds)
    if (sound.event.compare(event, Qt::CaseInsensitive) == 0) return sound.listIndex;
  return -1;
}

TVLSound *TVLSounds::find(const QString &event) {
  const int index = indexOf(event);
  return index < 0 ? nullptr : &m_sounds[static_cast<size_t>(index)];
}

QList<SoundSetting> TVLSounds::settings() const {
  QList<SoundSetting> list;
  list.reserve(count());
  for (const TVLSound &sound : m_sounds) list.append(SoundSetting(sound.event, sound.enabled, sound.customFile));
  return list;
}

void TVLSounds::applySettings(const QList<SoundSetting> &settings) {
  for (int i = 0; i < count() && i < settings.size(); ++i) {
    m_sounds[static_cast<size_t>(i)].enabled = settings[i].enabled;
    m_sounds[static_cast<size_t>(i)].customFile = settings[i].file;
  }
}

}  // namespace vl
