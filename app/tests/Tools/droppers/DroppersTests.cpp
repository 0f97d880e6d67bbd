// The eyedropper: the mean of the 3 x 3 spot of the rendered photo under the pointer, at 100 %,
// in sRGB for the plain dropper and the working space for the composite one; the spot clipped at
// the photo's edge; outside the photo or when the render fails nothing is told while moving and
// the release tells the colour sampled before. The magic dropper: the spot's strongest colour
// band (six, or nine tune colours), the drag's anchor where its direction turns, and a grey spot
// out of range.
#include <gtest/gtest.h>

#include <QList>
#include <QPair>

#include <algorithm>

#include "HMEyeDropperToolCtrlr2.h"
#include "PCMagicDropperToolCtrlr.h"
#include "PatternPhotoSupport.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

namespace {

// A 300 x 200 photo, fitted to a view of its own size: black in its first column and row, white
// over the rest but for a block of grey 128 about (200, 100).
QColor Pattern(int x, int y) {
  if (x == 0 || y == 0) return Qt::black;
  if (x >= 190 && x < 210 && y >= 90 && y < 110) return QColor(128, 128, 128);
  return Qt::white;
}

class Dropper : public testing::Test {
 protected:
  void SetUp() override {
    view.resize(300, 200);
    viewCtrlr.setView(&view);
    ASSERT_EQ(viewCtrlr.setDataProvider(photo.get()), 0);
    ASSERT_EQ(tool.Init(nullptr, nullptr, &viewCtrlr), 0);
  }
  QVCoreView view;
  QVCoreViewController viewCtrlr;
  QVRef<PatternPhoto> photo{new PatternPhoto(300, 200, Pattern)};
  HMEyeDropperToolCtrlr2 tool;
};

TEST_F(Dropper, TheSpotUnderThePointerIsAveraged) {
  EXPECT_EQ(tool.objectName(), QStringLiteral("Eye Dropper Tool"));
  const struct {
    QPointF at;
    _QVRect region;
    int value;  // red, green and blue alike
  } cases[] = {
      {{50.5, 50.5}, {49, 49, 3, 3}, 255},
      {{200.5, 100.5}, {199, 99, 3, 3}, 128},
      // Against the black column: one third black.
      {{1.5, 50.5}, {0, 49, 3, 3}, 170},
      // At the corner the spot is clipped to the photo: 2 x 2, three of four black.
      {{0.5, 0.5}, {0, 0, 2, 2}, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
    QVColor colour;
    ASSERT_TRUE(tool.calcColor(viewCtrlr.world100ToLocal(c.at), colour));
    EXPECT_EQ(colour.red(), c.value);
    EXPECT_EQ(colour.green(), c.value);
    EXPECT_EQ(colour.blue(), c.value);
    EXPECT_EQ(colour.alpha(), 255);
    EXPECT_EQ(photo->lastScale, 1.0f);
    EXPECT_EQ(photo->lastRegion.x, c.region.x);
    EXPECT_EQ(photo->lastRegion.y, c.region.y);
    EXPECT_EQ(photo->lastRegion.width, c.region.width);
    EXPECT_EQ(photo->lastRegion.height, c.region.height);
    EXPECT_TRUE(photo->lastHadProfile) << "the plain dropper samples in sRGB";
  }
  HMEyeDropperToolCtrlr2 composite;
  composite.setComposite(true);
  ASSERT_EQ(composite.Init(nullptr, nullptr, &viewCtrlr), 0);
  QVColor colour;
  ASSERT_TRUE(composite.calcColor(viewCtrlr.world100ToLocal({50.5, 50.5}), colour));
  EXPECT_EQ(colour.red(), 255);
  EXPECT_FALSE(photo->lastHadProfile) << "the composite dropper samples the working space";
}

TEST_F(Dropper, AGestureTellsWhileMovingAndTheLastColourOnRelease) {
  QList<int> changing, selected;  // the red of each colour told
  QObject::connect(&tool, &HMEyeDropperToolCtrlr2::colorSelectedChanging,
                   [&changing](const QVColor& colour) { changing << colour.red(); });
  QObject::connect(&tool, &HMEyeDropperToolCtrlr2::colorSelected,
                   [&selected](const QVColor& colour) { selected << colour.red(); });
  const QPointF white = viewCtrlr.world100ToLocal({50.5, 50.5});
  const QPointF grey = viewCtrlr.world100ToLocal({200.5, 100.5});
  const QPointF outside = viewCtrlr.world100ToLocal({400, 100});
  tool.mouseMoved(white);  // not pressed: nothing
  EXPECT_TRUE(changing.isEmpty());
  tool.mousePressed(white);
  tool.mouseMoved(grey);
  tool.mouseMoved(outside);  // nothing to sample there
  EXPECT_EQ(changing, QList<int>({255, 128}));
  tool.mouseReleased();
  EXPECT_EQ(selected, QList<int>({128}));
  // A gesture outside the photo, and one whose render fails: the colour before.
  tool.mousePressed(outside);
  tool.mouseReleased();
  photo->failWith = 1001;
  tool.mousePressed(white);
  tool.mouseReleased();
  EXPECT_EQ(changing.size(), 2);
  EXPECT_EQ(selected, QList<int>({128, 128, 128}));
  tool.mouseReleased();  // a release without a press tells nothing
  EXPECT_EQ(selected.size(), 3);
}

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
      {275.5, true, 8},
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
  EXPECT_EQ(changed.size(), 8);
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
