#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "common/ini_file.h"
#include "common/message_box.h"
#include "controls/vl_image.h"
#include "controls/vl_text.h"
#include "shell/form_main.h"
#include "shell/module_factory.h"
#include "shell/orvanto_module.h"
#include "support/contrast.h"
#include "support/qt_application.h"
#include "viewers/signset/sign_set_layout.h"
#include "viewers/signset/sign_set_window.h"
#include "../table/table_module.h"

using namespace vl;

TEST(SignSetLayout, ColumnsRowsAndHints) {
  struct Case {
    int saved, count, columns, rows;
  } cases[] = {{0, 24, 7, 4}, {0, 5, 1, 5}, {0, 2, 1, 2}, {0, 1, 1, 1}, {12, 9, 9, 1}, {-3, 30, 7, 5}, {4, 9, 4, 3}};
  for (const Case &c : cases) {
    const int columns = fitSignColumns(c.saved, c.count);
    EXPECT_EQ(columns, c.columns) << c.saved << " " << c.count;
    EXPECT_EQ(signRows(c.count, columns), c.rows) << c.saved << " " << c.count;
  }
  EXPECT_EQ(columnCommandHint(QStringLiteral("Mais colunas"), 3, QStringLiteral("Aumenta")),
            QStringLiteral("Mais colunas.\nAtual: 3|Aumenta"));
  EXPECT_EQ(columnCommandHint(QStringLiteral("Fim."), 1, QString()), QStringLiteral("Fim.\nAtual: 1|"));
  EXPECT_DOUBLE_EQ(roundedAspect(3 * 1.125, 3), 1.12);  // halves to even
  EXPECT_DOUBLE_EQ(roundedAspect(2.0, 2), 1.0);
}

TEST(SignSetLayout, CellsForSeveralColumnCounts) {
  for (int columns : {1, 3, 7}) {
    const SignCells cells = layoutSignCells(600, 8, columns, 1.0, 10);
    ASSERT_EQ(cells.cells.size(), 10u);
    const int w = (600 - 16) / columns;
    EXPECT_EQ(cells.gap, std::max(w / 8, 3));
    EXPECT_EQ(cells.width, w - cells.gap);
    EXPECT_EQ(cells.cells[0].topLeft(), QPoint(8, 8));
    if (columns > 1) {
      EXPECT_EQ(cells.cells[1].left(), 8 + cells.width + cells.gap);
    }
    EXPECT_EQ(cells.cells[static_cast<std::size_t>(columns % 10)].top(),
              columns < 10 ? 8 + cells.height + cells.gap : 8);
  }
  // a narrow box keeps cells 43 pixels wide less the gap, the grid scrolls
  const SignCells narrow = layoutSignCells(100, 8, 5, 1.5, 5);
  EXPECT_EQ(narrow.width, 43 - 5);
  EXPECT_EQ(narrow.height, 57);  // Round(38 × 1.5)
  // "Mais colunas" stops where the pictures would need that scrolling
  EXPECT_EQ(fittingSignColumns(600, 8), 13);
  EXPECT_EQ(fittingSignColumns(100, 8), 1);
  EXPECT_EQ(fittingSignColumns(20, 8), 1);
  EXPECT_LE(layoutSignCells(600, 8, 13, 1.0, 13).cells.back().right(), 600 - 8);
}

namespace {

class SignSetWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::application();
    window = std::make_unique<TformMain>(vltest::tableWindowOptions(dir.path()));
    window->runInitialisation();
    ASSERT_FALSE(window->modules().empty());
    auto *module = dynamic_cast<OrvantoModule *>(window->modules().front().database.get());
    ASSERT_NE(module, nullptr);
    set = new TfrmSet(*window, &module->database());
    set->setParent(window.get(), Qt::Window);
    set->resize(600, 480);
  }
  QTemporaryDir dir;
  ScopedMessageRecorder boxes;
  std::unique_ptr<TformMain> window;
  TfrmSet *set = nullptr;
};

}  // namespace

