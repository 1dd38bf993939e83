#include <gtest/gtest.h>

#include <QLocale>

#include "common/ini_file.h"
#include "shell/hints.h"
#include "trail_fixture.h"
#include "userdata/trail/comments.h"
#include "userdata/trail/read_marks.h"

using namespace vl;
using trailtest::SmallTree;

namespace {

const QDateTime kNow(QDate(2026, 3, 18), QTime(15, 30));

}  // namespace

TEST(ReadMarks, MarkingMovesTheAncestorsCountsAndTheirHints) {
  SmallTree t;
  EXPECT_EQ(t.data(t.legislation).DescendantCount, 3);
  const auto parentHint = [&] { return treeNodeHint(t.data(t.legislation), true, false, QString()); };
  EXPECT_EQ(parentHint(), QStringLiteral("|Legislação (Nenhum subtópico lido)"));

  EXPECT_TRUE(SetReadMark(t.tree, t.fines, true, kNow));
  EXPECT_EQ(t.data(t.fines).ReadState, 1);
  EXPECT_EQ(t.data(t.fines).ReadDate, kNow);
  EXPECT_EQ(t.data(t.penalties).ReadDescendants, 1);
  EXPECT_EQ(t.data(t.legislation).ReadDescendants, 1);
  EXPECT_EQ(parentHint(), QStringLiteral("|Legislação (1 de 3 subtópicos lidos)"));

  EXPECT_FALSE(SetReadMark(t.tree, t.fines, true, kNow.addDays(1)));  // unchanged flag
  EXPECT_EQ(t.data(t.fines).ReadDate, kNow);
  EXPECT_FALSE(SetReadMark(t.tree, t.signs, true, kNow));  // cannot be marked read
  EXPECT_FALSE(SetReadMark(t.tree, QModelIndex(), true, kNow));

  EXPECT_TRUE(SetReadMark(t.tree, t.fines, false, kNow));
  EXPECT_EQ(t.data(t.legislation).ReadDescendants, 0);
  EXPECT_EQ(t.data(t.penalties).ReadDescendants, 0);
  EXPECT_FALSE(t.data(t.fines).ReadDate.isValid());
}

TEST(ReadMarks, StatusTextByAge) {
  SmallTree t;
  TNodeData &topic = t.data(t.code);
  EXPECT_EQ(ReadStatusText(topic, kNow), QString());  // unread
  const QLocale locale;
  const struct {
    QDateTime read;
    QString expected;
  } cases[] = {
      {kNow.addSecs(-3600), QStringLiteral("Tópico lido hoje")},
      {kNow.addDays(-1), QStringLiteral("Tópico lido ontem")},
      {kNow.addDays(-2),
       QStringLiteral("Tópico lido anteontem, ") + locale.toString(kNow.addDays(-2), QStringLiteral("dddd"))},
      {kNow.addDays(-10), QStringLiteral("Tópico lido em ") +
                              locale.toString(kNow.addDays(-10).date(), QLocale::ShortFormat) + u' ' +
                              locale.toString(kNow.addDays(-10).time(), QLocale::LongFormat)},
  };
  for (const auto &c : cases) {
    topic.ReadState = 0;
    ASSERT_TRUE(SetReadMark(t.tree, t.code, true, c.read));
    EXPECT_EQ(ReadStatusText(topic, kNow), c.expected);
  }
  t.data(t.signs).ReadState = 1;  // a read flag without CANREVISED says nothing
  t.data(t.signs).ReadDate = kNow;
  EXPECT_EQ(ReadStatusText(t.data(t.signs), kNow), QString());
}

TEST(ReadMarks, StoredTimeTextInEitherSeparator) {
  const QDateTime time(QDate(2026, 3, 18), QTime(6, 0));
  const QString text = readTimeText(time);
  EXPECT_FALSE(text.contains(QLocale().groupSeparator()) && QLocale().groupSeparator() != QLocale().decimalPoint());
  EXPECT_DOUBLE_EQ(readTimeValue(text), 46099.25);
  const struct {
    const char *text;
    double value;
  } cases[] = {{"46099.25", 46099.25},
               {"46099,25", 46099.25},
               {" 46099 ", 46099},
               {"abc", 0},
               {"", 0},
               {"nan", 0},
               {"inf", 0},
               {"1.2.3", 0}};
  for (const auto &c : cases) EXPECT_DOUBLE_EQ(readTimeValue(QLatin1String(c.text)), c.value) << c.text;
}

