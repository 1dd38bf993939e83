// The review page over a small module: the notebook lists the wrong answers of the record, a
// session asks the due question and sign item by keyboard, shows the right answer and the
// explanation at once, records each answer and leaves nothing due afterwards.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "shell/vl_tables.h"
#include "study/learner_record.h"
#include "study/memory/item_memory.h"
#include "study/memory/review_session.h"
#include "study/pages/review_page.h"
#include "study/pages/review_texts.h"
#include "support/fake_module.h"
#include "support/qt_application.h"
#include "support/wmf_fixture.h"
#include "study_module.h"

namespace vl {
namespace {

using vltest::Record;

// Builds a fake module with three Legislação questions and four regulation signs drawn as WMF
// rectangles. Each question has three filled choices, a blank fourth, an explanation naming its
// id, and a Jump target. It then opens a ReviewPage whose jump callback appends to jumps.
// giveAnswers records, two days back, L1 wrong and L2 right in a subject exam and R-2 wrong in a
// game, so two items fall due. The session test answers by number keys, follows the basis button
// and presses Return after each item. It then expects nothing due, one review attempt with one
// right answer, and both items kept.
Record question(const QString &id, const QString &text) {
  return Record{{QStringLiteral("ID"), id},
                {QStringLiteral("QUESTION"), text},
                {QStringLiteral("RSP_1"), text + QStringLiteral(" certa")},
                {QStringLiteral("RSP_2"), text + QStringLiteral(" errada 2")},
                {QStringLiteral("RSP_3"), text + QStringLiteral(" errada 3")},
                {QStringLiteral("RSP_4"), QString()},
                {QStringLiteral("Jump"), QStringLiteral("VELO0001#locais")},
                {QStringLiteral("FONTE"), QStringLiteral("CTB")},
                {QStringLiteral("ART"), 61},
                {QStringLiteral("EXPLICACAO"), QStringLiteral("Porque sim, ") + id}};
}

Record sign(const QString &code, const QString &name) {
  return Record{{QStringLiteral("CODIGO"), code},
                {QStringLiteral("NOME"), name},
                {QStringLiteral("FILE"), vltest::wmfRectangle(200, 100)}};
}

class ReviewPageTest : public vltest::StudyModuleTest {
 protected:
  void SetUp() override {
    data->tableOrder = {QStringLiteral("Questões de Legislação"), QStringLiteral("Placas de Regulamentação")};
    for (int k = 1; k <= 3; ++k)
      data->tables[QStringLiteral("Questões de Legislação")].push_back(
          question(QStringLiteral("L%1").arg(k), QStringLiteral("Legislação %1?").arg(k)));
    data->tables[QStringLiteral("Placas de Regulamentação")] = {
        sign(QStringLiteral("R-1"), QStringLiteral("Parada obrigatória")),
        sign(QStringLiteral("R-2"), QStringLiteral("Dê a preferência")),
        sign(QStringLiteral("R-3"), QStringLiteral("Sentido proibido")),
        sign(QStringLiteral("R-4a"), QStringLiteral("Proibido virar à esquerda"))};
    openModule();
    page = std::make_unique<ReviewPage>(tables, *record, [this](const QString &target) { jumps << target; });
    page->widget()->resize(700, 500);
  }

  // Two days ago: L1 wrong in a subject exam, R-2 wrong in a game, L2 right.
  void giveAnswers() {
    const std::int64_t t = QDateTime::currentMSecsSinceEpoch() - 2 * 86400000LL;
    study::AttemptStart exam;
    exam.mode = study::AttemptMode::SubjectExam;
    const std::int64_t e = record->startAttempt(exam, t);
    study::AttemptQuestion q;
    q.key = {"Questões de Legislação", "L1"};
    q.correct = 0;
    q.chosen = 2;
    record->addAnswer(e, q, t);
    q.key.id = "L2";
    q.chosen = 0;
    record->addAnswer(e, q, t);
    study::AttemptStart game;
    game.mode = study::AttemptMode::Game;
    const std::int64_t g = record->startAttempt(game, t);
    study::AttemptQuestion s;
    s.key = {"Placas de Regulamentação", "R-2"};
    s.signItem = true;
    s.chosen = 1;
    record->addAnswer(g, s, t);
  }

  QLabel *label(const char *name) { return page->widget()->findChild<QLabel *>(QString::fromLatin1(name)); }
  QPushButton *button(const QString &name) { return page->widget()->findChild<QPushButton *>(name); }

