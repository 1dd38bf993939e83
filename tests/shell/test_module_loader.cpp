/*
 * Tests the module loader against fake module data from a test factory. Each load builds a fresh
 * loader over the fixture's host, module list, tables, tree, picture lists, GUID and version, so
 * what one load leaves behind is what the next one sees. The recording host counts progress and
 * status calls instead of drawing them. The tests cover the tree built from level numbers, node
 * data for each kind, topic pictures, rolling back after a failure with a single message, loading
 * a module twice, modules that are too new, and skipping verification once a module's identity has
 * been stored.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include "common/message_box.h"
#include "support/fake_module.h"
#include "shell/module_loader.h"
#include "shell/picture_lists.h"
#include "shell/topic_tree.h"
#include "shell/vl_tables.h"
#include "support/qt_application.h"
#include "support/qt_printers.h"

using namespace vl;
using vltest::Record;
using vltest::topic;

namespace {

// Host that records every status text and counts progress calls. maxGauge keeps the largest
// maximum passed to BeginProgress over all calls, not the last one, and tree-update switching is
// ignored.
struct RecordingHost : LoaderHost {
  QStringList statuses;
  int begins = 0, ends = 0, maxGauge = 0, gaugeSteps = 0;
  bool loading = false;
  QList<int> reports;
  void ShowStatus(const QString &text) override { statuses << text; }
  void BeginProgress(int maximum) override {
    ++begins;
    maxGauge = std::max(maxGauge, maximum);
  }
  void EndProgress() override { ++ends; }
  void ProgressReport(int value) override { reports << value; }
  void advanceGauge() override { ++gaugeSteps; }
  void setLoading(bool on) override { loading = on; }
  void setTreeUpdates(bool) override {}
};

// Fixture shared by the loader tests. SetUp writes a small placeholder file at the module path so
// that the file exists; the records come from the fake data passed to load.
class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::application();
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("vl-core.cdb"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("module");
  }
  // An empty file argument means the fixture's module path. guid and version are fixture fields
  // that the tests read back after the call, so they carry the stored identity from one load into
  // the next.
  ModuleLoader::Result load(std::shared_ptr<vltest::FakeModuleData> data, const QString &file = {}) {
    ModuleLoader loader(host, modules, tables, tree, pictures, vltest::fakeFactory(std::move(data)));
    return loader.LoadModule(file.isEmpty() ? path : file, guid, version);
  }
  // Captions of the direct children of parent only, in row order; grandchildren are not included.
  QStringList captionsUnder(const QModelIndex &parent) const {
    QStringList result;
    for (int row = 0; row < tree.rowCount(parent); ++row) result << tree.index(row, 0, parent).data().toString();
    return result;
  }

  // Members are constructed in declaration order, so this initialiser creates the application
  // before the picture lists, and also before SetUp runs.
  QApplication *app = vltest::application();  // before the pictures below
  QTemporaryDir dir;
  QString path;
  RecordingHost host;
  ModuleList modules;
  TVLTables tables;
  TopicTree tree;
  PictureLists pictures;
  QUuid guid;
  QString version;
  ScopedMessageRecorder boxes;
};

// Encodes a solid-coloured image as BMP bytes in memory, in the form the tests store in a record's
// image fields.
QByteArray bitmap(int w, int h, QColor color) {
  QImage image(w, h, QImage::Format_RGB888);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

}  // namespace

// Levels are relative to the previous record. The first record has level 2 but becomes top level.
// B1 (level 2) goes under B, B1a (level 3) under B1, B2 returns to B, and B2a goes under B2. So
// B's DescendantCount is 4 (B1, B1a, B2, B2a), and the gauge advances once per record, 6 times in
// all.
TEST_F(LoaderTest, BuildsTheTreeFromLevels) {
  auto data = vltest::moduleWith(
      {topic(2, "A"), topic(1, "B"), topic(2, "B1"), topic(3, "B1a"), topic(2, "B2"), topic(3, "B2a")});
  ASSERT_EQ(load(data), ModuleLoader::Result::Loaded);
  EXPECT_TRUE(boxes.requests().isEmpty());
  EXPECT_EQ(captionsUnder({}), (QStringList{"A", "B"}));  // a first record of level 2 is top level
  const QModelIndex b = tree.index(1, 0);
  EXPECT_EQ(captionsUnder(b), (QStringList{"B1", "B2"}));
  EXPECT_EQ(captionsUnder(tree.index(1, 0, b)), QStringList{"B2a"});
  EXPECT_EQ(tree.nodeData(b)->DescendantCount, 4);
  EXPECT_EQ(tree.nodeData(tree.index(0, 0, b))->DescendantCount, 1);
  EXPECT_EQ(tree.nodeCount(), 6);
  EXPECT_EQ(host.gaugeSteps, 6);
  EXPECT_TRUE(host.statuses.contains(QStringLiteral("Lendo sumário")));
  EXPECT_TRUE(host.statuses.contains(QStringLiteral("Abrindo tabelas")));
  EXPECT_FALSE(host.loading);
  EXPECT_EQ(tables.Count(), 2);
  EXPECT_EQ(tables.Item(1)->name(), QStringLiteral("Placas"));
  // tree order over all nodes
  QStringList order;
  for (QModelIndex n = tree.firstNode(); n.isValid(); n = tree.nextNode(n)) order << n.data().toString();
  EXPECT_EQ(order, (QStringList{"A", "B", "B1", "B1a", "B2", "B2a"}));
  QStringList back;
  // nodeAt(5) is the last node created (B2a); walking back with previousNode must give the forward
  // order reversed.
  for (QModelIndex n = tree.nodeAt(5); n.isValid(); n = tree.previousNode(n)) back.prepend(n.data().toString());
  EXPECT_EQ(back, order);
}

// Node data is checked by creation order. Ids are stored in upper case and TopicNumber comes from
// the trailing digits ("jogo0003" gives 3; "ABCDx12" and "JOGO" give 0). RecordNumber counts
// records from 1, so the fourth record, the hot image, gets 4, while the table node gets 0 and
// takes the table's listed name rather than its own record title. An AUX that names no table gives
// LegendTableIndex -1.
TEST_F(LoaderTest, FillsNodeDataByKind) {
  Record table = topic(2, "Placas de regulamentação", "t", "", "plac0007", "PLACAS");
  table[QStringLiteral("GAME_LEVEL")] = 3;
  table[QStringLiteral("FIELDS")] = QStringLiteral("NOME,CODIGO");
  table[QStringLiteral("SET_ORDER")] = 2;
  Record hot = topic(2, "Cruzamento", "H", "rtf", "HOT00001", "Placas");
  hot[QStringLiteral("AUX")] = QStringLiteral("semtabela");
  auto data = vltest::moduleWith({topic(1, "Início", "", "RTF", "jogo0003"), table,
                                  topic(2, "Prova", "X", "", "EXAM0001", "Placas"), hot, topic(2, "Figura", "", "wmf"),
                                  topic(2, "Documento", "", "doc", "ABCDx12"), topic(2, "Jogo", "A", "", "JOGO")});
  ASSERT_EQ(load(data), ModuleLoader::Result::Loaded);
  const auto node = [&](int creation) { return tree.nodeData(tree.nodeAt(creation)); };
  EXPECT_EQ(node(0)->Kind, KindText);
  EXPECT_EQ(node(0)->TopicId, QStringLiteral("JOGO0003"));
  EXPECT_EQ(node(0)->TopicNumber, 3);
  EXPECT_EQ(node(0)->Title, QStringLiteral("Início"));
  EXPECT_EQ(node(0)->TableIndex, 0);
  EXPECT_EQ(node(0)->RecordNumber, 1);
  EXPECT_EQ(node(1)->Kind, KindTable);
  EXPECT_EQ(node(1)->Title, QStringLiteral("Placas"));  // the table's listed name
  EXPECT_EQ(node(1)->TableIndex, 1);
  EXPECT_EQ(node(1)->RecordNumber, 0);
  EXPECT_EQ(node(1)->FieldList, QStringLiteral("NOME,CODIGO"));
  EXPECT_EQ(node(1)->SetOrder, 2);
  EXPECT_EQ(tables.Item(1)->TopicId, QStringLiteral("PLAC0007"));
  EXPECT_EQ(tables.Item(1)->GameLevel, 3);
  EXPECT_EQ(node(2)->Kind, KindExam);
  EXPECT_EQ(node(2)->TableIndex, 1);
  EXPECT_TRUE(node(2)->FieldList.isEmpty());
  EXPECT_EQ(node(3)->Kind, KindHotImage);
  EXPECT_EQ(node(3)->TableIndex, 0);
  EXPECT_EQ(node(3)->RecordNumber, 4);
  EXPECT_EQ(node(3)->ExampleTableIndex, 1);
  EXPECT_EQ(node(3)->LegendTableIndex, -1);
  EXPECT_EQ(node(4)->Kind, KindPicture);
  EXPECT_EQ(node(5)->Kind, KindHeading);
  EXPECT_EQ(node(5)->TopicNumber, 0);
  EXPECT_EQ(node(6)->Kind, KindGame);
  EXPECT_EQ(node(6)->TopicNumber, 0);
  // default pictures by kind, no own pictures
  const int expected[] = {1, 2, 3, 4, -1, 0, -1};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(tree.imageIndex(tree.nodeAt(i)), expected[i]) << i;
    EXPECT_EQ(tree.stateIndex(tree.nodeAt(i)), -1) << i;
  }
}

// A topic with both a tree image and a title image gets index "before" in both lists, so the tree
// index also finds its title picture. A topic with only a tree image falls back to the text
// default (1) with no state image.
TEST_F(LoaderTest, TopicPicturesGrowBothListsInStep) {
  Record own = topic(1, "Com figura");
  own[QStringLiteral("treeImage")] = bitmap(20, 16, Qt::red);
  own[QStringLiteral("titleImage")] = bitmap(24, 24, Qt::blue);
  Record half = topic(1, "Só árvore");
  half[QStringLiteral("treeImage")] = bitmap(20, 16, Qt::red);
  const int before = pictures.contentsCount();
  ASSERT_EQ(load(vltest::moduleWith({own, half})), ModuleLoader::Result::Loaded);
  EXPECT_EQ(tree.imageIndex(tree.nodeAt(0)), before);
  EXPECT_EQ(tree.stateIndex(tree.nodeAt(0)), before);
  EXPECT_FALSE(pictures.titlePictureFor(before).isNull());
  EXPECT_EQ(tree.imageIndex(tree.nodeAt(1)), 1);  // text default
  EXPECT_EQ(tree.stateIndex(tree.nodeAt(1)), -1);
}

// A module is loaded first. Then each damaged module must fail with exactly one box, whose text
// starts with the path and ends with the case's own last line, with CRLF turned into LF. The
// earlier module's single node, its entry in the module list and the two tables must all stay,
// loading must be off, and the last status must be the rollback text.
TEST_F(LoaderTest, FatalCasesShowOneBoxAndLeaveNothing) {
  struct Case {
    const char *what;
    std::function<void(vltest::FakeModuleData &)> damage;
    QString lastLine;
  };
  const std::vector<Case> cases = {
      {"level 20", [](auto &d) { d.tables["toc"].push_back(topic(20, "X")); }, QStringLiteral("Nível inválido.")},
      {"level 0", [](auto &d) { d.tables["toc"].push_back(topic(0, "X")); }, QStringLiteral("Nível inválido.")},
      {"no toc", [](auto &d) { d.tableOrder = {QStringLiteral("Placas")}; },
       QStringLiteral("O módulo não é de Vialume.")},
      {"corrupt table", [](auto &d) { d.corruptTables = {QStringLiteral("Placas")}; },
       QStringLiteral("A Tabela 'Placas' está corrompida.")},
      {"open fails", [](auto &d) { d.openError = QStringLiteral("[Orvanto: Connection]\r\nArquivo inválido"); },
       QStringLiteral("[Orvanto: Connection]\r\nArquivo inválido")},
  };
  // a module loaded before keeps its nodes
  ASSERT_EQ(load(vltest::moduleWith({topic(1, "Antes")}, QUuid::createUuid())), ModuleLoader::Result::Loaded);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    guid = QUuid();  // new module: verify every table
    auto data = vltest::moduleWith({topic(1, "Novo"), topic(2, "Filho")});
    c.damage(*data);
    const int boxesBefore = static_cast<int>(boxes.requests().size());
    EXPECT_EQ(load(data), ModuleLoader::Result::Failed);
    ASSERT_EQ(boxes.requests().size(), boxesBefore + 1);
    const MessageRequest &box = boxes.requests().back();
    EXPECT_EQ(box.caption, QStringLiteral("Carregador de Módulos"));
    EXPECT_TRUE(
        box.text.startsWith(QStringLiteral("Não foi possível instalar o módulo de Vialume\n'") + path + "'\n\n"))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith(QString(c.lastLine).replace("\r\n", "\n"))) << box.text.toStdString();
    EXPECT_EQ(captionsUnder({}), QStringList{"Antes"});
    EXPECT_EQ(tree.nodeCount(), 1);
    EXPECT_EQ(modules.size(), 1u);
    EXPECT_EQ(tables.Count(), 2);
    EXPECT_FALSE(host.loading);
    EXPECT_EQ(host.statuses.back(), QStringLiteral("Desfazendo"));
  }
}

// A file that does not exist fails with the system error text in brackets and records no module. A
// name containing a wildcard also fails.
TEST_F(LoaderTest, MissingFileGivesTheSystemText) {
  EXPECT_EQ(load(vltest::moduleWith({}), dir.filePath(QStringLiteral("nada.cdb"))), ModuleLoader::Result::Failed);
  ASSERT_EQ(boxes.requests().size(), 1);
  EXPECT_TRUE(boxes.requests().front().text.contains(QStringLiteral("[0x0002]")))
      << boxes.requests().front().text.toStdString();
  EXPECT_TRUE(modules.empty());
  EXPECT_EQ(load(vltest::moduleWith({}), dir.filePath(QStringLiteral("*.cdb"))), ModuleLoader::Result::Failed);
}

// Loading the same data a second time fails with the "already loaded" message. The node count
// stays at 2, so the rollback removed only the nodes of the failed load and kept those of the
// first.
TEST_F(LoaderTest, SameModuleTwiceRemovesOnlyItsOwnNodes) {
  auto data = vltest::moduleWith({topic(1, "Um"), topic(2, "Dois")});
  ASSERT_EQ(load(data), ModuleLoader::Result::Loaded);
  EXPECT_EQ(load(data), ModuleLoader::Result::Failed);
  ASSERT_EQ(boxes.requests().size(), 1);
  EXPECT_TRUE(boxes.requests().front().text.endsWith(
      QStringLiteral("Módulo já está carregado:\r\n'Módulo principal de Vialume'").replace("\r\n", "\n")))
      << boxes.requests().front().text.toStdString();
  EXPECT_EQ(tree.nodeCount(), 2);
  EXPECT_EQ(modules.size(), 1u);
}

TEST_F(LoaderTest, TooNewModuleAddsNothingButKeepsItsVersion) {
  auto data = vltest::moduleWith({topic(1, "Um")});
  data->info.version = {2, 0, 0, 0};
  EXPECT_EQ(load(data), ModuleLoader::Result::TooNew);
  ASSERT_EQ(boxes.requests().size(), 1);
  EXPECT_EQ(boxes.requests().front().caption, QStringLiteral("Vialume"));
  EXPECT_EQ(boxes.requests().front().text,
            QStringLiteral(
                "Vialume - Módulo principal\nEste módulo de Vialume é mais recente\nA versão deste módulo é 2.0.0.0"));
  EXPECT_EQ(version, QStringLiteral("2.0.0.0"));
  EXPECT_EQ(tree.nodeCount(), 0);
  EXPECT_TRUE(modules.empty());
}

// The first load verifies both tables (toc and Placas), at 100 gauge units each, giving 200.
// Clearing the modules, tables and tree while keeping guid and version stands in for a later
// start.
TEST_F(LoaderTest, VerifiesOnlyANewOrChangedModule) {
  auto data = vltest::moduleWith({topic(1, "Um")});
  ASSERT_EQ(load(data), ModuleLoader::Result::Loaded);
  EXPECT_EQ(data->verifyCalls, 2);  // both tables, first start
  EXPECT_EQ(host.maxGauge, 200);    // 100 units per table
  EXPECT_EQ(guid, data->info.guid);
  EXPECT_EQ(version, QStringLiteral("1.0.0.3"));

  // next start with the stored identity: no verification
  modules.clear();
  tables.clear();
  tree.clearNodes();
  ASSERT_EQ(load(data), ModuleLoader::Result::Loaded);
  EXPECT_EQ(data->verifyCalls, 2);

  // a new content version is verified again; a corrupt table keeps failing at every start and
  // the last module that passed stays recorded
  modules.clear();
  tables.clear();
  tree.clearNodes();
  data->info.version = {1, 0, 0, 4};
  data->corruptTables = {QStringLiteral("Placas")};
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    const int calls = data->verifyCalls;
    EXPECT_EQ(load(data), ModuleLoader::Result::Failed);
    EXPECT_GT(data->verifyCalls, calls);
    EXPECT_EQ(version, QStringLiteral("1.0.0.3"));
    EXPECT_EQ(guid, data->info.guid);
    EXPECT_EQ(boxes.requests().size(), qsizetype(start + 1));
  }
  // repaired: verified once more, then trusted
  data->corruptTables.clear();
  EXPECT_EQ(load(data), ModuleLoader::Result::Loaded);
  EXPECT_EQ(version, QStringLiteral("1.0.0.4"));
  const int calls = data->verifyCalls;
  modules.clear();
  tables.clear();
  tree.clearNodes();
  EXPECT_EQ(load(data), ModuleLoader::Result::Loaded);
  EXPECT_EQ(data->verifyCalls, calls);
}

// A module that has no "toc" table leaves guid null and version empty.
TEST_F(LoaderTest, AModuleOfAnotherProgramIsNotRecorded) {
  auto data = vltest::moduleWith({topic(1, "Um")});
  data->tableOrder = {QStringLiteral("Placas")};
  EXPECT_EQ(load(data), ModuleLoader::Result::Failed);
  EXPECT_TRUE(guid.isNull());
  EXPECT_TRUE(version.isEmpty());
}