TEST_F(SignSetWindow, EveryTextReadsInEveryLook) {
  set->ShowSignSet(QStringLiteral("Placas"), QStringLiteral("NOME"), QStringLiteral("CODIGO"),
                   QStringLiteral("PLAC0001"), 1);
  set->show();
  for (const vltest::LookCase &look : vltest::lookCases()) {
    vltest::ScopedLook scoped(look);
    window->settings() = scoped.settings;
    set->applyLook();
    EXPECT_EQ(vltest::lowContrastPairs(*set), QStringList()) << look.name;
  }
}

TEST_F(SignSetWindow, ShowsEverySignWithDefaultColumns) {
  set->ShowSignSet(QStringLiteral("Placas"), QStringLiteral("NOME"), QStringLiteral("CODIGO"),
                   QStringLiteral("PLAC0001"), 1);
  ASSERT_TRUE(set->loaded());
  EXPECT_EQ(set->signCount(), 8);
  EXPECT_EQ(set->columns(), 2);  // min(7, 8 div 3)
  EXPECT_EQ(set->rows(), 4);
  EXPECT_DOUBLE_EQ(set->aspect(), 1.0);
  EXPECT_EQ(set->currentSign(), 0);
  // index 1 is the name order: the first sign is "Dê a preferência"
  EXPECT_EQ(set->findChild<TVLText *>(QStringLiteral("VLTextName"))->caption(), QStringLiteral("Dê a preferência"));
  EXPECT_EQ(set->findChild<TVLText *>(QStringLiteral("VLTextShort"))->caption(), QStringLiteral("R-2"));
  EXPECT_FALSE(set->findChild<TVLImage *>(QStringLiteral("VLImageZoom"))->Picture().empty());
  EXPECT_EQ(set->rowMore()->toolTip(), QStringLiteral("Mais colunas.\nAtual: 2"));
  set->SetColumns(8);
  EXPECT_FALSE(set->rowMore()->isEnabled());
  EXPECT_TRUE(set->rowLess()->isEnabled());
  set->SetColumns(1);
  EXPECT_FALSE(set->rowLess()->isEnabled());
  EXPECT_EQ(set->rows(), 8);
  // cells follow the columns
  set->SetColumns(4);
  EXPECT_EQ(set->sign(1)->y(), set->sign(0)->y());
  EXPECT_GT(set->sign(4)->y(), set->sign(0)->y());
}

TEST_F(SignSetWindow, HoverWaitsForTheZoomTimer) {
  set->ShowSignSet(QStringLiteral("Placas"), QStringLiteral("NOME"), QStringLiteral("CODIGO"),
                   QStringLiteral("PLAC0001"), 1);
  emit set->sign(3)->OnHover(set->sign(3), true);
  EXPECT_EQ(set->currentSign(), 0);  // not yet
  EXPECT_TRUE(set->zoomTimer()->isActive());
  emit set->sign(3)->OnHover(set->sign(3), false);
  EXPECT_FALSE(set->zoomTimer()->isActive());  // left before 200 ms: nothing changes
  emit set->sign(5)->OnHover(set->sign(5), true);
  QTRY_COMPARE_WITH_TIMEOUT(set->currentSign(), 5, 2000);
}

TEST_F(SignSetWindow, SameTableKeepsItsStateAnotherStoresTheLayout) {
  window->settings().reUseWin = true;
  set->ShowSignSet(QStringLiteral("Placas"), QStringLiteral("NOME"), QStringLiteral("CODIGO"),
                   QStringLiteral("PLAC0001"), 1);
  set->SetColumns(3);
  set->SelectSign(4);
  set->ShowSignSet(QStringLiteral("Placas"), QStringLiteral("NOME"), QStringLiteral("CODIGO"),
                   QStringLiteral("PLAC0001"), 1);
  EXPECT_EQ(set->columns(), 3);
  EXPECT_EQ(set->currentSign(), 4);
  set->savePlacement();
  IniFile ini(window->settingsPath());
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.readInteger(TfrmSet::placementSection(QStringLiteral("PLAC0001")), QStringLiteral("colCount"), 0), 3);
}
