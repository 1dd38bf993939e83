#pragma once
// Writes a compiled module through the Orvanto module writer.
#include "table_model.h"

#include "engine/writer/table_writer.h"

namespace vl::build {

// The table in the writer's terms (texts in code page 1252).
OrvantoTableContents toWriterContents(const TableModel &table);

// The whole file, written through a temporary file and a rename.
// Throws BuildError naming the table when a table cannot be stored.
void writeModuleFile(const ModuleModel &module, const QString &path);
// The same with tables already in the writer's terms after the module's own (the word index).
void writeModuleFile(const ModuleModel &module, const QString &path,
                     const std::vector<OrvantoTableContents> &extraTables);

}  // namespace vl::build
