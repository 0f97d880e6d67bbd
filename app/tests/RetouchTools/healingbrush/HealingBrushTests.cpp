// The healing brush: the mode of its next strokes kept in the module's store; its heal editing:
// which part of a heal a point hits (anywhere along a stroke), a drag of its source or destination
// that ends in one new place (or none when it ends where it began), the heal under the pointer,
// and the outlines.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "HMHealingBrushToolCtrlr.h"
#include "KTZSettings.h"

namespace {

using H = HMHealingBrushToolCtrlr;

H::Heal TestHeal() {
  H::Heal heal;
  heal.destination = QPointF(100, 100);
  heal.source = QPointF(100, 160);
  heal.radius = 20;
  return heal;
}

TEST(HealingBrush, TheModeIsKeptInTheModulesStoreAndABadOneIsNeverTaken) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
  auto open = [] {
    return std::make_unique<KTZSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("heal"),
                                         QStringLiteral("edit"));
  };
  H tool;
  EXPECT_EQ(tool.healMode(), H::Mode::kHeal) << "no store";
  tool.setHealMode(3);
  EXPECT_EQ(tool.healMode(), H::Mode::kHeal) << "no store to keep it in";
  auto store = open();
  tool.setSettings(store.get());
  EXPECT_EQ(tool.healMode(), H::Mode::kHeal) << "an empty store";
  const struct {
    int set;
    H::Mode mode;
  } cases[] = {{1, H::Mode::kStamp}, {3, H::Mode::kMove}, {-1, H::Mode::kMove}, {4, H::Mode::kMove},
               {2, H::Mode::kCopy},  {0, H::Mode::kHeal}, {2, H::Mode::kCopy}};
  for (const auto& c : cases) {
    tool.setHealMode(c.set);
    EXPECT_EQ(tool.healMode(), c.mode) << "set " << c.set;
  }
  EXPECT_EQ(store->value("HealingBrushMode").toInt(), 2);
  store->sync();
  // A later session reads the mode back; one written by hand out of range reads as a heal.
  auto again = open();
  H later;
  later.setSettings(again.get());
  EXPECT_EQ(later.healMode(), H::Mode::kCopy);
  for (const char* stored : {"7", "-2", "move"}) {
    again->setValue("HealingBrushMode", QString::fromLatin1(stored));
    EXPECT_EQ(later.healMode(), H::Mode::kHeal) << stored;
  }
}

TEST(HealingBrush, HitTestFindsTheSourceAndTheDestination) {
  H tool;
  tool.setHeal(TestHeal(), true);
  const struct {
    QPointF at;
    double slop;
    H::Part part;
    const char* name;
  } cases[] = {
      {{100, 160}, 0, H::Part::kSource, "source centre"},
      {{119, 160}, 0, H::Part::kSource, "inside the source's edge"},
      {{123, 160}, 0, H::Part::kNone, "just outside the source"},
      {{123, 160}, 4, H::Part::kSource, "outside, within the slop"},
      {{100, 100}, 0, H::Part::kDestination, "destination centre"},
      // Both circles reach (100, 130) with the slop: the source, the one that moves, wins.
      {{100, 130}, 10, H::Part::kSource, "where both reach"},
      {{300, 300}, 4, H::Part::kNone, "elsewhere"},
      {{qInf(), 100}, 4, H::Part::kNone, "no point"},
  };
  for (const auto& c : cases) EXPECT_EQ(tool.hitTest(c.at, c.slop), c.part) << c.name;
  tool.setHeal(TestHeal(), false);
  EXPECT_EQ(tool.hitTest({100, 160}, 0), H::Part::kNone) << "no heal shown";
}

TEST(HealingBrush, DragEndsInOneNewPlaceOfThePartGrabbed) {
  const struct {
    QPointF press, release;
    H::Part part;
    QPointF source, destination;
    const char* name;
  } cases[] = {
      // Grabbed off its centre: the grab's offset is kept; the other part stays.
      {{110, 165}, {170, 205}, H::Part::kSource, {160, 200}, {100, 100}, "source"},
      {{95, 90}, {25, 40}, H::Part::kDestination, {100, 160}, {30, 50}, "destination"},
  };
  for (const auto& c : cases) {
    H tool;
    tool.setHeal(TestHeal(), true);
    ASSERT_TRUE(tool.press(c.press, 4)) << c.name;
    EXPECT_EQ(tool.draggedPart(), c.part) << c.name;
    H::Heal moved;
    ASSERT_TRUE(tool.release(c.release, moved)) << c.name;
    EXPECT_EQ(moved.source, c.source) << c.name;
    EXPECT_EQ(moved.destination, c.destination) << c.name;
    EXPECT_EQ(moved.radius, 20) << c.name;
    EXPECT_FALSE(tool.dragging()) << c.name;
    // Released without a drag under way: nothing.
    EXPECT_FALSE(tool.release({10, 10}, moved)) << c.name;
  }
}

