#pragma once
// Small word indexes and module files for the search tests, built with the index builder and the
// module writer.
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "engine/cp1252.h"
#include "engine/writer/orvanto_writer.h"
#include "engine/writer/table_writer.h"
#include "data/orvanto_db.h"
#include "reference/fulltext/module_documents.h"
#include "reference/fulltext/qt/visible_text.h"
#include "reference/fulltext/word_index.h"

namespace vltest {

inline std::string cp(const char *utf8) { return vl::utf8ToCp1252(utf8); }

inline vl::fulltext::DocumentText topicText(std::uint32_t record, const char *caption, const char *text) {
  return {vl::fulltext::DocumentKind::Topic, "toc", record, {cp(caption), cp(text)}};
}

inline vl::fulltext::BuiltWordIndex buildIndex(const std::vector<vl::fulltext::DocumentText> &documents) {
  vl::fulltext::WordIndexBuilder builder;
  for (const auto &d : documents) builder.add(d);
  return builder.finish();
}

// A module with a "toc" of text topics (RTF made from the texts), a table topic over "Placas"
// and a "Dicionário"; with or without the word index the builder makes of it.
struct SearchModule {
  struct Topic {
    const char *id;
    const char *caption;
    const char *text;  // plain text, becomes RTF; null for the table topic
  };
  std::vector<Topic> topics;
  std::vector<std::pair<const char *, const char *>> signs;  // name, description
  std::vector<std::pair<const char *, const char *>> terms;  // entry, definition

  static std::string rtf(const char *utf8) {
    std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 ";
    for (const char c : cp(utf8)) {
      const auto u = static_cast<unsigned char>(c);
      if (u >= 0x80) {
        static const char hex[] = "0123456789abcdef";
        out += "\\'";
        out += hex[u >> 4];
        out += hex[u & 15];
      } else if (c == '\n') {
        out += "\\par ";
      } else {
        out += c;
      }
    }
    return out + "}";
  }

  std::vector<vl::OrvantoTableContents> tables() const {
    using C = vl::OrvantoColumnLayout;
    vl::OrvantoTableContents toc;
    toc.name = "toc";
    toc.columns = {C::Fixed("LEVEL", vl::orv::ctInteger),
                   C::String("CAPTION", 80),
                   C::String("TITLE", 120),
                   C::String("TYPE", 3),
                   C::String("TOPIC_TYPE", 1),
                   C::String("TOPIC_ID", 24),
                   C::String("TABLE", 40),
                   C::String("FIELDS", 255),
                   C::String("JUMP", 127),
                   C::Fixed("CANREVISED", vl::orv::ctBoolean),
                   C::Memo("FILE")};
    for (const Topic &t : topics) {
      if (t.text)
        toc.records.push_back({std::int64_t{1}, cp(t.caption), std::monostate{}, std::string("rtf"), std::monostate{},
                               std::string(t.id), std::monostate{}, std::monostate{}, std::monostate{}, std::int64_t{0},
                               rtf(t.text)});
      else
        toc.records.push_back({std::int64_t{1}, cp(t.caption), std::monostate{}, std::monostate{}, std::string("T"),
                               std::string(t.id), cp("Placas"), std::string("NOME, CODIGO, DESCRICAO"),
                               std::string("CODIGO"), std::int64_t{0}, std::monostate{}});
    }
    vl::OrvantoTableContents placas;
    placas.name = "Placas";
    placas.columns = {C::String("NOME", 60), C::String("CODIGO", 8), C::Memo("DESCRICAO")};
    int n = 0;
    for (const auto &[name, description] : signs)
      placas.records.push_back({cp(name), "S-" + std::to_string(++n), cp(description)});
    vl::OrvantoTableContents dictionary;
    dictionary.name = cp("Dicionário");
    dictionary.columns = {C::String("Entrada", 34), C::String(cp("Definição"), 341, 2), C::String("Fonte", 5)};
    for (const auto &[entry, definition] : terms)
      dictionary.records.push_back({cp(entry), cp(definition), std::string("CTB")});
    return {toc, placas, dictionary};
  }

  void write(const std::string &path, const std::vector<vl::OrvantoTableContents> &extra = {}) const {
    vl::OrvantoModuleWriter writer;
    writer.setGuid({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    vl::OrvantoModuleProperties properties;
    properties.title = "Teste";
    properties.version = vl::OrvantoModuleWriter::packVersion(1, 0, 0, 1);
    writer.setProperties(properties);
    for (const auto &t : tables()) vl::addTable(writer, t);
    for (const auto &t : extra) vl::addTable(writer, t);
    writer.writeFile(path);
  }

  // The module, then its documents read back and indexed as the builder does, then the module
  // again with the index table.
  void writeWithIndex(const std::string &path) const {
    write(path);
    vl::fulltext::WordIndexBuilder builder;
    {
      vl::TOrvantoDB database;
      database.setFileName(path);
      database.setConnected(true);
      vl::fulltext::ModuleDocuments documents(database, vl::fulltext::richTextVisible);
      documents.collect([&](vl::fulltext::DocumentText &&d) { builder.add(d); });
    }
    write(path, {vl::fulltext::wordIndexTableContents(builder.finish())});
  }
};

}  // namespace vltest
