// The sign tables of content/core against the CONTRAN catalogue: every code once, in catalogue
// order, with its official name, a meaning, a spoken name and a picture of the right shape.
#include "vlbuild/core_tables.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace vl::build;
using namespace vl::build::test;

namespace {

struct CatalogueSign {
  const char *code;
  const char *name;
};

// Codes and names as the official catalogue (CTB Annex II) lists them.
const CatalogueSign regulationSigns[] = {
    {"R-1", "Parada obrigatória"},
    {"R-2", "Dê a preferência"},
    {"R-3", "Sentido proibido"},
    {"R-4a", "Proibido virar à esquerda"},
    {"R-4b", "Proibido virar à direita"},
    {"R-5a", "Proibido retornar à esquerda"},
    {"R-5b", "Proibido retornar à direita"},
    {"R-6a", "Proibido estacionar"},
    {"R-6b", "Estacionamento regulamentado"},
    {"R-6c", "Proibido parar e estacionar"},
    {"R-7", "Proibido ultrapassar"},
    {"R-8a", "Proibido mudar de faixa ou pista de trânsito da esquerda para direita"},
    {"R-8b", "Proibido mudar de faixa ou pista de trânsito da direita para esquerda"},
    {"R-9", "Proibido trânsito de caminhões"},
    {"R-10", "Proibido trânsito de veículos automotores"},
    {"R-11", "Proibido trânsito de veículos de tração animal"},
    {"R-12", "Proibido trânsito de bicicletas"},
    {"R-13", "Proibido trânsito de tratores e máquinas de obras"},
    {"R-14", "Peso bruto total máximo permitido"},
    {"R-15", "Altura máxima permitida"},
    {"R-16", "Largura máxima permitida"},
    {"R-17", "Peso máximo permitido por eixo"},
    {"R-18", "Comprimento máximo permitido"},
    {"R-19", "Velocidade máxima permitida"},
    {"R-20", "Proibido acionar buzina ou sinal sonoro"},
    {"R-21", "Alfândega"},
    {"R-22", "Uso obrigatório de corrente"},
    {"R-23", "Conserve-se à direita"},
    {"R-24a", "Sentido de circulação da via/pista"},
    {"R-24b", "Passagem obrigatória"},
    {"R-25a", "Vire à esquerda"},
    {"R-25b", "Vire à direita"},
    {"R-25c", "Siga em frente ou à esquerda"},
    {"R-25d", "Siga em frente ou à direita"},
    {"R-26", "Siga em frente"},
    {"R-27", "Ônibus, caminhões e veículos de grande porte mantenham-se à direita"},
    {"R-28", "Duplo sentido de circulação"},
    {"R-29", "Proibido trânsito de pedestres"},
    {"R-30", "Pedestre, ande pela esquerda"},
    {"R-31", "Pedestre, ande pela direita"},
    {"R-32", "Circulação exclusiva de ônibus"},
    {"R-33", "Sentido circular obrigatório"},
    {"R-34", "Circulação exclusiva de bicicletas"},
    {"R-35a", "Ciclista, transite à esquerda"},
    {"R-35b", "Ciclista, transite à direita"},
    {"R-36a", "Ciclistas à esquerda, pedestres à direita"},
    {"R-36b", "Pedestres à esquerda, ciclistas à direita"},
    {"R-37", "Proibido trânsito de motocicletas, motonetas e ciclomotores"},
    {"R-38", "Proibido trânsito de ônibus"},
    {"R-39", "Circulação exclusiva de caminhão"},
    {"R-40", "Trânsito proibido a carros de mão"},
};

const CatalogueSign warningSigns[] = {
    {"A-1a", "Curva acentuada à esquerda"},
    {"A-1b", "Curva acentuada à direita"},
    {"A-2a", "Curva à esquerda"},
    {"A-2b", "Curva à direita"},
    {"A-3a", "Pista sinuosa à esquerda"},
    {"A-3b", "Pista sinuosa à direita"},
    {"A-4a", "Curva acentuada em \"S\" à esquerda"},
    {"A-4b", "Curva acentuada em \"S\" à direita"},
    {"A-5a", "Curva em \"S\" à esquerda"},
    {"A-5b", "Curva em \"S\" à direita"},
    {"A-6", "Cruzamento de vias"},
    {"A-7a", "Via lateral à esquerda"},
    {"A-7b", "Via lateral à direita"},
    {"A-8", "Interseção em \"T\""},
    {"A-9", "Bifurcação em \"Y\""},
    {"A-10a", "Entroncamento oblíquo à esquerda"},
    {"A-10b", "Entroncamento oblíquo à direita"},
    {"A-11a", "Junções sucessivas contrárias, primeira à esquerda"},
    {"A-11b", "Junções sucessivas contrárias, primeira à direita"},
    {"A-12", "Interseção em círculo"},
    {"A-13a", "Confluência à esquerda"},
    {"A-13b", "Confluência à direita"},
    {"A-14", "Semáforo à frente"},
    {"A-15", "Parada obrigatória à frente"},
    {"A-16", "Bonde"},
    {"A-17", "Pista irregular"},
    {"A-18", "Saliência ou lombada"},
    {"A-19", "Depressão"},
    {"A-20a", "Declive acentuado"},
    {"A-20b", "Aclive acentuado"},
    {"A-21a", "Estreitamento de pista ao centro"},
    {"A-21b", "Estreitamento de pista à esquerda"},
    {"A-21c", "Estreitamento de pista à direita"},
    {"A-21d", "Alargamento de pista à esquerda"},
    {"A-21e", "Alargamento de pista à direita"},
    {"A-22", "Ponte estreita"},
    {"A-23", "Ponte móvel"},
    {"A-24", "Obras"},
    {"A-25", "Mão dupla adiante"},
    {"A-26a", "Sentido único"},
    {"A-26b", "Sentido duplo"},
    {"A-27", "Área com desmoronamento"},
    {"A-28", "Pista escorregadia"},
    {"A-29", "Projeção de cascalho"},
    {"A-30a", "Trânsito de ciclistas"},
    {"A-30b", "Passagem sinalizada de ciclistas"},
    {"A-30c", "Trânsito compartilhado por ciclistas e pedestres"},
    {"A-31", "Trânsito de tratores ou maquinaria agrícola"},
    {"A-32a", "Trânsito de pedestres"},
    {"A-32b", "Passagem sinalizada de pedestres"},
    {"A-33a", "Área escolar"},
    {"A-33b", "Passagem sinalizada de escolares"},
    {"A-34", "Crianças"},
    {"A-35", "Animais"},
    {"A-36", "Animais selvagens"},
    {"A-37", "Altura limitada"},
    {"A-38", "Largura limitada"},
    {"A-39", "Passagem de nível sem barreira"},
    {"A-40", "Passagem de nível com barreira"},
    {"A-41", "Cruz de Santo André"},
    {"A-42a", "Início de pista dupla"},
    {"A-42b", "Fim de pista dupla"},
    {"A-42c", "Pista dividida"},
    {"A-43", "Aeroporto"},
    {"A-44", "Vento lateral"},
    {"A-45", "Rua sem saída"},
    {"A-46", "Peso bruto total limitado"},
    {"A-47", "Peso limitado por eixo"},
    {"A-48", "Comprimento limitado"},
};

// Catalogue order: the number, then the letter of the variant ("R-25c" -> 25, 'c').
std::pair<int, char> catalogueKey(const QString &code) {
  const int dash = code.indexOf(QLatin1Char('-'));
  QString digits;
  char letter = 0;
  for (int i = dash + 1; i < code.size(); ++i) {
    if (code[i].isDigit())
      digits += code[i];
    else
      letter = code[i].toLatin1();
  }
  return {digits.toInt(), letter};
}

// The first painted element of the picture: the sign's outer shape.
struct Outline {
  QString element;
  QString fill;
  int points = 0;
};

Outline outlineOf(const QByteArray &svg) {
  QXmlStreamReader xml(svg);
  while (xml.readNextStartElement()) {
    const QString name = xml.name().toString();
    if (name == QStringLiteral("svg")) continue;
    if (name == QStringLiteral("title")) {
      xml.skipCurrentElement();
      continue;
    }
    const auto a = xml.attributes();
    const QString points = a.value(QStringLiteral("points")).toString().simplified();
    return {name, a.value(QStringLiteral("fill")).toString().toUpper(),
            points.isEmpty() ? 0 : int(points.split(QLatin1Char(' ')).size())};
  }
  return {};
}

struct TableCase {
  const char *file;
  const char *pictureFolder;
  const CatalogueSign *signs;
  std::size_t count;
};

const TableCase tables[] = {
    {"placas-regulamentacao.table", "regulamentacao", regulationSigns, std::size(regulationSigns)},
    {"placas-advertencia.table", "advertencia", warningSigns, std::size(warningSigns)},
};

}  // namespace

