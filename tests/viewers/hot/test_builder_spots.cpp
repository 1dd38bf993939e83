// The module builder's spot blocks read back by the control as they were written.
#include <gtest/gtest.h>

#include "controls/hot_spot.h"
#include "controls/hot_spot_block.h"
#include "vlbuild/hot_spots.h"

using namespace vl;

TEST(BuilderSpots, BlocksReadBackAsWritten) {
  const QString source = QStringLiteral(
      "poly SVR1 243,225 269,225 269,252 243,252 | Placa R-1\n"
      "rect SHFP 162 198 238 228 | Faixa de pedestres\n"
      "ellipse ~C2 204 246 40000 65535 | Veículo parado|na linha de retenção\n");
  const QByteArray file =
      build::appendSpotBlock("IMAGEM WMF", QStringLiteral("WMF"), build::parseSpots("x.spots", source));
  THotSpots spots;
  EXPECT_EQ(LoadFromTrailer(file, spots), "wmf");
  ASSERT_EQ(spots.Count(), 3);
  EXPECT_EQ(spots.Item(0)->shape(), TSpot::Polygon);
  EXPECT_EQ(spots.Item(0)->Code, "SVR1");
  EXPECT_EQ(spots.Item(0)->pointCount(), 4);
  EXPECT_EQ(spots.Item(1)->shape(), TSpot::Rectangle);
  EXPECT_EQ(spots.Item(1)->points(), (QList<QPoint>{{162, 198}, {238, 228}}));
  EXPECT_EQ(spots.Item(2)->shape(), TSpot::Ellipse);
  EXPECT_EQ(spots.Item(2)->points().last(), QPoint(40000, 65535));
  EXPECT_EQ(spots.Item(2)->Text, QStringLiteral("Veículo parado|na linha de retenção"));
  EXPECT_EQ(spots.Item(2)->Tag, 2);
}
