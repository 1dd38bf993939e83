// The simulado page and window over a small module: a simulado is drawn by the quotas, answered by
// keyboard, handed in with its verdict and listed; it resumes after a close; the clock hands in.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>

#include "common/message_box.h"
#include "shell/vl_tables.h"
#include "study/learner_record.h"
#include "study/pages/simulado_bank.h"
#include "study/pages/simulado_page.h"
#include "study/pages/simulado_window.h"
#include "support/fake_module.h"
#include "support/qt_application.h"
#include "support/wmf_fixture.h"
#include "study_module.h"

namespace vl {
namespace {

using vltest::Record;

Record question(const QString &id, const QString &text, bool explained) {
  Record r{{QStringLiteral("ID"), id},
           {QStringLiteral("QUESTION"), text},
           {QStringLiteral("RSP_1"), text + QStringLiteral(" certa")},
           {QStringLiteral("RSP_2"), text + QStringLiteral(" errada 2")},
           {QStringLiteral("RSP_3"), text + QStringLiteral(" errada 3")},
           {QStringLiteral("RSP_4"), QString()},
           {QStringLiteral("Jump"), QStringLiteral("VELO0001#locais")},
           {QStringLiteral("FONTE"), QStringLiteral("CTB")},
           {QStringLiteral("ART"), 61}};
  if (explained) r.insert(QStringLiteral("EXPLICACAO"), QStringLiteral("Porque sim, ") + id);
  return r;
}

class SimuladoPageTest : public vltest::StudyModuleTest {
 protected:
  void SetUp() override {
    data->tableOrder = {QStringLiteral("Simulados"), QStringLiteral("Questões de Legislação"),
                        QStringLiteral("Questões de Mecânica Básica")};
    Record simulado = vltest::nationalSimulado();
    simulado.insert(QStringLiteral("NOTA"), QStringLiteral("Regra de teste."));
    data->tables[QStringLiteral("Simulados")] = {simulado};
    for (int k = 1; k <= 5; ++k)
      data->tables[QStringLiteral("Questões de Legislação")].push_back(
          question(QStringLiteral("L%1").arg(k), QStringLiteral("Legislação %1?").arg(k), true));
    for (int k = 1; k <= 2; ++k) {
      Record r = question(QStringLiteral("M%1").arg(k), QStringLiteral("Mecânica %1?").arg(k), false);
      r.insert(QStringLiteral("PLACA"), QStringLiteral("r-1"));
      data->tables[QStringLiteral("Questões de Mecânica Básica")].push_back(r);
    }
    data->tableOrder << QStringLiteral("Placas de Regulamentação");
    data->tables[QStringLiteral("Placas de Regulamentação")] = {Record{
        {QStringLiteral("CODIGO"), QStringLiteral("R-1")}, {QStringLiteral("FILE"), vltest::wmfRectangle(200, 100)}}};
    openModule();
    page = std::make_unique<SimuladoPage>(
        tables, [] { return std::pair(QStringLiteral("{guid}"), QStringLiteral("1.0.0.6")); }, *record,
        [this](const QString &target) { jumps << target; });
    page->show();
  }
  void TearDown() override {
    if (page->simuladoWindow()) delete page->simuladoWindow();
  }

  SimuladoWindow *startedWindow() {
    page->start();
    SimuladoWindow *w = page->simuladoWindow();
    if (w) {
      QApplication::setActiveWindow(w);
      EXPECT_TRUE(QTest::qWaitForWindowActive(w));  // shortcuts work in the active window
    }
    return w;
  }

