// The hot image viewer on the core module's crossing scenes: examples, legend, hover hints, zoom,
// legend links that blink their spots, clicks in the legend and the kept state.
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "controls/hot_image.h"
#include "viewers/hot/core_window.h"
#include "viewers/hot/hot_legend.h"

using namespace vl;

namespace {

class HotViewerTest : public vltest::CoreWindowTest {
 protected:
  void SetUp() override {
    CoreWindowTest::SetUp();
    if (IsSkipped()) return;
    scene = nodeWithId(QStringLiteral("CENA0001"));
    ASSERT_TRUE(scene.isValid());
    window->selectNode(scene, true);
    ASSERT_EQ(window->viewerKind(), KindHotImage);
  }
  QToolButton *button(const char *name) const { return window->findChild<QToolButton *>(QLatin1String(name)); }
  // The control position of the centre of the first spot with the code.
  QPoint spotCentre(const QString &code) const {
    THotImage &image = *hot->image();
    for (int i = 0; i < image.HotSpots().Count(); ++i)
      if (image.HotSpots().Item(i)->Code == code) return image.toControl(image.HotSpots().Item(i)->bounds().center());
    ADD_FAILURE() << "no spot " << code.toStdString();
    return {};
  }
  void hover(const QPoint &at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), hot->image()->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(hot->image(), &move);
  }
  void runBlinkToItsEnd() {
    for (int i = 0; i < 7 && hot->blinkTimer()->isActive(); ++i)
      QMetaObject::invokeMethod(hot->blinkTimer(), "timeout");
  }
  int exampleNamed(const QString &name) const {
    for (int i = 0; i < hot->examples()->count(); ++i)
      if (hot->examples()->item(i)->text() == name) return i;
    return -1;
  }
  QModelIndex scene;
};

}  // namespace

TEST_F(HotViewerTest, ShowsTextAndExamplesOnTheListPage) {
  EXPECT_TRUE(hot->text()->toPlainText().startsWith(QStringLiteral("Sinalização em cruzamentos")));
  EXPECT_FALSE(hot->text()->toPlainText().contains(QStringLiteral("~«")));
  ASSERT_GE(hot->examples()->count(), 2);
  EXPECT_GE(exampleNamed(QStringLiteral("Cruzamento com semáforo")), 0);
  EXPECT_EQ(hot->examplePage(), 0);
  EXPECT_EQ(hot->examples()->currentRow(), 0);
  EXPECT_EQ(hot->CurrentExample(), -1);
  EXPECT_FALSE(button("toolButtonHotZoomOut")->isEnabled());
}

TEST_F(HotViewerTest, OpeningAnExampleShowsPictureLegendAndZoom) {
  const int semaforo = exampleNamed(QStringLiteral("Cruzamento com semáforo"));
  hot->OpenExample(semaforo);
  ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  EXPECT_EQ(hot->examplePage(), 1);
  EXPECT_FALSE(hot->image()->Picture().isNull());
  EXPECT_GT(hot->image()->HotSpots().Count(), 3);
  EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("panelHotExampleName"))->text(),
            QStringLiteral("  Cruzamento com semáforo  "));
  // entries of the other picture's spots (the stop sign) are pruned
  EXPECT_NE(legendItemForCode(*hot->legend(), QStringLiteral("SSV")), nullptr);
  EXPECT_EQ(legendItemForCode(*hot->legend(), QStringLiteral("SVR1")), nullptr);
  EXPECT_EQ(legendItemForCode(*hot->legend(), QStringLiteral("SV")), nullptr);

  EXPECT_EQ(hot->zoom(), 2);
  const QSize natural = hot->image()->size();
  EXPECT_EQ(button("toolButtonHotZoomOut")->statusTip(), QStringLiteral("Aumenta a imagem. Atual: 100%"));
  EXPECT_EQ(button("toolButtonHotZoomIn")->statusTip(), QStringLiteral("Reduz a imagem. Atual: 100%"));
  for (int i = 0; i < 4; ++i) button("toolButtonHotZoomOut")->click();
  EXPECT_EQ(hot->zoom(), 5);
  EXPECT_EQ(hot->image()->size(), natural * 3);
  EXPECT_FALSE(button("toolButtonHotZoomOut")->isEnabled());
  EXPECT_EQ(button("toolButtonHotZoomIn")->statusTip(), QStringLiteral("Reduz a imagem. Atual: 300%"));
  for (int i = 0; i < 6; ++i) button("toolButtonHotZoomIn")->click();
  EXPECT_EQ(hot->zoom(), 0);
  EXPECT_FALSE(button("toolButtonHotZoomIn")->isEnabled());
  EXPECT_TRUE(button("toolButtonHotZoomOut")->isEnabled());

  // the same example again only switches the page; another one resets the zoom
  button("toolButtonHotGoUp")->click();
  EXPECT_EQ(hot->examplePage(), 0);
  hot->OpenExample(semaforo);
  EXPECT_EQ(hot->zoom(), 0);
  EXPECT_EQ(hot->examplePage(), 1);
  hot->OpenExample(semaforo == 0 ? 1 : 0);
  EXPECT_EQ(hot->zoom(), 2);
}

