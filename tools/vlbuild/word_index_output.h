#pragma once
// The module's word index: the builder writes the module, reads its documents back through the
// components exactly as the program's search does, and writes the module again with the table
// "Índice de Palavras".
#include <QString>

#include <cstddef>

#include "table_model.h"

namespace vl::build {

struct WordIndexStats {
  std::size_t documents = 0;
  std::size_t words = 0;
  std::size_t tableBytes = 0;  // the index table as stored
  std::size_t textBytes = 0;   // the indexed visible text
};

// Throws BuildError.
WordIndexStats writeModuleWithWordIndex(const ModuleModel &module, const QString &path);

}  // namespace vl::build
