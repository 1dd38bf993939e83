#include "learning/ranking_image.h"

#include <QtEndian>

#include <cstring>

#include "common/cp1252_qt.h"
#include "engine/crc.h"

namespace vl {

namespace {

constexpr char kSignature[] = "VLranking\x1A";
constexpr int kMaxTitle = 255;

QByteArray titleBytes(const QString &title) {
  QByteArray text = toCp1252(title).left(kMaxTitle);
  QByteArray out(RankingImage::kTitleSize, '\0');
  out[0] = char(text.size());
  std::memcpy(out.data() + 1, text.constData(), size_t(text.size()));
  return out;
}

}  // namespace

quint32 RankingImage::slotCrc(int slot, const char *record) {
  return orvCrc(quint32(slot * 3 + 48), record, ScoreRecord::kSize);
}

RankingImage::RankingImage() {
  m_bytes = QByteArray(kSignature, kHeaderSize);
  for (int s = 1; s <= kSections; ++s) writeEmptySection(m_bytes, s);
}

void RankingImage::writeEmptySection(QByteArray &out, int section) const {
  QByteArray block(kSectionSize, '\0');
  qToLittleEndian<qint32>(section, block.data());
  const QByteArray empty = ScoreRecord{}.encode();
  for (int k = 0; k < kSlots; ++k) {
    char *slot = block.data() + 4 + kTitleSize + k * kSlotSize;
    std::memcpy(slot, empty.constData(), ScoreRecord::kSize);
    qToLittleEndian<quint32>(slotCrc(k, empty.constData()), slot + ScoreRecord::kSize);
  }
  out.append(block);
}

bool RankingImage::sound() const {
  if (m_bytes.size() != kFileSize || !m_bytes.startsWith(QByteArrayView(kSignature, kHeaderSize))) return false;
  for (int s = 1; s <= kSections; ++s) {
    if (qFromLittleEndian<qint32>(m_bytes.constData() + sectionOffset(s)) != s) return false;
  }
  return true;
}

RankingSection RankingImage::section(int section) const {
  RankingSection result;
  if (section < 1 || section > kSections) return result;
  const qsizetype start = sectionOffset(section);
  if (m_bytes.size() < start + kSectionSize) return result;
  const char *base = m_bytes.constData() + start;
  if (qFromLittleEndian<qint32>(base) != section) return result;
  result.valid = true;
  const int titleLength = static_cast<unsigned char>(base[4]);
  result.title = fromCp1252(QByteArrayView(base + 5, titleLength));
  for (int k = 0; k < kSlots; ++k) {
    const char *slot = base + 4 + kTitleSize + k * kSlotSize;
    const ScoreRecord record = ScoreRecord::decode(slot);
    if (record.hits <= 0) continue;
    if (qFromLittleEndian<quint32>(slot + ScoreRecord::kSize) != slotCrc(k, slot)) continue;
    result.records.append(record);
  }
  return result;
}

void RankingImage::repair() {
  if (sound()) return;
  QByteArray out(kSignature, kHeaderSize);
  for (int s = 1; s <= kSections; ++s) {
    const qsizetype start = sectionOffset(s);
    const bool readable =
        m_bytes.size() >= start + kSectionSize && qFromLittleEndian<qint32>(m_bytes.constData() + start) == s;
    if (!readable) {
      writeEmptySection(out, s);
      continue;
    }
    QByteArray block = m_bytes.mid(start, kSectionSize);
    const QByteArray empty = ScoreRecord{}.encode();
    for (int k = 0; k < kSlots; ++k) {
      char *slot = block.data() + 4 + kTitleSize + k * kSlotSize;
      if (qFromLittleEndian<quint32>(slot + ScoreRecord::kSize) == slotCrc(k, slot)) continue;
      std::memcpy(slot, empty.constData(), ScoreRecord::kSize);
      qToLittleEndian<quint32>(slotCrc(k, empty.constData()), slot + ScoreRecord::kSize);
    }
    out.append(block);
  }
  m_bytes = out;
}

void RankingImage::writeSlot(int section, int slot, const ScoreRecord &record) {
  const QByteArray bytes = record.encode();
  char *target = m_bytes.data() + slotOffset(section, slot);
  std::memcpy(target, bytes.constData(), ScoreRecord::kSize);
  qToLittleEndian<quint32>(slotCrc(slot, bytes.constData()), target + ScoreRecord::kSize);
}

void RankingImage::storeRecords(int section, const QList<ScoreRecord> &records) {
  if (section < 1 || section > kSections || !sound()) return;
  // Slots past the list are emptied: a record moved up over a damaged slot must not stay twice.
  for (int k = 0; k < kSlots; ++k) writeSlot(section, k, k < records.size() ? records[k] : ScoreRecord{});
}

void RankingImage::storeTitle(int section, const QString &title) {
  if (section < 1 || section > kSections || !sound()) return;
  const QByteArray bytes = titleBytes(title);
  std::memcpy(m_bytes.data() + sectionOffset(section) + 4, bytes.constData(), size_t(bytes.size()));
}

}  // namespace vl
