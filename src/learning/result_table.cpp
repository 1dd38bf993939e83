#include "learning/result_table.h"

#include <QTextCursor>
#include <QTextDocument>

#include "learning/user_locale.h"

#include "common/safe_format.h"
#include "learning/exam_verdict.h"
#include "learning/format_elapsed.h"
#include "learning/ranking.h"

namespace vl {

QStringList resultCaptions(ResultKind kind) {
  if (kind == ResultKind::Game)
    return {QString(),
            QStringLiteral("Jogador"),
            QStringLiteral("Placas Acertadas"),
            QStringLiteral("De"),
            QStringLiteral("Tempo"),
            QStringLiteral("Obtido em")};
  // Beside the right answers, the share of the whole exam and how many were answered, so that a
  // stopped attempt is not read as a complete one.
  return {QString(),
          QStringLiteral("Estudante"),
          QStringLiteral("Respostas Corretas"),
          QStringLiteral("Acerto"),
          QStringLiteral("Respondidas"),
          QStringLiteral("Total Perguntas"),
          QStringLiteral("Tempo"),
          QStringLiteral("Obtido em")};
}

ResultTable buildResultTable(ResultKind kind, const TVLRanking &ranking, const QString &topicTitle) {
  ResultTable table;
  table.captions = resultCaptions(kind);
  for (int c = 0; c < table.captions.size(); ++c)
    table.alignments << (c < 2 ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                               : Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  const QLocale locale = userLocale();
  for (int k = 0; k < ranking.count(); ++k) {
    const ScoreRecord &r = ranking.record(k);
    const QDateTime finish = fromDayCount(r.finish);
    QStringList row{SafeFormat(QStringLiteral("%d"), {k + 1}), r.name, SafeFormat(QStringLiteral("%d"), {r.hits})};
    if (kind == ResultKind::Exam) {
      const ExamTally tally{r.hits, qMax(0, r.misses), r.total};
      row << SharePercent(tally.right, tally.total) << SafeFormat(QStringLiteral("%d"), {tally.answered()});
    }
    row << SafeFormat(QStringLiteral("%d"), {r.total}) << FormatElapsed(r.elapsed, true).text
        << (finish.isValid() ? locale.toString(finish, QLocale::ShortFormat) : QString());
    table.rows << row;
  }
  if (ranking.count() > 0) {
    const QString format = kind == ResultKind::Game ? QStringLiteral("O campeão de '%s', é, %s!")
                                                    : QStringLiteral("O vencedor de '%s', é,, %s!");
    table.announcement = SafeFormat(format, {topicTitle, ranking.record(0).name});
  }
  return table;
}

void composeResultCopy(QTextDocument &buffer, const QString &topicTitle, const QString &heading,
                       const ResultTable &table) {
  QTextCursor cursor(&buffer);
  QTextBlockFormat centred, left;
  centred.setAlignment(Qt::AlignHCenter);
  left.setAlignment(Qt::AlignLeft);
  QTextCharFormat bold, italic;
  bold.setFontWeight(QFont::Bold);
  italic.setFontItalic(true);
  cursor.setBlockFormat(centred);
  cursor.insertText(topicTitle, bold);
  cursor.insertBlock(centred);
  cursor.insertText(heading, italic);
  cursor.insertBlock(left, QTextCharFormat());
  cursor.insertBlock(left, QTextCharFormat());
  cursor.insertText(table.captions.join(u'\t'));
  for (const QStringList &row : table.rows) {
    cursor.insertBlock(left);
    cursor.insertText(row.join(u'\t'));
  }
}

QList<int> resultColumnWidths(const QList<int> &widest, int clientWidth) {
  QList<int> widths;
  qint64 total = 0;
  for (int w : widest) total += w + 8;
  if (total <= 0) return QList<int>(widest.size(), 0);
  int used = 0;
  for (int w : widest) {
    widths << int(qint64(w + 8) * clientWidth / total);
    used += widths.back();
  }
  if (widths.size() > 1) widths[1] += clientWidth - used;
  return widths;
}

}  // namespace vl
