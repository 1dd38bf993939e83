// The painted controls for keyboard and screen-reader users: Enter and Space click them, and
// Qt's accessibility interface gives each a role and the name a screen reader reads.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

#include "controls/hot_button.h"
#include "controls/hot_image.h"
#include "controls/hot_spot.h"
#include "controls/link_label.h"
#include "controls/painted_accessible.h"
#include "controls/panel_gradient.h"
#include "controls/vl_image.h"
#include "controls/vl_text.h"
#include "display/liquid_indicator.h"
#include "support/qt_application.h"

using namespace vl;

namespace {

struct Named {
  QAccessible::Role role;
  QString name;
  QString description;
};

Named accessibleOf(QWidget *widget) {
  QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
  if (!face) return {QAccessible::NoRole, QStringLiteral("<none>"), {}};
  return {face->role(), face->text(QAccessible::Name), face->text(QAccessible::Description)};
}

}  // namespace

TEST(PaintedControlKeys, EnterAndSpaceClickAndTabReachesThem) {
  vltest::application();
  TBV_LinkLabel link(QStringLiteral("&Favoritos"));
  TBV_hotButton button;
  button.setGlyph(QPixmap(16, 16));
  struct Case {
    QWidget *widget;
    const char *signal;
  } cases[] = {{&link, SIGNAL(clicked())}, {&button, SIGNAL(clicked())}};
  for (const Case &c : cases) {
    EXPECT_EQ(c.widget->focusPolicy(), Qt::TabFocus) << c.widget->metaObject()->className();
    QSignalSpy clicks(c.widget, c.signal);
    QTest::keyClick(c.widget, Qt::Key_Return);
    QTest::keyClick(c.widget, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(c.widget, Qt::Key_Space);
    QTest::qWait(300);  // the button's animated click
    EXPECT_EQ(clicks.count(), 3) << c.widget->metaObject()->className();
    QTest::keyClick(c.widget, Qt::Key_Return, Qt::ControlModifier);  // not with a modifier
    QTest::qWait(300);
    EXPECT_EQ(clicks.count(), 3) << c.widget->metaObject()->className();
  }
  button.setEnabled(false);
  QSignalSpy none(&button, SIGNAL(clicked()));
  QTest::keyClick(&button, Qt::Key_Return);
  QTest::qWait(300);
  EXPECT_EQ(none.count(), 0);
}

TEST(PaintedControlAccess, EveryPaintedControlHasARoleAndAName) {
  vltest::application();
  TBV_LinkLabel link(QStringLiteral("&Conteúdo"));
  TBv_PanelGradient title;
  title.setCaption(QStringLiteral("Placas de regulamentação"));
  TBV_hotButton next;
  next.setToolTip(QStringLiteral("Tópico Seguinte"));
  next.setStatusTip(QStringLiteral("Tópico Seguinte: Placas de advertência"));
  TLiquidIndicator clock(nullptr, 5);
  clock.setText(QStringLiteral("01:23"));
  THotImage picture, bare;
  picture.resize(100, 100);
  auto spot = std::make_unique<TSpot>(TSpot::Rectangle);
  spot->setPoints({{10, 10}, {40, 40}});
  spot->Text = QStringLiteral("Faixa de pedestres");
  TSpot *crossing = spot.get();
  picture.HotSpots().Add(std::move(spot));
  picture.setPicture(QImage(100, 100, QImage::Format_RGB32));
  picture.selectHoverSpot(crossing);
  TVLImage signCard;
  setAccessible(&signCard, QAccessible::Button, QStringLiteral("Placa 3, fechada"));
  TVLText nameCard;
  nameCard.setCaption(QStringLiteral("Parada obrigatória"));
  setAccessible(&nameCard, QAccessible::Button, QStringLiteral("Nome 2: Parada obrigatória"),
                QStringLiteral("Escolha com Enter ou Espaço."));

  struct Case {
    const char *what;
    QWidget *widget;
    QAccessible::Role role;
    QString name;
    QString description;
  } cases[] = {
      {"link label", &link, QAccessible::Link, QStringLiteral("Conteúdo"), {}},
      {"title band", &title, QAccessible::StaticText, QStringLiteral("Placas de regulamentação"), {}},
      {"hot button", &next, QAccessible::Button, QStringLiteral("Tópico Seguinte"),
       QStringLiteral("Tópico Seguinte: Placas de advertência")},
      {"clock", &clock, QAccessible::Clock, QStringLiteral("Tempo: 01:23"), {}},
      {"spot reached", &picture, QAccessible::Graphic, QStringLiteral("Faixa de pedestres"), {}},
      {"picture without spot", &bare, QAccessible::Graphic, QStringLiteral("Imagem"), {}},
      {"sign card", &signCard, QAccessible::Button, QStringLiteral("Placa 3, fechada"), {}},
      {"name card", &nameCard, QAccessible::Button, QStringLiteral("Nome 2: Parada obrigatória"),
       QStringLiteral("Escolha com Enter ou Espaço.")},
  };
  for (const Case &c : cases) {
    const Named got = accessibleOf(c.widget);
    EXPECT_EQ(got.role, c.role) << c.what;
    EXPECT_EQ(got.name, c.name) << c.what;
    EXPECT_EQ(got.description, c.description) << c.what;
  }
  // The interface follows the control: a new caption, a new spot, the clock ticking.
  title.setCaption(QStringLiteral("Sinalização"));
  clock.setText(QStringLiteral("01:24"));
  picture.selectHoverSpot(nullptr);
  EXPECT_EQ(accessibleOf(&title).name, QStringLiteral("Sinalização"));
  EXPECT_EQ(accessibleOf(&clock).name, QStringLiteral("Tempo: 01:24"));
  EXPECT_EQ(accessibleOf(&picture).name, QStringLiteral("Imagem"));
  // Pressing through the interface clicks the link as a screen reader's "press" does.
  QSignalSpy pressed(&link, SIGNAL(clicked()));
  QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&link);
  ASSERT_NE(face->actionInterface(), nullptr);
  face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(pressed.count(), 1);
}
