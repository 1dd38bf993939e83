// Tool bar pictures: a disabled command must look unusable, not only be unusable.
#include <gtest/gtest.h>

#include <QImage>

#include "shell/command_names.h"
#include "shell/toolbar_icons.h"
#include "support/qt_application.h"

namespace {

// Sum of the alpha values of an icon's 18×18 picture in one mode; `coloured` counts pixels with hue.
struct Ink {
  long alpha = 0;
  int coloured = 0;
};

Ink inkOf(const QIcon &icon, QIcon::Mode mode) {
  const QImage image = icon.pixmap(18, 18, mode).toImage().convertToFormat(QImage::Format_ARGB32);
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      ink.alpha += qAlpha(p);
      if (qAlpha(p) > 0 && (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))) ++ink.coloured;
    }
  return ink;
}

TEST(ToolbarIcons, DisabledFormIsAFaintGreyOfTheGlyph) {
  vltest::application();
  for (const char *name : {vl::cmd::kBack, vl::cmd::kPrint, vl::cmd::kSetReaded, vl::cmd::kSearch, vl::cmd::kCopyAll,
                           vl::cmd::kShowSet, vl::cmd::kSectNext, vl::cmd::kSpeech}) {
    const QIcon icon = vl::commandIcon(QString::fromLatin1(name));
    ASSERT_FALSE(icon.isNull()) << name;
    const Ink normal = inkOf(icon, QIcon::Normal);
    const Ink disabled = inkOf(icon, QIcon::Disabled);
    ASSERT_GT(normal.alpha, 0) << name;
    EXPECT_GT(disabled.alpha, 0) << name;  // still there, so the bar keeps its shape
    EXPECT_LE(disabled.alpha * 5, normal.alpha * 2) << name;
    EXPECT_EQ(disabled.coloured, 0) << name;
  }
}

}  // namespace