TEST(SignCatalogue, EveryCodeOnceInCatalogueOrderWithItsOfficialName) {
  static const QRegularExpression wellFormed(QStringLiteral("^[RA]-[1-9][0-9]?[a-e]?$"));
  for (const TableCase &c : tables) {
    const TableSource t = coreTable(c.file);
    QMap<QString, QString> official;
    for (std::size_t i = 0; i < c.count; ++i)
      official.insert(QString::fromUtf8(c.signs[i].code), QString::fromUtf8(c.signs[i].name));
    QSet<QString> seen;
    std::pair<int, char> previous{0, 0};
    int order = 0;
    for (const RecordSource &r : t.records) {
      const QString code = fieldText(t, r, "CODIGO");
      SCOPED_TRACE((QLatin1String(c.file) + QLatin1Char(' ') + r.label).toStdString());
      EXPECT_TRUE(wellFormed.match(code).hasMatch()) << code.toStdString();
      EXPECT_EQ(code.at(0).toLatin1(), c.signs[0].code[0]);
      EXPECT_EQ(r.label.toStdString(), code.toStdString());
      EXPECT_FALSE(seen.contains(code)) << "repeated";
      seen.insert(code);
      ASSERT_TRUE(official.contains(code)) << "not in the catalogue";
      EXPECT_EQ(fieldText(t, r, "NOME").toStdString(), official.value(code).toStdString());
      const auto key = catalogueKey(code);
      EXPECT_LT(previous, key) << "out of catalogue order";
      previous = key;
      EXPECT_EQ(fieldText(t, r, "ORDEM").toInt(), ++order);
      EXPECT_GE(fieldText(t, r, "DESCRICAO").size(), 60);
      EXPECT_TRUE(fieldText(t, r, "SPEECH").startsWith(QStringLiteral("speech ")));
      EXPECT_EQ(fieldText(t, r, "TYPE").toStdString(), "wmf");
    }
    for (auto it = official.cbegin(); it != official.cend(); ++it)
      EXPECT_TRUE(seen.contains(it.key())) << c.file << " lacks " << it.key().toStdString();
  }
}

