#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <zlib.h>

#include "learning/enter_result.h"
#include "learning/format_elapsed.h"
#include "learning/ranking.h"

using namespace vl;

namespace {

constexpr int kFileSize = 71210;

ScoreRecord result(const QString &name, int hits, quint32 elapsed, int total = 30) {
  ScoreRecord r;
  r.name = name;
  r.hits = hits;
  r.misses = total - hits;
  r.total = total;
  r.elapsed = elapsed;
  r.start = 46000.25;
  r.finish = 46000.5;
  return r;
}

QByteArray readFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

qint32 int32At(const QByteArray &b, qsizetype offset) { return qFromLittleEndian<qint32>(b.constData() + offset); }
quint32 uint32At(const QByteArray &b, qsizetype offset) { return qFromLittleEndian<quint32>(b.constData() + offset); }
double doubleAt(const QByteArray &b, qsizetype offset) { return qFromLittleEndian<double>(b.constData() + offset); }

qsizetype slotAt(int section, int slot) { return 10 + (section - 1) * 1780 + 260 + slot * 76; }

QStringList names(const TVLRanking &r) {
  QStringList out;
  for (const ScoreRecord &rec : r.records()) out << rec.name;
  return out;
}

// Enters results one by one through write-mode objects.
void enterAll(const QString &path, int section, const QList<ScoreRecord> &records) {
  for (const ScoreRecord &rec : records) {
    TVLRanking r(path, true, section);
    ASSERT_TRUE(r.opened());
    const int place = r.PlaceFor(rec);
    ASSERT_GE(place, 0);
    r.insert(place, rec);
    ASSERT_TRUE(r.save());
  }
}

class RankingTest : public ::testing::Test {
 protected:
  void SetUp() override { path = dir.filePath(QStringLiteral("VL.exm")); }
  QTemporaryDir dir;
  QString path;
};

TEST_F(RankingTest, ByteLayoutReadBackByOffset) {
  ScoreRecord rec = result(QStringLiteral("João Ávila"), 25, 65400);
  rec.counter = 17;
  enterAll(path, 7, {rec});
  {
    TVLRanking r(path, true, 7);
    ASSERT_TRUE(r.setSectionTitle(QStringLiteral("Nota|com ç")));
  }
  const QByteArray b = readFile(path);
  ASSERT_EQ(b.size(), kFileSize);
  EXPECT_EQ(b.left(10), QByteArray("VLranking\x1A", 10));
  for (int s = 1; s <= 40; ++s) EXPECT_EQ(int32At(b, 10 + (s - 1) * 1780), s) << s;

  const qsizetype section = 10 + 6 * 1780;
  EXPECT_EQ(uint8_t(b[section + 4]), 10);
  EXPECT_EQ(b.mid(section + 5, 10), QByteArray("Nota|com \xE7"));
  EXPECT_EQ(b.mid(section + 15, 245), QByteArray(245, '\0'));

  const qsizetype slot = slotAt(7, 0);
  EXPECT_EQ(uint8_t(b[slot]), 10);
  EXPECT_EQ(b.mid(slot + 1, 10), QByteArray("Jo\xE3o \xC1vila"));
  EXPECT_EQ(int32At(b, slot + 32), 25);
  EXPECT_EQ(int32At(b, slot + 36), 5);
  EXPECT_EQ(int32At(b, slot + 40), 30);
  EXPECT_EQ(uint32At(b, slot + 44), 65400u);
  EXPECT_DOUBLE_EQ(doubleAt(b, slot + 48), 46000.5);
  EXPECT_DOUBLE_EQ(doubleAt(b, slot + 56), 46000.25);
  EXPECT_EQ(int32At(b, slot + 64), 17);
  // Every slot of every section carries zlib's CRC-32 continued from k * 3 + 48.
  for (int s = 1; s <= 40; ++s)
    for (int k = 0; k < 20; ++k) {
      const qsizetype at = slotAt(s, k);
      const auto crc = crc32(uLong(k * 3 + 48), reinterpret_cast<const Bytef *>(b.constData() + at), 72);
      ASSERT_EQ(uint32At(b, at + 72), quint32(crc)) << s << ' ' << k;
      if (s != 7 || k != 0) {
        ASSERT_EQ(int32At(b, at + 32), -1) << "empty slot";
      }
    }
}

TEST_F(RankingTest, MissingFileReadsEmptyAndFirstWriteCreatesWholeFile) {
  {
    TVLRanking r(path, false, 3);
    EXPECT_TRUE(r.opened());
    EXPECT_EQ(r.count(), 0);
    EXPECT_EQ(r.PlaceFor(result("Ana", 1, 1000)), 0);
  }
  EXPECT_FALSE(QFile::exists(path)) << "reading creates no file";
  enterAll(path, 3, {result("Ana", 1, 1000)});
  EXPECT_EQ(readFile(path).size(), kFileSize);
  TVLRanking r(path, false, 3);
  EXPECT_TRUE(r.sectionValid());
  EXPECT_EQ(names(r), QStringList{"Ana"});
}

TEST_F(RankingTest, RankingRules) {
  enterAll(path, 1, {result("B", 20, 5000), result("A", 25, 9000), result("C", 20, 4000), result("D", 20, 4000)});
  TVLRanking r(path, false, 1);
  // More hits first; equal hits by time; equal hits and time after the existing entry.
  EXPECT_EQ(names(r), (QStringList{"A", "C", "D", "B"}));
  EXPECT_EQ(r.PlaceFor(result("E", 20, 4000)), 3);
  EXPECT_EQ(r.PlaceFor(result("E", 26, 99999)), 0);
  EXPECT_EQ(r.PlaceFor(result("E", 1, 1)), 4);
}

TEST_F(RankingTest, FullSectionPushesOutOrReportsWhatIsMissing) {
  QList<ScoreRecord> twenty;
  for (int i = 0; i < 20; ++i) twenty << result(QStringLiteral("P%1").arg(i), 30 - i, 10000);
  enterAll(path, 5, twenty);
  const auto enter = [&](const ScoreRecord &rec) {
    return EnterResult(path, QStringLiteral("Placar"), QStringLiteral("Não consegui abrir os dados do Placar"), rec, 5);
  };
  EnterOutcome o = enter(result("Novo", 12, 10000));
  EXPECT_EQ(o.kind, EnterOutcome::Entered);
  EXPECT_EQ(o.place, 19) << "after P18, which has the same hits and time";
  {
    TVLRanking r(path, false, 5);
    ASSERT_EQ(r.count(), 20);
    EXPECT_EQ(r.record(18).name, "P18");
    EXPECT_EQ(r.record(19).name, "Novo") << "P19 was pushed out";
  }
  o = enter(result("Lento", 11, 11000));  // last: Novo, 12 hits, 10 s
  EXPECT_EQ(o.kind, EnterOutcome::MissingHits);
  EXPECT_EQ(o.missingHits, 1);
  o = enter(result("Lento", 12, 11000));
  EXPECT_EQ(o.kind, EnterOutcome::Slower);
  EXPECT_EQ(o.timeDifference, 1000u);
  EXPECT_TRUE(o.singular);
  o = enter(result("Igual", 12, 10000));  // a tie with the last of a full section does not enter
  EXPECT_EQ(o.kind, EnterOutcome::Slower);
  EXPECT_EQ(o.timeDifference, 0u);
  EXPECT_EQ(enter(result("Zero", 0, 100)).kind, EnterOutcome::NotDone);
}

TEST_F(RankingTest, DamagedRecordDisappearsAndEveryOtherResultIsKept) {
  enterAll(path, 2, {result("A", 9, 1000), result("B", 8, 1000), result("C", 7, 1000)});
  enterAll(path, 9, {result("X", 3, 1000)});
  QByteArray b = readFile(path);
  b[slotAt(2, 1) + 40] = char(b[slotAt(2, 1) + 40] ^ 0x01);  // one byte of B
  writeFile(path, b);
  EXPECT_EQ(names(TVLRanking(path, false, 2)), (QStringList{"A", "C"}));

  enterAll(path, 2, {result("D", 1, 1000)});
  EXPECT_EQ(names(TVLRanking(path, false, 2)), (QStringList{"A", "C", "D"})) << "no record twice after a save";
  EXPECT_EQ(names(TVLRanking(path, false, 9)), QStringList{"X"});
}

TEST_F(RankingTest, WrongSizedOrBadlyNumberedFileKeepsTheSoundSections) {
  enterAll(path, 1, {result("A", 5, 1000)});
  enterAll(path, 2, {result("B", 5, 1000)});
  enterAll(path, 40, {result("Z", 5, 1000)});
  const QByteArray whole = readFile(path);

  struct Case {
    const char *what;
    QByteArray bytes;
    QStringList section1, section2, section40;
  };
  QByteArray renumbered = whole;
  qToLittleEndian<qint32>(77, renumbered.data() + 10 + 1780);  // section 2's number
  QByteArray badHeader = whole;
  badHeader[0] = 'X';
  const QList<Case> cases = {
      {"truncated inside section 40", whole.left(kFileSize - 100), {"A"}, {"B"}, {}},
      {"extra bytes at the end", whole + QByteArray(33, 'x'), {"A"}, {"B"}, {"Z"}},
      {"section 2 numbered 77", renumbered, {"A"}, {}, {"Z"}},
      {"damaged header", badHeader, {"A"}, {"B"}, {"Z"}},
      {"empty file", QByteArray(), {}, {}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(path, c.bytes);
    enterAll(path, 3, {result("Novo", 1, 1)});
    EXPECT_EQ(readFile(path).size(), kFileSize);
    EXPECT_EQ(names(TVLRanking(path, false, 1)), c.section1);
    EXPECT_EQ(names(TVLRanking(path, false, 2)), c.section2);
    EXPECT_EQ(names(TVLRanking(path, false, 40)), c.section40);
    TVLRanking again(path, false, 2);
    EXPECT_TRUE(again.sectionValid()) << "a repaired section is usable again";
  }
  // Read mode on a truncated file: sections past the end are invalid and empty.
  writeFile(path, whole.left(10 + 1780 + 50));
  EXPECT_TRUE(TVLRanking(path, false, 1).sectionValid());
  EXPECT_FALSE(TVLRanking(path, false, 2).sectionValid());
  EXPECT_EQ(TVLRanking(path, false, 2).count(), 0);
}

TEST_F(RankingTest, SectionOutOfRange) {
  for (int section : {0, 41, -1}) {
    try {
      TVLRanking r(path, false, section);
      ADD_FAILURE() << section;
    } catch (const RankingRangeError &e) {
      EXPECT_EQ(QString::fromStdString(e.what()),
                QStringLiteral("Racking section out of range %1: [1, 40]").arg(section));
    }
  }
}

TEST_F(RankingTest, LockedFileAsksToRetryAndCancelLeavesItAlone) {
  enterAll(path, 4, {result("A", 5, 1000)});
  const QByteArray before = readFile(path);
  TVLRanking holder(path, true, 4);
  ASSERT_TRUE(holder.opened());
  EXPECT_FALSE(TVLRanking(path, true, 4).opened());
  EXPECT_TRUE(TVLRanking(path, false, 4).opened()) << "readers are not blocked by a writer";

  QList<MessageRequest> asked;
  const RetryPrompt previous = setRetryPrompt([&](const MessageRequest &r) {
    asked << r;
    return false;
  });
  const EnterOutcome o = EnterResult(path, QStringLiteral("Placar"),
                                     QStringLiteral("Não consegui abrir os dados do Placar"), result("B", 9, 1000), 4);
  setRetryPrompt(previous);
  EXPECT_EQ(o.kind, EnterOutcome::NotDone);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].caption, "Placar");
  const QStringList lines = asked[0].text.split('\n');
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], "Não consegui abrir os dados do Placar");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Arquivo: " + path);
  EXPECT_FALSE(lines[3].isEmpty());
  EXPECT_EQ(readFile(path), before);
}

