// The question bank as a whole: enough questions of each exam subject, each one explained, no two
// alike, every sign shown by a picture, and a list of published ids that only grows.
#include "vlbuild/core_tables.h"
#include "vlbuild/content_sources.h"
#include "vlbuild/question_ids.h"
#include "vlbuild/question_signs.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <stdexcept>
#include <gtest/gtest.h>

using namespace vl::build;
using vl::build::test::coreContentDir;
using vl::build::test::fieldText;

namespace {

const char *const answerColumns[] = {"RSP_1", "RSP_2", "RSP_3", "RSP_4"};

// A text as a learner compares two of them: without accents, case, repeated spacing or the final
// punctuation.
QString folded(const QString &text) {
  static const QRegularExpression marks(QStringLiteral("\\p{Mn}"));
  QString plain = text.normalized(QString::NormalizationForm_D);
  plain.remove(marks);
  plain = plain.simplified().toLower();
  while (!plain.isEmpty() && QStringLiteral(".;:!?").contains(plain.back())) plain.chop(1);
  return plain;
}

// The four answers of a question as a set (an empty RSP_4 counts as itself).
QString answerSet(const TableSource &t, const RecordSource &r) {
  QStringList answers;
  for (const char *c : answerColumns) answers.append(folded(fieldText(t, r, c)));
  answers.sort();
  return answers.join(QLatin1Char('\n'));
}

// Sentences of an explanation: each ends with '.', '!' or '?' followed by the end or by a new
// sentence in upper case ("art. 29" and "R$ 2.934,70" do not end one). -1 when the text does not end
// with a full stop.
int sentenceCount(const QString &text) {
  static const QRegularExpression end(QStringLiteral("[.!?](?=\\s+[\"(]?\\p{Lu}|\\s*$)"),
                                      QRegularExpression::UseUnicodePropertiesOption);
  const QString plain = text.simplified();
  if (plain.isEmpty()) return 0;
  if (!QStringLiteral(".!?").contains(plain.back())) return -1;
  int count = 0;
  for (auto it = end.globalMatch(plain); it.hasNext(); it.next()) ++count;
  return count;
}

// A sign's picture file, from a FILE value such as "svg pictures/x/r-1.svg"; empty when none.
QString picturePath(const QString &fileValue) {
  const QStringList parts = fileValue.simplified().split(QLatin1Char(' '));
  if (parts.size() != 2 || (parts[0] != QLatin1String("svg") && parts[0] != QLatin1String("hot"))) return {};
  return coreContentDir() + QLatin1Char('/') + parts[1];
}

class QuestionBankCoverage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    try {
      sources_ = new ContentSources(loadContentSources(coreContentDir()));
    } catch (const BuildError &e) {
      error_ = e.text();
    }
  }
  static void TearDownTestSuite() { delete sources_; }
  void SetUp() override { ASSERT_TRUE(error_.isEmpty()) << error_.toStdString(); }

  static const TableSource &table(const char *name) {
    const TableSource *t = sources_->table(QString::fromUtf8(name));
    if (!t) throw std::runtime_error(std::string("tabela ausente: ") + name);
    return *t;
  }

  // Calls `visit(table, record)` for every question of the bank.
  template <typename Visit>
  static void forEachQuestion(Visit visit) {
    for (const QString &name : questionTableNames(*sources_))
      if (const TableSource *t = sources_->table(name))
        for (const RecordSource &r : t->records) visit(*t, r);
  }

  static QString place(const TableSource &t, const RecordSource &r) {
    return QStringLiteral("%1 [%2]").arg(t.name, r.label);
  }

  static inline ContentSources *sources_ = nullptr;
  static inline QString error_;
};

}  // namespace

// The exam draws by subject: the bank holds each subject in the exam's proportion.
TEST_F(QuestionBankCoverage, HoldsEachSubjectInTheExamsProportion) {
  const struct {
    std::vector<const char *> tables;
    qsizetype minimum;
  } subjects[] = {
      {{"Questões de Legislação", "Questões de Sinalização"}, 360},
      {{"Questões de Direção Defensiva"}, 300},
      {{"Questões de Primeiros Socorros"}, 90},
      {{"Questões de Meio Ambiente e Cidadania"}, 90},
      {{"Questões de Mecânica Básica"}, 60},
  };
  qsizetype total = 0;
  for (const auto &subject : subjects) {
    qsizetype count = 0;
    for (const char *name : subject.tables) count += table(name).records.size();
    total += count;
    EXPECT_GE(count, subject.minimum) << subject.tables.front();
  }
  EXPECT_GE(total, 900);
}

TEST_F(QuestionBankCoverage, ShowsAtLeastOneHundredAndFiftySigns) {
  qsizetype signQuestions = 0;
  forEachQuestion([&](const TableSource &t, const RecordSource &r) {
    if (!fieldText(t, r, "PLACA").trimmed().isEmpty()) ++signQuestions;
  });
  EXPECT_GE(signQuestions, 150);
}

