#pragma once
// The bytes of a result file (".exm" / ".gme") in memory: 40 sections of 20 ranked slots, each
// slot with its CRC-32. Reads any bytes; repairs damaged files keeping every sound record.
#include <QByteArray>
#include <QList>
#include <QString>

#include "userdata/score_record.h"

namespace vl {

struct RankingSection {
  bool valid = false;  // the file holds the section with its own number
  QString title;
  QList<ScoreRecord> records;  // the sound slots with hits above 0, in slot order
};

class RankingImage {
 public:
  static constexpr int kSections = 40;
  static constexpr int kSlots = 20;
  static constexpr int kHeaderSize = 10;
  static constexpr int kSlotSize = ScoreRecord::kSize + 4;
  static constexpr int kTitleSize = 256;
  static constexpr int kSectionSize = 4 + kTitleSize + kSlots * kSlotSize;  // 1780
  static constexpr int kFileSize = kHeaderSize + kSections * kSectionSize;  // 71210

  static int sectionOffset(int section) { return kHeaderSize + (section - 1) * kSectionSize; }
  static int slotOffset(int section, int slot) { return sectionOffset(section) + 4 + kTitleSize + slot * kSlotSize; }
  static quint32 slotCrc(int slot, const char *record);

  // A file of 40 empty sections.
  RankingImage();
  // The bytes as read (any length, any content).
  explicit RankingImage(QByteArray bytes) : m_bytes(std::move(bytes)) {}

  const QByteArray &bytes() const { return m_bytes; }
  // Exactly the file size with the right header and every section numbered as its place.
  bool sound() const;
  // Section 1..40 as a reader sees it.
  RankingSection section(int section) const;
  // Makes the image sound: the header, the file size and every section's number; a section that
  // was readable keeps its title and its sound records, damaged slots become empty slots.
  void repair();
  // Writes the records (at most 20) into slots 0.., the other slots empty. The image must be sound.
  void storeRecords(int section, const QList<ScoreRecord> &records);
  void storeTitle(int section, const QString &title);

 private:
  void writeEmptySection(QByteArray &out, int section) const;
  void writeSlot(int section, int slot, const ScoreRecord &record);

  QByteArray m_bytes;
};

}  // namespace vl
