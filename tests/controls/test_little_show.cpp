#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include "controls/hot_button.h"
#include "controls/panel_gradient.h"
#include "controls/little_show.h"
#include "support/qt_application.h"

using namespace vl;

namespace {

void sendMouse(QWidget *target, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

// Presses on `target` at `from`, moves by `delta` and releases.
void drag(QWidget *target, QPoint from, QPoint delta) {
  sendMouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  sendMouse(target, QEvent::MouseMove, from + delta, Qt::NoButton, Qt::LeftButton);
  sendMouse(target, QEvent::MouseButtonRelease, from + delta, Qt::LeftButton, Qt::NoButton);
}

// A descendant that refuses to close until told otherwise.
class Guarded : public TfrmLittleShow {
 public:
  bool allow = false;

 protected:
  bool acceptClose() override { return allow; }
};

}  // namespace

TEST(LittleShow, StripHasCloseButtonWithHintAndStacksAddedButtons) {
  vltest::application();
  TfrmLittleShow window;
  auto *close = window.findChild<TBV_hotButton *>(QStringLiteral("bvhBtnClose"));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->toolTip(), QStringLiteral("Fechar"));
  EXPECT_EQ(close->statusTip(), QStringLiteral("Fecha a janela"));
  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window.smallFont());
  EXPECT_EQ(window.inactiveOpacity(), 100);

  auto *extra = window.makeStripButton(QStringLiteral("bvhBtnExtra"), QPixmap(), QStringLiteral("Mais|Outra ação"));
  window.addStripButton(extra);
  window.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(extra->parentWidget(), window.buttonStrip());
  EXPECT_GT(extra->y(), close->y());
  EXPECT_GE(extra->y(), close->geometry().bottom());
}

TEST(LittleShow, SizeStaysWithinLimits) {
  vltest::application();
  TfrmLittleShow window;
  const QSize button = window.closeButton()->size();
  EXPECT_EQ(window.minimumSize(), QSize(2 * button.width() + 100, 4 * button.height()));
  EXPECT_EQ(window.maximumSize(), QSize(250, 200));
  window.resize(1000, 1000);
  EXPECT_EQ(window.size(), QSize(250, 200));
  window.resize(10, 10);
  EXPECT_EQ(window.size(), window.minimumSize());
}

TEST(LittleShow, LeftButtonDragsFromBackgroundStripAndDragAreas) {
  vltest::application();
  TfrmLittleShow window;
  auto *line = new QLabel(QStringLiteral("Explicação"), window.clientArea());
  window.addDragArea(line);
  window.move(100, 100);
  window.show();
  QCoreApplication::processEvents();

  struct Case {
    const char *name;
    QWidget *target;
  } cases[] = {{"background", &window}, {"strip", window.buttonStrip()}, {"explanation line", line}};
  for (const Case &c : cases) {
    const QPoint before = window.pos();
    drag(c.target, QPoint(2, 2), QPoint(15, 7));
    EXPECT_EQ(window.pos(), before + QPoint(15, 7)) << c.name;
  }

  // The right button does not drag.
  const QPoint before = window.pos();
  sendMouse(&window, QEvent::MouseButtonPress, QPoint(2, 2), Qt::RightButton, Qt::RightButton);
  sendMouse(&window, QEvent::MouseMove, QPoint(30, 30), Qt::NoButton, Qt::RightButton);
  sendMouse(&window, QEvent::MouseButtonRelease, QPoint(30, 30), Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(window.pos(), before);
}

TEST(LittleShow, InactiveOpacityAppliesOnlyWhileInactive) {
  vltest::application();
  TfrmLittleShow window;
  window.setInactiveOpacity(70);
  EXPECT_FALSE(window.isActiveWindow());
  EXPECT_NEAR(window.wantedOpacity(), 0.70, 0.01);
  EXPECT_NEAR(window.windowOpacity(), 0.70, 0.01);
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  QCoreApplication::processEvents();
  if (window.isActiveWindow()) {
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
  }
  window.setInactiveOpacity(150);
  EXPECT_EQ(window.inactiveOpacity(), 100);
}

TEST(LittleShow, CloseRunsCallbackUnlessRefused) {
  vltest::application();
  Guarded window;
  int closes = 0;
  window.setOnClose([&] { ++closes; });
  window.show();
  QTest::mouseClick(window.closeButton(), Qt::LeftButton);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(closes, 0);
  window.allow = true;
  QTest::mouseClick(window.closeButton(), Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(closes, 1);
}
