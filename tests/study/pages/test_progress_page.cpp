// The progress page over a small module and a record of 0, 1 and 10,000 answers: the charts, the
// readiness and its cap, the exam date kept as the learner's preference with today's plan, and
// the page's copy and print. VL_PROGRESS_SHOTS=<folder> keeps a picture of each state.
#include <gtest/gtest.h>

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QStackedBarSeries>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <random>

#include "shell/vl_tables.h"
#include "study/learner_record.h"
#include "study/pages/progress_page.h"
#include "support/fake_module.h"
#include "support/qt_application.h"
#include "study_module.h"

namespace vl {
namespace {

using vltest::Record;

// Fills a fake module with a simulado table, five Legislação questions and two Mecânica Básica
// ones, opens it, and builds a ProgressPage over the tables and the learner's record. The page's
// clock is pinned to noon of kToday, so week and day figures don't depend on the day the test
// runs. answer stores review attempts, refresh rebuilds the figures before the checks, and child
// finds widgets by object name. kDayMs, one day in milliseconds, spaces the daily batches of the
// large test.
constexpr std::int64_t kDayMs = 86400000;

// Each question's first choice is the right one and the other two are wrong; answer records choice
// 0 for right and 1 for wrong to match.
Record question(const QString &id, const QString &jump) {
  return Record{{QStringLiteral("ID"), id},
                {QStringLiteral("QUESTION"), id + QStringLiteral("?")},
                {QStringLiteral("RSP_1"), QStringLiteral("certa")},
                {QStringLiteral("RSP_2"), QStringLiteral("errada")},
                {QStringLiteral("RSP_3"), QStringLiteral("errada")},
                {QStringLiteral("Jump"), jump}};
}

class ProgressPageTest : public vltest::StudyModuleTest {
 protected:
  void SetUp() override {
    data->tableOrder = {QStringLiteral("Simulados"), QStringLiteral("Questões de Legislação"),
                        QStringLiteral("Questões de Mecânica Básica")};
    data->tables[QStringLiteral("Simulados")] = {vltest::nationalSimulado()};
    // Legislação's jumps name VELO0001 three times, with and without an anchor, and ESTA0001 and
    // PARA0001 once each. The plan test expects the unread ones listed once each without anchors,
    // with PARA0001 left out because it is read.
    const QString jumps[] = {QStringLiteral("VELO0001#locais"), QStringLiteral("VELO0001"),
                             QStringLiteral("ESTA0001#vagas"), QStringLiteral("PARA0001"), QStringLiteral("VELO0001")};
    for (int k = 1; k <= 5; ++k)
      data->tables[QStringLiteral("Questões de Legislação")].push_back(
          question(QStringLiteral("L%1").arg(k), jumps[k - 1]));
    // Seven questions in all, the total behind the readiness text's "0 de 7".
    for (int k = 1; k <= 2; ++k)
      data->tables[QStringLiteral("Questões de Mecânica Básica")].push_back(
          question(QStringLiteral("M%1").arg(k), QStringLiteral("MOTO0001")));
    openModule();
    page = newPage();
  }

  // The topic callbacks check ids against read, title each topic as Tópico plus its id, and
  // collect shown ids. The clock is fixed before show, so what the page shows uses kNow and
  // kToday.
  std::unique_ptr<ProgressPage> newPage() {
    ProgressTopics topics{[this](const QString &id) { return read.contains(id); },
                          [](const QString &id) { return QStringLiteral("Tópico ") + id; },
                          [this](const QString &id) { shown << id; }};
    auto p = std::make_unique<ProgressPage>(tables, *record, topics);
    p->now = [] { return kNow; };
    p->today = [] { return kToday; };
    p->widget()->resize(1100, 900);
    p->show();
    return p;
  }

  // Answers in a review (final at once): question `ids[k]` right or wrong, one a minute.
  void answer(const std::vector<std::pair<study::QuestionKey, bool>> &answers, std::int64_t atMs) {
    study::AttemptStart start{study::AttemptMode::Review, "Revisão", 0, 0, {}};
    for (const auto &[key, right] : answers)
      start.questions.push_back({key, "", "", "1,2,3,4", 0, std::nullopt, false, 0, false});
    const std::int64_t id = record->startAttempt(start, atMs);
    for (std::size_t k = 0; k < answers.size(); ++k)
      record->recordAnswer(id, int(k), answers[k].second ? 0 : 1, atMs + 60000 * std::int64_t(k), 1000, 0);
    record->finishAttempt(id, 0, std::nullopt, 1000, atMs + 60000 * std::int64_t(answers.size()));
  }

