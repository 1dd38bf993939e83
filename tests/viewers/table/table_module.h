#pragma once
// A module file for the table viewer's tests: a "toc" with a text topic and two table topics
// (with and without orders) over a sign table with pictures, sounds and recordings.
#include <QByteArray>
#include <QString>

#include <fstream>
#include <string>
#include <vector>

#include "engine/cp1252.h"
#include "engine/writer/orvanto_writer.h"
#include "engine/writer/table_writer.h"
#include "shell/form_main.h"
#include "shell/module_factory.h"
#include "support/main_window.h"
#include "support/wmf_fixture.h"

namespace vltest {

struct TableSign {
  const char *code;
  const char *name;
  const char *type;  // picture type
  bool sound;
};

inline const std::vector<TableSign> &tableSigns() {
  static const std::vector<TableSign> signs = {
      {"R-1", "Parada obrigatória", "wmf", true},        {"R-2", "Dê a preferência", "wmf", true},
      {"R-3", "Sentido proibido", "wmf", false},         {"R-4a", "Proibido virar à esquerda", "wmf", true},
      {"R-4b", "Proibido virar à direita", "wmf", true}, {"R-5a", "Proibido retornar à esquerda", "swf", true},
      {"R-6a", "Proibido estacionar", "wmf", true},      {"R-19", "Velocidade máxima permitida", "WMF", true},
  };
  return signs;
}

inline void writeTableModule(const std::string &path, const char *orders = "Nome, Falta, Código") {
  using C = vl::OrvantoColumnLayout;
  const auto text = [](const char *utf8) -> vl::OrvantoValue {
    if (!utf8 || !*utf8) return std::monostate{};
    return vl::utf8ToCp1252(utf8);
  };
  vl::OrvantoTableContents toc;
  toc.name = "toc";
  toc.columns = {C::Fixed("LEVEL", vl::orv::ctInteger),
                 C::String("CAPTION", 80),
                 C::String("TITLE", 120),
                 C::String("TYPE", 3),
                 C::String("TOPIC_TYPE", 1),
                 C::String("TOPIC_ID", 24),
                 C::String("TABLE", 40),
                 C::Fixed("CANREVISED", vl::orv::ctBoolean),
                 C::Memo("FILE"),
                 C::String("FIELDS", 120),
                 C::String("ORDERS", 120),
                 C::String("JUMP", 40),
                 C::Fixed("SET_ORDER", vl::orv::ctInteger)};
  const auto topic = [&](int level, const char *caption, const char *topicType, const char *type, const char *id,
                         const char *table, const char *fields, const char *orderList, const char *jump, int set) {
    return vl::OrvantoRecord{
        std::int64_t{level}, text(caption),   std::monostate{},
        text(type),          text(topicType), text(id),
        text(table),         std::int64_t{1}, vl::utf8ToCp1252(std::string("{\\rtf1 ") + caption + "}"),
        text(fields),        text(orderList), text(jump),
        std::int64_t{set}};
  };
  toc.records = {
      topic(1, "Introdução", "", "rtf", "INTR0001", "", "", "", "", 0),
      topic(1, "Catálogo", "T", "", "PLAC0001", "Placas", "NOME, CODIGO, TIPO, DESCRICAO", orders, "CODIGO", 3),
      topic(1, "Lista simples", "T", "", "PLAC0002", "Placas", "NOME", "", "", 0),
  };
  vl::OrvantoTableContents signs;
  signs.name = "Placas";
  signs.columns = {C::String("NOME", 60), C::String("CODIGO", 8), C::String("TIPO", 40), C::Memo("DESCRICAO"),
                   C::Blob("FILE"),       C::String("TYPE", 3),   C::Blob("SOUND"),      C::Blob("SPEECH")};
  for (const TableSign &s : tableSigns()) {
    const QByteArray picture = wmfRectangle(100, 100);
    signs.records.push_back(
        {text(s.name), text(s.code), text("Regulamentação"), vl::utf8ToCp1252(std::string("Descrição de ") + s.name),
         std::string(picture.constData(), static_cast<std::size_t>(picture.size())), text(s.type),
         s.sound ? vl::OrvantoValue(std::string("RIFF....WAVE")) : vl::OrvantoValue(std::monostate{}),
         std::monostate{}});
  }
  signs.indexes = {vl::OrvantoIndexLayout{"Nome", {{"NOME"}}, 0x02},
                   vl::OrvantoIndexLayout{vl::utf8ToCp1252("Código"), {{"CODIGO"}}, 0x02}};
  vl::OrvantoModuleWriter writer;
  vl::OrvantoModuleProperties properties;
  properties.title = "Teste";
  properties.version = vl::OrvantoModuleWriter::packVersion(1, 0, 0, 1);
  writer.setProperties(properties);
  vl::addTable(writer, toc);
  vl::addTable(writer, signs);
  const std::vector<std::uint8_t> image = writer.build();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char *>(image.data()), static_cast<std::streamsize>(image.size()));
}

// Options of a main window whose program folder is `folder` with the table module written there.
inline vl::MainWindowOptions tableWindowOptions(const QString &folder) {
  writeTableModule((folder + QStringLiteral("/vl-core.cdb")).toStdString());
  return windowOptions(folder + QStringLiteral("/VL"), {}, folder + QStringLiteral("/vl-core.cdb"));
}

}  // namespace vltest