TEST_F(HotViewerTest, KeysZoomShowTheMarksAndWalkTheSpots) {
  hot->OpenExample(exampleNamed(QStringLiteral("Cruzamento com semáforo")));
  window->show();
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  THotImage *image = hot->image();
  image->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(image->hasFocus());
  ASSERT_NE(image->HoverSpot(), nullptr) << "Tab into the picture reaches its first spot";
  // Plus enlarges, minus reduces, from the keyboard of the main window.
  QTest::keyClick(image, Qt::Key_Plus);
  QTRY_COMPARE(hot->zoom(), 3);
  QTest::keyClick(image, Qt::Key_Minus, Qt::KeypadModifier);
  QTRY_COMPARE(hot->zoom(), 2);
  // Enter on the spot reached selects its legend entry; the number pad's "*" shows the marks.
  const TSpot *first = image->HoverSpot();
  QTest::keyClick(image, Qt::Key_Right);
  EXPECT_NE(image->HoverSpot(), first);
  QTest::keyClick(image, Qt::Key_Return);
  ASSERT_NE(hot->legend()->currentItem(), nullptr);
  EXPECT_EQ(hot->legend()->currentItem(), legendItemForRecord(*hot->legend(), image->HoverSpot()->Tag));
  runBlinkToItsEnd();
  QTest::keyClick(image, Qt::Key_Asterisk, Qt::KeypadModifier);
  QTRY_VERIFY(hot->blinkTimer()->isActive());
  runBlinkToItsEnd();
}

TEST_F(HotViewerTest, HoveringNamesTheLegendEntry) {
  hot->OpenExample(exampleNamed(QStringLiteral("Cruzamento com semáforo")));
  hover(spotCentre(QStringLiteral("SSV")));
  ASSERT_NE(hot->image()->HoverSpot(), nullptr);
  EXPECT_EQ(hot->image()->hint(), QStringLiteral("Semáforo veicular|Sinalização semafórica » Semáforo veicular"));
  EXPECT_EQ(hot->image()->hintText(), QStringLiteral("Sinalização semafórica\r\nSemáforo veicular"));  // "Hint" on
  EXPECT_EQ(hot->image()->cursor().shape(), Qt::PointingHandCursor);
  hover(spotCentre(QStringLiteral("~C1")));
  EXPECT_EQ(hot->image()->hintText(), QStringLiteral("Veículo parado\r\nantes da linha de retenção"));
  EXPECT_EQ(hot->image()->cursor().shape(), Qt::ArrowCursor);
  hover(QPoint(1, 1));
  EXPECT_EQ(hot->image()->hint(), QString());

  // a click on a spot selects its entry without flashing
  const QPoint at = spotCentre(QStringLiteral("SHFP"));
  hover(at);
  QTest::mouseClick(hot->image(), Qt::LeftButton, {}, at);
  EXPECT_EQ(legendCode(hot->legend()->currentItem()), QStringLiteral("SHFP"));
  EXPECT_FALSE(hot->blinking());
}