  std::unique_ptr<ReviewPage> page;
  QStringList jumps;
};

TEST_F(ReviewPageTest, EmptyNotebookOffersNoSession) {
  page->show();
  EXPECT_EQ(page->notebookList()->topLevelItemCount(), 0);
  EXPECT_TRUE(label("labelReviewSummary")->text().contains(QStringLiteral("Nenhuma revisão para hoje")));
  EXPECT_FALSE(button(QStringLiteral("buttonReviewStart"))->isEnabled());
  EXPECT_FALSE(page->start());
  EXPECT_EQ(page->dueCount(), 0);
}

TEST_F(ReviewPageTest, SessionAsksByKeyboardShowsTheAnswerAtOnceAndReschedules) {
  giveAnswers();
  page->show();
  page->widget()->show();
  page->widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(page->widget()));
  ASSERT_EQ(page->notebookList()->topLevelItemCount(), 2);
  EXPECT_TRUE(label("labelReviewSummary")->text().contains(QStringLiteral("2 revisões para hoje")));
  EXPECT_EQ(page->dueCount(), 2);
  ASSERT_TRUE(page->start());
  ASSERT_EQ(page->session()->count(), 2);
  int answered = 0;
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(page->running());
    const study::ReviewItem item = page->session()->item(k);  // the session ends after the last
    EXPECT_TRUE(label("labelReviewExplanation")->isHidden()) << k << " " << item.memory.signItem;
    if (item.memory.signItem) {
      EXPECT_EQ(label("labelReviewQuestion")->text(), QStringLiteral("Qual é o nome desta placa?"));
      EXPECT_FALSE(label("imageReviewSign")->isHidden());
      QStringList names;
      for (int slot = 0; slot < 4; ++slot)
        names << button(QStringLiteral("buttonReviewAnswer%1").arg(slot + 1))->text();
      EXPECT_EQ(names.filter(QStringLiteral("Dê a preferência")).size(), 1);
      QTest::keyClick(page->widget(), Qt::Key(Qt::Key_1 + item.correct));  // right
      EXPECT_TRUE(label("labelReviewExplanation")->text().contains(QStringLiteral("placa R-2, Dê a preferência")));
    } else {
      EXPECT_EQ(label("labelReviewQuestion")->text(), QStringLiteral("Legislação 1?"));
      const int wrong = (item.correct + 1) % 3;  // a visible wrong one (the fourth may be blank)
      QTest::keyClick(page->widget(), Qt::Key(Qt::Key_1 + wrong));
      EXPECT_TRUE(label("labelReviewVerdict")->text().contains(QStringLiteral("Errado")));
      EXPECT_TRUE(label("labelReviewExplanation")->text().contains(QStringLiteral("Explicação: Porque sim, L1")));
      QTest::mouseClick(button(QStringLiteral("buttonReviewBasis")), Qt::LeftButton);
      EXPECT_EQ(jumps, QStringList{QStringLiteral("VELO0001#locais")});
      QTest::keyClick(page->widget(), Qt::Key(Qt::Key_1 + item.correct));  // a second answer is refused
    }
    EXPECT_FALSE(label("labelReviewExplanation")->isHidden());
    ++answered;
    QTest::keyClick(page->widget(), Qt::Key_Return);
  }
  EXPECT_EQ(answered, 2);
  EXPECT_FALSE(page->running());
  EXPECT_TRUE(
      label("labelReviewSummary")->text().contains(QStringLiteral("Revisão concluída: 1 de 2 respostas certas.")));
  EXPECT_EQ(page->dueCount(), 0);
  // Both stay in the notebook, rescheduled to a later day.
  ASSERT_EQ(page->notebookList()->topLevelItemCount(), 2);
  for (int r = 0; r < 2; ++r) EXPECT_NE(page->notebookList()->topLevelItem(r)->text(2), QStringLiteral("hoje"));
  const auto reviews = record->finishedAttempts(study::AttemptMode::Review);
  ASSERT_EQ(reviews.size(), 1u);
  EXPECT_EQ(reviews[0].rightCount, 1);
}

TEST(ReviewTexts, CountsAreSaidInPortuguese) {
  EXPECT_EQ(dueLine(0), QStringLiteral("Nenhuma revisão para hoje"));
  EXPECT_EQ(dueLine(1), QStringLiteral("1 revisão para hoje"));
  EXPECT_EQ(dueLine(12), QStringLiteral("12 revisões para hoje"));
  EXPECT_EQ(notebookLine(1), QStringLiteral("O caderno de erros tem 1 item."));
}

}  // namespace
}  // namespace vl
