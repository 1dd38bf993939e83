// The program's paths on a large module, each figure against its target:
//   bench_large [--sources DIR] [--only loader,window,search,links] [--runs N] [MODULE]
// With --sources the module is first built from DIR by vlbuild (into MODULE, or a temporary file):
// build time and the builder's peak memory. Then, on MODULE (default: the core module beside the
// program): the module loader, the main window's start-up and its peak memory, a two-word search
// from the Enter key to the filled result list (worker thread, hits mapped to tree nodes, list
// built), and the resolution of a topic's links as a link click shows it.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QUuid>

#include <sys/resource.h>
#include <sys/wait.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "common/message_box.h"
#include "formats/rtf/rtf_reader.h"
#include "reference/dictionary_install.h"
#include "reference/search_install.h"
#include "reference/search_page.h"
#include "shell/form_main.h"
#include "shell/module_factory.h"
#include "shell/module_loader.h"
#include "shell/node_data.h"
#include "shell/picture_lists.h"
#include "shell/topic_tree.h"
#include "shell/vl_tables.h"
#include "viewers/table/table_viewer_install.h"
#include "viewers/text/text_viewer_install.h"
#include "viewers/text/text_viewer_links.h"

namespace {

// Measured repetitions of the loader and rounds of the queries (--runs); the first of each, not
// measured, is added.
int g_runs = 11;

double clockMs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Processor time of the whole process (every thread), in ms.
double cpuMs() { return clockMs(CLOCK_PROCESS_CPUTIME_ID); }

// Processor time of the calling thread, in ms.
double threadCpuMs() { return clockMs(CLOCK_THREAD_CPUTIME_ID); }

struct Times {
  std::vector<double> ms;
  double median() {
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[ms.size() / 2];
  }
  double worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

void figure(const char *what, double value, const char *unit, double target) {
  std::printf("%-58s %10.2f %-3s (meta: < %g %s) %s\n", what, value, unit, target, unit,
              value < target ? "OK" : "ACIMA DA META");
  std::fflush(stdout);
}

// A time as the clock on the wall and as processor time: on a busy machine the first also counts
// the waits for a processor, the second only the program's own work.
void timeFigure(const char *what, Times &wall, Times &cpu, double target) {
  figure(what, wall.median(), "ms", target);
  figure("  em tempo de processador", cpu.median(), "ms", target);
}

double peakMiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return 0;
}

// Builds the module with vlbuild; false when the build fails.
bool buildModule(const QString &sources, const QString &module) {
  QProcess vlbuild;
  vlbuild.setProcessChannelMode(QProcess::ForwardedChannels);
  QElapsedTimer clock;
  clock.start();
  vlbuild.start(QStringLiteral(VL_VLBUILD), {sources, module});
  if (!vlbuild.waitForFinished(-1) || vlbuild.exitCode() != 0) return false;
  const double seconds = double(clock.elapsed()) / 1000.0;
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  figure("Construção do módulo (vlbuild)", seconds, "s", 60);
  figure("  em tempo de processador",
         double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
             double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6,
         "s", 60);
  std::printf("%-58s %10.0f MiB\n", "  memória máxima do construtor", double(usage.ru_maxrss) / 1024.0);
  return true;
}

struct QuietHost : vl::LoaderHost {
  void ShowStatus(const QString &) override {}
  void BeginProgress(int) override {}
  void EndProgress() override {}
  void ProgressReport(int) override {}
  void advanceGauge() override {}
  void setLoading(bool) override {}
  void setTreeUpdates(bool) override {}
};

// The loader on a module already seen (same GUID and version: no verification).
void measureLoader(const QString &module) {
  QUuid guid;
  QString version;
  Times times, cpu;
  for (int run = 0; run <= g_runs; ++run) {
    QuietHost host;
    vl::ModuleList modules;
    vl::TVLTables tables;
    vl::TopicTree tree;
    vl::PictureLists pictures;
    vl::ModuleLoader loader(host, modules, tables, tree, pictures, vl::moduleDatabaseFactory());
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = cpuMs();
    if (loader.LoadModule(module, guid, version) != vl::ModuleLoader::Result::Loaded) {
      std::printf("O módulo não carregou.\n");
      std::exit(1);
    }
    if (run > 0) {  // the first one verifies
      times.ms.push_back(double(clock.nsecsElapsed()) / 1e6);
      cpu.ms.push_back(cpuMs() - cpuBefore);
    }
    if (run == 0) std::printf("%-58s %10d\n", "Tópicos no sumário", tree.nodeCount());
  }
  timeFigure("Carregador de módulos (mediana)", times, cpu, 500);
}

struct Window {
  QTemporaryDir dir;
  vl::ScopedMessageRecorder boxes;
  std::unique_ptr<vl::TformMain> window;
  vl::TextSearchCommands *search = nullptr;
};

void startWindow(Window &w, const QString &module) {
  vl::MainWindowOptions options;
  options.programPath = w.dir.filePath(QStringLiteral("VL"));
  options.coreModulePath = module;
  options.databaseFactory = vl::moduleDatabaseFactory();
  options.singleInstanceCheck = false;
  QElapsedTimer clock;
  clock.start();
  w.window = std::make_unique<vl::TformMain>(options);
  vl::installTextPage(*w.window);
  vl::installTablePage(*w.window);
  vl::installDictionary(*w.window);
  w.search = vl::installTextSearch(*w.window);
  w.window->resize(1000, 700);
  w.window->show();
  w.window->runInitialisation();
  QCoreApplication::processEvents();
  std::printf("%-58s %10.0f ms (a primeira vez, com a verificação do módulo)\n", "Início da janela principal",
              double(clock.elapsed()));
  figure("Memória máxima depois do início", peakMiB(), "MiB", 150);
}

// Enter in the search box to the filled result list.
void measureSearch(Window &w) {
  const char *const queries[] = {"faixa pedestres", "velocidade máxima",   "placa regulamentação", "condutor veículo",
                                 "sinal vermelho",  "infração gravíssima", "cinto segurança",      "via rural"};
  QLineEdit *edit = w.search->page()->searchBox()->lineEdit();
  Times times, cpu;
  int results = 0;
  for (int round = 0; round <= std::max(1, g_runs / 2); ++round)
    for (const char *query : queries) {
      w.search->page()->setSearchText(QString::fromUtf8(query));
      QEventLoop loop;
      const auto done = QObject::connect(w.search, &vl::TextSearchCommands::searchFinished, &loop, [&](int n) {
        results = n;
        loop.quit();
      });
      QTimer::singleShot(30000, &loop, &QEventLoop::quit);
      QElapsedTimer clock;
      clock.start();
      const double cpuBefore = cpuMs();
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(edit, &press);
      loop.exec();
      const double ms = double(clock.nsecsElapsed()) / 1e6;
      const double cpuUsed = cpuMs() - cpuBefore;
      QObject::disconnect(done);
      if (round > 0) {  // the first round opens the index's pages
        times.ms.push_back(ms);
        cpu.ms.push_back(cpuUsed);
      }
      if (round == 1) std::printf("  \"%s\": %d resultados, %.2f ms\n", query, results, ms);
    }
  timeFigure("Pesquisa de duas palavras, Enter até a lista (mediana)", times, cpu, 30);
  std::printf("%-58s %10.2f ms\n", "  pior", times.worst());
}

// Every link of a topic resolved against the tree, as showing the topic after a click does.
void measureLinks(Window &w, const QString &module) {
  auto database = vl::moduleDatabaseFactory()();
  database->open(module);
  auto toc = database->createTable(QStringLiteral("toc"));
  toc->open();
  const int count = toc->recordCount();
  const int step = std::max(1, count / 300);
  Times times, cpu;
  int links = 0;
  const vl::TopicLookup lookup = vl::treeTopicLookup(w.window->contents());
  for (int record = 1; record <= count; record += step) {
    toc->setRecNo(record);
    const unsigned char kind =
        vl::topicKindOf(toc->asText(QStringLiteral("TOPIC_TYPE")), toc->asText(QStringLiteral("TYPE")));
    if (kind != vl::KindText || toc->isNull(QStringLiteral("FILE"))) continue;
    QTextDocument document;
    vl::readRtf(toc->asBytes(QStringLiteral("FILE")), &document);
    vl::TopicLinks resolved;
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = threadCpuMs();
    vl::resolveLinks(document, resolved, lookup);
    times.ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    cpu.ms.push_back(threadCpuMs() - cpuBefore);
    links += int(resolved.size());
  }
  std::printf("%-58s %10zu tópicos, %d links\n", "Links resolvidos em", times.ms.size(), links);
  timeFigure("Links de um tópico resolvidos num clique (mediana)", times, cpu, 2);
  std::printf("%-58s %10.2f ms\n", "  pior", times.worst());
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments().mid(1);
  QString sources;
  QStringList only;  // the measurements to make (all without --only)
  while (args.size() >= 2 && args.front().startsWith(QStringLiteral("--"))) {
    if (args.front() == QStringLiteral("--sources"))
      sources = args[1];
    else if (args.front() == QStringLiteral("--only"))
      only = args[1].split(u',');
    else if (args.front() == QStringLiteral("--runs"))
      g_runs = std::max(1, args[1].toInt());
    else
      break;
    args = args.mid(2);
  }
  const auto wanted = [&only](const char *what) { return only.isEmpty() || only.contains(QLatin1String(what)); };
  QTemporaryDir temporary;
  QString module = args.value(
      0, sources.isEmpty() ? QStringLiteral(VL_CORE_MODULE) : temporary.filePath(QStringLiteral("grande.cdb")));
  if (!sources.isEmpty() && !buildModule(sources, module)) {
    std::printf("vlbuild falhou.\n");
    return 1;
  }
  if (!QFile::exists(module)) {
    std::printf("Módulo não encontrado: %s\n", qPrintable(module));
    return 1;
  }
  std::printf("Módulo: %s (%.1f MB)\n", qPrintable(module), double(QFile(module).size()) / 1e6);
  QFile load(QStringLiteral("/proc/loadavg"));
  if (load.open(QIODevice::ReadOnly))
    std::printf("Carga da máquina (1, 5, 15 min): %s\n", load.readAll().split(' ').mid(0, 3).join(' ').constData());
  // The window first: its peak memory is the program's, not the loader runs'.
  Window window;
  if (wanted("window") || wanted("search") || wanted("links")) startWindow(window, module);
  if (wanted("loader")) measureLoader(module);
  if (wanted("search")) measureSearch(window);
  if (wanted("links")) measureLinks(window, module);
  return 0;
}
