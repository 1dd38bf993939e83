// The scene topics of the core module: every spot a learner can point at has its legend entry, and
// a legend entry makes only its own spots flash.
#include "vlbuild/content_sources.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace vl::build;

namespace {

QString field(const TableSource &t, const RecordSource &r, const char *column) {
  const FieldSource *f = r.field(t.columnIndex(QLatin1String(column)));
  return f ? f->value.trimmed() : QString();
}

// The codes of the active spots of a .spots file (passive notes start with "~").
QStringList activeCodes(const QString &path) {
  QStringList codes;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return codes;
  for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
    const QStringList words = line.simplified().split(QLatin1Char(' '));
    if (words.size() >= 2 && !line.startsWith(QLatin1Char('#')) && !words[1].startsWith(QLatin1Char('~')))
      codes.append(words[1].toUpper());
  }
  return codes;
}

}  // namespace

TEST(SceneContent, EverySpotHasItsLegendEntryAndNoEntryFlashesAnotherOnesSpots) {
  const ContentSources s = loadContentSources(qEnvironmentVariable("VL_SOURCE_DIR") + QStringLiteral("/content/core"));
  int scenes = 0;
  for (const TopicSource &t : s.topics) {
    if (t.kind != TopicKind::Hot) continue;
    ++scenes;
    const TableSource *examples = s.table(t.table);
    const TableSource *legend = s.table(t.aux);
    ASSERT_TRUE(examples && legend) << t.id.toStdString();
    QStringList entries;
    for (const RecordSource &r : legend->records) entries.append(field(*legend, r, "CODIGO").toUpper());
    // A top-level entry gathers its children by prefix; below it, one code inside another
    // would flash a neighbour's spots too.
    for (const QString &a : entries) {
      for (const QString &b : entries) {
        if (a != b && a.size() > 2) {
          EXPECT_FALSE(b.startsWith(a)) << legend->name.toStdString() << ": " << a.toStdString() << " / "
                                        << b.toStdString();
        }
      }
    }
    EXPECT_FALSE(examples->records.isEmpty()) << t.id.toStdString();
    for (const RecordSource &r : examples->records) {
      const QString file = field(*examples, r, "FILE");
      ASSERT_TRUE(file.startsWith(QLatin1String("hot "))) << file.toStdString();
      QString spots = s.absolutePath(file.mid(4).trimmed());
      spots = spots.left(spots.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".spots");
      const QStringList codes = activeCodes(spots);
      EXPECT_FALSE(codes.isEmpty()) << spots.toStdString();
      for (const QString &code : codes)
        EXPECT_TRUE(entries.contains(code))
            << spots.toStdString() << ": " << code.toStdString() << " sem legenda em " << legend->name.toStdString();
    }
  }
  EXPECT_GE(scenes, 7);
}
