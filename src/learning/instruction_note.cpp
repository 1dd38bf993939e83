#include "learning/instruction_note.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include "learning/ranking.h"
#include "learning/ranking_image.h"

namespace vl {

namespace {

bool inRange(int section) { return section >= 1 && section <= RankingImage::kSections; }

// Whether the file may be written: an existing writable file, or a new one in a writable folder.
bool writable(const QString &path) {
  const QFileInfo info(path);
  if (info.exists()) return info.isFile() && info.isWritable();
  const QFileInfo folder(info.absolutePath());
  return folder.isDir() && folder.isWritable();
}

}  // namespace

void InstructionNote::setSection(int section) {
  m_section = section;
  read();
}

bool InstructionNote::read() {
  m_text.clear();
  m_editable = false;
  m_loaded = false;
  if (m_path.isEmpty() || !inRange(m_section)) return false;
  const bool mayWrite = writable(m_path);
  const QFileInfo info(m_path);
  if (info.exists() && !info.isReadable()) return false;
  const TVLRanking ranking(m_path, false, m_section);
  if (!ranking.opened()) return false;
  m_text = fromStored(ranking.SectionTitle());
  m_editable = mayWrite;
  m_loaded = true;
  return true;
}

bool InstructionNote::save(const QString &text) {
  m_error = 0;
  if (!m_loaded || !inRange(m_section)) return false;
  TVLRanking ranking(m_path, true, m_section);
  if (!ranking.opened()) {
    m_error = ranking.lastError() ? ranking.lastError() : EACCES;
    return false;
  }
  if (!ranking.setSectionTitle(toStored(text))) {
    m_error = ranking.lastError() ? ranking.lastError() : EIO;
    return false;
  }
  m_text = fromStored(ranking.SectionTitle());
  return true;
}

QString InstructionNote::toStored(const QString &text) {
  QString stored = text;
  stored.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
  stored.replace(QChar(u'\n'), QChar(u'|'));
  stored.replace(QChar(u'\r'), QChar(u'|'));
  stored.replace(QChar::ParagraphSeparator, QChar(u'|'));
  stored.replace(QChar::LineSeparator, QChar(u'|'));
  return stored.left(kMaxLength);
}

QString InstructionNote::fromStored(const QString &stored) {
  QString text = stored.left(kMaxLength);
  text.replace(QChar(u'|'), QChar(u'\n'));
  return text;
}

}  // namespace vl
