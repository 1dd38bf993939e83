// Every exam question opens a topic that explains it: the topic (or the record it names) shares at
// least one significant word with the question and its right answer.
#include "vlbuild/content_checks.h"
#include "vlbuild/content_sources.h"

#include <QRegularExpression>
#include <algorithm>
#include <QSet>
#include <gtest/gtest.h>

using namespace vl::build;

namespace {

// Questions whose subject no topic explains yet, by exam table and label.
const QStringList namedExceptions{
    QStringLiteral("Questões de Legislação [149]: renovação do licenciamento anual, assunto sem tópico próprio"),
};

// Words a learner would look for: five letters or more, folded, without the exam's common words.
QSet<QString> subjectWords(const QString &text) {
  static const QSet<QString> common{QStringLiteral("VEICULO"),  QStringLiteral("VEICULOS"), QStringLiteral("CONDUTOR"),
                                    QStringLiteral("TRANSITO"), QStringLiteral("INFRACAO"), QStringLiteral("QUANDO"),
                                    QStringLiteral("DEVE"),     QStringLiteral("SEMPRE"),   QStringLiteral("APENAS"),
                                    QStringLiteral("PODE"),     QStringLiteral("SOMENTE"),  QStringLiteral("OUTRO"),
                                    QStringLiteral("OUTROS"),   QStringLiteral("ESTES"),    QStringLiteral("DESTES"),
                                    QStringLiteral("ANTES"),    QStringLiteral("DEPOIS"),   QStringLiteral("SOBRE")};
  QString plain = text;
  plain.replace(QRegularExpression(QStringLiteral("~«\\d[^~»]*~([^»]*)»")), QStringLiteral("\\1"));
  QString folded = plain.normalized(QString::NormalizationForm_D);
  folded.remove(QRegularExpression(QStringLiteral("\\p{Mn}")));
  folded = folded.toUpper();
  QSet<QString> words;
  for (const QString &w : folded.split(QRegularExpression(QStringLiteral("[^A-Z0-9]+")), Qt::SkipEmptyParts))
    if (w.size() >= 5 && !common.contains(w)) words.insert(w);
  return words;
}

QString field(const TableSource &t, const RecordSource &r, const QString &column) {
  const FieldSource *f = r.field(t.columnIndex(column));
  return f ? f->value : QString();
}

// The words of what a jump opens: a topic's text, or the table records (all, or the one named).
QSet<QString> targetWords(const ContentSources &s, const QString &jump) {
  const qsizetype hash = jump.indexOf(QLatin1Char('#'));
  const int index = findTopic(s.topics, hash < 0 ? jump : jump.left(hash));
  if (index < 0) return {};
  const TopicSource &topic = s.topics[index];
  if (const auto text = s.texts.find(index); text != s.texts.end() && topic.kind != TopicKind::Table)
    return subjectWords(text->second.source);
  const TableSource *table = s.table(topic.table);
  QSet<QString> words;
  if (!table) return words;
  const QString anchor = hash < 0 ? QString() : jump.mid(hash + 1);
  for (const RecordSource &r : table->records) {
    if (!anchor.isEmpty() && field(*table, r, topic.jump).compare(anchor, Qt::CaseInsensitive) != 0) continue;
    for (const char *column : {"NOME", "TIPO", "SIGNIFICADO", "DESCRICAO"})
      words.unite(subjectWords(field(*table, r, QLatin1String(column))));
  }
  return words;
}

}  // namespace

TEST(QuestionJumps, EveryQuestionOpensATopicAboutItsSubject) {
  const ContentSources s = loadContentSources(qEnvironmentVariable("VL_SOURCE_DIR") + QStringLiteral("/content/core"));
  QStringList faults;
  int questions = 0;
  for (const TopicSource &topic : s.topics) {
    if (topic.kind != TopicKind::Exam) continue;
    const TableSource *table = s.table(topic.table);
    ASSERT_NE(table, nullptr) << topic.table.toStdString();
    if (table->columnIndex(QStringLiteral("QUESTION")) < 0) continue;  // the simulado's rule sets, not questions
    for (const RecordSource &r : table->records) {
      ++questions;
      const QString jump = field(*table, r, QStringLiteral("Jump"));
      const QSet<QString> asked = subjectWords(field(*table, r, QStringLiteral("QUESTION")) + QLatin1Char(' ') +
                                               field(*table, r, QStringLiteral("RSP_1")));
      const QString place = QStringLiteral("%1 [%2]").arg(table->name, r.label);
      const bool excepted = std::any_of(namedExceptions.begin(), namedExceptions.end(),
                                        [&](const QString &e) { return e.startsWith(place + QLatin1Char(':')); });
      if (!asked.intersects(targetWords(s, jump)) && !excepted)
        faults.append(QStringLiteral("%1: '%2' não trata do assunto").arg(place, jump));
    }
  }
  EXPECT_GE(questions, 300);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The word test itself: a topic about another subject fails, one about the subject passes.
TEST(QuestionJumps, SubjectWordsIgnoreAccentsCaseAndCommonWords) {
  EXPECT_TRUE(
      subjectWords(QStringLiteral("O APITO do agente")).intersects(subjectWords(QStringLiteral("um silvo de apito"))));
  EXPECT_TRUE(
      subjectWords(QStringLiteral("Luz amarela")).intersects(subjectWords(QStringLiteral("a ~«4X#Y~AMARELA» pisca"))));
  EXPECT_TRUE(subjectWords(QStringLiteral("semáforo")).contains(QStringLiteral("SEMAFORO")));
  EXPECT_FALSE(subjectWords(QStringLiteral("O condutor do veículo"))
                   .intersects(subjectWords(QStringLiteral("todo veículo e condutor"))));
}