TEST(HealingBrush, PressesOffTheHealAndStillDragsMakeNoChange) {
  H tool;
  tool.setHeal(TestHeal(), true);
  // The photo elsewhere is the brush's.
  EXPECT_FALSE(tool.press({300, 300}, 4));
  EXPECT_FALSE(tool.dragging());
  // Back where it began (under half a pixel off): no change.
  ASSERT_TRUE(tool.press({100, 160}, 4));
  tool.move({140, 200});
  EXPECT_EQ(tool.heal().source, QPointF(140, 200));
  H::Heal moved;
  moved.radius = -1;
  EXPECT_FALSE(tool.release({100.3, 160.2}, moved));
  EXPECT_EQ(moved.radius, -1);
  EXPECT_EQ(tool.heal().source, QPointF(100, 160));
}

TEST(HealingBrush, HealReadAgainDuringADragKeepsTheDrag) {
  H tool;
  tool.setHeal(TestHeal(), true);
  ASSERT_TRUE(tool.press({100, 160}, 0));
  tool.move({100, 200});
  H::Heal other = TestHeal();
  other.source = QPointF(0, 0);
  tool.setHeal(other, true);
  EXPECT_EQ(tool.heal().source, QPointF(100, 200));
  // The heal gone meanwhile (its stroke undone): the drag ends with no change.
  tool.setHeal(other, false);
  H::Heal moved;
  EXPECT_FALSE(tool.release({100, 220}, moved));
  EXPECT_FALSE(tool.shown());
}

// The share of the image's pixels in a box that are not black.
int Marked(const QImage& image, int x0, int y0, int x1, int y1) {
  int marked = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) marked += qGray(image.pixel(x, y)) > 0 ? 1 : 0;
  return marked;
}

// A stroke dragged across the photo: its source and destination are hit anywhere along it (the
// brush's radius about its line), dragged from there, and drawn as its outline; so is another heal's.
TEST(HealingBrush, AStrokeIsHitAndDrawnAlongItsWholeLength) {
  H::Heal stroke = TestHeal();
  stroke.source = QPointF(100, 200);
  stroke.radius = 10;
  stroke.along = {{60, 0}, {60, 40}};
  H tool;
  tool.setHeal(stroke, true);
  const struct {
    QPointF at;
    H::Part part;
    const char* name;
  } cases[] = {
      {{130, 100}, H::Part::kDestination, "the middle of its first stretch"},
      {{168, 120}, H::Part::kDestination, "beside its second"},
      {{130, 205}, H::Part::kSource, "along its source"},
      {{160, 249}, H::Part::kSource, "its source's far end"},
      {{130, 115}, H::Part::kNone, "beyond the brush's reach"},
      {{200, 100}, H::Part::kNone, "past its end"},
  };
  for (const auto& c : cases) EXPECT_EQ(tool.hitTest(c.at, 0), c.part) << c.name;
  // Grabbed at its middle: the whole stroke moves, its shape kept.
  ASSERT_TRUE(tool.press({130, 104}, 0));
  EXPECT_EQ(tool.draggedPart(), H::Part::kDestination);
  H::Heal moved;
  ASSERT_TRUE(tool.release({130, 124}, moved));
  EXPECT_EQ(moved.destination, QPointF(100, 120));
  EXPECT_EQ(moved.source, QPointF(100, 200));
  EXPECT_EQ(moved.along, stroke.along);
  // Its outline: the reach's edge along the line, nothing on the line itself away from the
  // handles; the source's too.
  tool.setHeal(stroke, true);
  QImage image(300, 300, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    tool.draw(painter, [](QPointF canvas) { return canvas; }, 1.0);
  }
  EXPECT_GT(Marked(image, 128, 88, 133, 93), 0) << "the destination's edge along its first stretch";
  EXPECT_GT(Marked(image, 168, 118, 173, 123), 0) << "and beside its second";
  EXPECT_EQ(Marked(image, 125, 97, 136, 104), 0) << "inside it";
  EXPECT_GT(Marked(image, 128, 188, 133, 193), 0) << "the source's edge";
  // Another heal's stroke, not selected: pressed along it, it is selected and dragged.
  tool.setHeals({TestHeal(), stroke}, 0);
  H::Part part = H::Part::kNone;
  EXPECT_EQ(tool.heldAt({165, 130}, 0, part), 1);
  EXPECT_EQ(part, H::Part::kDestination);
}

