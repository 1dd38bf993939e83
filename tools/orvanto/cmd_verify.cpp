// orvanto verify FILE [TABLE]: verifies each table (or one) with a progress line.
#include <cstdio>

#include "command_registry.h"
#include "engine/cp1252.h"
#include "engine/orvanto_messages.h"
#include "engine_output.h"
#include "table_output.h"

namespace vl::inspector {

namespace {

// Verifies one table; prints its result line. Returns true when it passed.
bool verifyTable(TOrvanto_DB_Engine &db, const std::string &name) {
  // Each table gets its own engine object on the shared connection, so one table's failure does
  // not affect the next.
  TOrvanto_Table_Engine table(&db);
  table.SetTableName(name);
  // The engine name stays in cp1252; only the printed copy is converted to UTF-8.
  const std::string shown = cp1252ToUtf8(name);
  if (!table.Open()) {
    std::printf("%s: FALHOU\n", shown.c_str());
    std::fprintf(stderr, "%s\n", cp1252ToUtf8(orv::engineMessage(orv::kOpTableOpen, table.LastError())).c_str());
    return false;
  }
  // Progress goes to stderr and starts with a carriage return, so each update overwrites the same
  // terminal line. A value above 100 only returns to the start of the line.
  auto progress = [&](void *, std::uint8_t percent, bool &) {
    if (percent <= 100)
      std::fprintf(stderr, "\r%s: %3u%%", shown.c_str(), unsigned(percent));
    else
      std::fprintf(stderr, "\r");
  };
  const bool ok = table.Verify(progress, nullptr);
  // Ends the progress line so the stdout result line does not land on top of it.
  std::fprintf(stderr, "\n");
  if (ok) {
    std::printf("%s: OK (%u registros)\n", shown.c_str(), table.RecordCount());
    return true;
  }
  std::printf("%s: FALHOU\n", shown.c_str());
  // A failed check with no engine error means the check values did not match, which gets its own
  // message.
  if (!table.LastError().isClear())
    std::fprintf(stderr, "%s\n", cp1252ToUtf8(orv::engineMessage(orv::kOpTable, table.LastError())).c_str());
  else
    std::fprintf(stderr, "A Tabela está corrompida: os valores de verificação não conferem.\n");
  return false;
}

int runVerify(const std::vector<std::string> &arguments) {
  // One argument verifies every table; two verify only the named one.
  if (arguments.empty() || arguments.size() > 2) {
    std::fprintf(stderr, "Uso: orvanto verify FILE [TABLE]\n");
    return 2;
  }
  try {
    TOrvanto_DB_Engine db;
    db.SetFileName(arguments[0]);
    db.Connect();
    std::vector<std::string> names;
    // A name from the command line is UTF-8 and is converted; names from TableName are passed on
    // as they come.
    if (arguments.size() == 2)
      names.push_back(utf8ToCp1252(arguments[1]));
    else
      for (std::size_t i = 0; i < db.TableCount(); ++i) names.push_back(db.TableName(i));
    bool ok = true;
    // verifyTable is called first, so every table is checked even after an earlier one failed.
    for (const auto &name : names) ok = verifyTable(db, name) && ok;
    return ok ? 0 : 1;
  } catch (...) {
    return reportingErrors(std::current_exception());
  }
}

const Registration registration{{"verify", "FILE [TABLE]", "verifica as tabelas do módulo", &runVerify}};

}  // namespace

}  // namespace vl::inspector
