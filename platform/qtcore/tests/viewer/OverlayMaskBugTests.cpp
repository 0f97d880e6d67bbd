// The mask bugs' layer: what a point of the view hits (the selected bug's handles, any bug's
// centre), how a drag of each part changes the bug, and the marks it draws.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <vector>

#include "QVCoreViewOverlayMaskBug.h"

namespace {

// A 600 x 400 photo drawn at the view's origin one to one; one radial bug at its middle reaching a
// quarter of the photo across and down.
struct BugView {
  QVRef<QVCoreViewOverlayMaskBug> layer{new QVCoreViewOverlayMaskBug()};
  std::vector<QVPreviewBugModelHolder> bugs;
  // An index into bugs, with -1 for none. The layer asks for it through a callback, so a test can
  // change it between calls.
  int selected = 0;
  // In view points the centre is at (300, 200), the across handle at 300 + 0.25 x 600 = 450 and
  // the down handle at 200 + 0.25 x 400 = 300. The tests' coordinates rest on these numbers.
  BugView() {
    QVPreviewBugModelHolder bug(QVPreviewBugModelCreate());
    QVPreviewBugModelSetBugShape(bug.get(), kQVPreviewBugShapeRadial);
    QVPreviewBugModelSetBugCenterRI(bug.get(), _QVPointF{0.5f, 0.5f});
    QVPreviewBugModelSetHorzRadiusPercent(bug.get(), 0.25f);
    QVPreviewBugModelSetVertExtentPercent(bug.get(), 0.25f);
    QVPreviewBugModelSetRotationAngle(bug.get(), 0.0f);
    bugs.push_back(std::move(bug));
    // This callback and the one for the selection capture this, so a BugView must stay where it
    // was built.
    layer->setBugsCB([this] { return bugs; });
    layer->setPhotoCB([] { return QSize(600, 400); });
    // The two mappings must stay inverses of each other and agree with the photo size above.
    // Returning true says the point could be mapped.
    layer->setMapCBs(
        [](QPointF place, QPointF& view) {
          view = QPointF(place.x() * 600, place.y() * 400);
          return true;
        },
        [](QPointF view, QPointF& place) {
          place = QPointF(view.x() / 600, view.y() / 400);
          return true;
        });
    layer->setSelectedCB([this] { return selected; });
    layer->setVisible(true);
  }
  // Borrowed from the holder in bugs, so it must not outlive the BugView.
  QVPreviewBugModelRef bug() const { return bugs[0].get(); }
};

using Hit = QVCoreViewOverlayMaskBug::Hit;

TEST(OverlayMaskBug, APointHitsTheSelectedBugsHandlesOrAnyCentre) {
  BugView v;
  const struct {
    const char* what;
    int selected;
    QPointF at;
    Hit hit;
  } cases[] = {
      {"the centre", 0, {300, 200}, Hit::kBody},
      {"near the centre", 0, {306, 205}, Hit::kBody},
      {"the across handle", 0, {450, 200}, Hit::kAcross},
      {"the down handle", 0, {300, 300}, Hit::kDown},
      {"the turning handle, beyond the top", 0, {300, 100 - QVCoreViewOverlayMaskBug::kTurnReach}, Hit::kTurn},
      {"the ground", 0, {100, 100}, Hit::kNone},
      {"a handle of a bug not selected", -1, {450, 200}, Hit::kNone},
      {"the centre of a bug not selected", -1, {300, 200}, Hit::kBody},
  };
  for (const auto& c : cases) {
    v.selected = c.selected;
    // Starts at -1 so that a hit has to write the bug's index itself; after a miss the value is
    // not looked at.
    int which = -1;
    EXPECT_EQ(v.layer->hitTest(c.at, &which), c.hit) << c.what;
    if (c.hit != Hit::kNone) EXPECT_EQ(which, 0) << c.what;
  }
}

// With shift the centre moves only along the axis dragged further: (60, 20) keeps the row, (10,
// 80) the column. A handle's distance from the centre becomes the new reach, (480 - 300) / 600 =
// 0.3 across and (340 - 200) / 400 = 0.35 down. The turn is measured from straight up, clockwise,
// so a point right of the centre is a quarter.
TEST(OverlayMaskBug, ADragOfEachPartChangesTheBugAsItMeans) {
  const struct {
    const char* what;
    Hit part;
    QPointF to;
    bool shift;
    double x, y, across, down, turn;
  } cases[] = {
      {"the centre moved", Hit::kBody, {360, 240}, false, 0.6, 0.6, 0.25, 0.25, 0},
      {"the centre kept on its row", Hit::kBody, {360, 220}, true, 0.6, 0.5, 0.25, 0.25, 0},
      {"the centre kept on its column", Hit::kBody, {310, 280}, true, 0.5, 0.7, 0.25, 0.25, 0},
      {"wider", Hit::kAcross, {480, 200}, false, 0.5, 0.5, 0.3, 0.25, 0},
      {"taller", Hit::kDown, {300, 340}, false, 0.5, 0.5, 0.25, 0.35, 0},
      {"turned a quarter", Hit::kTurn, {400, 200}, false, 0.5, 0.5, 0.25, 0.25, M_PI / 2},
  };
  for (const auto& c : cases) {
    // Built anew for each case, since a drag changes the bug and the expected values start from
    // the untouched one.
    BugView v;
    // The drag starts on the bug's centre, given as the view point (300, 200) and as the place
    // (0.5, 0.5).
    ASSERT_TRUE(v.layer->drag(v.bug(), c.part, c.to, {300, 200}, {0.5, 0.5}, c.shift)) << c.what;
    const _QVPointF centre = QVPreviewBugModelGetBugCenterRI(v.bug());
    EXPECT_NEAR(centre.x, c.x, 1e-5) << c.what;
    EXPECT_NEAR(centre.y, c.y, 1e-5) << c.what;
    EXPECT_NEAR(QVPreviewBugModelGetHorzRadiusPercent(v.bug()), c.across, 1e-5) << c.what;
    EXPECT_NEAR(QVPreviewBugModelGetVertExtentPercent(v.bug()), c.down, 1e-5) << c.what;
    EXPECT_NEAR(QVPreviewBugModelGetRotationAngle(v.bug()), c.turn, 1e-5) << c.what;
  }
  // Nothing to map: nothing changes.
  BugView v;
  // The mappings still succeed here, so the empty photo size alone makes the drag return false.
  v.layer->setPhotoCB([] { return QSize(); });
  EXPECT_FALSE(v.layer->drag(v.bug(), Hit::kBody, {360, 240}, {300, 200}, {0.5, 0.5}, false));
  EXPECT_NEAR(QVPreviewBugModelGetBugCenterRI(v.bug()).x, 0.5, 1e-6);
}

TEST(OverlayMaskBug, TheSelectedBugIsOutlinedWithHandlesAndHiddenDrawsNothing) {
  BugView v;
  // Each call paints on a fresh transparent picture, so any alpha above 0 comes from the layer in
  // its present state.
  const auto drawn = [&] {
    QImage picture(600, 400, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    v.layer->draw(painter, nullptr);
    return picture;
  };
  QImage picture = drawn();
  EXPECT_GT(qAlpha(picture.pixel(300, 200)), 0) << "the centre";
  EXPECT_GT(qAlpha(picture.pixel(450, 200)), 0) << "the across handle";
  EXPECT_GT(qAlpha(picture.pixel(300, 300)), 0) << "the down handle";
  // Outside the outline, which spans 150 to 450 across and 100 to 300 down, and away from the
  // handles.
  EXPECT_EQ(qAlpha(picture.pixel(100, 100)), 0);
  // Deselecting takes away the handles but leaves the centre mark, matching what hitTest() can
  // hit.
  v.selected = -1;
  picture = drawn();
  EXPECT_GT(qAlpha(picture.pixel(300, 200)), 0) << "the centre of every bug";
  EXPECT_EQ(qAlpha(picture.pixel(450, 200)), 0) << "no handles unless selected";
  // Hiding overrides the rest: even the centre mark goes, and drawsNothing() agrees with the empty
  // picture.
  v.layer->setVisible(false);
  EXPECT_EQ(qAlpha(drawn().pixel(300, 200)), 0);
  EXPECT_TRUE(v.layer->drawsNothing());
}

}  // namespace
