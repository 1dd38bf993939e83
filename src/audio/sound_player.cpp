#include "audio/sound_player.h"

#include <QFile>

#include <cstring>

#include "audio/audio_sink.h"
#include "common/message_box.h"
#include "common/module_message.h"
#include "common/program_files.h"
#include "data/field.h"
#include "data/orvanto_blob_stream.h"
#include "data/orvanto_table.h"
#include "shell/module_database.h"

namespace vl {

namespace {
constexpr qint64 kMaxWaveFileSize = 64 * 1024 * 1024;
}

SoundPlayer::SoundPlayer(AudioSink &sink, const AudioFlags &flags) : m_sink(sink), m_flags(flags) {}

SoundPlayer::~SoundPlayer() { FreeSoundTable(); }

bool SoundPlayer::LoadSoundTable(ModuleDatabase &database, const QString &name) {
  FreeSoundTable();
  m_buffer.assign(kPlayBufferSize, 0);
  std::unique_ptr<ModuleTable> table;
  try {
    table = database.createTable(name);
    table->open();
    if (TOrvantoTable *component = table->component()) component->setIndexName("ACTION");
    for (table->first(); !table->eof(); table->next()) {
      const QString group = table->asText(QStringLiteral("TOPIC"));
      const int record = table->recNo();
      const int image = table->asInteger(QStringLiteral("IMAGE"));
      const QString description = table->asText(QStringLiteral("DESCRIP"));
      m_sounds.append(table->asText(QStringLiteral("ACTION")), group, image, description, record);
    }
  } catch (const std::exception &error) {
    std::vector<char>().swap(m_buffer);
    ErrorBox(QStringList{QStringLiteral("Tive problemas com os dados do som."),
                         QStringLiteral("Não haverá som disponível."), QString()} +
                 moduleProblem(error, name).lines(),
             name);
    return false;
  }
  if (TOrvantoTable *component = table->component()) m_fileField = component->findField("FILE");
  m_table = std::move(table);
  return true;
}

void SoundPlayer::FreeSoundTable() {
  stopWave();
  m_fileField = nullptr;
  m_table.reset();
  m_sounds.clear();
  std::vector<char>().swap(m_buffer);
}

void SoundPlayer::stopWave() { m_sink.stop(); }

void SoundPlayer::PlayEventSound(const QString &event) {
  if (!m_flags.soundsEnabled || !m_table) return;
  if (event.isEmpty()) {
    if (m_speechStop) m_speechStop();
    stopWave();
    return;
  }
  TVLSound *sound = m_sounds.find(event);
  if (!sound || !sound->enabled) return;
  if (!sound->customFile.isEmpty()) {
    if (FilePresent(sound->customFile)) {
      PlayWaveFile(sound->customFile);
    } else {
      m_lastError = QStringLiteral("Arquivo não encontrado");
    }
    return;
  }
  try {
    m_table->setRecNo(sound->recordNumber);
    if (m_fileField)
      PlayWaveData(*m_fileField);
    else
      PlayWaveData(*m_table, QStringLiteral("FILE"));
  } catch (const std::exception &error) {
    m_lastError = moduleErrorText(error);
  }
}

void SoundPlayer::PlayWaveData(ModuleTable &table, const QString &field) {
  if (TOrvantoTable *component = table.component()) {
    if (const Field *f = component->findField(field.toStdString())) {
      PlayWaveData(*f);
      return;
    }
  }
  stopWave();
  if (!m_flags.soundsEnabled || table.isNull(field)) return;
  const QByteArray bytes = table.asBytes(field);
  std::memcpy(reserve(static_cast<std::size_t>(bytes.size())), bytes.constData(),
              static_cast<std::size_t>(bytes.size()));
  playBuffer(static_cast<std::size_t>(bytes.size()));
}

void SoundPlayer::PlayWaveData(const Field &field) {
  stopWave();  // first: the buffer is never overwritten while it plays
  if (!m_flags.soundsEnabled) return;
  // Straight from the table into the play buffer; asking the field for null would read a copy.
  TOrvantoBlobStream stream(field);
  if (stream.valid()) {
    const std::uint32_t size = stream.size();
    if (size == 0) return;  // null or empty: nothing to play
    const std::uint32_t read = stream.read(reserve(size), size);
    playBuffer(read);
    return;
  }
  if (field.isNull()) return;
  const std::string bytes = field.asBytes();
  std::memcpy(reserve(bytes.size()), bytes.data(), bytes.size());
  playBuffer(bytes.size());
}

void SoundPlayer::PlayWaveBytes(const char *data, std::size_t size) {
  stopWave();
  if (!m_flags.soundsEnabled) return;
  std::memcpy(reserve(size), data, size);
  playBuffer(size);
}

void SoundPlayer::PlayWaveFile(const QString &path) {
  stopWave();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    m_lastError = file.errorString();
    return;
  }
  const qint64 size = std::min(file.size(), kMaxWaveFileSize);
  const qint64 read = file.read(reserve(static_cast<std::size_t>(std::max<qint64>(size, 0))), size);
  playBuffer(read > 0 ? static_cast<std::size_t>(read) : 0);
}

char *SoundPlayer::reserve(std::size_t size) {
  if (m_buffer.size() < size) m_buffer.resize(size);
  return m_buffer.data();
}

void SoundPlayer::playBuffer(std::size_t size) {
  const WaveImage wave = parseWave(reinterpret_cast<const std::uint8_t *>(m_buffer.data()), size);
  if (!wave.ok()) {
    m_lastError = QString::fromUtf8(waveErrorText(wave.error));
    return;
  }
  m_lastError.clear();
  m_sink.play(wave.format, m_buffer.data() + wave.dataOffset, static_cast<qsizetype>(wave.dataSize));
}

}  // namespace vl
