// The magic dropper: the strongest colour band (six, or nine tune colours) of the 3 x 3 spot of
// the photo under the pointer, the drag's anchor where its direction turns, and a grey spot out of
// range.
#include <gtest/gtest.h>

#include <QList>
#include <QPair>

#include <algorithm>

#include "PCMagicDropperToolCtrlr.h"
#include "PatternPhotoSupport.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

namespace {

// A 300 x 200 photo in bands of 50 px: red, orange, yellow, blue, grey and magenta.
QColor Bands(int x, int) {
  static const QColor kColours[] = {QColor(255, 0, 0), QColor(255, 127, 0), QColor(255, 255, 0),
                                    QColor(0, 0, 255), QColor(128, 128, 128), QColor(255, 0, 255)};
  return kColours[std::min(x / 50, 5)];
}

class Magic : public testing::Test {
 protected:
  void SetUp() override {
    view.resize(300, 200);
    viewCtrlr.setView(&view);
    ASSERT_EQ(viewCtrlr.setDataProvider(photo.get()), 0);
    ASSERT_EQ(tool.Init(nullptr, nullptr, &viewCtrlr), 0);
    QObject::connect(&tool, &PCMagicDropperToolCtrlr::dropperOutOfRangeSignal, [this] { ++outOfRange; });
    QObject::connect(&tool, &PCMagicDropperToolCtrlr::colorResponseChangingSignal,
                     [this](QPointF, int band, QPointF anchor) { changing.append({band, anchor}); });
    QObject::connect(&tool, &PCMagicDropperToolCtrlr::colorResponseChangedSignal,
                     [this](int band) { changed.append(band); });
  }
  QPointF at(double x, double y) const { return viewCtrlr.world100ToLocal({x, y}); }

  QVCoreView view;
  QVCoreViewController viewCtrlr;
  QVRef<PatternPhoto> photo{new PatternPhoto(300, 200, Bands)};
  PCMagicDropperToolCtrlr tool;
  int outOfRange = 0;
  QList<QPair<int, QPointF>> changing;
  QList<int> changed;
};

TEST_F(Magic, APressPicksTheSpotsStrongestBandAndAGreySpotIsOutOfRange) {
  const struct {
    double x;
    bool tune;
    int band;
  } cases[] = {
      {25.5, false, 0}, {175.5, false, 4},  {275.5, false, 5},
      // Orange lies just short of halfway from red to yellow: red; the tune colours' orange.
      {75.5, false, 0}, {75.5, true, 1},    {125.5, true, 2},
      // The tune colours' blue and magenta: the colour targets' indices.
      {175.5, true, 5}, {275.5, true, 7},
      // Half red, half orange at their border (x 49 to 51): still red.
      {50.0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << (c.tune ? " tune" : ""));
    tool.tuneColors = c.tune;
    tool.mousePressed(at(c.x, 100.5));
    EXPECT_EQ(tool.selectedBand(), c.band);
    EXPECT_TRUE(tool.pressed());
    tool.mouseReleased();
  }
  EXPECT_EQ(outOfRange, 0);
  EXPECT_EQ(changed.size(), 9);
  // A grey spot: out of range, no moves told, the release tells -1.
  tool.mousePressed(at(225.5, 100.5));
  EXPECT_EQ(outOfRange, 1);
  EXPECT_EQ(tool.selectedBand(), -1);
  EXPECT_FALSE(tool.pressed());
  tool.mouseMoved(at(230, 100));
  EXPECT_TRUE(changing.isEmpty());
  tool.mouseReleased();
  EXPECT_EQ(changed.last(), -1);
  // Off the photo the band stays what it was; Clear forgets it and the tune colours.
  tool.mousePressed(at(25.5, 100.5));
  tool.mouseReleased();
  tool.mousePressed(at(400, 100));
  EXPECT_EQ(tool.selectedBand(), 0);
  tool.mouseReleased();
  tool.tuneColors = true;
  tool.Clear();
  EXPECT_EQ(tool.selectedBand(), -1);
  EXPECT_FALSE(tool.tuneColors);
}

TEST_F(Magic, TheAnchorMovesWhereTheDragTurns) {
  tool.mousePressed(at(10.5, 100.5));
  ASSERT_EQ(tool.selectedBand(), 0);
  for (double x : {20.5, 30.5, 25.5, 15.5, 15.5, 40.5}) tool.mouseMoved(at(x, 100.5));
  ASSERT_EQ(changing.size(), 6);
  const double anchors[] = {20.5, 20.5, 25.5, 25.5, 25.5, 40.5};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(changing[i].first, 0);
    EXPECT_NEAR(changing[i].second.x(), anchors[i], 0.01) << "move " << i;
  }
  tool.mouseReleased();
  // A purely vertical drag keeps the press as the anchor.
  changing.clear();
  tool.mousePressed(at(12.5, 50.5));
  tool.mouseMoved(at(12.5, 80.5));
  ASSERT_EQ(changing.size(), 1);
  EXPECT_NEAR(changing[0].second.y(), 50.5, 0.01);
  tool.mouseReleased();
  EXPECT_EQ(changed, QList<int>({0, 0}));
}

}  // namespace
