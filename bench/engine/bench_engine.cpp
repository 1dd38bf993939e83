// The same 200,000 records as an Orvanto module and as an SQLite table with an index:
// Verify throughput against one bulk CRC-32 pass over the table's bytes (zlib and libdeflate),
// FindKey latency against an indexed point lookup (with and without a held read transaction).
// The closing lines compare the figures with the targets.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/orvanto_table.h"
#include "engine/writer/table_writer.h"

using namespace vl;

namespace {

constexpr int kRecords = 200000;

std::string keyOf(int i) {
  char text[32];
  // Scrambled so storage order and key order differ.
  std::snprintf(text, sizeof text, "placa-%07u", static_cast<unsigned>((i * 7919u) % 1000003u));
  return text;
}

// A table's verified bytes: its record area and every index block.
std::vector<std::uint8_t> verifiedBytesOf(const std::vector<std::uint8_t> &image, const OrvantoTableLayout &l) {
  return {image.begin() + static_cast<long>(l.base + l.recordStart),
          image.begin() + static_cast<long>(l.base + 143 + l.size)};
}

struct Data {
  std::string modulePath, sqlitePath;
  std::vector<std::uint8_t> image;
  // "placas": narrow records, checked one by one; "sinais": records with a descriptive text
  // (a Memo column, as the content tables have), checked through the table check value.
  std::vector<std::uint8_t> tableBytes, signBytes;
  std::vector<std::string> keys;

