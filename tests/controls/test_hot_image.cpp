// The hot-spot picture control: its spot block, persisted properties, hit testing, mouse
// tracking, clicks and the mask highlight.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QtEndian>

#include "controls/hot_image.h"
#include "controls/hot_spot.h"
#include "controls/hot_spot_block.h"
#include "support/qt_application.h"

using namespace vl;

namespace {

// Writes spot blocks as stored in modules: picture bytes, "VLhot", extension, spots, offset.
struct BlockWriter {
  QByteArray out;
  int count = 0;
  QByteArray spots;

  void u16(QByteArray &b, quint16 v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
  }
  BlockWriter &spot(quint16 shape, const char *code, const QByteArray &text, const QList<QPoint> &points) {
    u16(spots, shape);
    spots.append(QByteArray(code).leftJustified(5, '\0', true));
    u16(spots, quint16(text.size()));
    spots.append(text);
    if (shape == 0) u16(spots, quint16(points.size()));
    for (const QPoint &p : points) {
      u16(spots, quint16(p.x()));
      u16(spots, quint16(p.y()));
    }
    ++count;
    return *this;
  }
  QByteArray file(const QByteArray &picture, const char *extension = "bmp") {
    QByteArray f = picture;
    const quint32 start = quint32(f.size());
    f.append("VLhot", 5);
    f.append(QByteArray(extension).leftJustified(5, '\0', true));
    u16(f, quint16(count));
    f.append(spots);
    char c[4];
    qToLittleEndian(start, c);
    f.append(c, 4);
    return f;
  }
};

QByteArray bmpBytes(QSize size, QColor color = Qt::white) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

QByteArray scene() {
  return BlockWriter()
      .spot(1, "A1", "Primeiro", {{10, 10}, {50, 50}})
      .spot(1, "A1B", "Sobreposto", {{30, 30}, {70, 70}})
      .spot(2, "EL", "Elipse", {{100, 0}, {140, 40}})
      .spot(0, "TRI", "Tri\xe2ngulo", {{0, 100}, {40, 100}, {0, 140}})
      .spot(1, "~N", "Nota|segunda linha", {{150, 100}, {190, 140}})
      .file(bmpBytes({200, 150}));
}

void mouse(QWidget &w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton,
           Qt::MouseButtons buttons = Qt::NoButton) {
  QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &e);
}

void clickAt(QWidget &w, QPoint at) {
  mouse(w, QEvent::MouseMove, at);
  mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

class HotImageTest : public ::testing::Test {
 protected:
  // The widget member is built with the fixture, so the application must exist before it.
  static void SetUpTestSuite() { vltest::application(); }
  void SetUp() override {
    image.resize(200, 150);
    image.LoadPicture(scene(), true);
  }
  THotImage image;
};

}  // namespace

TEST(SpotBlock, ReadsEveryShapeWithTagsCodesAndCp1252Texts) {
  THotSpots spots;
  const QByteArray file = BlockWriter()
                              .spot(1, "R", "", {{1, 2}, {40000, 65535}})
                              .spot(0, "POLY5", "Faixa \xe7", {{1, 1}, {9, 1}, {9, 9}, {1, 9}})
                              .file("PICTURE", "WMF");
  EXPECT_EQ(LoadFromTrailer(file, spots), "wmf");
  ASSERT_EQ(spots.Count(), 2);
  EXPECT_EQ(spots.Item(0)->points(), (QList<QPoint>{{1, 2}, {40000, 65535}}));  // unsigned 16-bit
  EXPECT_EQ(spots.Item(0)->Text, "");
  EXPECT_EQ(spots.Item(1)->shape(), TSpot::Polygon);
  EXPECT_EQ(spots.Item(1)->Code, "POLY5");
  EXPECT_EQ(spots.Item(1)->Text, QStringLiteral("Faixa ç"));
  EXPECT_EQ(spots.Item(1)->pointCount(), 4);
  EXPECT_EQ(spots.Item(1)->Tag, 1);
  EXPECT_TRUE(spots.Item(1)->Active);
}

