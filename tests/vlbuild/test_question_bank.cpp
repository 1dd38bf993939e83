// The exam tables of the core module as a learner meets them: four answers, one of them right,
// none repeated, and a legal basis that names a real article and opens the topic explaining it.
#include "vlbuild/content_checks.h"
#include "vlbuild/content_sources.h"
#include "vlbuild/link_scan.h"
#include "vlbuild/question_ids.h"
#include "vlbuild/stanza_file.h"

#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

using namespace vl::build;

namespace {

// Chapter of an article of the traffic code (Lei 9.503/1997, 341 articles); 0 outside it.
int ctbChapter(int article) {
  static const int firstArticle[] = {1,   5,   26,  68,  72,  74,  80,  91,  96,  118,
                                     120, 130, 136, 140, 161, 256, 269, 280, 291, 313};
  if (article < 1 || article > 341) return 0;
  int chapter = 0;
  for (int first : firstArticle)
    if (article >= first) ++chapter;
  return chapter;
}

QString field(const TableSource &t, const RecordSource &r, const char *column) {
  const FieldSource *f = r.field(t.columnIndex(QLatin1String(column)));
  return f ? f->value.trimmed() : QString();
}

// How the exam compares answers: case, spacing and the final full stop it may add do not count.
QString answerKey(QString text) {
  text = text.simplified().toLower();
  while (!text.isEmpty() && QStringLiteral(".;:!?").contains(text.back())) text.chop(1);
  return text;
}

// Whether the Jump target opens a topic and, with "#word", a record of a table topic or a word of
// a text topic.
bool jumpResolves(const ContentSources &s, const QString &jump) {
  const qsizetype hash = jump.indexOf(QLatin1Char('#'));
  const int topic = findTopic(s.topics, hash < 0 ? jump : jump.left(hash));
  if (topic < 0) return false;
  if (hash < 0) return true;
  const QString anchor = jump.mid(hash + 1);
  const TopicSource &t = s.topics[topic];
  if (t.kind == TopicKind::Table) {
    const TableSource *table = s.table(t.table);
    if (!table) return false;
    for (const RecordSource &r : table->records)
      if (field(*table, r, t.jump.toLatin1().constData()).compare(anchor, Qt::CaseInsensitive) == 0) return true;
    return false;
  }
  const auto text = s.texts.find(topic);
  return text != s.texts.end() && containsWholeWord(text->second.rendered.plainText, anchor);
}

// Whether an answer names other answers ("todas as anteriores", "A e B estão corretas", "a letra C"):
// the exam shuffles them, so such an answer changes meaning with the order shown.
bool pointsElsewhere(const QString &answer) {
  static const auto ci = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
  static const QRegularExpression patterns[] = {
      QRegularExpression(QStringLiteral("\\b(anteriores|alternativas)\\b"), ci),
      QRegularExpression(QStringLiteral("\\b(todas|nenhuma|ambas)\\s+(as|das)\\s+(respostas|op[cç][oõ]es)\\b"), ci),
      QRegularExpression(QStringLiteral("\\b(todas|ambas|as\\s+duas|as\\s+tr[eê]s)\\s+(est[aã]o|s[aã]o)\\s+(corretas|"
                                        "certas|erradas|incorretas)\\b"),
                         ci),
      QRegularExpression(QStringLiteral("\\b(respostas|op[cç][oõ]es|itens)\\s+(acima|abaixo)\\b"), ci),
      QRegularExpression(QStringLiteral("\\b(primeira|segunda|terceira|[uú]ltima)\\s+(resposta|op[cç][aã]o)\\b"), ci),
      // Letters stand for answers only in upper case, alone or after "letra", "opção"...
      QRegularExpression(QStringLiteral(
          "^(?:(?i:as|letras?|op[cç][oõ]es|itens)\\s+)?[A-D](?:\\s*,\\s*[A-D])*\\s+(?i:e|ou)\\s+[A-D](?![\\w-])")),
      QRegularExpression(QStringLiteral("\\b(?i:letra|op[cç][aã]o|alternativa|item)\\s+[A-D](?![\\w-])")),
  };
  return std::any_of(std::begin(patterns), std::end(patterns),
                     [&](const QRegularExpression &p) { return p.match(answer).hasMatch(); });
}

// Every fault of one exam table, as "label: reason".
QStringList questionFaults(const ContentSources &s, const TableSource &t, const QStringList &sources) {
  static const QRegularExpression annex(QStringLiteral("^Anexo (I|II)( e art\\. \\d+)?$"));
  static const QRegularExpression lettered(QStringLiteral("^art\\. \\d+-[A-Z]$"));
  QStringList faults;
  for (const RecordSource &r : t.records) {
    auto fault = [&](const QString &why) { faults.append(QStringLiteral("%1 [%2]: %3").arg(t.name, r.label, why)); };
    if (field(t, r, "QUESTION").isEmpty()) fault(QStringLiteral("sem enunciado"));
    QStringList keys;
    for (const char *c : {"RSP_1", "RSP_2", "RSP_3", "RSP_4"}) {
      const QString answer = field(t, r, c);
      if (answer.isEmpty()) {
        if (qstrcmp(c, "RSP_4") != 0) fault(QStringLiteral("%1 vazia").arg(QLatin1String(c)));
        continue;
      }
      // Answers are shuffled: one that names the others changes meaning with the order.
      if (pointsElsewhere(answer)) fault(QStringLiteral("%1 depende da ordem das respostas").arg(QLatin1String(c)));
      if (keys.contains(answerKey(answer))) fault(QStringLiteral("%1 repete outra resposta").arg(QLatin1String(c)));
      keys.append(answerKey(answer));
    }
    const QString jump = field(t, r, "Jump");
    if (jump.isEmpty() || !jumpResolves(s, jump)) fault(QStringLiteral("embasamento sem link válido '%1'").arg(jump));
    const QString fonte = field(t, r, "FONTE");
    if (!sources.contains(fonte)) fault(QStringLiteral("fonte desconhecida '%1'").arg(fonte));
    if (fonte != QLatin1String("CTB")) continue;
    const QString cap = field(t, r, "CAP");
    const QString art = field(t, r, "ART");
    bool numeric = false;
    const int chapter = cap.toInt(&numeric);
    if (numeric) {
      if (ctbChapter(art.toInt()) == 0)
        fault(QStringLiteral("artigo '%1' fora do código").arg(art));
      else if (ctbChapter(art.toInt()) != chapter)
        fault(QStringLiteral("o art. %1 está no capítulo %2, não no %3")
                  .arg(art)
                  .arg(ctbChapter(art.toInt()))
                  .arg(chapter));
    } else if (!annex.match(cap).hasMatch() && !lettered.match(cap).hasMatch()) {
      fault(QStringLiteral("capítulo '%1' não é número, anexo nem artigo com letra").arg(cap));
    } else if (!art.isEmpty() && ctbChapter(art.toInt()) == 0) {
      fault(QStringLiteral("artigo '%1' fora do código").arg(art));
    }
    // The signs' meanings come from the annex; R-1 also from the article that punishes it.
    if (jump.compare(QLatin1String("PLAR0001#R-1"), Qt::CaseInsensitive) == 0 &&
        cap != QLatin1String("Anexo II e art. 208"))
      fault(QStringLiteral("a R-1 tem por base o Anexo II e o art. 208"));
    else if (jump.startsWith(QLatin1String("PLA"), Qt::CaseInsensitive) && !cap.startsWith(QLatin1String("Anexo II")))
      fault(QStringLiteral("o significado de uma placa tem por base o Anexo II"));
  }
  return faults;
}

QStringList referenceSources(const ContentSources &s) {
  QStringList keys;
  if (const TableSource *refs = s.table(referenceTableName))
    for (const RecordSource &r : refs->records) keys.append(field(*refs, r, "Fonte"));
  return keys;
}

class QuestionBank : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    try {
      sources_ = new ContentSources(
          loadContentSources(qEnvironmentVariable("VL_SOURCE_DIR") + QStringLiteral("/content/core")));
    } catch (const BuildError &e) {
      error_ = e.text();
    }
  }
  static void TearDownTestSuite() { delete sources_; }
  void SetUp() override { ASSERT_TRUE(error_.isEmpty()) << error_.toStdString(); }

  static QList<const TableSource *> examTables() {
    QList<const TableSource *> tables;
    for (const QString &name : questionTableNames(*sources_))  // the simulado's rules are not questions
      tables.append(sources_->table(name));
    return tables;
  }

  // An exam table written in the table format, with two questions of the caller's.
  static TableSource fixture(const QString &records) {
    return parseTableSource(parseStanzaText(QStringLiteral("x.table"),
                                            QStringLiteral("table = Prova\n"
                                                           "column = QUESTION memo\n"
                                                           "column = RSP_1 string 200\ncolumn = RSP_2 string 200\n"
                                                           "column = RSP_3 string 200\ncolumn = RSP_4 string 200\n"
                                                           "column = Jump string 60\ncolumn = FONTE string 5\n"
                                                           "column = CAP string 20\ncolumn = ART integer\n"
                                                           "column = PARA string 20\n") +
                                                records));
  }

  static inline ContentSources *sources_ = nullptr;
  static inline QString error_;
};

}  // namespace

