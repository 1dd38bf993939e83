// The whole builder on small content folders made in a temporary directory.
#include "vlbuild/event_names.h"
#include "vlbuild/module_compiler.h"
#include "vlbuild/question_signs.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtEndian>
#include <gtest/gtest.h>

#include <string>

using namespace vl::build;

namespace {

// Test doubles for the two format conversions: they keep the content visible to the checks.
Converters fakeConverters() {
  Converters c;
  c.rtf = [](const QTextDocument &d) { return QByteArray("{\\rtf1 ") + d.toPlainText().toUtf8() + '}'; };
  c.wmf = [](const QString &path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QByteArray("WMF:") + QByteArray::number(f.size());
  };
  return c;
}

const char *squareSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
    "<rect width='10' height='10' fill='red'/></svg>";

class ContentFolder {
 public:
  ContentFolder() {
    write("module.txt", "title = Teste\nversion = 1.0.0.0\nguid = {0f7c9a52-4c1e-4d7e-9f0e-2b6a8d1c3e57}\n");
    write("toc.txt",
          "[1] Início\nid = INTR0001\nkind = text\ntext = texts/inicio.txt\nsection = Regra\n"
          "[2] Placas\nid = PLAC0001\nkind = table\ntable = Placas\nfields = NOME, CODIGO\n"
          "orders = Nome, Código\njump = CODIGO\nset_order = 2\ngame_level = 1\nicon = pictures/r1.svg\n"
          "[2] Cena\nid = CENA0001\nkind = hot\ntext = texts/cena.txt\ntable = Exemplos\naux = Legenda\n"
          "[1] Prova\nid = PROV0001\nkind = exam\ntable = Questões\n"
          "[1] Memória\nid = JOGO0001\nkind = game\ntext = texts/jogo.txt\n");
    write("texts/inicio.txt",
          "# Início\n\nRegra um: veja ~«2PLAC0001» e ~«4PLAC0001#R-1~a R-1».\n\n"
          "~«6fim»Regra dois ~«4#fim~volta» e ~«0https://exemplo.org~site».\n\n"
          "## Fontes\n\n- Lei nº 9.503/1997 (CTB), art. 29.\n\nÚltima revisão: 01/12/2025.\n");
    write("texts/cena.txt", "Veja o ~«5SEM~semáforo» e ~«2Início».\n");
    write("texts/jogo.txt", "Encontre os pares.\n");
    write("tables/placas.table",
          "table = Placas\ncolumn = NOME string 40\ncolumn = CODIGO string 6\ncolumn = FILE blob\n"
          "column = TYPE string 3\nindex = Nome: NOME (nocase, locale)\nindex = Código: CODIGO (nocase)\n"
          "[R-1]\nNOME = Parada obrigatória\nCODIGO = R-1\nFILE = svg pictures/r1.svg\nTYPE = wmf\n"
          "[R-2]\nNOME = Dê a preferência\nCODIGO = R-2\n");
    write("tables/exemplos.table",
          "table = Exemplos\ncolumn = Nome string 40\ncolumn = FILE blob\ncolumn = Icon blob\n"
          "[a]\nNome = Cruzamento\nFILE = hot pictures/cena.svg\nIcon = bmp pictures/cena.svg 32x32\n");
    write("tables/legenda.table",
          "table = Legenda\ncolumn = LEVEL integer\ncolumn = CAPTION string 40\n"
          "column = Hint boolean\ncolumn = CODIGO string 5\n"
          "[1]\nLEVEL = 1\nCAPTION = Semáforo\nHint = não\nCODIGO = SEM\n");
    write("tables/questoes.table",
          "table = Questões\ndescription = Prova de teste\ncolumn = QUESTION memo\n"
          "column = RSP_1 string 80\ncolumn = RSP_2 string 80\ncolumn = RSP_3 string 80\ncolumn = RSP_4 string 80\n"
          "column = Jump string 40\ncolumn = FONTE string 5\ncolumn = CAP string 10\ncolumn = ART integer\n"
          "column = PARA string 10\n"
          "[1]\nQUESTION = Qual?\nRSP_1 = Esta\nRSP_2 = Aquela\nRSP_3 = Outra\nJump = INTR0001#Regra\n"
          "FONTE = CTB\nCAP = 3\nART = 29\n");
    write("tables/referencias.table",
          "table = Referências do Dicionário\ncolumn = Fonte string 5\ncolumn = Desc string 80\n"
          "column = NOME string 80\nindex = Fonte: Fonte (nocase)\n"
          "[CTB]\nFonte = CTB\nDesc = Código de Trânsito Brasileiro\nNOME = CTB\n");
    QString sons = QStringLiteral(
        "table = Sons\ncolumn = ACTION string 20\ncolumn = TOPIC string 30\n"
        "column = IMAGE integer\ncolumn = DESCRIP string 80\ncolumn = FILE blob\n"
        "index = ACTION: ACTION (nocase)\n");
    for (const QString &e : programEventNames())
      sons += QStringLiteral("[%1]\nACTION = %1\nTOPIC = Geral\nIMAGE = 0\nDESCRIP = x\nFILE = tone C5/30\n").arg(e);
    write("tables/sons.table", sons.toUtf8());
    write("pictures/r1.svg", squareSvg);
    write("pictures/cena.svg", squareSvg);
    write("pictures/cena.spots", "rect SEM 1 1 5 5 | Semáforo\n");
  }