  Data() {
    const auto dir = std::filesystem::temp_directory_path();
    modulePath = (dir / ("vl-bench-" + std::to_string(::getpid()) + ".cdb")).string();
    sqlitePath = (dir / ("vl-bench-" + std::to_string(::getpid()) + ".sqlite")).string();
    OrvantoTableContents s;
    s.name = "placas";
    s.columns = {OrvantoColumnLayout::String("Codigo", 20), OrvantoColumnLayout::Fixed("Numero", orv::ctInteger),
                 OrvantoColumnLayout::String("Nome", 40)};
    for (int i = 0; i < kRecords; ++i) {
      keys.push_back(keyOf(i));
      s.records.push_back({keys.back(), std::int64_t(i), std::string("Sinal de trânsito número ") + std::to_string(i)});
    }
    s.indexes.push_back({"PorCodigo", {{"Codigo"}}, 0x02, true, true});
    OrvantoTableContents signs;
    signs.name = "sinais";
    signs.columns = {OrvantoColumnLayout::String("Codigo", 20), OrvantoColumnLayout::String("Nome", 60),
                     OrvantoColumnLayout::Memo("Descricao", 40)};
    for (int i = 0; i < kRecords; ++i) {
      std::string text = "Sinal " + std::to_string(i) + ": indica ao condutor a obrigação, a limitação ou a proibição";
      while (text.size() < 240) text += " que se aplica ao trecho da via sinalizado";
      signs.records.push_back({keys[i], std::string("Nome do sinal ") + std::to_string(i), text});
    }
    signs.indexes.push_back({"PorCodigo", {{"Codigo"}}, 0x02, true, true});
    OrvantoModuleWriter w;
    auto section = addTable(w, std::move(s));
    auto signSection = addTable(w, std::move(signs));
    image = w.build();
    std::ofstream(modulePath, std::ios::binary)
        .write(reinterpret_cast<const char *>(image.data()), static_cast<std::streamsize>(image.size()));
    tableBytes = verifiedBytesOf(image, section->layout());
    signBytes = verifiedBytesOf(image, signSection->layout());

    std::remove(sqlitePath.c_str());
    sqlite3 *db = nullptr;
    sqlite3_open(sqlitePath.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE placas(codigo TEXT, numero INTEGER, nome TEXT);", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO placas VALUES(?,?,?)", -1, &insert, nullptr);
    for (int i = 0; i < kRecords; ++i) {
      const std::string name = "Sinal de trânsito número " + std::to_string(i);
      sqlite3_bind_text(insert, 1, keys[i].c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(insert, 2, i);
      sqlite3_bind_text(insert, 3, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE INDEX porcodigo ON placas(codigo COLLATE NOCASE);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  ~Data() {
    std::remove(modulePath.c_str());
    std::remove(sqlitePath.c_str());
  }
};

Data &data() {
  static Data d;
  return d;
}

// A table of the benchmark module, open; a failure to open skips the benchmark.
struct OpenTable {
  TOrvanto_DB_Engine db;
  TOrvanto_Table_Engine table{&db};
  OpenTable(const char *name, benchmark::State &state) {
    db.SetFileName(data().modulePath);
    table.SetTableName(name);
    if (!table.Open()) state.SkipWithError("open failed");
  }
};

void crcOver(benchmark::State &state, const std::vector<std::uint8_t> &bytes) {
  for (auto _ : state) {
    uLong crc = crc32(0xFADA0006u, bytes.data(), static_cast<uInt>(bytes.size()));
    benchmark::DoNotOptimize(crc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void deflateCrcOver(benchmark::State &state, const std::vector<std::uint8_t> &bytes) {
  for (auto _ : state) {
    std::uint32_t crc = libdeflate_crc32(0xFADA0006u, bytes.data(), bytes.size());
    benchmark::DoNotOptimize(crc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void verifyTable(benchmark::State &state, const char *name, const std::vector<std::uint8_t> &bytes) {
  OpenTable open(name, state);
  if (!open.table.IsOpen()) return;
  TOrvanto_Table_Engine &table = open.table;
  for (auto _ : state) {
    const bool ok = table.Verify();
    if (!ok) state.SkipWithError("verify failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Verify and one libdeflate bulk pass taken in turn, so that both see the same machine load;
// "percent" is the median bulk time over the median Verify time.
void BM_Verify_Signs_InTurn(benchmark::State &state) {
  OpenTable open("sinais", state);
  if (!open.table.IsOpen()) return;
  TOrvanto_Table_Engine &table = open.table;
  const std::vector<std::uint8_t> &bytes = data().signBytes;
  std::vector<double> bulk, verify;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::uint32_t crc = libdeflate_crc32(0xFADA0006u, bytes.data(), bytes.size());
    benchmark::DoNotOptimize(crc);
    const auto t1 = Clock::now();
    if (!table.Verify()) state.SkipWithError("verify failed");
    const auto t2 = Clock::now();
    bulk.push_back(std::chrono::duration<double>(t1 - t0).count());
    verify.push_back(std::chrono::duration<double>(t2 - t1).count());
  }
  const auto median = [](std::vector<double> &v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  if (!bulk.empty()) state.counters["percent"] = 100 * median(bulk) / median(verify);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_Crc32_Narrow(benchmark::State &state) { crcOver(state, data().tableBytes); }
void BM_Libdeflate_Narrow(benchmark::State &state) { deflateCrcOver(state, data().tableBytes); }
void BM_Libdeflate_Signs(benchmark::State &state) { deflateCrcOver(state, data().signBytes); }
void BM_Verify_Narrow(benchmark::State &state) { verifyTable(state, "placas", data().tableBytes); }
void BM_Crc32_Signs(benchmark::State &state) { crcOver(state, data().signBytes); }
void BM_Verify_Signs(benchmark::State &state) { verifyTable(state, "sinais", data().signBytes); }

void BM_FindKey(benchmark::State &state) {
  OpenTable open("placas", state);
  if (!open.table.IsOpen()) return;
  TOrvanto_Table_Engine &table = open.table;
  table.SwitchIndexOrRaise(1);
  std::vector<std::uint8_t> record = table.NewRecordBuffer(), out = table.NewRecordBuffer();
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pick(0, kRecords - 1);
  std::vector<std::uint8_t> slot(table.Column(0).slotSize);
  std::size_t found = 0;
  for (auto _ : state) {
    const std::string &key = data().keys[pick(random)];
    std::memset(slot.data(), 0, slot.size());
    std::memcpy(slot.data(), key.data(), key.size());
    table.PutColumnValue(record.data(), 0, slot.data());
    found += table.FindKey(1, 0, record.data(), false, out.data());
  }
  if (found != static_cast<std::size_t>(state.iterations())) state.SkipWithError("key not found");
}

void sqliteLookup(benchmark::State &state, bool heldTransaction) {
  sqlite3 *db = nullptr;
  sqlite3_open_v2(data().sqlitePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  // Held open, one read transaction spares SQLite the lock and the schema check of every lookup.
  if (heldTransaction) sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt *query = nullptr;
  sqlite3_prepare_v2(db, "SELECT codigo, numero, nome FROM placas WHERE codigo = ? COLLATE NOCASE LIMIT 1", -1, &query,
                     nullptr);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pick(0, kRecords - 1);
  std::size_t found = 0;
  for (auto _ : state) {
    const std::string &key = data().keys[pick(random)];
    sqlite3_bind_text(query, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(query) == SQLITE_ROW) {
      ++found;
      benchmark::DoNotOptimize(sqlite3_column_text(query, 2));
    }
    sqlite3_reset(query);
  }
  sqlite3_finalize(query);
  if (heldTransaction) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  if (found != static_cast<std::size_t>(state.iterations())) state.SkipWithError("key not found");
}

void BM_SqliteLookup(benchmark::State &state) { sqliteLookup(state, false); }
void BM_SqliteLookupInTransaction(benchmark::State &state) { sqliteLookup(state, true); }

// Keeps each run's figures for the closing comparison: with repetitions, the median run.
class Collector : public benchmark::ConsoleReporter {
 public:
  struct Figure {
    double cpuTime = 0;   // in the benchmark's unit
    double realTime = 0;  // the same
    double bytesPerSecond = 0;
    double percent = 0;  // of runs that report one
  };
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const auto bytes = run.counters.find("bytes_per_second");
      const auto percent = run.counters.find("percent");
      runs_[run.run_name.function_name].push_back({run.GetAdjustedCPUTime(), run.GetAdjustedRealTime(),
                                                   bytes == run.counters.end() ? 0.0 : double(bytes->second),
                                                   percent == run.counters.end() ? 0.0 : double(percent->second)});
    }
  }
  Figure median(const std::string &name) const {
    const auto it = runs_.find(name);
    if (it == runs_.end() || it->second.empty()) return {};
    std::vector<Figure> v = it->second;
    std::sort(v.begin(), v.end(), [](const Figure &a, const Figure &b) { return a.realTime < b.realTime; });
    return v[v.size() / 2];
  }

 private:
  std::map<std::string, std::vector<Figure>> runs_;
};

void compare(const Collector &c) {
  const auto at = [&](const char *name) { return c.median(name); };
  const auto line = [](const std::string &what, double value, const char *unit, double target, bool atLeast) {
    const bool met = atLeast ? value >= target : value <= target;
    std::printf("%-58s %8.2f %-4s target %s %.2f: %s\n", what.c_str(), value, unit, atLeast ? ">=" : "<=", target,
                met ? "met" : "NOT MET");
  };
  const double gb = 1e9;
  std::printf("\n");
  std::printf("CRC-32 bulk, narrow table: zlib %.2f GB/s, libdeflate %.2f GB/s\n",
              at("BM_Crc32_Narrow").bytesPerSecond / gb, at("BM_Libdeflate_Narrow").bytesPerSecond / gb);
  std::printf("CRC-32 bulk, sign table:   zlib %.2f GB/s, libdeflate %.2f GB/s\n",
              at("BM_Crc32_Signs").bytesPerSecond / gb, at("BM_Libdeflate_Signs").bytesPerSecond / gb);
  const double narrow = at("BM_Verify_Narrow").bytesPerSecond;
  line("Verify, narrow records (GB/s)", narrow / gb, "GB/s", 1.5, true);
  std::printf("  = %.0f %% of zlib bulk, %.0f %% of libdeflate bulk\n",
              100 * narrow / at("BM_Crc32_Narrow").bytesPerSecond,
              100 * narrow / at("BM_Libdeflate_Narrow").bytesPerSecond);
  const double signs = at("BM_Verify_Signs").bytesPerSecond;
  line("Verify, sign-like records (% of libdeflate bulk, in turn)", at("BM_Verify_Signs_InTurn").percent, "%", 90,
       true);
  std::printf("  = %.2f GB/s; %.0f %% of libdeflate bulk and %.0f %% of zlib bulk run apart\n", signs / gb,
              100 * signs / at("BM_Libdeflate_Signs").bytesPerSecond,
              100 * signs / at("BM_Crc32_Signs").bytesPerSecond);
  const double find = at("BM_FindKey").cpuTime;
  std::printf("FindKey %.2f us, SQLite %.2f us, SQLite in one read transaction %.2f us\n", find,
              at("BM_SqliteLookup").cpuTime, at("BM_SqliteLookupInTransaction").cpuTime);
  line("FindKey speed-up over SQLite in one read transaction (x)", at("BM_SqliteLookupInTransaction").cpuTime / find,
       "x", 1.5, true);
}

}  // namespace

BENCHMARK(BM_Crc32_Narrow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libdeflate_Narrow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Verify_Narrow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crc32_Signs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libdeflate_Signs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Verify_Signs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Verify_Signs_InTurn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteLookupInTransaction)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  compare(collector);
  benchmark::Shutdown();
  return 0;
}
