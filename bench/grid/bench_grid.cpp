// Targets: one visible grid page painted < 5 ms and one incremental-search keystroke < 2 ms on a
// 10,000-record table; 100 sign pictures laid out and painted < 50 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <random>

#include "controls/orvanto_db_grid.h"
#include "controls/vl_image.h"
#include "data/orvanto_db.h"
#include "data/orvanto_table.h"
#include "engine/cp1252.h"
#include "engine/writer/orvanto_writer.h"
#include "engine/writer/table_writer.h"
#include "formats/metafile/wmf_writer.h"
#include "viewers/signset/sign_set_layout.h"

namespace {

QApplication *app() {
  static int argc = 1;
  static char name[] = "bench_grid";
  static char *argv[] = {name, nullptr};
  static QApplication *instance = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return instance;
}

const char *const kWords[] = {"Proibido", "Curva", "Sentido", "Parada",   "Velocidade", "Siga",
                              "Vire",     "Pista", "Faixa",   "Pedestre", "Ciclista",   "Retorno"};

// A module with one table of `count` signs and a name index.
struct BigTable {
  QTemporaryDir dir;
  vl::TOrvantoDB db;
  vl::TOrvantoTable table;
  explicit BigTable(int count) {
    using C = vl::OrvantoColumnLayout;
    vl::OrvantoTableContents contents;
    contents.name = "Placas";
    contents.columns = {C::String("NOME", 60), C::String("CODIGO", 10)};
    std::mt19937 random(7);
    for (int i = 0; i < count; ++i) {
      std::string name = std::string(kWords[random() % 12]) + " " + kWords[random() % 12] + " " + std::to_string(i);
      contents.records.push_back({vl::OrvantoValue(name), vl::OrvantoValue("X-" + std::to_string(i))});
    }
    contents.indexes = {vl::OrvantoIndexLayout{"Nome", {{"NOME"}}, 0x02}};
    vl::OrvantoModuleWriter writer;
    vl::addTable(writer, contents);
    const auto image = writer.build();
    const std::string path = dir.filePath(QStringLiteral("big.cdb")).toStdString();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(image.data()), std::streamsize(image.size()));
    db.setFileName(path);
    table.setOrvantoDatabase(&db);
    table.setTableName("Placas");
    table.setIndexName("Nome");
    table.open();
  }
};

// The grid over the table's name column, shown like the table viewer's.
void showGrid(vl::TOrvantoDBgrid &grid, BigTable &big) {
  grid.resize(420, 640);
  grid.setDataSource(&big.table);
  grid.setColumnFields({QStringLiteral("NOME")});
  grid.show();
}

void GridPagePaint(benchmark::State &state) {
  app();
  BigTable big(10000);
  vl::TOrvantoDBgrid grid;
  showGrid(grid, big);
  QImage target(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  const int pages = 10000 / std::max(1, grid.visibleRowCount());
  int page = 0;
  for (auto _ : state) {
    grid.verticalScrollBar()->setValue((page++ % pages) * grid.visibleRowCount());  // a page not read before
    QPainter painter(&target);
    grid.viewport()->render(&painter);
  }
  state.counters["rows"] = grid.visibleRowCount();
  state.SetLabel("target < 5 ms per page");
}
BENCHMARK(GridPagePaint)->Unit(benchmark::kMillisecond);

void IncrementalSearchKeystroke(benchmark::State &state) {
  app();
  BigTable big(10000);
  vl::TOrvantoDBgrid grid;
  showGrid(grid, big);
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string prefix = std::string(kWords[i % 12]).substr(0, 1 + i % 5);
    ++i;
    const bool found = big.table.locate("NOME", vl::Value(prefix), vl::loCaseInsensitive | vl::loPartialKey);
    benchmark::DoNotOptimize(found);
    grid.SetHighlightStart(0);
    grid.SetHighlightLength(static_cast<int>(prefix.size()));
  }
  state.SetLabel("locate + grid following, target < 2 ms");
}
BENCHMARK(IncrementalSearchKeystroke)->Unit(benchmark::kMicrosecond);

QByteArray signPicture(int seed) {
  vl::mf::WmfWriter writer;
  writer.setWindow(QRect(0, 0, 600, 600));
  writer.usePen({0, 20, qRgb(0, 0, 0)});
  writer.useBrush({0, qRgb(255, 200 - seed % 100, 0)});
  writer.polygon(QPolygon({QPoint(300, 0), QPoint(600, 300), QPoint(300, 600), QPoint(0, 300)}));
  writer.useBrush({0, qRgb(20, 20, 20)});
  writer.polygon(QPolygon({QPoint(280, 120), QPoint(320, 120), QPoint(330, 480), QPoint(270, 480)}));
  return writer.finish(QRect(0, 0, 600, 600), 96);
}

void SignSetLayoutAndPaint(benchmark::State &state) {
  app();
  QWidget area;
  area.resize(800, 1400);
  std::vector<std::unique_ptr<vl::TVLImage>> signs;
  for (int i = 0; i < 100; ++i) {
    auto image = std::make_unique<vl::TVLImage>(&area);
    image->setBackgroundDraw(false);
    image->setColor(Qt::white);
    image->Picture().loadFromBytes(signPicture(i));
    signs.push_back(std::move(image));
  }
  const bool cold = state.range(0) == 0;
  int width = 760;
  QImage target(area.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    if (cold) width = width == 760 ? 700 : 760;  // every round a new size: every picture rendered again
    const vl::SignCells cells = vl::layoutSignCells(width, 8, 7, 1.0, 100);
    for (int i = 0; i < 100; ++i)
      signs[static_cast<std::size_t>(i)]->setGeometry(cells.cells[static_cast<std::size_t>(i)]);
    QPainter painter(&target);
    area.render(&painter);
  }
  state.SetLabel(cold ? "size changed each time (renders), target < 50 ms" : "same size (cached), target < 50 ms");
}
BENCHMARK(SignSetLayoutAndPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