  void write(const char *relative, const QByteArray &text) {
    const QString path = dir_.filePath(QString::fromUtf8(relative));
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
  }
  // Replaces the first occurrence of `from` in a file.
  void edit(const char *relative, const char *from, const char *to) {
    QFile f(dir_.filePath(QString::fromUtf8(relative)));
    f.open(QIODevice::ReadOnly);
    QByteArray text = f.readAll();
    f.close();
    const qsizetype at = text.indexOf(from);
    ASSERT_GE(at, 0) << from;
    text.replace(at, qsizetype(strlen(from)), to);
    write(relative, text);
  }
  void remove(const char *relative) { QFile::remove(dir_.filePath(QString::fromUtf8(relative))); }
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

// The builder's message for the folder, or empty when it compiles.
QString compileError(const ContentFolder &folder) {
  try {
    compileContentFolder(folder.path(), fakeConverters());
  } catch (const BuildError &e) {
    return e.text();
  }
  return {};
}

}  // namespace

TEST(Compiler, WritesTocFirstWithTheTopicColumns) {
  ContentFolder folder;
  const ModuleModel m = compileContentFolder(folder.path(), fakeConverters());
  ASSERT_GE(m.tables.size(), 7);
  const TableModel &toc = m.tables[0];
  EXPECT_EQ(toc.name, QStringLiteral("toc"));
  for (const char *c :
       {"LEVEL", "CAPTION", "TITLE", "treeImage", "titleImage", "SCT_SRCH", "SCT_SHOW", "TABLE", "CANREVISED",
        "TOPIC_ID", "TYPE", "TOPIC_TYPE", "GAME_LEVEL", "FIELDS", "ORDERS", "JUMP", "SET_ORDER", "AUX", "FILE"})
    EXPECT_GE(toc.columnIndex(QString::fromLatin1(c)), 0) << c;
  ASSERT_EQ(toc.rows.size(), 5);
  EXPECT_EQ(std::get<QString>(toc.cell(0, QStringLiteral("TYPE"))), QStringLiteral("rtf"));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(toc.cell(0, QStringLiteral("TOPIC_TYPE"))));
  EXPECT_EQ(std::get<QString>(toc.cell(0, QStringLiteral("SCT_SRCH"))), QStringLiteral("Regra"));
  EXPECT_TRUE(std::get<QByteArray>(toc.cell(0, QStringLiteral("FILE"))).startsWith("{\\rtf1"));
  EXPECT_EQ(std::get<QString>(toc.cell(1, QStringLiteral("TOPIC_TYPE"))), QStringLiteral("T"));
  EXPECT_EQ(std::get<std::int32_t>(toc.cell(1, QStringLiteral("LEVEL"))), 2);
  EXPECT_EQ(std::get<std::int32_t>(toc.cell(1, QStringLiteral("SET_ORDER"))), 2);
  EXPECT_EQ(std::get<std::int32_t>(toc.cell(1, QStringLiteral("GAME_LEVEL"))), 1);
  EXPECT_EQ(std::get<QString>(toc.cell(1, QStringLiteral("ORDERS"))), QStringLiteral("Nome, Código"));
  // An own icon gives both pictures as bitmaps whose corner holds the transparent colour.
  for (const auto &[column, width, height] : {std::tuple{"treeImage", 20, 16}, {"titleImage", 24, 24}}) {
    const QByteArray bmp = std::get<QByteArray>(toc.cell(1, QString::fromLatin1(column)));
    ASSERT_TRUE(bmp.startsWith("BM")) << column;
    const QImage image = QImage::fromData(bmp, "BMP");
    EXPECT_EQ(image.size(), QSize(width, height)) << column;
    if (width != height) {  // the square picture leaves the corners of the wide one free
      EXPECT_EQ(image.pixelColor(0, height - 1), QColor(255, 0, 255)) << column;
    }
    EXPECT_EQ(image.pixelColor(width / 2, height / 2), QColor(255, 0, 0)) << column;
  }
  EXPECT_TRUE(std::holds_alternative<std::monostate>(toc.cell(0, QStringLiteral("treeImage"))));
  EXPECT_EQ(std::get<QString>(toc.cell(2, QStringLiteral("TOPIC_TYPE"))), QStringLiteral("H"));
  EXPECT_EQ(std::get<QString>(toc.cell(2, QStringLiteral("AUX"))), QStringLiteral("Legenda"));
  EXPECT_EQ(std::get<QString>(toc.cell(3, QStringLiteral("TOPIC_TYPE"))), QStringLiteral("X"));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(toc.cell(3, QStringLiteral("FILE"))));
  EXPECT_EQ(std::get<QString>(toc.cell(4, QStringLiteral("TOPIC_TYPE"))), QStringLiteral("A"));
}