TEST_F(RankingTest, TitleRoundTripsAndNeedsWriteMode) {
  {
    TVLRanking r(path, true, 12);
    ASSERT_TRUE(r.setSectionTitle(QString(300, u'é')));
  }
  EXPECT_EQ(TVLRanking(path, false, 12).SectionTitle(), QString(255, u'é'));
  TVLRanking reader(path, false, 12);
  EXPECT_FALSE(reader.setSectionTitle("x"));
}

TEST(FormatElapsed, ShortAndLongForms) {
  struct Case {
    quint32 ms;
    bool shortForm;
    const char *text;
    bool singular;
  };
  const Case cases[] = {
      {65400, true, "01:05.4", false},
      {3723000, true, "01:02:03.0", false},
      {0, true, "00:00.0", false},
      {59960, true, "01:00.0", true},  // tenths carry into the seconds
      {1250, true, "00:01.2", false},  // half to even
      {1350, true, "00:01.4", false},
      {65400, false, "1 minuto e 5,4 segundos", false},
      {5000, false, "5,0 segundos", false},
      {60000, false, "1 minuto e 0,0 segundos", true},
      {1000, false, "1,0 segundo", true},
      {1100, false, "1,1 segundos", false},
      {3723000, false, "62 minutos e 3,0 segundos", false},
  };
  for (const Case &c : cases) {
    const ElapsedText t = FormatElapsed(c.ms, c.shortForm);
    EXPECT_EQ(t.text, QString::fromUtf8(c.text)) << c.ms;
    EXPECT_EQ(t.singular, c.singular) << c.ms;
  }
  EXPECT_EQ(ClockText(754999), "12:34");
}

}  // namespace
