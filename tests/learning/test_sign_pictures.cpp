// The exam's sign pictures are found by the code a question names: the CODIGO of a sign table or
// the CHAVE of one keyed by name (lights, gestures, whistles, indication signs, road markings).
#include <gtest/gtest.h>

#include "learning/sign_pictures.h"
#include "shell/vl_tables.h"
#include "support/fake_module.h"

using namespace vl;
using vltest::Record;

namespace {

Record sign(const QString &column, const QString &code, const QByteArray &picture) {
  return Record{{column, code}, {QStringLiteral("FILE"), picture}};
}

}  // namespace

TEST(SignPictures, FindsASignByItsCodeOrByItsKey) {
  auto data = std::make_shared<vltest::FakeModuleData>();
  data->tableOrder = {QStringLiteral("Legenda"), QStringLiteral("Regulamentação"), QStringLiteral("Luminosos"),
                      QStringLiteral("Marcas")};
  // A legend has codes but no pictures: its codes name no sign.
  data->tables[QStringLiteral("Legenda")] = {Record{{QStringLiteral("CODIGO"), QStringLiteral("SEM")}}};
  data->tables[QStringLiteral("Regulamentação")] = {sign(QStringLiteral("CODIGO"), QStringLiteral("R-1"), "pare")};
  data->tables[QStringLiteral("Luminosos")] = {
      sign(QStringLiteral("CHAVE"), QStringLiteral("LUZ-AMARELA"), "amarela"),
      sign(QStringLiteral("CHAVE"), QStringLiteral("LUZ-VERMELHA"), "vermelha")};
  Record arrow = sign(QStringLiteral("CODIGO"), QStringLiteral("PEM"), "seta");
  arrow.insert(QStringLiteral("CHAVE"), QStringLiteral("PEM-FRENTE"));
  data->tables[QStringLiteral("Marcas")] = {arrow};
  vltest::FakeDatabase database(data);
  TVLTables tables;
  for (int i = 0; i < data->tableOrder.size(); ++i) tables.Add(database, i);

  const struct {
    const char *code;
    QByteArray picture;
  } cases[] = {{"r-1", "pare"}, {"LUZ-VERMELHA", "vermelha"}, {" luz-amarela ", "amarela"},
               {"PEM", "seta"}, {"pem-frente", "seta"},       {"SEM", {}},
               {"R-2", {}}};
  QSet<QString> codes;
  for (const auto &c : cases) codes.insert(QString::fromUtf8(c.code));
  const SignPictureLookup lookup = makeSignPictureLookup(tables, codes);
  for (const auto &c : cases) EXPECT_EQ(lookup(QString::fromUtf8(c.code)), c.picture) << c.code;
}