TEST(Compiler, NaturalOrderKeepsNumbersInNumericOrder) {
  ContentFolder folder;
  folder.edit("tables/placas.table", "index = Código: CODIGO (nocase)", "index = Código: CODIGO (nocase, natural)");
  folder.edit("tables/placas.table", "[R-2]\n",
              "[R-10]\nNOME = Proibido ultrapassar\nCODIGO = R-10\n[r-3]\nNOME = x\nCODIGO = r-3\n[R-2]\n");
  const ModuleModel m = compileContentFolder(folder.path(), fakeConverters());
  const TableModel *placas = m.table(QStringLiteral("Placas"));
  ASSERT_NE(placas, nullptr);
  const IndexLayout &codes = placas->indexes[placas->indexNumber(QStringLiteral("Código")) - 1];
  EXPECT_EQ(codes.columns, (QStringList{"CODIGO_NATURAL", "CODIGO"}));
  // the codes stay searchable by themselves, through an index after the others
  ASSERT_EQ(placas->indexes.size(), 3);
  EXPECT_EQ(placas->indexes[2].columns, QStringList{"CODIGO"});
  EXPECT_TRUE(placas->indexes[2].caseInsensitive);
  // rows in stored order, r-3, R-2: ranks 1, 4, 3, 2
  const QList<int> expected{1, 4, 3, 2};
  for (int row = 0; row < expected.size(); ++row)
    EXPECT_EQ(std::get<std::int32_t>(placas->cell(row, QStringLiteral("CODIGO_NATURAL"))), expected[row]) << row;

  ContentFolder wrong;
  wrong.edit("tables/placas.table", "index = Nome: NOME (nocase, locale)", "index = Nome: NOME, CODIGO (natural)");
  EXPECT_THROW(compileContentFolder(wrong.path(), fakeConverters()), BuildError);
}

