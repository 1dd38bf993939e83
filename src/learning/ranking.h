#pragma once
// One section of a result file, opened for one operation: load, rank, insert, save.
#include <QList>
#include <QString>

#include <stdexcept>

#include "learning/ranking_image.h"
#include "userdata/score_record.h"

namespace vl {

class RankingRangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

class TVLRanking {
 public:
  static constexpr int kAttempts = 4;
  static constexpr int kAttemptDelayMs = 100;

  // Throws RankingRangeError for a section outside 1..40. Read mode takes no lock and a missing
  // file reads as empty; write mode creates the file, holds it exclusively until destruction and
  // repairs a damaged file (keeping every sound record) before loading.
  TVLRanking(const QString &path, bool writeMode, int section);
  ~TVLRanking();
  TVLRanking(const TVLRanking &) = delete;
  TVLRanking &operator=(const TVLRanking &) = delete;

  bool opened() const { return m_opened; }
  bool sectionValid() const { return m_section.valid; }
  int lastError() const { return m_lastError; }  // errno of the last failure, 0 when none
  const QString &path() const { return m_path; }
  int sectionNumber() const { return m_number; }

  int count() const { return int(m_section.records.size()); }
  const ScoreRecord &record(int i) const { return m_section.records.at(i); }
  const QList<ScoreRecord> &records() const { return m_section.records; }

  // 0..19, or -1 when the section is full and the record is not better than the last.
  int PlaceFor(const ScoreRecord &candidate) const;
  // Inserts a copy at `place`, keeping at most 20.
  void insert(int place, const ScoreRecord &record);
  // Write mode: the records into the file (a temporary file renamed over it). False on failure.
  bool save();

  QString SectionTitle() const { return m_section.title; }
  // Write mode: the section title into the file at once. False on failure.
  bool setSectionTitle(const QString &title);

 private:
  bool attemptOpen();
  bool lockCurrentFile();
  bool commit(const RankingImage &image);
  void closeFile();

  QString m_path;
  int m_number;
  bool m_write;
  bool m_opened = false;
  int m_fd = -1;
  int m_lastError = 0;
  RankingImage m_image;
  RankingSection m_section;
};

}  // namespace vl