TEST(ReadMarks, LoadKeepsWhatIsSoundAndSaveTouchesOnlyLoadedTopics) {
  SmallTree t;
  IniFile ini;
  ini.parse(
      QByteArrayLiteral("[Readed]\r\n"
                        "legi0002=46099.25\r\n"  // other letter case
                        "LEGI0003=abc\r\n"       // not a number
                        "LEGI0004=-3\r\n"        // not above 0
                        "SINA0001=46000\r\n"     // cannot be marked read
                        "GONE0001=45000\r\n"     // no such topic
                        "LEGI0001=1e308\r\n"));  // no valid date
  t.data(t.penalties).ReadState = 1;             // whatever was there before goes
  LoadReadMarks(ini, t.tree);
  EXPECT_EQ(t.data(t.code).ReadState, 1);
  EXPECT_EQ(t.data(t.code).ReadDate, QDateTime(QDate(2026, 3, 18), QTime(6, 0)));
  for (const QModelIndex &node : {t.legislation, t.penalties, t.fines, t.signs})
    EXPECT_EQ(t.data(node).ReadState, 0) << t.data(node).TopicId.toStdString();
  EXPECT_EQ(t.data(t.legislation).ReadDescendants, 1);

  SetReadMark(t.tree, t.code, false, {});
  SetReadMark(t.tree, t.fines, true, kNow);
  SaveReadMarks(ini, t.tree);
  EXPECT_FALSE(ini.valueExists(QStringLiteral("Readed"), QStringLiteral("LEGI0002")));
  EXPECT_FALSE(ini.valueExists(QStringLiteral("Readed"), QStringLiteral("LEGI0003")));
  EXPECT_EQ(ini.readString(QStringLiteral("Readed"), QStringLiteral("GONE0001")), QStringLiteral("45000"));

  SmallTree again;
  LoadReadMarks(ini, again.tree);
  EXPECT_EQ(again.data(again.fines).ReadDate, kNow);
  EXPECT_EQ(again.data(again.legislation).ReadDescendants, 1);
}

TEST(Comments, StoredForm) {
  const struct {
    const char *comment;
    const char *stored;
  } cases[] = {
      {"uma linha", "uma linha"},
      {"  primeira  \r\nsegunda\r\n terceira", "primeira|segunda|terceira"},
      {"\r\n\r\n  \r\ndepois de linhas vazias", "depois de linhas vazias"},
      {"meio\r\n\r\nfim\r\n", "meio||fim|"},
      {"   \r\n  ", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(encodeComment(QString::fromUtf8(c.comment)), QString::fromUtf8(c.stored)) << c.comment;
  EXPECT_EQ(decodeComment(QStringLiteral("a|b|c")), QStringLiteral("a\r\nb\r\nc"));
  EXPECT_EQ(commentFromMemo(QStringLiteral("a\nb")), QStringLiteral("a\r\nb"));
  EXPECT_EQ(memoFromComment(QStringLiteral("a\r\nb")), QStringLiteral("a\nb"));
}

TEST(Comments, RoundTripDeletesBlankAndCutsOverlong) {
  SmallTree t;
  IniFile ini;
  ini.parse(QByteArrayLiteral("[Comments]\r\nGONE0001=fica\r\nLEGI0004=velho\r\nlegi0003=") + QByteArray(400, 'x') +
            QByteArrayLiteral("\r\n"));
  LoadComments(ini, t.tree);
  EXPECT_EQ(t.data(t.fines).Comment, QStringLiteral("velho"));
  EXPECT_EQ(t.data(t.penalties).Comment.size(), kMaxCommentLength);

  t.data(t.code).Comment = QStringLiteral("linha 1\r\nlinha 2\r\nlinha 3");
  t.data(t.fines).Comment = QStringLiteral("  \r\n ");
  SaveComments(ini, t.tree);
  EXPECT_EQ(ini.readString(QStringLiteral("Comments"), QStringLiteral("LEGI0002")),
            QStringLiteral("linha 1|linha 2|linha 3"));
  EXPECT_FALSE(ini.valueExists(QStringLiteral("Comments"), QStringLiteral("LEGI0004")));
  EXPECT_EQ(ini.readString(QStringLiteral("Comments"), QStringLiteral("GONE0001")), QStringLiteral("fica"));

  SmallTree again;
  LoadComments(ini, again.tree);
  EXPECT_EQ(again.data(again.code).Comment, QStringLiteral("linha 1\r\nlinha 2\r\nlinha 3"));
  EXPECT_TRUE(again.data(again.fines).Comment.isEmpty());
}
