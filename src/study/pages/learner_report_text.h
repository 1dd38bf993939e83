#pragma once
// The learner's report as a printable page (HTML for a QTextDocument) and as CSV for a
// spreadsheet (UTF-8 with a byte-order mark, ';' between fields, as Brazilian spreadsheets read it).
#include <QByteArray>
#include <QString>

#include "study/learner_report.h"

namespace vl {

QString reportHtml(const study::LearnerReport &report);
QByteArray reportCsv(const study::LearnerReport &report);

// A CSV field: quoted when it holds ';', '"' or a line break; a leading = + - @ is neutralised so
// that no spreadsheet runs it as a formula.
QString csvField(QString text);

}  // namespace vl