TEST(SpotBlock, MissingOrDamagedBlocks) {
  const QByteArray good = BlockWriter().spot(0, "P", "texto", {{0, 0}, {5, 0}, {0, 5}}).file("IMAGEM");
  QByteArray wrongMagic = good;
  wrongMagic[6] = 'X';
  QByteArray pastEnd = "IMAGEM";
  pastEnd.append("\xff\x00\x00\x00", 4);
  struct Case {
    const char *name;
    QByteArray bytes;
    bool error;
  } cases[] = {
      {"offset past the end", pastEnd, false},
      {"offset at the end", QByteArray("AB\x06\x00\x00\x00", 6), false},
      {"wrong magic", wrongMagic, false},
      {"three bytes", "abc", true},
      {"cut in the points", good.left(good.size() - 6) + good.right(4), true},
      {"text longer than the block",
       [&] {
         QByteArray b = good;
         b[6 + 5 + 5 + 2 + 2 + 5] = char(0xff);  // low byte of the text length
         return b;
       }(),
       true},
      {"unknown shape", BlockWriter().spot(7, "X", "", {}).file("IMG"), true},
  };
  for (const Case &c : cases) {
    THotSpots spots;
    if (c.error) {
      EXPECT_THROW(LoadFromTrailer(c.bytes, spots), EHotImageError) << c.name;
    } else {
      EXPECT_EQ(LoadFromTrailer(c.bytes, spots), "") << c.name;
    }
    EXPECT_EQ(spots.Count(), 0) << c.name;
  }
}

TEST(SpotBlock, LoadPictureNeedsAKnownExtensionOnlyWhenThePictureIsAsked) {
  vltest::application();
  THotImage image;
  QByteArray noBlock = bmpBytes({8, 8});
  noBlock.append("\xff\xff\xff\x7f", 4);
  EXPECT_NO_THROW(image.LoadPicture(noBlock, false));
  EXPECT_EQ(image.HotSpots().Count(), 0);
  try {
    image.LoadPicture(noBlock, true);
    ADD_FAILURE() << "no error";
  } catch (const EHotImageError &e) {
    EXPECT_EQ(e.message(), "Unknown picture file extension (.)");
  }
  const QByteArray gif = BlockWriter().spot(1, "A", "", {{0, 0}, {2, 2}}).file(bmpBytes({8, 8}), "gif");
  EXPECT_THROW(image.LoadPicture(gif, true), EHotImageError);
  EXPECT_EQ(image.HotSpots().Count(), 0);  // the list stays cleared
  EXPECT_THROW(image.LoadPicture("ab", false), EHotImageError);

  image.LoadPicture(scene(), true);
  EXPECT_EQ(image.Picture().size(), QSize(200, 150));
  EXPECT_EQ(image.HotSpots().Count(), 5);
}

TEST_F(HotImageTest, HitTestingOrderEdgesAndShapes) {
  THotSpots &spots = image.HotSpots();
  struct Case {
    QPoint at;
    int index;
  } cases[] = {
      {{10, 10}, 0},   {{49, 49}, 0},   {{50, 40}, 1},   // right edge of spot 0 is outside it
      {{40, 50}, 1},   {{35, 35}, 0},                    // overlap: the earlier spot wins
      {{69, 69}, 1},   {{70, 69}, -1},  {{69, 70}, -1},  // right and bottom edges excluded
      {{120, 20}, 2},  {{101, 1}, -1},                   // ellipse: the corner of its box is outside
      {{1, 101}, 3},   {{30, 130}, -1},                  // triangle: beyond the hypotenuse
      {{160, 120}, 4}, {{5, 5}, -1},
  };
  for (const Case &c : cases) EXPECT_EQ(spots.IndexAtPoint(c.at), c.index) << c.at.x() << "," << c.at.y();
  spots.Item(0)->Active = false;
  EXPECT_EQ(spots.IndexAtPoint({35, 35}), 1);
  EXPECT_EQ(spots.IndexAtPoint({15, 15}), -1);
}

TEST_F(HotImageTest, PolygonEdgesFollowTheRegionFillRule) {
  TSpot square(TSpot::Polygon);
  square.setPoints({{10, 10}, {20, 10}, {20, 20}, {10, 20}});
  EXPECT_TRUE(square.Contains({10, 10}));
  EXPECT_TRUE(square.Contains({19, 19}));
  EXPECT_FALSE(square.Contains({20, 15}));
  EXPECT_FALSE(square.Contains({15, 20}));
  // Alternate fill: the overlap of a self-crossing outline is a hole.
  TSpot star(TSpot::Polygon);
  star.setPoints({{0, 0}, {30, 0}, {30, 20}, {10, 20}, {10, 10}, {20, 10}, {20, 30}, {0, 30}});
  EXPECT_TRUE(star.Contains({5, 5}));
  EXPECT_FALSE(star.Contains({15, 15}));
}

