// Topic text colours that would not read in a dark look give way to the palette's colours.
#include <gtest/gtest.h>

#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "common/colour_contrast.h"
#include "support/qt_application.h"
#include "viewers/text/text_colours.h"

using namespace vl;

namespace {

QColor colourAt(QTextDocument &document, int position) {
  QTextCursor cursor(&document);
  cursor.setPosition(position + 1);
  return cursor.charFormat().foreground().color();
}

}  // namespace

TEST(TextColours, ColoursThatDoNotReadOnTheBaseGiveWay) {
  vltest::application();
  QTextDocument document;
  QTextCursor cursor(&document);
  QTextCharFormat heading, link, red;
  heading.setForeground(QColor(31, 58, 95));  // a dark blue heading
  link.setForeground(QColor(0, 0, 255));
  link.setAnchor(true);
  link.setAnchorHref(QStringLiteral("1"));
  red.setForeground(QColor(255, 120, 120));  // reads on dark, not on white
  cursor.insertText(QStringLiteral("Título "), heading);
  cursor.insertText(QStringLiteral("Parada obrigatória "), link);
  cursor.insertText(QStringLiteral("atenção"), red);
  QPalette dark;
  dark.setColor(QPalette::Base, QColor(34, 30, 28));
  dark.setColor(QPalette::Text, QColor(235, 235, 235));
  dark.setColor(QPalette::Link, QColor(140, 190, 255));
  document.setModified(false);  // as a topic is when loaded
  adaptTextColours(document, dark);
  EXPECT_EQ(colourAt(document, 0), QColor(235, 235, 235));
  EXPECT_EQ(colourAt(document, 8), QColor(140, 190, 255));
  EXPECT_EQ(colourAt(document, 28), QColor(255, 120, 120)) << "a colour that reads is kept";
  EXPECT_TRUE(QTextCursor(document.findBlockByNumber(0)).block().text().startsWith(QStringLiteral("Título")));
  EXPECT_FALSE(document.isModified());
  // On white the heading and the link read: nothing changes.
  QTextDocument light;
  QTextCursor again(&light);
  again.insertText(QStringLiteral("Título "), heading);
  again.insertText(QStringLiteral("link"), link);
  QPalette white;
  white.setColor(QPalette::Base, Qt::white);
  adaptTextColours(light, white);
  EXPECT_EQ(colourAt(light, 0), QColor(31, 58, 95));
  EXPECT_EQ(colourAt(light, 8), QColor(0, 0, 255));
}
