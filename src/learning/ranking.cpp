#include "learning/ranking.h"

#include <QFile>
#include <QCursor>
#include <QGuiApplication>
#include <QSaveFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/safe_format.h"

namespace vl {

namespace {

// Reads a whole descriptor from its start.
bool readAll(int fd, QByteArray &out) {
  out.clear();
  if (::lseek(fd, 0, SEEK_SET) < 0) return false;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    out.append(buffer, n);
    // A result file is 71,210 bytes; anything far larger is not ours and is not read further.
    if (out.size() > RankingImage::kFileSize * 4) return true;
  }
}

class BusyCursor {
 public:
  BusyCursor() : m_active(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr) {
    if (m_active) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  ~BusyCursor() {
    if (m_active) QGuiApplication::restoreOverrideCursor();
  }

 private:
  bool m_active;
};

}  // namespace

TVLRanking::TVLRanking(const QString &path, bool writeMode, int section)
    : m_path(path), m_number(section), m_write(writeMode) {
  if (section < 1 || section > RankingImage::kSections)
    throw RankingRangeError(
        SafeFormat(QStringLiteral("Racking section out of range %d: [1, %d]"), {section, RankingImage::kSections})
            .toStdString());
  for (int attempt = 0; attempt < kAttempts && !m_opened; ++attempt) {
    if (attempt > 0) {
      BusyCursor busy;
      QThread::msleep(kAttemptDelayMs);
    }
    m_opened = attemptOpen();
  }
  if (m_opened) m_section = m_image.section(m_number);
}

TVLRanking::~TVLRanking() { closeFile(); }

void TVLRanking::closeFile() {
  if (m_fd >= 0) ::close(m_fd);  // releases the lock
  m_fd = -1;
}

bool TVLRanking::attemptOpen() {
  const QByteArray name = QFile::encodeName(m_path);
  QByteArray bytes;
  if (!m_write) {
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      m_lastError = errno;
      if (errno != ENOENT) return false;
      m_image = RankingImage(QByteArray());  // a missing file is an empty one
      return true;
    }
    const bool ok = readAll(fd, bytes);
    m_lastError = ok ? 0 : errno;
    ::close(fd);
    if (!ok) return false;
    m_image = RankingImage(bytes);
    return true;
  }
  if (!lockCurrentFile()) return false;
  if (!readAll(m_fd, bytes)) {
    m_lastError = errno;
    closeFile();
    return false;
  }
  m_image = RankingImage(bytes);
  if (!m_image.sound()) {
    m_image.repair();
    if (!commit(m_image) || !m_write) {
      closeFile();
      m_write = true;
      return false;
    }
  }
  m_lastError = 0;
  return true;
}

// Opens the file at the path (creating it) and locks it exclusively; a file replaced between the
// open and the lock is opened again, so the lock always belongs to the file the path names.
bool TVLRanking::lockCurrentFile() {
  const QByteArray name = QFile::encodeName(m_path);
  for (int round = 0; round < 3; ++round) {
    closeFile();
    m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0) {
      m_lastError = errno;
      return false;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
      m_lastError = errno;
      closeFile();
      return false;
    }
    struct stat opened {
    }, named{};
    if (::fstat(m_fd, &opened) == 0 && ::stat(name.constData(), &named) == 0 && opened.st_ino == named.st_ino &&
        opened.st_dev == named.st_dev)
      return true;
  }
  m_lastError = EBUSY;
  closeFile();
  return false;
}

bool TVLRanking::commit(const RankingImage &image) {
  QSaveFile file(m_path);
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly) || file.write(image.bytes()) != image.bytes().size() || !file.commit()) {
    m_lastError = errno ? errno : EIO;
    return false;
  }
  // The renamed file is a new one: hold the lock on it for the rest of the operation. Losing the
  // race for it to another writer ends this object's writing; what was written stays.
  if (!lockCurrentFile()) m_write = false;
  return true;
}

int TVLRanking::PlaceFor(const ScoreRecord &candidate) const {
  const auto &list = m_section.records;
  for (int i = 0; i < list.size(); ++i) {
    const ScoreRecord &e = list[i];
    if (e.hits < candidate.hits || (e.hits == candidate.hits && candidate.elapsed < e.elapsed)) return i;
  }
  return list.size() < RankingImage::kSlots ? int(list.size()) : -1;
}

void TVLRanking::insert(int place, const ScoreRecord &record) {
  auto &list = m_section.records;
  if (place < 0 || place > list.size()) return;
  list.insert(place, record);
  while (list.size() > RankingImage::kSlots) list.removeLast();
}

bool TVLRanking::save() {
  if (!m_write || !m_opened) return false;
  RankingImage next = m_image;
  next.storeRecords(m_number, m_section.records);
  if (!commit(next)) return false;
  m_image = next;
  return true;
}

bool TVLRanking::setSectionTitle(const QString &title) {
  if (!m_write || !m_opened || !m_section.valid) return false;
  RankingImage next = m_image;
  next.storeTitle(m_number, title);
  if (!commit(next)) return false;
  m_image = next;
  m_section.title = next.section(m_number).title;
  return true;
}

}  // namespace vl
