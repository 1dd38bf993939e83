// The core module's dictionary as written in content/core: every entry unique, within the field
// sizes the dictionary window reads, with a source the reference table knows, and the glossary
// of the traffic code complete.
#include "vlbuild/content_checks.h"
#include "vlbuild/content_sources.h"

#include "common/cp1252_qt.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace vl::build;

namespace {

const QString dictionaryName = QStringLiteral("Dicionário");

// The dictionary's index compares without case; accents are folded too, so that "Interseção"
// and "Intersecao" count as the same entry.
QString folded(const QString &term) {
  QString out;
  for (const QChar c : term.normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) out.append(c);
  return out.simplified().toCaseFolded();
}

class DictionaryContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sources_ =
        new ContentSources(loadContentSources(qEnvironmentVariable("VL_SOURCE_DIR") + QStringLiteral("/content/core")));
  }
  static void TearDownTestSuite() { delete sources_; }

  const TableSource &table(const QString &name) const {
    const TableSource *t = sources_->table(name);
    EXPECT_NE(t, nullptr) << name.toStdString();
    return *t;
  }

  // Each record's value of the column, in stored order; a missing field is a null string.
  static QStringList column(const TableSource &t, const char *name) {
    QStringList values;
    const int c = t.columnIndex(QString::fromUtf8(name));
    EXPECT_GE(c, 0) << name;
    for (const RecordSource &r : t.records) {
      const FieldSource *f = r.field(c);
      values.append(f ? f->value : QString());
    }
    return values;
  }

  static inline ContentSources *sources_ = nullptr;
};

}  // namespace

TEST_F(DictionaryContent, EntriesAreUniqueAndFitTheirFields) {
  const TableSource &dic = table(dictionaryName);
  const QStringList entries = column(dic, "Entrada");
  const QStringList definitions = column(dic, "Definição");
  ASSERT_GE(entries.size(), 100);
  QSet<QString> seen;
  for (int i = 0; i < entries.size(); ++i) {
    const std::string where = dic.records[i].label.toStdString();
    ASSERT_FALSE(entries[i].trimmed().isEmpty()) << where;
    EXPECT_FALSE(seen.contains(folded(entries[i]))) << "entrada repetida: " << where;
    seen.insert(folded(entries[i]));
    EXPECT_LE(vl::toCp1252(entries[i]).size(), 34) << where;
    ASSERT_FALSE(definitions[i].trimmed().isEmpty()) << where;
    EXPECT_LE(vl::toCp1252(definitions[i]).size(), 341) << where;
    // A '|' is a paragraph break: it must separate text, not start, end or double up.
    for (const QString &paragraph : definitions[i].split(QLatin1Char('|')))
      EXPECT_FALSE(paragraph.trimmed().isEmpty()) << "parágrafo vazio: " << where;
  }
}

TEST_F(DictionaryContent, EverySourceIsInTheReferenceTable) {
  const QStringList known = column(table(referenceTableName), "Fonte");
  ASSERT_FALSE(known.isEmpty());
  for (const QString &k : known) EXPECT_LE(k.size(), 5) << k.toStdString();
  const TableSource &dic = table(dictionaryName);
  const QStringList sources = column(dic, "Fonte");
  for (int i = 0; i < sources.size(); ++i)
    EXPECT_TRUE(known.contains(sources[i]))
        << dic.records[i].label.toStdString() << ": fonte '" << sources[i].toStdString() << "'";
}

TEST_F(DictionaryContent, HoldsEveryConceptOfTheTrafficCodeGlossary) {
  // The terms the code's Annex I defines, as its current text lists them.
  static const char *const annexTerms[] = {
      "Acostamento",
      "Agente da autoridade de trânsito",
      "Agente de trânsito",
      "Ar alveolar",
      "Área de espera",
      "Automóvel",
      "Autoridade de trânsito",
      "Balanço traseiro",
      "Bicicleta",
      "Bicicletário",
      "Bonde",
      "Bordo da pista",
      "Calçada",
      "Caminhão-trator",
      "Caminhonete",
      "Camioneta",
      "Caminhão",
      "Canteiro central",
      "Capacidade máxima de tração",
      "Carreata",
      "Carro de mão",
      "Carroça",
      "Catadióptrico",
      "Charrete",
      "Ciclo",
      "Ciclofaixa",
      "Ciclomotor",
      "Ciclovia",
      "Circulação",
      "Conversão",
      "Cruzamento",
      "Dispositivo de segurança",
      "Estacionamento",
      "Estrada",
      "Etilômetro",
      "Faixas de domínio",
      "Faixas de trânsito",
      "Fiscalização",
      "Foco de pedestres",
      "Freio de estacionamento",
      "Freio de segurança ou motor",
      "Freio de serviço",
      "Gestos de agentes",
      "Gestos de condutores",
      "Ilha",
      "Infração",
      "Interseção",
      "Interrupção de marcha",
      "Licenciamento",
      "Logradouro público",
      "Lotação",
      "Lote lindeiro",
      "Luz alta",
      "Luz baixa",
      "Luz de freio",
      "Luz indicadora de direção",
      "Luz de marcha à ré",
      "Luz de neblina",
      "Luz de posição",
      "Manobra",
      "Marcas viárias",
      "Micro-ônibus",
      "Motocicleta",
      "Motoneta",
      "Motor-casa",
      "Noite",
      "Ônibus",
      "Operação de carga e descarga",
      "Operação de trânsito",
      "Parada",
      "Passagem de nível",
      "Passagem por outro veículo",
      "Passagem subterrânea",
      "Passarela",
      "Passeio",
      "Patrulhamento ostensivo",
      "Patrulhamento viário",
      "Perímetro urbano",
      "Peso bruto total",
      "Peso bruto total combinado",
      "Pisca-alerta",
      "Pista",
      "Placa",
      "Policiamento ostensivo de trânsito",
      "Ponte",
      "Quadriciclo",
      "Reboque",
      "Regulamentação da via",
      "Refúgio",
      "Renach",
      "Renavam",
      "Retorno",
      "Rodovia",
      "Semirreboque",
      "Sinais de trânsito",
      "Sinalização",
      "Sinistro de trânsito",
      "Sons por apito",
      "Tara",
      "Trailer",
      "Trânsito",
      "Transposição de faixas",
      "Trator",
      "Triciclo",
      "Ultrapassagem",
      "Utilitário",
      "Veículo articulado",
      "Veículo automotor",
      "Veículo de carga",
      "Veículo de coleção",
      "Veículo conjugado",
      "Veículo de grande porte",
      "Veículo de passageiros",
      "Veículo misto",
      "Veículo em estado de abandono",
      "Veículo especial",
      "Via",
      "Via de trânsito rápido",
      "Via arterial",
      "Via coletora",
      "Via local",
      "Via rural",
      "Via urbana",
      "Vias e áreas de pedestres",
      "Viaduto",
  };
  QSet<QString> entries;
  for (const QString &e : column(table(dictionaryName), "Entrada")) entries.insert(folded(e));
  for (const char *term : annexTerms)
    EXPECT_TRUE(entries.contains(folded(QString::fromUtf8(term)))) << "falta o termo: " << term;
}