  std::unique_ptr<SimuladoPage> page;
  QStringList jumps;
};

TEST_F(SimuladoPageTest, RunsByKeyboardHandsInWithTheVerdictAndIsListed) {
  ScopedMessageRecorder boxes(true);
  SimuladoWindow *w = startedWindow();
  ASSERT_TRUE(w);
  const study::SimuladoSession &s = w->session();
  ASSERT_EQ(s.count(), 4);
  EXPECT_EQ(s.question(0).key.table, "Questões de Legislação");
  EXPECT_EQ(s.question(3).key.table, "Questões de Mecânica Básica");
  EXPECT_EQ(w->findChildren<QToolButton *>().size(), 4);
  // Right answers to 1-3, a wrong one to 4: keys 1-4 choose, Enter goes on, Enter on the last hands in.
  for (int k = 0; k < 4; ++k) {
    const int slot = k < 3 ? s.question(k).correct : (s.question(k).correct + 1) % 4;
    QTest::keyClick(w, Qt::Key(Qt::Key_1 + slot));
    EXPECT_EQ(s.question(k).chosen, slot);
    QTest::keyClick(w, Qt::Key_Return);
  }
  EXPECT_TRUE(s.handedIn());
  const QString result = w->findChild<QTextBrowser *>(QStringLiteral("textSimuladoResult"))->toPlainText();
  EXPECT_TRUE(result.contains(QStringLiteral("Aprovado")));
  EXPECT_TRUE(result.contains(QStringLiteral("3 acertos de 4")));
  EXPECT_TRUE(result.contains(QStringLiteral("3 de 3")));  // Legislação
  EXPECT_TRUE(result.contains(QStringLiteral("0 de 1")));  // Mecânica Básica
  EXPECT_TRUE(result.contains(QStringLiteral("Sua resposta:")));
  EXPECT_TRUE(result.contains(QStringLiteral("Resposta certa:")));
  EXPECT_TRUE(result.contains(QStringLiteral("CTB, art. 61")));
  ASSERT_EQ(page->list()->topLevelItemCount(), 1);
  EXPECT_EQ(page->list()->topLevelItem(0)->text(1), QStringLiteral("3 de 4"));
  EXPECT_EQ(page->list()->topLevelItem(0)->text(2), QStringLiteral("Aprovado"));
  const auto past = record->finishedAttempts(study::AttemptMode::Simulado);
  ASSERT_EQ(past.size(), 1u);
  EXPECT_EQ(past[0].passed, true);
  QTextDocument copy;
  page->composeCopy(copy);
  EXPECT_TRUE(copy.toPlainText().contains(QStringLiteral("3 de 4\tAprovado\t"))) << copy.toPlainText().toStdString();
}

TEST_F(SimuladoPageTest, AWrongAnswerShowsBothAlternativesTheExplanationAndTheLink) {
  ScopedMessageRecorder boxes(true);
  SimuladoWindow *w = startedWindow();
  ASSERT_TRUE(w);
  const study::SimuladoSession &s = w->session();
  QTest::keyClick(w, Qt::Key(Qt::Key_1 + (s.question(0).correct + 1) % 4));
  w->handIn();
  auto *browser = w->findChild<QTextBrowser *>(QStringLiteral("textSimuladoResult"));
  const QString text = browser->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("Reprovado")));
  EXPECT_TRUE(text.contains(QStringLiteral("Porque sim, ") + QString::fromStdString(s.question(0).key.id)));
  EXPECT_TRUE(text.contains(QStringLiteral("sem resposta")));
  EXPECT_TRUE(browser->toHtml().contains(QStringLiteral("vl:VELO0001#locais")));
  emit browser->anchorClicked(QUrl(QStringLiteral("vl:VELO0001#locais")));
  EXPECT_EQ(jumps, QStringList{QStringLiteral("VELO0001#locais")});
}

TEST_F(SimuladoPageTest, AClosedSimuladoResumesWithItsAnswersFlagsAndTime) {
  ScopedMessageRecorder boxes(true);
  SimuladoWindow *w = startedWindow();
  ASSERT_TRUE(w);
  QTest::keyClick(w, Qt::Key_2);
  QTest::keyClick(w, Qt::Key_Right);
  QTest::keyClick(w, Qt::Key_F);
  QTest::keyClick(w, Qt::Key_4);
  QTest::keyClick(w, Qt::Key_Left);
  QTest::keyClick(w, Qt::Key_3);  // changed its mind
  const std::vector<study::QuestionKey> keys = {w->session().question(0).key, w->session().question(1).key};
  w->close();  // asked, and answered yes
  QApplication::processEvents();
  EXPECT_FALSE(page->simuladoWindow());
  EXPECT_TRUE(
      page->widget()->findChild<QPushButton *>(QStringLiteral("buttonSimuladoResume"))->isVisibleTo(page->widget()));
  ASSERT_TRUE(page->resume());
  const study::SimuladoSession &s = page->simuladoWindow()->session();
  EXPECT_EQ(s.question(0).key, keys[0]);
  EXPECT_EQ(s.question(0).chosen, 2);
  EXPECT_EQ(s.question(1).chosen, 3);
  EXPECT_TRUE(s.question(1).flagged);
  EXPECT_FALSE(s.question(2).chosen);
  EXPECT_GT(s.timeLeftMs(), 0);
  EXPECT_LE(s.timeLeftMs(), 60 * 60000);
}

TEST_F(SimuladoPageTest, TheLearnersMinutesAndDoubleTimeSetTheClockAndAreKept) {
  auto *minutes = page->widget()->findChild<QSpinBox *>(QStringLiteral("spinSimuladoMinutes"));
  EXPECT_EQ(minutes->value(), 60);
  minutes->setValue(80);
  page->widget()->findChild<QCheckBox *>(QStringLiteral("checkSimuladoDoubleTime"))->setChecked(true);
  page->show();  // read again from the record
  EXPECT_EQ(minutes->value(), 80);
  SimuladoWindow *w = startedWindow();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->session().timeLimitMs(), 160 * 60000);
}

