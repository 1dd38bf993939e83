#pragma once
// The event sounds of the sound table "Sons": one TVLSound per event in the order of the index
// "ACTION", looked up by event name ignoring case.
#include <QList>
#include <QString>

#include <vector>

#include "userdata/settings.h"

namespace vl {

class TVLSounds;

struct TVLSound {
  TVLSounds *owner = nullptr;
  int listIndex = 0;
  QString group;       // TOPIC
  int imageIndex = 0;  // IMAGE
  bool enabled = true;
  QString customFile;   // empty: the table's recording
  QString description;  // DESCRIP
  int recordNumber = 0;
  QString event;  // ACTION
};

class TVLSounds {
 public:
  TVLSounds() = default;
  TVLSounds(const TVLSounds &) = delete;
  TVLSounds &operator=(const TVLSounds &) = delete;

  void append(QString event, QString group, int imageIndex, QString description, int recordNumber);
  void clear() { m_sounds.clear(); }
  int count() const { return static_cast<int>(m_sounds.size()); }
  TVLSound &operator[](int index) { return m_sounds.at(static_cast<size_t>(index)); }
  const TVLSound &operator[](int index) const { return m_sounds.at(static_cast<size_t>(index)); }
  QString eventName(int index) const { return (*this)[index].event; }
  QString groupName(int index) const { return (*this)[index].group; }
  // The first event of that name ignoring case; -1 when none.
  int indexOf(const QString &event) const;
  TVLSound *find(const QString &event);

  // The user's choices in the form the settings file keeps.
  QList<SoundSetting> settings() const;
  void applySettings(const QList<SoundSetting> &settings);

 private:
  std::vector<TVLSound> m_sounds;
};

}  // namespace vl