TEST(Compiler, ConvertsFieldsByColumnType) {
  ContentFolder folder;
  const ModuleModel m = compileContentFolder(folder.path(), fakeConverters());
  const TableModel *placas = m.table(QStringLiteral("Placas"));
  ASSERT_NE(placas, nullptr);
  ASSERT_EQ(placas->indexes.size(), 2);
  EXPECT_EQ(placas->indexNumber(QStringLiteral("Código")), 2);
  EXPECT_TRUE(std::get<QByteArray>(placas->cell(0, QStringLiteral("FILE"))).startsWith("WMF:"));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(placas->cell(1, QStringLiteral("FILE"))));
  const TableModel *exemplos = m.table(QStringLiteral("Exemplos"));
  const QByteArray hot = std::get<QByteArray>(exemplos->cell(0, QStringLiteral("FILE")));
  EXPECT_TRUE(hot.startsWith("WMF:"));
  EXPECT_TRUE(hot.contains("VLhot"));
  const QByteArray icon = std::get<QByteArray>(exemplos->cell(0, QStringLiteral("Icon")));
  ASSERT_TRUE(icon.startsWith("BM"));
  EXPECT_EQ(qFromLittleEndian<qint32>(icon.constData() + 18), 32);   // width
  EXPECT_EQ(qFromLittleEndian<quint16>(icon.constData() + 28), 24);  // bits per pixel
  const TableModel *legenda = m.table(QStringLiteral("Legenda"));
  EXPECT_EQ(std::get<bool>(legenda->cell(0, QStringLiteral("Hint"))), false);
  const TableModel *sons = m.table(QStringLiteral("Sons"));
  EXPECT_EQ(sons->rows.size(), programEventNames().size());
  EXPECT_TRUE(std::get<QByteArray>(sons->cell(0, QStringLiteral("FILE"))).startsWith("RIFF"));
  const TableModel *questoes = m.table(QStringLiteral("Questões"));
  EXPECT_EQ(questoes->description, QStringLiteral("Prova de teste"));
  EXPECT_EQ(std::get<std::int32_t>(questoes->cell(0, QStringLiteral("ART"))), 29);
}

