#pragma once
// Module files built with the writer: a table of signs with indexes, previews and blobs, and a
// table of sign groups for master/detail and lookups.
#include <memory>
#include <string>
#include <vector>

#include "engine/orvanto_test_support.h"
#include "engine/writer/table_writer.h"

namespace vl::test {

inline OrvantoValue txt(const char *utf8) { return std::string(utf8ToCp1252(utf8)); }
inline OrvantoValue num(std::int64_t v) { return v; }

inline const std::string kLongMemo = "Linha um\r\nlinha dois que continua";
inline const std::string kBlobBytes = std::string("GIF\0\x01\x02\0\0end", 11);

// Signs in storage order. Index "PorNome" (case-insensitive) on Nome, "PorCodigo" (case-sensitive)
// on Codigo, "PorGrupo" on Grupo;Nome (no jump table), "SoGrupo" on Grupo, "PorSiglaCodigo" on
// Sigla;Codigo.
inline OrvantoTableContents signTable() {
  using C = OrvantoColumnLayout;
  OrvantoTableContents s;
  s.name = "Placas";
  s.description = cp("Placas de sinalização");
  C price = C::Fixed("Preco", orv::ctCurrency);
  price.p1 = 2;
  s.columns = {C::String("Codigo", 10),
               C::String("Nome", 40),
               C::Fixed("Grupo", orv::ctInteger),
               C::Memo("Texto", 12),
               C::Memo("Obs"),
               C::Blob("Figura"),
               C::Fixed("Desde", orv::ctDate),
               C::Fixed("Ativa", orv::ctBoolean),
               price,
               C::Bytes("Sigla", 3)};
  const OrvantoValue null{};
  auto row = [&](const char *code, const char *name, std::int64_t group, OrvantoValue text, OrvantoValue obs,
                 OrvantoValue blob) {
    return OrvantoRecord{txt(code), txt(name), num(group), text, obs, blob, num(738000), num(1), 1.5, txt("ab")};
  };
  s.records = {
      row("R-1", "Parada obrigatória", 1, txt(kLongMemo.c_str()), txt("Observação completa"), kBlobBytes),
      row("R-2", "Dê a preferência", 1, txt("Curto"), null, null),
      row("A-1a", "Curva acentuada à esquerda", 2, null, null, std::string()),
      row("A-1b", "Curva acentuada à direita", 2, txt("Curva"), null, null),
      row("R-6a", "Proibido estacionar", 3, null, null, null),
      row("R-6b", "Proibido estacionar", 3, null, null, null),
      row("R-6c", "Proibido estacionar", 3, null, null, null),
      row("A-14", "Semáforo à frente", 4, null, null, null),
  };
  OrvantoIndexLayout byName{"PorNome", {{"Nome"}}, 0x02};
  OrvantoIndexLayout byCode{"PorCodigo", {{"Codigo"}}, 0x00};
  OrvantoIndexLayout byGroup{"PorGrupo", {{"Grupo"}, {"Nome"}}, 0x00};
  byGroup.jumpTable = false;
  OrvantoIndexLayout groupOnly{"SoGrupo", {{"Grupo"}}, 0x00};
  OrvantoIndexLayout byAcronym{"PorSiglaCodigo", {{"Sigla"}, {"Codigo"}}, 0x00};
  s.indexes = {byName, byCode, byGroup, groupOnly, byAcronym};
  return s;
}

inline OrvantoTableContents groupTable() {
  using C = OrvantoColumnLayout;
  OrvantoTableContents s;
  s.name = "Grupos";
  s.columns = {C::Fixed("Grupo", orv::ctInteger), C::String("Desc", 40)};
  s.records = {{num(1), txt("Regulamentação")}, {num(2), txt("Advertência")}, {num(3), txt("Estacionamento")}};
  s.indexes = {OrvantoIndexLayout{"PorGrupo", {{"Grupo"}}, 0x00}};
  return s;
}

struct SignModule {
  std::shared_ptr<OrvantoTableSection> signs;
  Image image;
  std::unique_ptr<TempFile> file;
  SignModule() {
    OrvantoModuleWriter w;
    signs = addTable(w, signTable());
    addTable(w, groupTable());
    image = w.build();
    file = std::make_unique<TempFile>(image);
  }
  const std::string &path() const { return file->path(); }
  // Flips a byte of the sign table (offset relative to its base) in the file.
  void damage(std::uint32_t tableOffset) {
    image.at(signs->layout().base + tableOffset) ^= 0x5A;
    file->write(image);
  }
};

}  // namespace vl::test