TEST_F(HotImageTest, ShapeAndPointChanges) {
  TSpot spot(TSpot::Ellipse);
  EXPECT_EQ(spot.pointCount(), 2);
  spot.setPoint(1, {10, 10});
  EXPECT_TRUE(spot.Contains({5, 5}));
  spot.setShape(TSpot::Rectangle);
  EXPECT_EQ(spot.points(), (QList<QPoint>{{0, 0}, {0, 0}}));
  EXPECT_FALSE(spot.Contains({5, 5}));  // the cached region went with the change
  spot.setPointCount(3);
  EXPECT_EQ(spot.shape(), TSpot::Polygon);
}

TEST_F(HotImageTest, CursorSelectionEventsAndClicks) {
  QList<int> selected;
  int clicks = 0;
  image.OnSelectSpot = [&](THotImage &, TSpot *s) { selected << image.HotSpots().IndexOf(s); };
  image.OnClick = [&](THotImage &) { ++clicks; };

  mouse(image, QEvent::MouseMove, {20, 20});
  EXPECT_EQ(image.SpotIndex(), 0);
  EXPECT_EQ(image.cursor().shape(), Qt::PointingHandCursor);
  mouse(image, QEvent::MouseMove, {21, 20});  // same spot: no event
  mouse(image, QEvent::MouseMove, {160, 120});
  EXPECT_EQ(image.SpotIndex(), 4);
  EXPECT_EQ(image.cursor().shape(), Qt::ArrowCursor);  // passive spot
  mouse(image, QEvent::MouseMove, {5, 5});
  EXPECT_EQ(selected, (QList<int>{0, 4, -1}));
  EXPECT_EQ(image.cursor().shape(), Qt::ArrowCursor);

  clickAt(image, {5, 5});  // beside every spot
  EXPECT_EQ(clicks, 0);
  clickAt(image, {20, 20});
  EXPECT_EQ(clicks, 1);
  image.HotAreasOnly = false;
  clickAt(image, {5, 5});
  EXPECT_EQ(clicks, 2);

  // Removing the hovered spot selects none first.
  mouse(image, QEvent::MouseMove, {120, 20});
  auto removed = image.HotSpots().remove(image.HotSpots().Item(2));
  EXPECT_EQ(image.HoverSpot(), nullptr);
  EXPECT_EQ(selected.last(), -1);
}

TEST_F(HotImageTest, KeysWalkTheActiveSpotsAndEnterClicksTheOneReached) {
  // In a window with a button after the picture, so that Tab can leave it.
  QWidget window;
  image.setParent(&window);
  image.show();
  auto *after = new QPushButton(QStringLiteral("depois"), &window);
  after->move(0, 160);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  after->setFocus();
  image.setFocus(Qt::TabFocusReason);  // Tab into the picture reaches the first active spot
  EXPECT_EQ(image.SpotIndex(), 0);
  QList<int> clicked;
  image.OnClick = [&](THotImage &) { clicked << image.SpotIndex(); };
  // Arrows go round the active spots; spot 4 is passive and never reached.
  struct Step {
    int key;
    int spot;
  } steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Down, 2}, {Qt::Key_Right, 3},
               {Qt::Key_Right, 0}, {Qt::Key_Left, 3}, {Qt::Key_Up, 2}};
  for (const Step &step : steps) {
    QTest::keyClick(&image, Qt::Key(step.key));
    EXPECT_EQ(image.SpotIndex(), step.spot) << step.key;
  }
  QTest::keyClick(&image, Qt::Key_Return);
  QTest::keyClick(&image, Qt::Key_Space);
  EXPECT_EQ(clicked, (QList<int>{2, 2}));
  EXPECT_TRUE(image.hasFocus());
  // Tab moves on to spot 3, then leaves the picture.
  QTest::keyClick(&image, Qt::Key_Tab);
  EXPECT_EQ(image.SpotIndex(), 3);
  EXPECT_TRUE(image.hasFocus());
  QTest::keyClick(&image, Qt::Key_Tab);
  EXPECT_TRUE(after->hasFocus());
  image.selectHoverSpot(nullptr);
  // Back into it from behind: the last active spot.
  QTest::keyClick(after, Qt::Key_Backtab);
  EXPECT_TRUE(image.hasFocus());
  EXPECT_EQ(image.SpotIndex(), 3);
  image.setParent(nullptr);
}