  QString copyText() const {
    QTextDocument copy;
    page->composeCopy(copy);
    return copy.toPlainText();
  }

  // Pictures are saved only when VL_PROGRESS_SHOTS names a folder, as name.png inside it.
  void shoot(const char *name) const {
    const QByteArray folder = qgetenv("VL_PROGRESS_SHOTS");
    if (!folder.isEmpty())
      page->widget()->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/%1.png").arg(QLatin1String(name)));
  }

  template <typename T>
  T *child(const char *name) const {
    return page->widget()->findChild<T *>(QLatin1String(name));
  }

  static inline const QDate kToday{2026, 12, 16};
  // kNow is noon local time on kToday, so an answer an hour earlier, as in the one-answer test,
  // still falls on today.
  static inline const std::int64_t kNow = QDateTime(kToday, QTime(12, 0)).toMSecsSinceEpoch();

  std::unique_ptr<ProgressPage> page;
  QStringList read, shown;
};

TEST_F(ProgressPageTest, NoAnswersShowEmptyChartsAndTheCappedGuess) {
  shoot("progresso-0");
  // With no answers the empty label shows, yet every chart still carries at least one series.
  EXPECT_FALSE(child<QLabel>("labelProgressEmpty")->isHidden());
  for (const char *name :
       {"chartProgressSubjects", "chartProgressWeeks", "chartProgressSimulados", "chartProgressDue"}) {
    QChartView *view = child<QChartView>(name);
    ASSERT_TRUE(view) << name;
    EXPECT_FALSE(view->chart()->series().isEmpty()) << name;
  }
  // Four guesses at 1 in 4, three needed: 13/256, about 5 %.
  EXPECT_EQ(child<QLabel>("labelProgressReadiness")->text(), QStringLiteral("Chance de aprovação hoje: 5 %"));
  EXPECT_EQ(child<QProgressBar>("barProgressReadiness")->value(), 5);
  EXPECT_TRUE(child<QLabel>("labelProgressReadinessWhy")->text().contains(QStringLiteral("Você viu 0 de 7 questões")));
  const QString copy = copyText();
  EXPECT_TRUE(copy.startsWith(QStringLiteral("Meu progresso\n")));
  EXPECT_TRUE(copy.contains(QStringLiteral("Legislação: 0 de 5 vistas (0 %); nenhuma resposta"))) << qPrintable(copy);
  EXPECT_TRUE(copy.contains(QStringLiteral("Marque a data da sua prova")));
}

TEST_F(ProgressPageTest, OneAnswerCountsInItsSubjectWeekAndNotebook) {
  // One wrong answer to L2, an hour before now.
  answer({{{"Questões de Legislação", "L2"}, false}}, kNow - 3600000);
  page->refresh();
  shoot("progresso-1");
  EXPECT_TRUE(child<QLabel>("labelProgressEmpty")->isHidden());
  EXPECT_EQ(page->figures().answers, 1);
  EXPECT_EQ(page->figures().dueByDay[0] + page->figures().dueByDay[1], 1);  // wrong: due by tomorrow
  const QString copy = copyText();
  EXPECT_TRUE(copy.contains(QStringLiteral("Legislação: 1 de 5 vistas (20 %); 0 % de acertos em 1 resposta")))
      << qPrintable(copy);
  EXPECT_TRUE(copy.contains(QStringLiteral("Semana de 14/12: 0 de 1")));
  // The weeks chart carries the wrong answer in its current week.
  auto *weeks = qobject_cast<QStackedBarSeries *>(child<QChartView>("chartProgressWeeks")->chart()->series().first());
  ASSERT_TRUE(weeks);
  // The second bar set holds the wrong answers and its last bar is the current week, so it reads
  // 1.
  EXPECT_EQ(weeks->barSets()[1]->at(weeks->barSets()[1]->count() - 1), 1.0);
}

TEST_F(ProgressPageTest, TenThousandAnswersAndTheWholeBankSeen) {
  // SQLite is told not to wait for disk syncs, which keeps a hundred attempts of a hundred answers
  // quick to write.
  record->database().exec("PRAGMA synchronous = OFF");
  std::mt19937 random(3);
  const char *ids[] = {"L1", "L2", "L3", "L4", "L5"};
  // Days run from 100 down to 1, so the oldest batch is written first and the newest lands one day
  // before kNow.
  for (int day = 100; day > 0; --day) {
    std::vector<std::pair<study::QuestionKey, bool>> batch;
    for (int k = 0; k < 100; ++k) {
      // Multiples of 7 give 15 Mecânica answers a day (k = 0, 7, …, 98), with M1 for odd k and M2
      // for even k. The other 85 answers pick among the five Legislação ids from the seeded
      // generator, and about nine in ten are right.
      const bool mechanics = k % 7 == 0;
      batch.push_back({{mechanics ? "Questões de Mecânica Básica" : "Questões de Legislação",
                        mechanics ? (k % 2 ? "M1" : "M2") : ids[random() % 5]},
                       random() % 10 < 9});
    }
    answer(batch, kNow - day * kDayMs);
  }
  page->refresh();
  shoot("progresso-10000");
  const study::ProgressFigures &f = page->figures();
  EXPECT_EQ(f.answers, 10000);
  EXPECT_EQ(f.readiness.seen, 7);
  EXPECT_FALSE(f.readiness.capped);
  // The bar shows readiness.shown as a rounded percentage; for instance, 0.874 gives 87.
  EXPECT_EQ(child<QProgressBar>("barProgressReadiness")->value(), int(std::lround(100 * f.readiness.shown)));
  EXPECT_FALSE(child<QLabel>("labelProgressReadinessWhy")->text().contains(QStringLiteral("abaixo de 80 %")));
  // The print carries the four charts as pictures after the text.
  QTextDocument print;
  page->composePrint(print);
  int pictures = 0;
  // Every image fragment in every block counts as one picture.
  for (QTextBlock b = print.begin(); b != print.end(); b = b.next())
    for (auto f = b.begin(); !f.atEnd(); ++f) pictures += f.fragment().charFormat().isImageFormat() ? 1 : 0;
  EXPECT_EQ(pictures, 4);
  EXPECT_TRUE(print.toPlainText().startsWith(QStringLiteral("Meu progresso")));
}

TEST_F(ProgressPageTest, ExamDateIsKeptAndGivesTodaysPlan) {
  read << QStringLiteral("PARA0001");
  child<QCheckBox>("checkProgressExamDate")->setChecked(true);
  child<QDateEdit>("dateProgressExam")->setDate(kToday.addDays(20));
  // Ticking the box and setting a date 20 days out stores it at once in the record as
  // year-month-day text.
  EXPECT_EQ(record->preference(study::kExamDatePreference, ""), "2027-01-05");
  QLabel *plan = child<QLabel>("labelProgressPlan");
  EXPECT_TRUE(plan->text().contains(QStringLiteral("Faltam 20 dias para a prova."))) << qPrintable(plan->text());
  EXPECT_TRUE(plan->text().contains(QStringLiteral("1 questão nova que você ainda não viu")));  // 7 in 20 days
  EXPECT_TRUE(plan->text().contains(QStringLiteral("Faça um simulado hoje (um a cada 2 dias).")));
  // The weakest subject (all alike: the first of the rule) and its topics not read yet, each
  // once, as links that show the topic.
  const QString copy = copyText();
  EXPECT_TRUE(copy.contains(QStringLiteral("Matéria mais fraca: Legislação. Leia: Tópico VELO0001, Tópico ESTA0001.")))
      << qPrintable(copy);
  // Activating a plan link hands its topic id to the show callback.
  emit plan->linkActivated(QStringLiteral("VELO0001"));
  EXPECT_EQ(shown, QStringList{QStringLiteral("VELO0001")});

  // A new page over the same record reads the stored date back and ticks the box.
  page = newPage();  // the date comes back
  EXPECT_TRUE(child<QCheckBox>("checkProgressExamDate")->isChecked());
  EXPECT_EQ(child<QDateEdit>("dateProgressExam")->date(), kToday.addDays(20));
  child<QDateEdit>("dateProgressExam")->setDate(kToday.addDays(-1));
  EXPECT_TRUE(child<QLabel>("labelProgressPlan")->text().contains(QStringLiteral("já passou")));
  child<QCheckBox>("checkProgressExamDate")->setChecked(false);
  // Unticking clears the stored date, and the plan goes back to asking for one.
  EXPECT_EQ(record->preference(study::kExamDatePreference, "x"), "");
  EXPECT_TRUE(child<QLabel>("labelProgressPlan")->text().contains(QStringLiteral("Marque a data")));
}

}  // namespace
}  // namespace vl
