/*
 * Widget tests for the content panels: picture fitting, background patterns built from glyph
 * images, selection frame and hover, metafile size caching, the image flip, text ellipsis and auto
 * growth, a data-bound text, and splitter drag reporting. Before each test the fixture makes sure
 * the shared QApplication exists, which every widget needs. Painting goes through vltest::render,
 * whose optional name labels the snapshot, and the checks read single pixel colours at chosen
 * points. The image and text growth tests parent their widget to a host QWidget, which owns and
 * deletes it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTest>

#include "controls/vl_db_text.h"
#include "controls/vl_image.h"
#include "controls/vl_metafile.h"
#include "controls/vl_panel.h"
#include "controls/vl_splitter.h"
#include "controls/vl_text.h"
#include "data/memory_dataset.h"
#include "support/qt_application.h"
#include "support/render.h"
#include "support/wmf_fixture.h"

using namespace vl;

namespace {

class ContentPanels : public ::testing::Test {
 protected:
  void SetUp() override { vltest::application(); }
};

// Builds a glyph whose pixels (0,0) and (0,1) hold the border and accent key colours the panel
// reads back; every other pixel is the fill.
QImage glyph(int w, int h, QColor fill, QColor border = Qt::black, QColor accent = Qt::blue) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(fill);
  image.setPixelColor(0, 0, border);
  image.setPixelColor(0, 1, accent);
  return image;
}

}  // namespace

TEST_F(ContentPanels, PictureFitFollowsTheRules) {
  struct Case {
    const char *what;
    QSize client;
    int border, margin, natW, natH;
    QRect expected;
  } cases[] = {
      // too narrow: 40 wide, height by aspect, may overflow
      {"narrow wide picture", {30, 200}, 5, 0, 100, 50, QRect(5, 5, 40, 20)},
      {"square in wide panel", {300, 100}, 5, 0, 50, 50, QRect(5 + (290 - 90) / 2, 5, 90, 90)},
      {"tall picture", {200, 200}, 5, 5, 50, 100, QRect(10 + (180 - 90) / 2, 10, 90, 180)},
      {"wide picture", {200, 200}, 5, 0, 100, 50, QRect(5, 5 + (190 - 95) / 2, 190, 95)},
      {"wide picture, low panel", {300, 60}, 5, 0, 100, 50, QRect(5 + (290 - 100) / 2, 5, 100, 50)},
      {"empty picture", {200, 200}, 5, 0, 0, 0, QRect()},
  };
  // The area is the client minus the border and margin on each side, and the picture is scaled by
  // aspect to fill it, then centred. Tall case: 200 − 2×10 = 180 square, so 50×100 scales to
  // 90×180 with left = 10 + (180 − 90)/2 = 55.
  for (const Case &c : cases) {
    const QRect r = fitPictureRect(c.client, c.border, c.margin, c.natW, c.natH);
    // A null expected rect marks the zero natural size, where only an empty result is required.
    if (c.expected.isNull()) {
      EXPECT_TRUE(r.isEmpty()) << c.what;
      continue;
    }
    // The loop compares only size and left edge; the full rect, top included, is checked for the
    // narrow case alone below.
    EXPECT_EQ(r.size(), c.expected.size()) << c.what;
    EXPECT_EQ(r.left(), c.expected.left()) << c.what;
  }
  // the narrow case: h = 40 × 50 / 100 = 20, placed at the border, not centred in the panel
  EXPECT_EQ(fitPictureRect({30, 200}, 5, 0, 100, 50), QRect(5, 5, 40, 20));
}

TEST_F(ContentPanels, PatternTakesKeyColoursAndReplacesWhite) {
  TVLPanel panel;
  panel.resize(60, 40);
  panel.setBackgroundColor(QColor(0, 128, 0));
  QImage g = glyph(5, 4, Qt::white, QColor(10, 20, 30), QColor(40, 50, 60));
  g.setPixelColor(2, 2, Qt::red);
  panel.setBackgroundGlyph(g);
  EXPECT_EQ(panel.BorderColor(), QColor(10, 20, 30));
  EXPECT_EQ(panel.AccentColor(), QColor(40, 50, 60));
  // The key column is dropped, so a 5×4 glyph gives a 4×4 pattern and glyph column 2 lands in
  // pattern column 1.
  ASSERT_EQ(panel.backgroundPattern().size(), QSize(4, 4));
  EXPECT_EQ(panel.backgroundPattern().pixelColor(0, 0), QColor(0, 128, 0));  // white replaced
  EXPECT_EQ(panel.backgroundPattern().pixelColor(1, 2), QColor(Qt::red));    // column 2 → 1
  // the background colour set later only repaints: the pattern keeps its colour
  panel.setBackgroundColor(Qt::yellow);
  EXPECT_EQ(panel.backgroundPattern().pixelColor(0, 0), QColor(0, 128, 0));
  // An empty glyph clears the pattern.
  panel.setBackgroundGlyph(QImage());
  EXPECT_TRUE(panel.backgroundPattern().isNull());
}

TEST_F(ContentPanels, RoundedAndSquareBackgrounds) {
  TVLPanel panel;
  panel.resize(80, 50);
  panel.setBackgroundColor(QColor(0, 0, 200));
  panel.setBackgroundGlyph(glyph(4, 4, Qt::white, Qt::white, Qt::white));  // all white
  QImage image = vltest::render(panel, "panel_round");
  // rounded: the background colour outside the corner, the white outline on the edges, the
  // background colour inside
  EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 200));
  EXPECT_EQ(image.pixelColor(40, 1), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(40, 25), QColor(0, 0, 200));
  // Radius 0 gives square corners.
  panel.setBackgroundRound(0);
  panel.setBackgroundGlyph(glyph(4, 4, Qt::white, Qt::red, Qt::red));
  image = vltest::render(panel, "panel_square");
  EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 200));  // no outline: the fill reaches the corner
  EXPECT_EQ(image.pixelColor(40, 1), QColor(0, 0, 200));
  // no pattern drawing: the plain colour
  panel.setColor(Qt::green);
  panel.setBackgroundDraw(false);
  image = vltest::render(panel);
  EXPECT_EQ(image.pixelColor(40, 25), QColor(Qt::green));
}

TEST_F(ContentPanels, SelectionFrameAndHover) {
  TVLPanel panel;
  panel.resize(60, 40);
  panel.setColor(Qt::white);
  panel.setBackgroundDraw(false);
  panel.setSelectedColor(Qt::red);
  panel.setSelected(true);
  const QImage image = vltest::render(panel);
  // 3-D: the frame grows BorderWidth − 2 = 3 out of the 5-pixel inner border: at x = 2..3
  EXPECT_EQ(image.pixelColor(2, 20), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(30, 20), QColor(Qt::white));
  // The second signal argument is the hover state: true after Enter and false after Leave, one
  // emission for each.
  QSignalSpy hover(&panel, &TVLPanel::OnHover);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(&panel, &enter);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&panel, &leave);
  ASSERT_EQ(hover.count(), 2);
  EXPECT_TRUE(hover.at(0).at(1).toBool());
  EXPECT_FALSE(hover.at(1).at(1).toBool());
}

TEST_F(ContentPanels, MetafileKeepsNaturalSizeAndCachesPerSize) {
  TVLMetaFile picture;
  EXPECT_TRUE(picture.empty());
  EXPECT_FALSE(picture.hasContent());
  QByteArray bytes = vltest::wmfRectangle(120, 60);
  // Bytes appended after the metafile do not stop it from loading.
  bytes.append("VLhot trailing block");
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  picture.loadFromStream(buffer);
  ASSERT_FALSE(picture.empty());
  EXPECT_EQ(picture.NaturalWidth(), 120);
  EXPECT_EQ(picture.NaturalHeight(), 60);
  picture.setSize(40, 20);
  EXPECT_EQ(picture.NaturalWidth(), 120);  // display size changes keep the natural size
  QImage target(100, 100, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&target);
  picture.draw(painter, QRect(0, 0, 40, 20));
  picture.draw(painter, QRect(50, 50, 40, 20));
  // Two draws at the same 40×20 size render once even at different positions, so the cache is
  // keyed by size; the 60×30 draw renders again.
  EXPECT_EQ(picture.renderCount(), 1);
  picture.draw(painter, QRect(0, 0, 60, 30));
  EXPECT_EQ(picture.renderCount(), 2);
  painter.end();
  // assigning copies the current size as natural size
  TVLMetaFile copy;
  copy.assign(&picture);
  EXPECT_TRUE(copy.hasContent());
  EXPECT_EQ(copy.NaturalWidth(), 40);
  // A null source empties the copy.
  copy.assign(nullptr);
  EXPECT_TRUE(copy.empty());
  // bytes that hold no metafile: content flagged, nothing to draw
  picture.loadFromBytes(QByteArray("not a picture"));
  EXPECT_TRUE(picture.hasContent());
  EXPECT_TRUE(picture.empty());
}

TEST_F(ContentPanels, ImageDrawsFittedPictureUnlessSuspended) {
  QWidget host;
  host.resize(200, 200);
  // Parented to host, which deletes it; the flip below needs a visible parent.
  TVLImage &image = *new TVLImage(&host);
  image.resize(100, 60);
  image.setColor(Qt::white);
  image.setBackgroundDraw(false);
  image.Picture().loadFromBytes(vltest::wmfRectangle(50, 50, Qt::red));
  const QRect fitted = image.PictureRect();
  // 100×60 minus a 5-pixel border leaves 90×50. The 50×50 picture already fills that height and is
  // centred, so left = 5 + 20 = 25.
  EXPECT_EQ(fitted, QRect(5 + (90 - 50) / 2, 5, 50, 50));
  QImage shot = vltest::render(image, "image_fit");
  EXPECT_EQ(shot.pixelColor(fitted.center()), QColor(Qt::red));
  EXPECT_EQ(shot.pixelColor(10, 30), QColor(Qt::white));
  // While paint is suspended, only the white background shows where the picture was.
  image.setSuspendPaint(true);
  shot = vltest::render(image);
  EXPECT_EQ(shot.pixelColor(fitted.center()), QColor(Qt::white));
  image.setSuspendPaint(false);
  // the flip ends with the face shown, the back drawing off and the panel visible
  image.setBackgroundDraw(true);
  image.setBackgroundGlyph(glyph(3, 3, Qt::white));
  image.setFlipTiming(2, 0);
  host.show();
  image.show();
  // The checks follow FlipShow with no event processing, so the flip must have finished by the
  // time it returns.
  image.FlipShow(true, false);
  EXPECT_TRUE(image.isVisible());
  EXPECT_FALSE(image.suspendPaint());
  EXPECT_FALSE(image.backgroundDraw());
  EXPECT_EQ(host.findChildren<QWidget *>().size(), 1);  // the surface is gone
}

TEST_F(ContentPanels, TextEllipsisAndTooltip) {
  TVLText text;
  text.resize(120, 40);
  text.setWordWrap(false);
  text.setCaption(QStringLiteral("Curto"));
  vltest::render(text);
  // A caption that fits leaves no tooltip.
  EXPECT_TRUE(text.toolTip().isEmpty());
  const QString longText = QStringLiteral("Proibido mudar de faixa ou pista de trânsito da esquerda para direita");
  text.setCaption(longText);
  vltest::render(text);
  EXPECT_TRUE(text.drawnText().endsWith(QStringLiteral("...")));
  // Cut text gets the whole caption as its tooltip.
  EXPECT_EQ(text.toolTip(), longText);
  // wrapped text taller than the panel is cut too
  text.setWordWrap(true);
  text.resize(120, 20);
  vltest::render(text);
  EXPECT_EQ(text.toolTip(), longText);
  // a caption over 1025 characters is always cut, even in a huge panel
  text.resize(4000, 3000);
  // A blank after each group of ten letters gives 110 words in 1210 characters. Wrapping therefore
  // has break points, and only the length limit can trigger the cut.
  text.setCaption(
      QString(1100, QLatin1Char('a')).replace(QRegularExpression(QStringLiteral("(a{10})")), QStringLiteral("\\1 ")));
  vltest::render(text);
  EXPECT_FALSE(text.toolTip().isEmpty());
  // no ellipsis: no tooltip
  text.resize(120, 20);
  text.setEllipsis(false);
  text.setCaption(longText);
  vltest::render(text);
  EXPECT_TRUE(text.toolTip().isEmpty());
  // An empty caption also leaves the tooltip empty.
  text.setCaption(QString());
  vltest::render(text);
  EXPECT_TRUE(text.toolTip().isEmpty());
}

TEST_F(ContentPanels, AutoGrowthGrowsAndFontResetsToStartHeight) {
  QWidget host;
  auto *text = new TVLText(&host);
  text->resize(100, 10);
  // -1 makes the control derive the start height from its current caption and font.
  text->setStartHeight(-1);
  EXPECT_EQ(text->startHeight(), 2 * text->borderWidth() - 1);  // empty caption
  text->setCaption(QStringLiteral("uma linha"));
  text->setStartHeight(-1);
  const int oneLine = text->startHeight();
  EXPECT_EQ(oneLine, QFontMetrics(text->font()).height() - 1 + 2 * text->borderWidth());
  text->setAutoGrowth(true);
  text->setCaption(QStringLiteral("um texto comprido que precisa de várias linhas para caber na largura"));
  // With growth on, a caption that needs more lines raises the height right away.
  const int grown = text->height();
  EXPECT_GT(grown, oneLine);
  text->setCaption(QStringLiteral("curto"));
  EXPECT_EQ(text->height(), grown);  // growth alone never shrinks
  QFont smaller = text->font();
  smaller.setPointSize(std::max(4, smaller.pointSize() - 3));
  text->setFont(smaller);
  EXPECT_EQ(text->height(), oneLine);  // back to the start height first
}

TEST_F(ContentPanels, DBTextFollowsTheRecordAndItsDataSet) {
  auto data = std::make_unique<test::MemoryDataSet>(
      std::vector<FieldDef>{{"NOME", FieldType::String, 40, 0, 1}, {"CODIGO", FieldType::String, 8, 0, 2}},
      std::vector<Values>{{"Parada obrigatória", "R-1"}, {"Dê a preferência", "R-2"}});
  TVLDBText text;
  // The field name matches without regard to case: codigo finds CODIGO.
  text.setDataField(QStringLiteral("codigo"));
  text.setDataSource(data.get());
  EXPECT_TRUE(text.caption().isEmpty());  // closed
  data->open();
  EXPECT_EQ(text.caption(), QStringLiteral("R-1"));
  // Moving the record updates the caption with no call on the control.
  data->next();
  EXPECT_EQ(text.caption(), QStringLiteral("R-2"));
  text.setDataField(QStringLiteral("NOME"));
  EXPECT_EQ(text.caption(), QStringLiteral("Dê a preferência"));
  // An unknown field gives an empty caption, not an error.
  text.setDataField(QStringLiteral("FALTA"));
  EXPECT_TRUE(text.caption().isEmpty());
  text.setDataField(QStringLiteral("NOME"));
  data.reset();  // destroyed first: unhooked
  EXPECT_EQ(text.DataSource(), nullptr);
  EXPECT_TRUE(text.caption().isEmpty());
}

TEST_F(ContentPanels, SplitterReportsTheEndOfADragOnce) {
  TVLSplitter splitter(Qt::Horizontal);
  splitter.addWidget(new QWidget);
  splitter.addWidget(new QWidget);
  splitter.resize(200, 100);
  splitter.show();
  QSignalSpy ends(&splitter, &TVLSplitter::OnResizeProgress);
  QSplitterHandle *handle = splitter.handle(1);
  ASSERT_NE(handle, nullptr);
  const QPoint p = handle->rect().center();
  QTest::mouseClick(handle, Qt::LeftButton, {}, p);  // no move: no event
  EXPECT_EQ(ends.count(), 0);
  QTest::mousePress(handle, Qt::LeftButton, {}, p);
  // A MouseMove with the left button held, sent straight to the handle between press and release,
  // turns the press into a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(p + QPoint(20, 0)), handle->mapToGlobal(QPointF(p + QPoint(20, 0))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(handle, &move);
  QTest::mouseRelease(handle, Qt::LeftButton, {}, p + QPoint(20, 0));
  // Release after the drag emits exactly once, with Ending as the second argument.
  ASSERT_EQ(ends.count(), 1);
  EXPECT_EQ(ends.at(0).at(1).value<TResizeProgress>(), TResizeProgress::Ending);
}