TEST_F(HotImageTest, HintsComeFromTheSpotOrTheHandler) {
  mouse(image, QEvent::MouseMove, {20, 20});
  EXPECT_EQ(image.hintText(), "Primeiro");
  image.OnGetHintText = [](THotImage &, TSpot *s, QString &text) { text = s ? text + "!" : "nenhuma"; };
  EXPECT_EQ(image.hintText(), "Primeiro!");
  mouse(image, QEvent::MouseMove, {5, 5});
  EXPECT_EQ(image.hintText(), "nenhuma");
}

TEST_F(HotImageTest, PictureMappingRoundsToNearest) {
  image.setStretch(true);
  image.resize(300, 100);  // 1.5 x and 2/3 y
  EXPECT_EQ(image.DisplayRect(), QRect(0, 0, 300, 100));
  EXPECT_EQ(image.toPicture({31, 31}), QPoint(21, 47));  // 20.67 -> 21, 46.5 -> 47
  EXPECT_EQ(image.toControl({21, 47}), QPoint(32, 31));
  mouse(image, QEvent::MouseMove, {90, 60});  // picture (60, 90): nothing
  EXPECT_EQ(image.SpotIndex(), -1);
  mouse(image, QEvent::MouseMove, {30, 20});  // picture (20, 30)
  EXPECT_EQ(image.SpotIndex(), 0);
  EXPECT_EQ(image.SpotRegion(image.HotSpots().Item(0)).boundingRect(), QRect(15, 7, 60, 26));
  image.setStretch(false);
  image.setCenter(true);
  image.resize(301, 250);
  EXPECT_EQ(image.DisplayRect(), QRect(50, 50, 200, 150));
}