TEST(Compiler, RejectsEachKindOfSourceErrorNamingThePlace) {
  const struct {
    const char *file;
    const char *from;
    const char *to;
    const char *place;
    const char *fragment;
  } cases[] = {
      {"toc.txt", "table = Placas", "table = Placaz", "toc.txt:9", "tabela desconhecida"},
      {"toc.txt", "fields = NOME, CODIGO", "fields = NOME, COR", "toc.txt:10", "não tem a coluna 'COR'"},
      {"toc.txt", "orders = Nome, Código", "orders = Código, Nome", "toc.txt:11", "orders"},
      {"toc.txt", "set_order = 2", "set_order = 3", "toc.txt:13", "set_order"},
      {"toc.txt", "id = JOGO0001", "id = JOGO0007", "toc.txt:27", "0001 a 0004"},
      {"toc.txt", "id = PLAC0001", "id = intr0001", "toc.txt:7", "repetido"},
      {"toc.txt", "[2] Cena", "[4] Cena", "toc.txt:16", "salto de nível"},
      {"toc.txt", "section = Regra", "section = Ausente", "toc.txt:5", "marca de seção"},
      {"toc.txt", "icon = pictures/r1.svg", "icon = pictures/r9.svg", "toc.txt:15", "não existe"},
      {"toc.txt", "[1] Prova",
       "[1] Prova de legislação de trânsito com todas as perguntas do exame teórico da habilitação", "toc.txt:22",
       "CAPTION tem 86 caracteres; o máximo é 80"},
      {"tables/placas.table", "column = TYPE string 3", "column = TYPE string 3\ncolumn = NOTA→ string 3",
       "tables/placas.table:6", "código 1252"},
      {"texts/inicio.txt", "~«2PLAC0001»", "~«2NADA0001»", "texts/inicio.txt:3", "tópico desconhecido"},
      {"texts/inicio.txt", "#R-1~", "#R-9~", "texts/inicio.txt:3", "não tem registro"},
      {"texts/inicio.txt", "~«4#fim~volta»", "~«4#outro~volta»", "texts/inicio.txt:5", "âncora 'outro'"},
      {"texts/inicio.txt", "~«0https://exemplo.org~site»", "~«0exemplo~site»", "texts/inicio.txt:5",
       "endereço externo"},
      {"texts/inicio.txt", "~«0https://exemplo.org~site»", "~«0file:///etc/passwd~site»", "texts/inicio.txt:5",
       "endereço externo"},
      {"texts/inicio.txt", "~«0https://exemplo.org~site»", "~«0smb://servidor/x.desktop~site»", "texts/inicio.txt:5",
       "endereço externo"},
      {"texts/inicio.txt", "~«0https://exemplo.org~site»", "~«0mailto:a@exemplo.org?attach=/etc/passwd~site»",
       "texts/inicio.txt:5", "endereço externo"},
      {"texts/inicio.txt", "Regra um", "~«2A» Regra um", "texts/inicio.txt:3", "curto"},
      {"texts/inicio.txt", "Regra dois", "~«7SAIR~sair» Regra dois", "texts/inicio.txt:5", "comando"},
      {"texts/cena.txt", "~«5SEM~", "~«5XYZ~", "texts/cena.txt:1", "área 'XYZ'"},
      {"texts/inicio.txt", "Última revisão: 01/12/2025.", "Revisado em dezembro.", "texts/inicio.txt:11",
       "Última revisão"},
      {"texts/inicio.txt", "01/12/2025", "31/02/2025", "texts/inicio.txt:11", "inválida"},
      {"texts/inicio.txt", "## Fontes", "## Leis", "texts/inicio.txt:11", "falta a seção '## Fontes'"},
      {"texts/jogo.txt", "pares", "pares ✓", "texts/jogo.txt", "código 1252"},
      {"tables/placas.table", "svg pictures/r1.svg", "svg pictures/r9.svg", "tables/placas.table:11", "não existe"},
      {"tables/placas.table", "svg pictures/r1.svg", "png pictures/r1.svg", "tables/placas.table:11", "blob"},
      {"tables/placas.table", "NOME = Parada obrigatória", "NOME = Parada obrigatória com um nome longo demais aqui",
       "tables/placas.table:9", "não cabe"},
      {"tables/exemplos.table", "Nome = Cruzamento", "Nome = Cruzamento\nCOR = azul", "tables/exemplos.table:7",
       "não tem a coluna"},
      {"tables/questoes.table", "Jump = INTR0001#Regra", "Jump = INTR0001#Nenhuma", "tables/questoes.table:18",
       "Nenhuma"},
      {"tables/questoes.table", "FONTE = CTB", "FONTE = XYZ", "tables/questoes.table:19", "fonte 'XYZ'"},
      {"tables/exemplos.table", "32x32", "32", "tables/exemplos.table:8", "LARGURAxALTURA"},
      {"tables/legenda.table", "LEVEL = 1", "LEVEL = um", "tables/legenda.table:7", "número inteiro"},
      {"tables/sons.table", "ACTION = CLICK", "ACTION = CLIQUE", "tables/sons.table", "'CLICK'"},
      {"tables/sons.table", "FILE = tone C5/30", "FILE = tone C5/3", "tables/sons.table:13", "10 a 1000 ms"},
      {"tables/legenda.table", "table = Legenda", "table = Placas", "tables/placas.table:1",
       "já foi declarada em tables/legenda.table"},
      // A question naming a sign by its code must show it (PLACA), and PLACA must be a sign of the tables.
      {"tables/questoes.table", "QUESTION = Qual?", "QUESTION = A placa R-1 indica?", "tables/questoes.table:14",
       "cita a placa R-1"},
      {"tables/questoes.table", "column = PARA string 10\n[1]\nQUESTION = Qual?",
       "column = PARA string 10\ncolumn = PLACA string 8\n[1]\nQUESTION = Qual?\nPLACA = R-9",
       "tables/questoes.table:16", "'R-9' não está em nenhuma tabela de sinais"},
      {"tables/questoes.table", "column = PARA string 10\n[1]\nQUESTION = Qual?",
       "column = PARA string 10\ncolumn = PLACA string 8\n[1]\nQUESTION = A placa R-1 indica?\nPLACA = R-2",
       "tables/questoes.table:16", "PLACA = R-2, mas a questão cita R-1"},
      {"tables/questoes.table", "column = PARA string 10\n", "column = PARA string 10\ncolumn = PLACA integer\n",
       "tables/questoes.table:13", "'PLACA' de uma tabela de prova deve ser string"},
  };
  for (const auto &c : cases) {
    ContentFolder folder;
    folder.edit(c.file, c.from, c.to);
    const QString text = compileError(folder);
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.place) + QLatin1Char(':')))
        << c.from << " -> " << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.fragment))) << c.from << " -> " << text.toStdString();
  }
}