TEST(SignCatalogue, EveryPictureHasTheCatalogueShapeAndColours) {
  // Outer shapes: regulation signs are red-ringed circles (R-1 an octagon, R-2 a triangle with
  // the vertex down); warning signs are yellow diamonds with a black border, except the
  // rectangles A-26a/A-26b, the cross A-41 and the orange works sign A-24; red appears only in
  // A-14's traffic light and A-15's stop sign.
  const QMap<QString, QString> exceptions = {
      {QStringLiteral("R-1"), QStringLiteral("polygon 8")},  {QStringLiteral("R-2"), QStringLiteral("polygon 3")},
      {QStringLiteral("A-26a"), QStringLiteral("rect")},     {QStringLiteral("A-26b"), QStringLiteral("rect")},
      {QStringLiteral("A-41"), QStringLiteral("polygon 4")},
  };
  for (const TableCase &c : tables) {
    const TableSource t = coreTable(c.file);
    for (const RecordSource &r : t.records) {
      const QString code = fieldText(t, r, "CODIGO");
      SCOPED_TRACE(code.toStdString());
      const QString expected =
          QStringLiteral("svg pictures/%1/%2.svg").arg(QLatin1String(c.pictureFolder), code.toLower());
      ASSERT_EQ(fieldText(t, r, "FILE").toStdString(), expected.toStdString());
      QFile file(coreContentDir() + QLatin1Char('/') + expected.mid(4));
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QByteArray svg = file.readAll();
      const QSize size = QSvgRenderer(svg).defaultSize();
      const Outline o = outlineOf(svg);
      if (exceptions.contains(code)) {
        EXPECT_EQ((o.element + (o.points ? QStringLiteral(" %1").arg(o.points) : QString())).toStdString(),
                  exceptions.value(code).toStdString());
        EXPECT_EQ(size.width() > size.height(), o.element == QStringLiteral("rect"));
        EXPECT_FALSE(svg.contains("fill='#C8102E'") && code.startsWith(QLatin1Char('A')));
      } else if (code.startsWith(QLatin1Char('R'))) {
        EXPECT_EQ(o.element.toStdString(), "circle");
        EXPECT_EQ(o.fill.toStdString(), "#C8102E");
        EXPECT_EQ(size, QSize(200, 200));
      } else {
        EXPECT_EQ((o.element + QStringLiteral(" %1").arg(o.points)).toStdString(), "polygon 4");
        EXPECT_EQ(o.fill.toStdString(), "#1A1A1A");
        EXPECT_EQ(size, QSize(200, 200));
        EXPECT_TRUE(svg.contains(code == QStringLiteral("A-24") ? "#F28C00" : "#FFCD00"));
        if (code != QStringLiteral("A-14") && code != QStringLiteral("A-15")) {
          EXPECT_FALSE(svg.contains("#C8102E")) << "red only in the traffic light and the small stop sign";
        }
      }
    }
  }
}