TEST_F(HotImageTest, MaskHighlightDrawsTheStateOffsetInsideTheSpot) {
  QImage mask(200, 300, QImage::Format_RGB32);
  mask.fill(Qt::white);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) mask.setPixelColor(x, y, Qt::red);  // hot look at offset (0, 0)
  for (int y = 150; y < 300; ++y)
    for (int x = 0; x < 200; ++x) mask.setPixelColor(x, y, Qt::blue);  // pressed look at (0, 150)
  image.setMaskPicture(mask);
  TMaskItem item;
  item.states = 3 | 4;  // bit 2 is dropped
  item.offsets = {QPoint(0, 0), QPoint(0, 150)};
  image.HotSpots().Item(0)->setMaskItem(item);
  EXPECT_EQ(image.HotSpots().Item(0)->maskItem()->states, 3);

  const auto pixel = [&](QPoint at) { return image.grab().toImage().pixelColor(at); };
  mouse(image, QEvent::MouseMove, {20, 20});
  EXPECT_TRUE(image.highlightShown());
  EXPECT_EQ(pixel({20, 20}), QColor(Qt::red));
  EXPECT_EQ(pixel({60, 60}), QColor(Qt::white));  // spot 1 has no mask item
  mouse(image, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(image.HighlightState(), 1);
  EXPECT_EQ(pixel({20, 20}), QColor(Qt::blue));
  mouse(image, QEvent::MouseButtonRelease, {20, 20}, Qt::LeftButton, Qt::NoButton);
  mouse(image, QEvent::MouseMove, {5, 5});
  EXPECT_FALSE(image.highlightShown());
  EXPECT_EQ(pixel({20, 20}), QColor(Qt::white));

  item.states = 1;  // no pressed look: pressing keeps the hot look
  image.HotSpots().Item(0)->setMaskItem(item);
  mouse(image, QEvent::MouseMove, {20, 20});
  mouse(image, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(image.HighlightState(), 0);
  EXPECT_EQ(pixel({20, 20}), QColor(Qt::red));
}

TEST(SpotProperties, RoundTripsAndOlderLayout) {
  vltest::application();
  THotImage image;
  image.LoadPicture(scene(), false);
  THotSpots &spots = image.HotSpots();
  spots.Item(1)->Active = false;
  spots.Item(3)->Tag = 77;
  TMaskItem item;
  item.states = 2;
  item.offsets = {QPoint(-3, 4), QPoint(5, -6)};
  spots.Item(2)->setMaskItem(item);

  THotSpots copy;
  readSpotsProperty(writeSpotsProperty(spots), copy);
  readMaskItemsProperty(writeMaskItemsProperty(spots), copy);
  ASSERT_EQ(copy.Count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(copy.Item(i)->shape(), spots.Item(i)->shape()) << i;
    EXPECT_EQ(copy.Item(i)->points(), spots.Item(i)->points()) << i;
    EXPECT_EQ(copy.Item(i)->Text, spots.Item(i)->Text) << i;
    EXPECT_EQ(copy.Item(i)->Active, spots.Item(i)->Active) << i;
    EXPECT_EQ(copy.Item(i)->Tag, spots.Item(i)->Tag) << i;
    EXPECT_EQ(copy.Item(i)->Code, "") << i;  // codes are not persisted
    EXPECT_EQ(copy.Item(i)->maskItem().has_value(), i == 2) << i;
  }
  EXPECT_EQ(copy.Item(2)->maskItem()->offsets[1], QPoint(5, -6));

  THotSpots none;
  EXPECT_TRUE(writeSpotsProperty(none).isEmpty());
  EXPECT_TRUE(writeMaskItemsProperty(copy).size() > 0);

  // Older layout: N first, no shape byte, every spot a polygon.
  QByteArray old;
  auto i32 = [&](qint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    old.append(c, 4);
  };
  i32(1);
  i32(9);  // tag
  old.append('\1');
  i32(2);
  old.append("ab");
  i32(3);
  for (int v : {0, 0, 10, 0, 0, 10}) i32(v);
  THotSpots older;
  readSpotsProperty(old, older);
  ASSERT_EQ(older.Count(), 1);
  EXPECT_EQ(older.Item(0)->shape(), TSpot::Polygon);
  EXPECT_EQ(older.Item(0)->Text, "ab");
  EXPECT_TRUE(older.Item(0)->Contains({2, 2}));
  EXPECT_THROW(readSpotsProperty(old.left(old.size() - 1), older), EHotImageError);
}

TEST(SpotProperties, MaskItemSizesNegativeAndOutOfRangeIndexes) {
  THotSpots spots;
  spots.Add(std::make_unique<TSpot>(TSpot::Rectangle));
  QByteArray b;
  auto i32 = [&](qint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
  };
  i32(20);  // payload larger than the two offset pairs: the extra 4 bytes are skipped
  i32(3);
  i32(-1);  // no further bytes
  i32(5);   // beyond the list: read and dropped
  b.append('\1');
  for (int v : {1, 2, 3, 4, 99}) i32(v);
  i32(0);
  b.append('\3');
  for (int v : {7, 8, 9, 10, 99}) i32(v);
  readMaskItemsProperty(b, spots);
  ASSERT_TRUE(spots.Item(0)->maskItem());
  EXPECT_EQ(spots.Item(0)->maskItem()->offsets[0], QPoint(7, 8));
  EXPECT_EQ(spots.Item(0)->maskItem()->offsets[1], QPoint(9, 10));

  QByteArray shorter;
  b = {};
  i32(8);  // only the first pair is stored
  i32(1);
  i32(0);
  b.append('\1');
  i32(11);
  i32(12);
  readMaskItemsProperty(b, spots);
  EXPECT_EQ(spots.Item(0)->maskItem()->offsets[0], QPoint(11, 12));
  EXPECT_EQ(spots.Item(0)->maskItem()->offsets[1], QPoint(0, 0));
  b.chop(1);
  EXPECT_THROW(readMaskItemsProperty(b, spots), EHotImageError);
}

// Kept fuzz inputs: every reader either reads them or raises its own error.
TEST(SpotBlock, KeptInputsReadOrFailCleanly) {
  const QDir dir(qEnvironmentVariable("VL_SOURCE_DIR") + QStringLiteral("/tests/controls/spot_block"));
  const QStringList files = dir.entryList(QDir::Files);
  ASSERT_FALSE(files.isEmpty()) << dir.path().toStdString();
  int read = 0;
  for (const QString &name : files) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    THotSpots spots;
    try {
      LoadFromTrailer(bytes, spots);
      ++read;
    } catch (const EHotImageError &) {
    }
    try {
      readSpotsProperty(bytes, spots);
    } catch (const EHotImageError &) {
    }
    try {
      readMaskItemsProperty(bytes, spots);
    } catch (const EHotImageError &) {
    }
  }
  EXPECT_GT(read, 0);
}