TEST(Compiler, ReportsMissingFiles) {
  for (const char *missing : {"texts/cena.txt", "pictures/cena.spots", "module.txt", "toc.txt"}) {
    ContentFolder folder;
    folder.remove(missing);
    EXPECT_THROW(compileContentFolder(folder.path(), fakeConverters()), BuildError) << missing;
  }
}

TEST(Compiler, AcceptsTheSignAndExplanationOfAQuestion) {
  ContentFolder folder;
  folder.edit(
      "tables/questoes.table", "column = PARA string 10\n[1]\nQUESTION = Qual?",
      "column = PARA string 10\ncolumn = PLACA string 8\ncolumn = EXPLICACAO memo\n[1]\n"
      "QUESTION = O que a placa r-1 ou a R-1 pede?\nPLACA = R-1\nEXPLICACAO = Parar por completo.\n    Depois seguir.");
  const ModuleModel m = compileContentFolder(folder.path(), fakeConverters());
  const TableModel *questions = m.table(QStringLiteral("Questões"));
  ASSERT_NE(questions, nullptr);
  EXPECT_EQ(std::get<QString>(questions->cell(0, QStringLiteral("PLACA"))), QStringLiteral("R-1"));
  EXPECT_EQ(std::get<QString>(questions->cell(0, QStringLiteral("EXPLICACAO"))),
            QStringLiteral("Parar por completo. Depois seguir."));
}