TEST_F(QuestionBankCoverage, ExplainsEveryQuestionInOneToThreeSentences) {
  QStringList faults;
  forEachQuestion([&](const TableSource &t, const RecordSource &r) {
    const int sentences = sentenceCount(fieldText(t, r, "EXPLICACAO"));
    if (sentences < 1 || sentences > 3)
      faults.append(QStringLiteral("%1: %2").arg(place(t, r), sentences == 0 ? QStringLiteral("sem explicação")
                                                              : sentences < 0
                                                                  ? QStringLiteral("sem ponto final")
                                                                  : QStringLiteral("%1 frases").arg(sentences)));
  });
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " questões:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(QuestionBankCoverage, SentencesEndOnlyBeforeANewSentence) {
  const struct {
    const char *text;
    int sentences;
  } cases[] = {
      {"", 0},
      {"Sem ponto final", -1},
      {"O art. 29 manda guardar distância.", 1},
      {"A multa é de R$ 2.934,70. Ela dobra na reincidência.", 2},
      {"Reduza. Pare! Por quê? Porque sim.", 4},
      {"Use o freio motor.  \n  Descer em ponto morto tira o controle.", 2},
      {"O limite é 0,3 mg/L. \"Bafômetro\" é o nome popular.", 2},
  };
  for (const auto &c : cases) EXPECT_EQ(sentenceCount(QString::fromUtf8(c.text)), c.sentences) << c.text;
}

// Two questions alike waste the learner's time and tell the draw two questions apart that are one.
TEST_F(QuestionBankCoverage, HoldsNoTwoQuestionsAlike) {
  QHash<QString, QString> byText, byAnswers;
  QStringList faults;
  forEachQuestion([&](const TableSource &t, const RecordSource &r) {
    const QString here = place(t, r);
    const QString text = folded(fieldText(t, r, "QUESTION"));
    if (const QString other = byText.value(text); !other.isEmpty())
      faults.append(QStringLiteral("%1 repete o enunciado de %2").arg(here, other));
    byText.insert(text, here);
    const QString answers = answerSet(t, r);
    if (const QString other = byAnswers.value(answers); !other.isEmpty())
      faults.append(QStringLiteral("%1 tem as mesmas respostas de %2").arg(here, other));
    byAnswers.insert(answers, here);
  });
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(QuestionBankCoverage, FoldsCaseAccentsSpacingAndTheFinalStop) {
  EXPECT_EQ(folded(QStringLiteral("Qual é a  função do ABS?")), folded(QStringLiteral(" qual e a funcao do abs ")));
  EXPECT_EQ(folded(QStringLiteral("Reduzir a velocidade.")), folded(QStringLiteral("reduzir a velocidade")));
  EXPECT_NE(folded(QStringLiteral("Luz baixa")), folded(QStringLiteral("Luz alta")));
}

// The exam shows the picture of the sign a question names: the code must lead to a record with a
// picture that exists, and to one record only, or the picture shown would depend on table order.
TEST_F(QuestionBankCoverage, ShowsEverySignByItsPicture) {
  QHash<QString, QStringList> pictures;  // code in upper case -> picture of each record holding it
  // a sign answers to its CODIGO and to its CHAVE, as the exam looks it up
  for (const TableSource &t : sources_->tables) {
    if (t.columnIndex(QStringLiteral("FILE")) < 0) continue;
    for (const RecordSource &r : t.records) {
      QSet<QString> keys;  // a record whose CODIGO and CHAVE agree counts once
      for (const char *key : {"CODIGO", "CHAVE"})
        if (t.columnIndex(QLatin1String(key)) >= 0) keys.insert(fieldText(t, r, key).trimmed().toUpper());
      keys.remove(QString());
      for (const QString &key : keys) pictures[key].append(picturePath(fieldText(t, r, "FILE")));
    }
  }
  QStringList faults;
  qsizetype checked = 0;
  forEachQuestion([&](const TableSource &t, const RecordSource &r) {
    const QString code = fieldText(t, r, signColumnName.toLatin1().constData()).trimmed();
    if (code.isEmpty()) return;
    ++checked;
    const QStringList found = pictures.value(code.toUpper());
    if (found.size() != 1)
      faults.append(QStringLiteral("%1: a placa %2 está em %3 registros").arg(place(t, r), code).arg(found.size()));
    else if (found.front().isEmpty() || !QFileInfo(found.front()).isFile())
      faults.append(QStringLiteral("%1: a placa %2 não tem figura ('%3')").arg(place(t, r), code, found.front()));
  });
  EXPECT_GT(checked, 0);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The builder checks the tables against question-ids.txt; it cannot see a line that was edited in
// place instead of added. A question taken out keeps its published line and gains a "- " line: a
// "- " line without the published one means that line was rewritten.
TEST_F(QuestionBankCoverage, TakesQuestionsOutOnlyByAddingLines) {
  QFile file(coreContentDir() + QLatin1Char('/') + questionIdsFile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << "sem " << questionIdsFile.toStdString();
  QSet<QString> published;
  QStringList takenOut;
  for (const QString &raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('-')))
      takenOut.append(line.mid(1).simplified());
    else
      published.insert(line.simplified());
  }
  EXPECT_FALSE(published.isEmpty());
  for (const QString &line : takenOut)
    EXPECT_TRUE(published.contains(line))
        << "'- " << line.toStdString() << "' sem a linha publicada '" << line.toStdString() << "'";
}