TEST_F(HotViewerTest, LegendLinksBlinkTheirSpotsAndEndInTheNormalLook) {
  const int link = linkOf(QStringLiteral("semáforo"));
  ASSERT_GE(link, 0);
  page.text->LinkClicked(linkHref(link));  // no example open yet: it opens the one with the code
  EXPECT_EQ(beeps, 0);
  EXPECT_EQ(hot->examplePage(), 1);
  EXPECT_EQ(legendCode(hot->legend()->currentItem()), QStringLiteral("SSV"));
  ASSERT_TRUE(hot->blinking());
  EXPECT_TRUE(hot->blinkTimer()->isActive());
  EXPECT_EQ(hot->blinkTimer()->interval(), 200);
  EXPECT_FALSE(button("toolButtonHotBlink")->isEnabled());
  // both traffic lights flash, nothing else
  QRegion expected;
  for (int i = 0; i < hot->image()->HotSpots().Count(); ++i)
    if (hot->image()->HotSpots().Item(i)->Code == u"SSV")
      expected += hot->image()->SpotRegion(hot->image()->HotSpots().Item(i));
  EXPECT_EQ(hot->blinkRegion(), expected);
  EXPECT_EQ(hot->image()->invertedRegion(), expected);
  runBlinkToItsEnd();
  EXPECT_EQ(hot->blinkCounter(), 7);
  EXPECT_FALSE(hot->blinking());
  EXPECT_TRUE(hot->image()->invertedRegion().isEmpty());
  EXPECT_TRUE(button("toolButtonHotBlink")->isEnabled());

  // a code found only in another example opens it
  const int stop = linkOf(QStringLiteral("placa de parada obrigatória"));
  ASSERT_GE(stop, 0);
  page.text->LinkClicked(linkHref(stop));
  EXPECT_EQ(hot->examples()->item(hot->CurrentExample())->text(),
            QStringLiteral("Entroncamento com parada obrigatória"));
  EXPECT_EQ(legendCode(hot->legend()->currentItem()), QStringLiteral("SVR1"));
  EXPECT_TRUE(hot->blinking());
  // a parent entry flashes every spot whose code starts with its own
  hot->BlinkLegendEntry(legendItemForCode(*hot->legend(), QStringLiteral("SH")), true);
  QRegion horizontal;
  for (int i = 0; i < hot->image()->HotSpots().Count(); ++i)
    if (hot->image()->HotSpots().Item(i)->Code.startsWith(u"SH"))
      horizontal += hot->image()->SpotRegion(hot->image()->HotSpots().Item(i));
  EXPECT_EQ(hot->blinkRegion(), horizontal);
  EXPECT_FALSE(hot->ShowLegendCode(QStringLiteral("NADA")));  // the text viewer beeps
}

TEST_F(HotViewerTest, ClickingTheSelectedLegendEntryAgainMakesItFlash) {
  hot->OpenExample(exampleNamed(QStringLiteral("Cruzamento com semáforo")));
  QTreeWidgetItem *item = legendItemForCode(*hot->legend(), QStringLiteral("SHLR"));
  ASSERT_NE(item, nullptr);
  const QPoint at = hot->legend()->visualItemRect(item).center();
  QTest::mouseClick(hot->legend()->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(hot->legend()->currentItem(), item);
  EXPECT_FALSE(hot->blinking());
  QTest::mouseClick(hot->legend()->viewport(), Qt::LeftButton, {}, at);
  EXPECT_TRUE(hot->blinking());
  button("toolButtonHotBlink")->setEnabled(true);
  hot->StopBlink();
  button("toolButtonHotBlink")->click();
  EXPECT_TRUE(hot->blinking());
}

TEST_F(HotViewerTest, ReturningSelectsTheExampleThatWasOpenOnTheListPage) {
  const int second = hot->examples()->count() - 1;
  hot->OpenExample(second);
  window->selectNode(nodeWithId(QStringLiteral("INTR0001")), true);
  EXPECT_EQ(hot->CurrentExample(), -1);
  EXPECT_EQ(hot->examples()->count(), 0);
  window->selectNode(scene, true);
  EXPECT_EQ(hot->examplePage(), 0);
  EXPECT_EQ(hot->examples()->currentRow(), second);
  if (!qEnvironmentVariable("VL_SHOT_DIR").isEmpty()) {
    hot->OpenExample(0);
    window->grab().save(qEnvironmentVariable("VL_SHOT_DIR") + QStringLiteral("/hot-topic.png"));
  }
}