TEST(Compiler, ShowsASignKeyedByItsChave) {
  // Lights, gestures, whistles and indication signs have no manual code: their records are keyed
  // by CHAVE. A legend has codes but no pictures, so its codes name no sign.
  const struct {
    const char *placa;
    const char *fragment;  // empty: the module builds
  } cases[] = {
      {"LUZ-VERMELHA", ""}, {"luz-vermelha", ""}, {"R-1", ""}, {"SEM", "'SEM' não está em nenhuma tabela de sinais"}};
  for (const auto &c : cases) {
    ContentFolder folder;
    folder.write("tables/luzes.table",
                 "table = Luzes\ncolumn = NOME string 40\ncolumn = CHAVE string 20\n"
                 "column = FILE blob\ncolumn = TYPE string 3\n"
                 "[luz-vermelha]\nNOME = Luz vermelha\nCHAVE = LUZ-VERMELHA\n"
                 "FILE = svg pictures/r1.svg\nTYPE = wmf\n");
    folder.edit(
        "tables/questoes.table", "column = PARA string 10\n[1]\nQUESTION = Qual?",
        (std::string("column = PARA string 10\ncolumn = PLACA string 20\n[1]\nQUESTION = Qual?\nPLACA = ") + c.placa)
            .c_str());
    if (!*c.fragment) {
      const ModuleModel m = compileContentFolder(folder.path(), fakeConverters());
      EXPECT_EQ(std::get<QString>(m.table(QStringLiteral("Questões"))->cell(0, QStringLiteral("PLACA"))),
                QString::fromUtf8(c.placa));
      continue;
    }
    const QString text = compileError(folder);
    EXPECT_TRUE(text.startsWith(QStringLiteral("tables/questoes.table:16:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.fragment))) << text.toStdString();
  }
}

TEST(QuestionSigns, CodesAQuestionNames) {
  const QSet<QString> known{QStringLiteral("R-1"), QStringLiteral("LFO-1")};
  const struct {
    const char *text;
    QStringList codes;
  } cases[] = {
      {"A placa R-19 indica:", {"R-19"}},
      {"A cruz de Santo André (A-41) indica:", {"A-41"}},
      {"O que significa a placa \"Estacionamento regulamentado\" (R-6b)?", {"R-6b"}},
      {"A linha LFO-1 separa fluxos opostos; a R-1 e a R-1 de novo", {"LFO-1", "R-1"}},
      {"Conforme o art. 29, quem tem a preferência?", {}},
      {"Uma placa de 30 km/h na BR-116", {}},
      {"PARE-1 não é código conhecido; XR-1 também não", {}},
  };
  for (const auto &c : cases) EXPECT_EQ(signCodesNamed(QString::fromUtf8(c.text), known), c.codes) << c.text;
}

namespace {

// The folder with a second question, its published ids and a simulado rule over its questions.
void addIdsAndSimulado(ContentFolder &folder) {
  folder.edit("tables/questoes.table", "FONTE = CTB\nCAP = 3\nART = 29\n",
              "FONTE = CTB\nCAP = 3\nART = 29\n[q-2]\nQUESTION = E esta?\nRSP_1 = Sim\nRSP_2 = Não\nRSP_3 = Talvez\n");
  folder.write("question-ids.txt", "# publicadas\nQuestões | 1\nQuestões | q-2\n");
  folder.edit("toc.txt", "[1] Memória", "[1] Simulado\nid = SIMU0001\nkind = exam\ntable = Simulados\n[1] Memória");
  folder.write(
      "tables/simulados.table",
      "table = Simulados\ncolumn = NOME string 40\ncolumn = QUESTOES integer\ncolumn = APROVACAO integer\n"
      "column = MINUTOS integer\ncolumn = TEMPO_DOBRO boolean\ncolumn = COTAS memo\n"
      "[n]\nNOME = Nacional\nQUESTOES = 2\nAPROVACAO = 1\nMINUTOS = 10\nTEMPO_DOBRO = sim\nCOTAS = Questões = 2\n");
}

}  // namespace

TEST(Compiler, GivesEveryQuestionItsLabelAsID) {
  ContentFolder folder;
  addIdsAndSimulado(folder);
  const ModuleModel m = compileContentFolder(folder.path(), fakeConverters());
  const TableModel *questions = m.table(QStringLiteral("Questões"));
  ASSERT_TRUE(questions);
  EXPECT_EQ(std::get<QString>(questions->cell(0, QStringLiteral("ID"))), QStringLiteral("1"));
  EXPECT_EQ(std::get<QString>(questions->cell(1, QStringLiteral("ID"))), QStringLiteral("q-2"));
  EXPECT_LT(m.table(QStringLiteral("Simulados"))->columnIndex(QStringLiteral("ID")), 0);
}

TEST(Compiler, RefusesQuestionIdsAndSimuladoRulesThatBreakTheirPromises) {
  const struct {
    const char *file;
    const char *from;
    const char *to;
    const char *fragment;
  } cases[] = {
      {"tables/questoes.table", "[q-2]", "[1]", "id de questão repetido '1'"},
      {"tables/questoes.table", "[q-2]", "[q 2]", "não serve de id"},
      {"question-ids.txt", "Questões | q-2\n", "Questões | q-2\nQuestões | 9\n", "a questão publicada '9'"},
      {"question-ids.txt", "Questões | q-2\n", "", "acrescente a linha 'Questões | q-2'"},
      {"question-ids.txt", "Questões | q-2\n", "Questões | q-2\n- Questões | 1\n", "retirada"},
      {"question-ids.txt", "Questões | q-2\n", "Questões | q-2\nQuestões | 1\n", "aparece duas vezes"},
      {"tables/simulados.table", "QUESTOES = 2", "QUESTOES = 3", "as cotas somam 2"},
      {"tables/simulados.table", "APROVACAO = 1", "APROVACAO = 5", "mínimo de acertos"},
      {"tables/simulados.table", "COTAS = Questões = 2", "COTAS = Placas = 2", "não é uma tabela de questões"},
      {"tables/simulados.table", "COTAS = Questões = 2", "COTAS = Questões", "cota malformada"},
      {"tables/simulados.table", "QUESTOES = 2", "QUESTOES = 3\n", "as cotas somam"},
  };
  for (const auto &c : cases) {
    ContentFolder folder;
    addIdsAndSimulado(folder);
    folder.edit(c.file, c.from, c.to);
    const QString text = compileError(folder);
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.fragment))) << c.from << " -> " << text.toStdString();
  }
  // A quota above the table's questions.
  ContentFolder folder;
  addIdsAndSimulado(folder);
  folder.edit("tables/simulados.table", "QUESTOES = 2", "QUESTOES = 3");
  folder.edit("tables/simulados.table", "Questões = 2", "Questões = 3");
  EXPECT_TRUE(compileError(folder).contains(QStringLiteral("a cota pede 3"))) << compileError(folder).toStdString();
}
