#pragma once
// "Relatório do aluno": the report on screen, printed (a PDF through the print dialog) or saved
// as CSV.
#include <QDialog>

#include "study/learner_report.h"

class QTextBrowser;

namespace vl {

class TformMain;

// The report of the window's learner: the record's figures and the topics not yet read.
study::LearnerReport learnerReport(TformMain &window, study::LearnerRecord &record);

class LearnerReportWindow : public QDialog {
  Q_OBJECT
 public:
  LearnerReportWindow(study::LearnerReport report, QWidget *parent = nullptr);

  void print();
  void exportCsv();
  // Writes the CSV; empty on success, else the Portuguese reason.
  QString saveCsv(const QString &path) const;

 private:
  study::LearnerReport m_report;
  QTextBrowser *m_view = nullptr;
};

}  // namespace vl