TEST(HealingBrush, DrawsBothOutlinesAtTheViewsScale) {
  H tool;
  tool.setHeal(TestHeal(), true);
  QImage image(200, 300, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    // The view at 50 % with the canvas's origin at (50, 50).
    tool.draw(painter, [](QPointF canvas) { return QPointF(50, 50) + canvas * 0.5; }, 0.5);
  }
  // The circles of radius 10 about (100, 100) and (100, 130); far from them nothing.
  EXPECT_GT(Marked(image, 108, 97, 113, 103), 0) << "destination's edge";
  EXPECT_GT(Marked(image, 108, 127, 113, 133), 0) << "source's edge";
  EXPECT_EQ(Marked(image, 150, 200, 200, 300), 0) << "elsewhere";
  tool.setHeal(TestHeal(), false);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    tool.draw(painter, [](QPointF canvas) { return canvas; }, 1.0);
  }
  EXPECT_EQ(Marked(image, 0, 0, 200, 300), 0) << "no heal shown";
}

TEST(HealingBrush, APressOnAnotherHealsDestinationSelectsItAndDragsIt) {
  H::Heal other;
  other.destination = QPointF(300, 100);
  other.source = QPointF(300, 40);
  other.radius = 15;
  H tool;
  tool.setHeals({TestHeal(), other}, 0);
  H::Part part = H::Part::kNone;
  const struct {
    QPointF at;
    int held;
    H::Part part;
    const char* name;
  } cases[] = {
      {{100, 160}, 0, H::Part::kSource, "the selected heal's source"},
      {{310, 100}, 1, H::Part::kDestination, "the other's destination"},
      {{300, 40}, -1, H::Part::kNone, "the other's source, not shown"},
      {{200, 200}, -1, H::Part::kNone, "no heal"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tool.heldAt(c.at, 2, part), c.held) << c.name;
    EXPECT_EQ(part, c.part) << c.name;
  }
  ASSERT_TRUE(tool.press({305, 100}, 2));
  EXPECT_EQ(tool.target(), 1);
  tool.move({355, 120});
  // A heal read again during the drag keeps the drag's places.
  tool.setHeals({TestHeal(), other}, 0);
  H::Heal moved;
  ASSERT_TRUE(tool.release({355, 120}, moved));
  EXPECT_EQ(moved.destination, QPointF(350, 120));
  EXPECT_EQ(moved.source, QPointF(300, 40));
  EXPECT_EQ(tool.target(), 1);
  EXPECT_EQ(tool.heal().destination, QPointF(350, 120));
  // Its heal gone (undone) during a drag: the drag ends with nothing to record.
  ASSERT_TRUE(tool.press({350, 120}, 2));
  tool.setHeals({TestHeal()}, -1);
  EXPECT_FALSE(tool.dragging());
  EXPECT_FALSE(tool.release({400, 120}, moved));
}

TEST(HealingBrush, DrawsTheOtherHealsDestinationsOnly) {
  H::Heal other;
  other.destination = QPointF(100, 400);
  other.source = QPointF(100, 500);
  other.radius = 20;
  H tool;
  tool.setHeals({TestHeal(), other}, 0);
  QImage image(200, 300, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    tool.draw(painter, [](QPointF canvas) { return QPointF(50, 50) + canvas * 0.5; }, 0.5);
  }
  // The other heal's destination: a circle of radius 10 about (100, 250); its source about
  // (100, 300) is not drawn, nor handles at its centre.
  EXPECT_GT(Marked(image, 108, 247, 113, 253), 0) << "the other's destination";
  EXPECT_EQ(Marked(image, 97, 247, 103, 253), 0) << "no handle on the other";
  EXPECT_EQ(Marked(image, 85, 285, 115, 300), 0) << "the other's source";
  EXPECT_GT(Marked(image, 108, 127, 113, 133), 0) << "the selected heal's source";
  // The overlay set to the selected heal only: the other is not drawn, yet a press on its place
  // still picks it.
  tool.setOthersShown(false);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    tool.draw(painter, [](QPointF canvas) { return QPointF(50, 50) + canvas * 0.5; }, 0.5);
  }
  EXPECT_EQ(Marked(image, 108, 247, 113, 253), 0) << "the other's destination hidden";
  EXPECT_GT(Marked(image, 108, 127, 113, 133), 0) << "the selected heal's source";
  H::Part part = H::Part::kNone;
  EXPECT_EQ(tool.heldAt(QPointF(100, 400), 0.0, part), 1);
  EXPECT_EQ(part, H::Part::kDestination);
}

