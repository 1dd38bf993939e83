// Metafile pictures inside a topic text, drawn once the program has installed the renderer.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextImageFormat>

#include "formats/metafile/metafile_records.h"
#include "formats/metafile/test_metafile_support.h"
#include "formats/rtf/rtf_metafile.h"
#include "formats/rtf/rtf_reader.h"
#include "viewers/text/metafile_pictures.h"
#include "text_window_fixture.h"

using namespace vltest;

namespace {

// A red square on a white ground: a window of 100 x 100 units, the square at 25..75.
QByteArray redSquareWmf() {
  vl::test::WmfFixture f;
  f.rec(vl::mf::wmf::SetMapMode, {8}).rec(vl::mf::wmf::SetWindowOrg, {0, 0}).rec(vl::mf::wmf::SetWindowExt, {100, 100});
  f.rec(vl::mf::wmf::CreatePenIndirect, {5, 0, 0, 0, 0}).rec(vl::mf::wmf::SelectObject, {0});
  f.rec(vl::mf::wmf::CreateBrushIndirect, {0, 0x00FF, 0x0000, 0}).rec(vl::mf::wmf::SelectObject, {1});
  f.rec(vl::mf::wmf::Rectangle, {75, 75, 25, 25});
  return f.plain();
}

QImage firstPicture(const QTextDocument &document) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (format.isImageFormat())
        return document.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name())).value<QImage>();
    }
  }
  return {};
}

}  // namespace

TEST(TextViewerPictures, WmfInATopicTextIsDrawn) {
  application();
  vl::installMetafilePictures();
  const QString rtf =
      QStringLiteral("{\\rtf1\\ansi Placa: {\\pict\\wmetafile8\\picw2540\\pich2540\\picwgoal1440\\pichgoal1440 ") +
      QString::fromLatin1(redSquareWmf().toHex()) + QStringLiteral("} fim.}");
  QTextDocument document;
  vl::readRtf(rtf.toLatin1(), &document);
  const QImage picture = firstPicture(document);
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(255, 0, 0));
  EXPECT_EQ(picture.pixelColor(2, 2), QColor(255, 255, 255));
  vl::setRtfMetafileRasterizer({});
}
