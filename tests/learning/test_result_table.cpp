#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "learning/ranking.h"
#include "learning/result_table.h"
#include "learning/user_locale.h"

using namespace vl;

namespace {

TEST(ResultTable, ColumnSetsRowsAndAnnouncement) {
  QTemporaryDir dir;
  const QString path = dir.filePath("VL.gme");
  {
    TVLRanking r(path, true, 1);
    ScoreRecord ana;
    ana.name = "Ana";
    ana.hits = 14;
    ana.total = 15;
    ana.elapsed = 65400;
    ana.finish = toDayCount(QDateTime(QDate(2026, 3, 4), QTime(10, 30)));
    r.insert(0, ana);
    ASSERT_TRUE(r.save());
  }
  TVLRanking loaded(path, false, 1);
  const ResultTable game = buildResultTable(ResultKind::Game, loaded, "Jogo da Memória");
  EXPECT_EQ(game.captions, (QStringList{"", "Jogador", "Placas Acertadas", "De", "Tempo", "Obtido em"}));
  ASSERT_EQ(game.rows.size(), 1);
  EXPECT_EQ(game.rows[0].mid(0, 5), (QStringList{"1", "Ana", "14", "15", "01:05.4"}));
  EXPECT_EQ(game.rows[0][5], userLocale().toString(QDateTime(QDate(2026, 3, 4), QTime(10, 30)), QLocale::ShortFormat));
  EXPECT_EQ(game.announcement, "O campeão de 'Jogo da Memória', é, Ana!");
  EXPECT_EQ(game.alignments[1] & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_EQ(game.alignments[2] & Qt::AlignHorizontal_Mask, Qt::AlignRight);

  const ResultTable exam = buildResultTable(ResultKind::Exam, loaded, "Prova de legislação");
  EXPECT_EQ(exam.captions, (QStringList{"", "Estudante", "Respostas Corretas", "Acerto", "Respondidas",
                                        "Total Perguntas", "Tempo", "Obtido em"}));
  EXPECT_EQ(exam.announcement, "O vencedor de 'Prova de legislação', é,, Ana!");
  EXPECT_EQ(exam.alignments.size(), exam.captions.size());

  TVLRanking empty(path, false, 2);
  EXPECT_TRUE(buildResultTable(ResultKind::Exam, empty, "Prova").announcement.isEmpty());
}

TEST(ResultTable, ExamRowsShowShareAndAnsweredFromTheRecord) {
  QTemporaryDir dir;
  const QString path = dir.filePath("VL.exm");
  struct Case {
    const char *name;
    int hits, misses, total;
    const char *share, *answered;
  };
  // A stopped attempt (39 right of 45 answered, 150 questions), a complete one, 20 of 30.
  const Case cases[] = {
      {"Ana", 39, 6, 150, "26%", "45"}, {"Bia", 30, 0, 30, "100%", "30"}, {"Caio", 20, 10, 30, "67%", "30"}};
  {
    TVLRanking r(path, true, 3);
    for (const Case &c : cases) {
      ScoreRecord record;
      record.name = c.name;
      record.hits = c.hits;
      record.misses = c.misses;
      record.total = c.total;
      r.insert(r.PlaceFor(record), record);
    }
    ASSERT_TRUE(r.save());
  }
  TVLRanking loaded(path, false, 3);
  const ResultTable exam = buildResultTable(ResultKind::Exam, loaded, "Prova");
  ASSERT_EQ(exam.rows.size(), 3);
  for (const QStringList &row : exam.rows) {
    ASSERT_EQ(row.size(), exam.captions.size());
    bool found = false;
    for (const Case &c : cases) {
      if (row[1] != c.name) continue;
      found = true;
      EXPECT_EQ(row.mid(2, 4), (QStringList{QString::number(c.hits), c.share, c.answered, QString::number(c.total)}))
          << c.name;
    }
    EXPECT_TRUE(found) << row.join(',').toStdString();
  }
  EXPECT_EQ(QFileInfo(path).size(), 71210) << "the file layout stays";
}

TEST(ResultTable, ColumnWidthsShareTheClientWidth) {
  const QList<int> widths = resultColumnWidths({12, 92, 40, 20, 52, 100}, 500);
  int sum = 0;
  for (int w : widths) sum += w;
  EXPECT_EQ(sum, 500) << "the name column takes what remains";
  EXPECT_EQ(widths[0], 20 * 500 / 364);
  EXPECT_EQ(widths[5], 108 * 500 / 364);
}

TEST(ResultTable, CopyHoldsTitleHeadingCaptionsAndRowsSeparatedByTabs) {
  ResultTable table;
  table.captions = resultCaptions(ResultKind::Exam);
  table.rows = {{"1", "Ana", "38", "25%", "40", "150", "00:05.5", "13/12/2026 05:11"},
                {"2", "Bruno", "3", "2%", "3", "150", "00:02.2", "13/12/2026 05:12"}};
  QTextDocument copy;
  composeResultCopy(copy, "Prova de legislação", "Placar", table);
  EXPECT_EQ(copy.toPlainText(),
            "Prova de legislação\nPlacar\n\n\tEstudante\tRespostas Corretas\tAcerto\tRespondidas\t"
            "Total Perguntas\tTempo\tObtido em\n"
            "1\tAna\t38\t25%\t40\t150\t00:05.5\t13/12/2026 05:11\n2\tBruno\t3\t2%\t3\t150\t00:02.2\t13/12/2026 05:12");
  const QTextBlock title = copy.firstBlock();
  EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(title.begin().fragment().charFormat().fontWeight(), QFont::Bold);
  EXPECT_TRUE(title.next().begin().fragment().charFormat().fontItalic());
  EXPECT_EQ(title.next().next().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST(UserLocale, TheCLocaleGivesWayToBrazilianPortuguese) {
  EXPECT_EQ(userLocaleFor(QLocale::c()).name(), "pt_BR");
  EXPECT_EQ(userLocaleFor(QLocale(QLocale::English, QLocale::UnitedStates)).name(), "en_US") << "a chosen locale stays";
  EXPECT_EQ(userLocaleFor(QLocale::c()).toString(QDate(2026, 12, 13), QLocale::LongFormat),
            "domingo, 13 de dezembro de 2026");
  EXPECT_EQ(userLocaleFor(QLocale::c()).toString(QDateTime(QDate(2026, 3, 4), QTime(10, 30)), QLocale::ShortFormat),
            "04/03/2026 10:30");
}

}  // namespace