// The pointer over a heal with nothing pressed: that heal is drawn whole (its source too), as a
// press there would take it; off every heal, during a drag, in transform mode or once the heal is
// gone, none.
TEST(HealingBrush, TheHealUnderThePointerIsDrawnWholeAsAPressThereWouldTakeIt) {
  H::Heal other;
  other.destination = QPointF(100, 400);
  other.source = QPointF(100, 500);
  other.radius = 20;
  H tool;
  tool.setHeals({TestHeal(), other}, 0);
  const struct {
    QPointF at;
    int hover;
    H::Part part;
    bool changed;
    const char* what;
  } cases[] = {
      {{200, 200}, -1, H::Part::kNone, false, "no heal"},
      {{110, 400}, 1, H::Part::kDestination, true, "the other's destination"},
      {{112, 402}, 1, H::Part::kDestination, false, "still on it"},
      {{100, 500}, -1, H::Part::kNone, true, "the other's source, not shown: no press takes it there"},
      {{100, 160}, 0, H::Part::kSource, true, "the selected heal's source"},
      {{100, 100}, 0, H::Part::kDestination, true, "its destination"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tool.setHover(c.at, 2), c.changed);
    EXPECT_EQ(tool.hover(), c.hover);
    EXPECT_EQ(tool.hoverPart(), c.part);
  }
  const auto drawn = [&tool] {
    QImage image(200, 400, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    tool.draw(painter, [](QPointF canvas) { return QPointF(50, 50) + canvas * 0.5; }, 0.5);
    return image;
  };
  // Over the other heal: its source, a circle of radius 10 about (100, 300), drawn.
  ASSERT_TRUE(tool.setHover({100, 400}, 0));
  QImage image = drawn();
  EXPECT_GT(Marked(image, 108, 297, 113, 303), 0) << "the hovered heal's source";
  EXPECT_GT(Marked(image, 108, 127, 113, 133), 0) << "the selected heal's source";
  tool.setHover({200, 200}, 0);
  image = drawn();
  EXPECT_EQ(Marked(image, 108, 297, 113, 303), 0) << "off it, its source not drawn";
  // The heal gone when read again: none, and none when it comes back.
  tool.setHover({100, 400}, 0);
  tool.setHeals({TestHeal()}, 0);
  EXPECT_EQ(tool.hover(), -1);
  tool.setHeals({TestHeal(), other}, 0);
  EXPECT_EQ(tool.hover(), -1);
  // During a drag and in transform mode: none.
  ASSERT_TRUE(tool.press({100, 160}, 2));
  tool.setHover({100, 400}, 0);
  EXPECT_EQ(tool.hover(), -1);
  H::Heal moved;
  tool.release({100, 160}, moved);
  tool.setTransformMode(true);
  ASSERT_TRUE(tool.transformMode());
  tool.setHover({100, 400}, 0);
  EXPECT_EQ(tool.hover(), -1);
}

}  // namespace

namespace {

// The selection across the heals read again: kept by what the heal is kept in, else the newest
// left (the heals come in the order they were painted); Escape leaves none until a stroke selects
// its heal.
TEST(HealingBrush, TheSelectedHealStaysSelectedByItsIdAcrossAReadingAgain) {
  int a = 0, b = 0, c = 0;
  auto heal = [](const void* id, double x) {
    H::Heal h = TestHeal();
    h.destination.setX(x);
    h.id = id;
    return h;
  };
  H tool;
  tool.update({heal(&a, 10), heal(&b, 20)}, -1, false);
  EXPECT_EQ(tool.targetId(), &b) << "at first, the newest (none painted here yet)";
  tool.setHeals(tool.heals(), 0);
  tool.update({heal(&c, 30), heal(&a, 10), heal(&b, 20)}, 2, false);
  EXPECT_EQ(tool.targetId(), &a) << "found at its new place";
  EXPECT_EQ(tool.heal().destination.x(), 10);
  tool.update({heal(&b, 20), heal(&c, 30)}, 0, false);
  EXPECT_EQ(tool.targetId(), &c) << "gone (its stroke undone): the newest left";
  tool.selectNone();
  EXPECT_FALSE(tool.shown());
  tool.update({heal(&b, 20), heal(&c, 30)}, 0, false);
  EXPECT_EQ(tool.targetId(), nullptr) << "none asked for stays none";
  tool.update({heal(&b, 20)}, -1, false);
  EXPECT_EQ(tool.targetId(), &b) << "a change of the history (a stroke undone) selects the newest again";
  tool.selectNone();
  tool.update({heal(&b, 20), heal(&c, 30)}, 1, false);
  EXPECT_EQ(tool.targetId(), &c) << "and so does a redo";
  tool.selectNone();
  tool.update({heal(&b, 20), heal(&c, 30), heal(&a, 10)}, 2, true);
  EXPECT_EQ(tool.targetId(), &a) << "a stroke selects its heal";
  tool.setHeals(tool.heals(), 0);
  tool.update({heal(&c, 30), heal(&a, 10)}, -1, true);
  EXPECT_EQ(tool.targetId(), &a) << "the one painted last gone (deleted): the newest left";
  tool.update({}, -1, false);
  EXPECT_FALSE(tool.shown());
}

}  // namespace