TEST_F(QuestionBank, CoversEveryExamSubjectWithAtLeastThreeHundredQuestions) {
  const auto tables = examTables();
  ASSERT_GE(tables.size(), 6);
  qsizetype total = 0;
  QStringList questions;
  for (const TableSource *t : tables) {
    ASSERT_NE(t, nullptr);
    EXPECT_GE(t->records.size(), 30) << t->name.toStdString();
    EXPECT_FALSE(t->description.isEmpty()) << t->name.toStdString();
    total += t->records.size();
    for (const RecordSource &r : t->records) {
      const QString q = field(*t, r, "QUESTION").simplified().toLower();
      EXPECT_FALSE(questions.contains(q)) << "questão repetida: " << q.toStdString();
      questions.append(q);
    }
  }
  EXPECT_GE(total, 300);
}

TEST_F(QuestionBank, EveryQuestionHasOneRightAnswerAndAResolvableLegalBasis) {
  const QStringList sources = referenceSources(*sources_);
  ASSERT_TRUE(sources.contains(QStringLiteral("CTB")));
  for (const TableSource *t : examTables()) {
    const QStringList faults = questionFaults(*sources_, *t, sources);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }
}

TEST_F(QuestionBank, TheCheckNamesEachKindOfFault) {
  const QStringList sources{QStringLiteral("CTB")};
  const struct {
    const char *record;
    const char *fault;  // empty: the question is sound
  } cases[] = {
      {"QUESTION = q\nRSP_1 = 60 km/h\nRSP_2 = 40 km/h\nRSP_3 = 80 km/h\nJump = VELO0001\nFONTE = CTB\nCAP = 3\nART = "
       "61\n",
       ""},
      {"QUESTION = q\nRSP_1 = Parar\nRSP_2 = Seguir\nRSP_3 = Reduzir\nJump = PLAR0001#R-1\nFONTE = CTB\nCAP = Anexo II "
       "e art. 208\nART = 208\n",
       ""},
      {"QUESTION = q\nRSP_1 = Grave\nRSP_2 = grave.\nRSP_3 = Leve\nJump = INFR0001\nFONTE = CTB\nCAP = 15\nART = 167\n",
       "RSP_2 repete"},
      {"QUESTION = q\nRSP_1 = Grave\nRSP_2 = Leve\nJump = INFR0001\nFONTE = CTB\nCAP = 15\nART = 167\n", "RSP_3 vazia"},
      {"QUESTION = q\nRSP_1 = Grave\nRSP_2 = Leve\nRSP_3 = Todas as anteriores\nJump = INFR0001\nFONTE = CTB\nCAP = "
       "15\nART = 167\n",
       "ordem"},
      {"QUESTION = q\nRSP_1 = Grave\nRSP_2 = Leve\nRSP_3 = A e B\nJump = INFR0001\nFONTE = CTB\nCAP = 15\nART = 167\n",
       "ordem"},
      {"QUESTION = q\nRSP_1 = Grave\nRSP_2 = Leve\nRSP_3 = Nenhuma das opções\nJump = INFR0001\nFONTE = CTB\nCAP = "
       "15\nART = 167\n",
       "ordem"},
      {"QUESTION = q\nRSP_1 = Grave\nRSP_2 = Leve\nRSP_3 = Todas estão corretas\nJump = INFR0001\nFONTE = CTB\nCAP = "
       "15\nART = 167\n",
       "ordem"},
      {"QUESTION = q\nRSP_1 = Grave\nRSP_2 = Leve\nRSP_3 = Somente a letra C\nJump = INFR0001\nFONTE = CTB\nCAP = "
       "15\nART = 167\n",
       "ordem"},
      {"QUESTION = q\nRSP_1 = Grave\nRSP_2 = Leve\nRSP_3 = A última resposta\nJump = INFR0001\nFONTE = CTB\nCAP = "
       "15\nART = 167\n",
       "ordem"},
      // Words that only look like references to other answers.
      {"QUESTION = q\nRSP_1 = Com ambas as mãos\nRSP_2 = Nas categorias C e D\nRSP_3 = Nenhuma delas\nRSP_4 = A-26a e "
       "A-26b\nJump = INFR0001\nFONTE = CTB\nCAP = 15\nART = 167\n",
       ""},
      {"QUESTION = q\nRSP_1 = a\nRSP_2 = b\nRSP_3 = c\nJump = NADA0001\nFONTE = CTB\nCAP = 3\nART = 61\n", "link"},
      {"QUESTION = q\nRSP_1 = a\nRSP_2 = b\nRSP_3 = c\nJump = VELO0001#inexistente\nFONTE = CTB\nCAP = 3\nART = 61\n",
       "link"},
      {"QUESTION = q\nRSP_1 = a\nRSP_2 = b\nRSP_3 = c\nJump = VELO0001\nFONTE = XYZ\nCAP = 3\nART = 61\n", "fonte"},
      {"QUESTION = q\nRSP_1 = a\nRSP_2 = b\nRSP_3 = c\nJump = INFR0001\nFONTE = CTB\nCAP = 15\nART = 259\n",
       "capítulo 16"},
      {"QUESTION = q\nRSP_1 = a\nRSP_2 = b\nRSP_3 = c\nJump = INFR0001\nFONTE = CTB\nCAP = 15\nART = 400\n",
       "fora do código"},
      {"QUESTION = q\nRSP_1 = a\nRSP_2 = b\nRSP_3 = c\nJump = PLAR0001#R-1\nFONTE = CTB\nCAP = 7\nART = 80\n",
       "art. 208"},
      {"QUESTION = q\nRSP_1 = a\nRSP_2 = b\nRSP_3 = c\nJump = PLAR0001#R-2\nFONTE = CTB\nCAP = 7\nART = 80\n",
       "Anexo II"},
  };
  for (const auto &c : cases) {
    const QStringList faults =
        questionFaults(*sources_, fixture(QStringLiteral("[1]\n") + QString::fromUtf8(c.record)), sources);
    if (*c.fault == '\0') {
      EXPECT_TRUE(faults.isEmpty()) << c.record << faults.join(QLatin1Char('\n')).toStdString();
    } else {
      ASSERT_EQ(faults.size(), 1) << c.record << faults.join(QLatin1Char('\n')).toStdString();
      EXPECT_TRUE(faults.first().contains(QString::fromUtf8(c.fault))) << faults.first().toStdString();
    }
  }
}
