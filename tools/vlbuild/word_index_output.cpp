#include "word_index_output.h"

#include "build_error.h"
#include "module_output.h"

#include "common/module_message.h"
#include "data/orvanto_db.h"
#include "reference/fulltext/module_documents.h"
#include "reference/fulltext/qt/visible_text.h"
#include "reference/fulltext/word_index.h"

namespace vl::build {

WordIndexStats writeModuleWithWordIndex(const ModuleModel &module, const QString &path) {
  writeModuleFile(module, path);
  WordIndexStats stats;
  OrvantoTableContents contents;
  try {
    fulltext::WordIndexBuilder builder;
    {
      TOrvantoDB database;
      database.setFileName(path.toStdString());
      database.setConnected(true);
      fulltext::ModuleDocuments documents(database, fulltext::richTextVisible);
      documents.collect([&](fulltext::DocumentText &&d) {
        for (const std::string &f : d.fields) stats.textBytes += f.size();
        builder.add(d);
      });
    }
    stats.documents = builder.documentCount();
    const fulltext::BuiltWordIndex index = builder.finish();
    stats.words = index.postings.size();
    contents = fulltext::wordIndexTableContents(index);
    stats.tableBytes = OrvantoTableSection(contents).produce(0).size();
  } catch (const BuildError &) {
    throw;
  } catch (const std::exception &e) {
    throw BuildError({path, 0}, QStringLiteral("o índice de palavras não pôde ser feito: %1").arg(moduleErrorText(e)));
  }
  writeModuleFile(module, path, {contents});
  return stats;
}

}  // namespace vl::build
