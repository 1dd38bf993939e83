// The catalogues of indication signs, road markings, light signals, gestures and whistle signals:
// well-formed records, each with a picture in the colours its group prescribes, keys unique, and
// every catalogue shown by a table topic that links to its records.
#include "vlbuild/content_sources.h"
#include "vlbuild/core_tables.h"
#include "vlbuild/wave_synth.h"

#include <QFile>
#include <QSet>
#include <QSvgRenderer>
#include <gtest/gtest.h>

using namespace vl::build;
using namespace vl::build::test;

namespace {

struct Catalogue {
  const char *file;
  const char *topic;  // the table topic that shows it
  int minimum;
};

const Catalogue catalogues[] = {
    {"placas-indicacao.table", "PLAI0001", 46},
    {"marcas-viarias.table", "MARC0001", 30},
    {"sinais-luminosos.table", "LUMI0001", 10},
    {"gestos.table", "GEST0001", 9},
    {"apitos.table", "APIT0001", 6},
};

QByteArray pictureOf(const TableSource &t, const RecordSource &r) {
  const QString file = fieldText(t, r, "FILE");
  if (!file.startsWith(QLatin1String("svg "))) return {};
  QFile f(coreContentDir() + QLatin1Char('/') + file.mid(4));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool paints(const QByteArray &svg, const char *colour) {
  return svg.contains(QByteArray("fill='") + colour + '\'') || svg.contains(QByteArray("stroke='") + colour + '\'');
}

}  // namespace

TEST(SignalCatalogues, RecordsAreCompleteWithUniqueKeysAndAPicture) {
  for (const Catalogue &c : catalogues) {
    const TableSource t = coreTable(c.file);
    EXPECT_GE(t.records.size(), c.minimum) << c.file;
    QSet<QString> keys, codes, names;
    int order = 0;
    for (const RecordSource &r : t.records) {
      const std::string where = std::string(c.file) + " [" + r.label.toStdString() + "]";
      EXPECT_FALSE(fieldText(t, r, "NOME").isEmpty()) << where;
      EXPECT_GE(fieldText(t, r, "DESCRICAO").size(), 40) << where;
      EXPECT_EQ(fieldText(t, r, "TYPE"), QStringLiteral("wmf")) << where;
      EXPECT_EQ(fieldText(t, r, "ORDEM").toInt(), ++order) << where;
      const QString key = fieldText(t, r, "CHAVE");
      EXPECT_EQ(key, r.label.toUpper()) << where;
      EXPECT_FALSE(keys.contains(key)) << where << " repete a chave";
      keys.insert(key);
      EXPECT_FALSE(names.contains(fieldText(t, r, "NOME"))) << where << " repete o nome";
      names.insert(fieldText(t, r, "NOME"));
      // The direction arrows share the manual's code PEM; every other code names one marking.
      const QString code = fieldText(t, r, "CODIGO");
      if (!code.isEmpty() && code != QLatin1String("PEM")) {
        EXPECT_FALSE(codes.contains(code)) << where << " repete o código";
        codes.insert(code);
      }
      const QByteArray svg = pictureOf(t, r);
      ASSERT_FALSE(svg.isEmpty()) << where << ": sem figura";
      QSvgRenderer renderer(svg);
      EXPECT_TRUE(renderer.isValid()) << where;
      EXPECT_EQ(renderer.defaultSize(), QSize(200, 200)) << where;
    }
  }
}

TEST(SignalCatalogues, EachTableTopicShowsItsCatalogueAndLinksByKey) {
  const ContentSources s = loadContentSources(coreContentDir());
  for (const Catalogue &c : catalogues) {
    const TableSource t = coreTable(c.file);
    const TopicSource *topic = nullptr;
    for (const TopicSource &candidate : s.topics)
      if (candidate.id == QLatin1String(c.topic)) topic = &candidate;
    ASSERT_NE(topic, nullptr) << c.topic;
    EXPECT_EQ(topic->kind, TopicKind::Table) << c.topic;
    EXPECT_EQ(topic->table, t.name) << c.topic;
    EXPECT_EQ(topic->jump, QStringLiteral("CHAVE")) << c.topic;
  }
}

// Indication signs: every group of the manual, each plate in its group's colours, and the
// additional-information plates in the colours of the sign they complete.
TEST(SignalCatalogues, IndicationPlatesFollowTheirGroupsColours) {
  const struct {
    const char *group;
    int minimum;
    QList<const char *> colours;  // the plate paints one of these
    const char *named;            // the colour its description names
  } groups[] = {
      {"Identificação", 8, {"#1F4E9C", "#FFFFFF"}, ""},
      {"Orientação de destino", 5, {"#00713D", "#1F4E9C"}, "fundo"},
      {"Educativa", 4, {"#FFFFFF"}, "branco"},
      {"Serviços auxiliares", 8, {"#1F4E9C"}, "azul"},
      {"Atrativos turísticos", 5, {"#7B4A26"}, "marrom"},
      {"Informação complementar", 4, {"#C8102E", "#FFCD00"}, "cores"},
  };
  const TableSource t = coreTable("placas-indicacao.table");
  int indication = 0;
  for (const auto &g : groups) {
    int count = 0;
    for (const RecordSource &r : t.records) {
      if (fieldText(t, r, "TIPO") != QString::fromUtf8(g.group)) continue;
      ++count;
      const QByteArray svg = pictureOf(t, r);
      bool coloured = false;
      for (const char *colour : g.colours) coloured |= paints(svg, colour);
      EXPECT_TRUE(coloured) << r.label.toStdString();
      EXPECT_TRUE(fieldText(t, r, "DESCRICAO").contains(QString::fromUtf8(g.named), Qt::CaseInsensitive))
          << r.label.toStdString();
    }
    EXPECT_GE(count, g.minimum) << g.group;
    if (qstrcmp(g.group, "Informação complementar") != 0) indication += count;
  }
  EXPECT_GE(indication, 40);
  EXPECT_EQ(indication + 6, t.records.size()) << "placa fora dos grupos";
}

// Markings: yellow separates opposite flows and marks no-stopping and conflict areas; white lines
// separate flows of the same direction and mark the edge, stop lines and crossings.
TEST(SignalCatalogues, MarkingPicturesUseTheColourOfTheirCode) {
  const char *yellow = "#F2C500";
  const TableSource t = coreTable("marcas-viarias.table");
  QSet<QString> codes;
  for (const RecordSource &r : t.records) {
    const QString code = fieldText(t, r, "CODIGO");
    codes.insert(code);
    const QByteArray svg = pictureOf(t, r);
    const bool yellowCode =
        code.startsWith(QLatin1String("LFO")) || code == QLatin1String("LPP") || code == QLatin1String("MAC");
    const bool whiteCode = code.startsWith(QLatin1String("LMS")) || code == QLatin1String("LBO") ||
                           code == QLatin1String("LRE") || code.startsWith(QLatin1String("FTP"));
    if (yellowCode || whiteCode) {
      EXPECT_EQ(paints(svg, yellow), yellowCode) << code.toStdString();
    }
  }
  for (const char *required : {"LFO-1", "LFO-2", "LFO-3", "LFO-4", "LMS-1", "LMS-2", "LBO", "LCO", "LRE", "FTP-1",
                               "FTP-2", "MCC", "ZPA", "LPP", "PEM"})
    EXPECT_TRUE(codes.contains(QLatin1String(required))) << required;
}

// Light signals: the picture lights the colour the name says.
TEST(SignalCatalogues, LightPicturesShowTheirColour) {
  const TableSource t = coreTable("sinais-luminosos.table");
  const struct {
    const char *word;
    const char *colour;
  } lights[] = {{"vermelh", "#C8102E"}, {"amarel", "#F2A900"}, {"verde", "#1E9E3A"}};
  for (const RecordSource &r : t.records) {
    const QString name = fieldText(t, r, "NOME").toLower();
    int named = 0;
    for (const auto &l : lights)
      if (name.contains(QLatin1String(l.word))) {
        ++named;
        EXPECT_TRUE(paints(pictureOf(t, r), l.colour)) << name.toStdString();
      }
    EXPECT_GE(named, 1) << name.toStdString();
  }
}

// Whistles: the SOUND field is a whistle tone with as many blasts as the name says.
TEST(SignalCatalogues, WhistleRecordsCarryAWhistleTone) {
  const TableSource t = coreTable("apitos.table");
  for (const RecordSource &r : t.records) {
    const QString sound = fieldText(t, r, "SOUND");
    ASSERT_TRUE(sound.startsWith(QLatin1String("tone whistle "))) << r.label.toStdString();
    const ToneScore score = parseToneScore(sound.mid(5), {});
    EXPECT_EQ(score.timbre, ToneScore::Whistle);
    int blasts = 0;
    for (const ToneNote &n : score.notes) blasts += n.frequency > 0;
    const QList<bool> named = whistleBlastsNamed(fieldText(t, r, "NOME"));
    ASSERT_FALSE(named.isEmpty()) << r.label.toStdString();
    EXPECT_EQ(blasts, named.size()) << r.label.toStdString();
  }
}
