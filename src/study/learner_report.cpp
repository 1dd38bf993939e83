#include "study/learner_report.h"

#include <algorithm>

namespace vl::study {

std::vector<SubjectAccuracy> subjectAccuracy(LearnerRecord &record) {
  SqliteStatement s(record.database(),
                    "SELECT a.question_table, count(*), sum(a.chosen = a.correct) FROM answers a "
                    "JOIN attempts t ON t.id = a.attempt "
                    "WHERE t.learner = ? AND t.mode <> 'jogo' AND a.chosen IS NOT NULL "
                    "GROUP BY a.question_table ORDER BY a.question_table");
  s.bind(1, record.learner());
  std::vector<SubjectAccuracy> out;
  while (s.step()) out.push_back({s.text(0), int(s.integer(1)), int(s.integer(2))});
  return out;
}

LearnerReport collectReport(LearnerRecord &record, const std::string &learnerName, std::int64_t nowMs) {
  LearnerReport report;
  report.learnerName = learnerName;
  report.madeMs = nowMs;
  report.subjects = subjectAccuracy(record);
  report.simulados = record.finishedAttempts(AttemptMode::Simulado);
  std::reverse(report.simulados.begin(), report.simulados.end());
  return report;
}

}  // namespace vl::study