TEST_F(SimuladoPageTest, TheCountdownHandsInAtZero) {
  ScopedMessageRecorder boxes(true);
  study::AttemptStart start;
  start.title = "Nacional";
  start.passMark = 1;
  start.timeLimitMs = 300;
  start.questions.resize(1);
  start.questions[0].key = {"Questões de Mecânica Básica", "M1"};
  start.questions[0].shownOrder = "1,2,3,4";
  const std::int64_t id = record->startAttempt(start, 1000);
  page->resume();
  SimuladoWindow *w = page->simuladoWindow();
  ASSERT_TRUE(w);
  EXPECT_EQ(record->attempt(id)->summary.id, id);
  QTRY_VERIFY_WITH_TIMEOUT(w->session().handedIn(), 3000);
  EXPECT_FALSE(record->unfinishedAttempt(study::AttemptMode::Simulado));
  ASSERT_FALSE(boxes.requests().isEmpty());
  EXPECT_TRUE(boxes.requests().front().text.contains(QStringLiteral("O tempo acabou")));
}

TEST_F(SimuladoPageTest, AQuestionAboutASignShowsItsPicture) {
  SimuladoWindow *w = startedWindow();
  ASSERT_TRUE(w);
  auto *sign = w->findChild<QLabel *>(QStringLiteral("labelSimuladoSign"));
  for (int k = 0; k < w->session().count(); ++k) {
    QTest::keyClick(w, Qt::Key_Right);
    const study::QuestionKey &key = w->session().question(w->session().current()).key;
    const bool aboutSign = key.table == "Questões de Mecânica Básica";  // their PLACA is R-1
    EXPECT_EQ(sign->isVisibleTo(w), aboutSign) << key.id;
    if (aboutSign) {
      EXPECT_EQ(sign->pixmap().size(), QSize(140, 70));
    }
  }
}

TEST_F(SimuladoPageTest, TabReachesEveryControlOfTheWindow) {
  SimuladoWindow *w = startedWindow();
  ASSERT_TRUE(w);
  w->show();
  QStringList reached;
  QWidget *start = w->nextInFocusChain();
  for (QWidget *f = start; f && f != w; f = f->nextInFocusChain())
    if ((f->focusPolicy() & Qt::TabFocus) && f->isVisibleTo(w) && f->isEnabled()) reached << f->objectName();
  for (const char *name : {"radioSimuladoAnswer1", "radioSimuladoAnswer2", "radioSimuladoAnswer3",
                           "radioSimuladoAnswer4", "buttonSimuladoMap1", "buttonSimuladoMap4", "buttonSimuladoNext",
                           "buttonSimuladoFlag", "buttonSimuladoSpeak", "buttonSimuladoHandIn"})
    EXPECT_TRUE(reached.contains(QLatin1String(name))) << name;
}

TEST(SimuladoBankBasis, NamesTheSourceAsTheModuleDoes) {
  vltest::application();
  auto data = std::make_shared<vltest::FakeModuleData>();
  data->tableOrder = {QStringLiteral("Questões"), QStringLiteral("Referências do Dicionário")};
  auto cited = [](const QString &id, const QString &fonte, const QString &cap, int art) {
    return Record{{QStringLiteral("ID"), id},
                  {QStringLiteral("QUESTION"), id},
                  {QStringLiteral("FONTE"), fonte},
                  {QStringLiteral("CAP"), cap},
                  {QStringLiteral("ART"), art}};
  };
  data->tables[QStringLiteral("Questões")] = {
      cited(QStringLiteral("pneu"), QStringLiteral("R913"), QStringLiteral("art. 4º"), 0),
      cited(QStringLiteral("curso"), QStringLiteral("r1020"), QString(), 0),
      cited(QStringLiteral("sem-nome"), QStringLiteral("XYZ"), QStringLiteral("3"), 61)};
  data->tables[QStringLiteral("Referências do Dicionário")] = {
      Record{{QStringLiteral("Fonte"), QStringLiteral("R913")},
             {QStringLiteral("NOME"), QStringLiteral("Resolução CONTRAN nº 913/2022")}},
      Record{{QStringLiteral("Fonte"), QStringLiteral("R1020")},
             {QStringLiteral("NOME"), QStringLiteral("Resolução CONTRAN nº 1.020/2025")}}};
  vltest::FakeDatabase database(data);
  TVLTables tables;
  for (int i = 0; i < data->tableOrder.size(); ++i) tables.Add(database, i);
  SimuladoBank bank(tables);
  const std::pair<const char *, const char *> cases[] = {{"pneu", "Resolução CONTRAN nº 913/2022, art. 4º"},
                                                         {"curso", "Resolução CONTRAN nº 1.020/2025"},
                                                         {"sem-nome", "XYZ, art. 61"}};
  for (const auto &[id, basis] : cases) {
    const auto q = bank.question({"Questões", id});
    ASSERT_TRUE(q) << id;
    EXPECT_EQ(q->basis, QString::fromUtf8(basis)) << id;
  }
}

}  // namespace
}  // namespace vl
