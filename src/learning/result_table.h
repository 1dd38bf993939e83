#pragma once
// The rows, captions and announcement of the result list of a game or exam topic, and the
// column widths of the list.
#include <QList>
#include <QString>
#include <QStringList>

class QTextDocument;

namespace vl {

class TVLRanking;

enum class ResultKind { Game, Exam };

struct ResultTable {
  QStringList captions;
  QList<Qt::Alignment> alignments;
  QList<QStringList> rows;
  QString announcement;  // empty when there are no rows
};

QStringList resultCaptions(ResultKind kind);
// Rows of a loaded section, best first; the announcement names the winner of `topicTitle`.
ResultTable buildResultTable(ResultKind kind, const TVLRanking &ranking, const QString &topicTitle);
// The copy of a result list: the topic title in bold and the heading in italic, both centred, an
// empty line, then the captions and one line per row, cells separated by tabs.
void composeResultCopy(QTextDocument &buffer, const QString &topicTitle, const QString &heading,
                       const ResultTable &table);
// Each column gets (widest + 8) x client width / total weight; column 1 takes what remains.
QList<int> resultColumnWidths(const QList<int> &widest, int clientWidth);

}  // namespace vl
