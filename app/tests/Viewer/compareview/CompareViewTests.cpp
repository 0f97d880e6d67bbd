// The compare view's layers: the grid of cells, layers kept by photo across layouts, the frame of
// the most-selected photo, hit positions; zoom and pan linked by the lock (Shift the other way),
// the click toggle, the wheel's bounds, the match button, and the six-step smooth zoom.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BRCompareSmoothZoomLayer.h"
#include "BRCompareViewController.h"
#include "BRCompareViewItem.h"
#include "BRCompareViewItems.h"
#include "BRCompareViewLayer.h"
#include "HMEmitterTypes.h"
#include "HMImageDataProvider.h"
#include "HMSettings.h"
#include "QVCoreView.h"
#include "QVImage.h"

namespace {

// Drives a real compare controller through its public calls and hand-built Qt events, then reads
// the results straight from the layers' fields. A test builds a Rig, usually sets the lock, and
// calls show(), which hands the controller a fresh list of photos and must come before a layer is
// fetched. A layer's mag holds 0 for a fitted photo, so tests that need the real magnification go
// through calcFitMagForLayer() or screenMagForLayer(). The last test needs no controller and steps
// the smooth zoom by hand. Photo numbers count from 1, while layer indexes count from 0.
QVExploreKey Key(int n) { return QVExploreKey(1, n); }

// Makes a photo of w x h whose pixels are a tenth of that each way: 3000 x 2000 is backed by 300 x
// 200. The tests' magnifications and pan distances refer to the original rect, so large photos
// cost little memory. Returns null when the image can't be created.
HMImageDataProvider* Provider(int w, int h) {
  QVImageRef image = nullptr;
  if (QVImageCreateWithParams2(_QVRect{0, 0, w / 10, h / 10}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory,
                               &image) != 0)
    return nullptr;
  auto* provider = new HMImageDataProvider();
  provider->setImage(image);
  provider->setOriginalRect(_QVRectF{0, 0, float(w), float(h)});
  // Gives up this function's own reference, once the provider has been handed the image.
  QVImageRelease(image);
  return provider;
}

// The view is declared before the controller that is given its address. Members are destroyed in
// reverse order, so the view is still there while the controller's reference is let go.
struct Rig {
  QVCoreView view;
  QVRef<BRCompareViewController> controller{new BRCompareViewController(nullptr, nullptr, nullptr)};
  QVRef<BRCompareViewItems> items{new BRCompareViewItems()};

  explicit Rig(QSize size = QSize(1600, 900)) {
    view.resize(size);
    controller->setView(&view);
    controller->activate();
  }
  // Photos 1..n (3000 x 2000 each unless sizes are given), the first most selected.
  void show(const std::vector<int>& photos, int most, const std::vector<QSize>& sizes = {}) {
    // The list is reused, so a second show() in one test replaces the photos while the controller
    // and its layers carry on. The tests of surviving layers rely on this.
    items->clear();
    int index = 0;
    for (int n : photos) {
      QVRef<BRCompareViewItem> item(new BRCompareViewItem(Key(n)));
      // Reads the size before the next line advances index, so both belong to the same photo.
      // Photos past the end of sizes get the default.
      const QSize size = size_t(index) < sizes.size() ? sizes[size_t(index)] : QSize(3000, 2000);
      item->index = index++;
      QVRef<HMImageDataProvider> provider(Provider(size.width(), size.height()));
      item->setDocCtrlr(provider.get());
      items->add(item.get());
    }
    items->setMostSelected(Key(most));
    BRCompareViewItems* copy = nullptr;
    // The controller receives a separate list, so the clear() at the next show() works on the
    // rig's own. The reference obtained here is released once the list is handed over.
    items->createCopy(copy);
    controller->setCompareItems(copy);
    copy->Release();
  }
  BRCompareViewLayer* layer(int i) const { return controller->layerAt(i); }
};

// The grid follows the view's shape as well as the count: three photos make 3 x 1 in a wide view,
// 1 x 3 in a tall one and 2 x 2 in a square one. Cells may stay empty, as with five photos in 3 x
// 2.
TEST(CompareViewLayout, TheGridOfCells) {
  struct Case {
    QSize view;
    int count, columns, rows;
  } cases[] = {{{1600, 900}, 1, 1, 1},  {{1600, 900}, 2, 2, 1},  {{1600, 900}, 3, 3, 1}, {{1600, 900}, 4, 2, 2},
               {{1600, 900}, 5, 3, 2},  {{1600, 900}, 12, 4, 3}, {{900, 1600}, 2, 1, 2}, {{900, 1600}, 3, 1, 3},
               {{1000, 1000}, 3, 2, 2}, {{1600, 900}, 15, 5, 3}};
  for (const Case& c : cases) {
    Rig rig(c.view);
    std::vector<int> photos;
    for (int i = 1; i <= c.count; ++i) photos.push_back(i);
    rig.show(photos, 1);
    EXPECT_EQ(rig.controller->columnCount(), c.columns)
        << c.count << " in " << c.view.width() << "x" << c.view.height();
    EXPECT_EQ(rig.controller->rowCount(), c.rows) << c.count;
    EXPECT_EQ(rig.controller->compareLayerCount(), c.count);
  }
  Rig one;
  one.show({1}, 1);
  // The inset is 5 pixels on each side: 1600 - 2 * 5 = 1590 and 900 - 2 * 5 = 890.
  EXPECT_EQ(one.layer(0)->frame(), QRectF(5, 5, 1590, 890)) << "one photo fills the view less the inset";
}

TEST(CompareViewLayout, ASurvivingPhotoKeepsItsLayerMagnificationAndCentre) {
  Rig rig;
  rig.show({1, 2, 3}, 2);
  BRCompareViewLayer* second = rig.controller->layerForExploreKey(Key(2));
  ASSERT_NE(second, nullptr);
  // Written straight into the layer, past the controller, so that these odd values can only still
  // be there later if the same layer was kept.
  second->mag = 0.7f;
  second->centerRI = QPointF(0.3, 0.6);
  rig.show({2, 4}, 2);
  EXPECT_EQ(rig.controller->compareLayerCount(), 2) << "the surplus layers went";
  // Compares pointers: the photo keeps the very same layer object, although its position moves
  // from index 1 to index 0.
  EXPECT_EQ(rig.controller->layerForExploreKey(Key(2)), second);
  EXPECT_EQ(second->index, 0);
  EXPECT_FLOAT_EQ(second->mag, 0.7f);
  EXPECT_EQ(second->centerRI, QPointF(0.3, 0.6));
  EXPECT_EQ(rig.controller->layerForExploreKey(Key(4))->mag, 0.0f) << "a new photo starts fitted";
  // The frame only on the most-selected photo.
  EXPECT_TRUE(second->highlighted);
  EXPECT_FALSE(rig.controller->layerForExploreKey(Key(4))->highlighted);
  EXPECT_EQ(second->highlightWidthPx, 6.0);
  EXPECT_EQ(rig.controller->mostSelectedLayer(), second);
}

// Four photos in this view make a 2 x 2 grid numbered along the rows, so the top right is 1 and
// the bottom right is 3. A point on the view's left or top edge belongs to no cell and gives -1.
TEST(CompareViewLayout, IndexForPoint) {
  Rig rig;
  rig.show({1, 2, 3, 4}, 1);
  EXPECT_EQ(rig.controller->indexForPoint(QPointF(0, 100)), -1);
  EXPECT_EQ(rig.controller->indexForPoint(QPointF(100, 0)), -1);
  EXPECT_EQ(rig.controller->indexForPoint(QPointF(100, 100)), 0);
  EXPECT_EQ(rig.controller->indexForPoint(QPointF(1500, 100)), 1);
  EXPECT_EQ(rig.controller->indexForPoint(QPointF(1500, 800)), 3);
}

QMouseEvent Mouse(QEvent::Type type, QPointF at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // Follows Qt's convention: the held buttons no longer include the one just released, and a move
  // names no button as its cause.
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  return QMouseEvent(type, at, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, mods);
}

// Press, moves every 8 ms in steps of the given size, release.
void Drag(BRCompareViewController& c, QPointF from, QPointF to, int steps,
          Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent press = Mouse(QEvent::MouseButtonPress, from, mods);
  c.mousePressEvent(&press);
  for (int i = 1; i <= steps; ++i) {
    // The last step lands exactly on the end point, so the release adds no distance of its own.
    // From (400, 450) to (300, 400) in 10 steps, the first move is at (390, 445).
    const QPointF at = from + (to - from) * (double(i) / steps);
    QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::LeftButton, mods);
    c.mouseMoveEvent(&move);
    // Besides spacing the moves in time, the wait runs the event loop, so timers and queued work
    // get their turn in mid-drag.
    QTest::qWait(8);
  }
  QMouseEvent release = Mouse(QEvent::MouseButtonRelease, to, mods);
  c.mouseReleaseEvent(&release);
}

TEST(CompareViewZoom, ALockedDragPansAllAlikeAndShiftPansOne) {
  for (bool shift : {false, true}) {
    Rig rig;
    rig.controller->onLockPanZoomCheckBox(true);
    rig.show({1, 2}, 1);
    BRCompareViewLayer* most = rig.layer(0);
    BRCompareViewLayer* other = rig.layer(1);
    // The two photos start at different magnifications, so the test can tell whether the drag
    // brings the second one to the first one's.
    rig.controller->zoomToMagUpdate(most, 1.0f, false);
    rig.controller->zoomToMagUpdate(other, 0.8f, false);
    // Taken after both zooms, so that the differences below measure the drag alone.
    const QPointF mostBefore = most->centerRI, otherBefore = other->centerRI;
    Drag(*rig.controller.get(), QPointF(400, 450), QPointF(300, 400), 10, shift ? Qt::ShiftModifier : Qt::NoModifier);
    // 100 by 50 pixels at 100 % over a 3000 x 2000 photo.
    EXPECT_NEAR(most->centerRI.x() - mostBefore.x(), 100.0 / 3000, 1e-6) << shift;
    // Dragging up and left moves the centre down and right in the photo: 50 / 2000 = 0.025 of its
    // height here, and 100 / 3000, about 0.033, of its width above.
    EXPECT_NEAR(most->centerRI.y() - mostBefore.y(), 50.0 / 2000, 1e-6) << shift;
    if (shift) {
      EXPECT_EQ(other->centerRI, otherBefore) << "Shift pans the most-selected photo alone";
      EXPECT_FLOAT_EQ(other->mag, 0.8f);
    } else {
      EXPECT_FLOAT_EQ(other->mag, 1.0f) << "a linked photo first takes the most-selected magnification";
      EXPECT_EQ(other->centerRI - otherBefore, most->centerRI - mostBefore);
    }
  }
}

TEST(CompareViewZoom, AClickTogglesBetweenFitAndHalf) {
  Rig rig;
  rig.controller->onLockPanZoomCheckBox(false);
  rig.show({1, 2}, 1);
  BRCompareViewLayer* most = rig.layer(0);
  // Press and release at the same point with no move between them count as a click. The same two
  // event objects serve for the second click.
  QMouseEvent press = Mouse(QEvent::MouseButtonPress, QPointF(400, 450));
  QMouseEvent release = Mouse(QEvent::MouseButtonRelease, QPointF(400, 450));
  rig.controller->mousePressEvent(&press);
  rig.controller->mouseReleaseEvent(&release);
  EXPECT_TRUE(rig.controller->animationRunning()) << "animated";
  // Runs the event loop until the animation ends, for at most 5 seconds. The magnification is
  // settled only after that.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.controller->animationRunning(); }, 5000));
  EXPECT_FLOAT_EQ(most->mag, 0.5f);
  EXPECT_EQ(most->panZoomState, 1);
  EXPECT_EQ(rig.layer(1)->mag, 0.0f) << "unlocked: the other photo stays";
  rig.controller->mousePressEvent(&press);
  rig.controller->mouseReleaseEvent(&release);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.controller->animationRunning(); }, 5000));
  // Back at fit the layer stores exactly 0, not the computed fit magnification, and the centre
  // returns to the middle.
  EXPECT_EQ(most->mag, 0.0f);
  EXPECT_EQ(most->centerRI, QPointF(0.5, 0.5));
}

TEST(CompareViewZoom, TheWheelsBoundsAndADeltaOfOne) {
  // The settings object is shared by the whole process, so the option is put to kHMScrollingNone
  // at the end. The checks in between are all EXPECT, which carry on after a failure and so let
  // that line run.
  HMSettings::sharedInstance()->setScrollingControlsOption(kHMScrollingPreviewZoom);
  Rig rig;
  rig.controller->onLockPanZoomCheckBox(true);
  rig.show({1, 2}, 1);
  BRCompareViewLayer* most = rig.layer(0);
  // The starting point has to be computed, because the fitted layer's own mag reads 0.
  const float fit = rig.controller->calcFitMagForLayer(most);
  auto wheel = [&](int pixel, int angle) {
    // Carries a pixel delta and an angle delta. The first call below pairs a pixel delta of 1 with
    // a full angle step of 120 and expects no zoom, so the angle alone must not cause one.
    QWheelEvent event(QPointF(400, 450), QPointF(400, 450), QPoint(0, pixel), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::ScrollUpdate, false);
    rig.controller->wheelEvent(&event);
  };
  wheel(1, 120);
  EXPECT_EQ(most->mag, 0.0f) << "a pixel delta of exactly 1 changes nothing";
  wheel(10, 120);
  EXPECT_NEAR(most->mag, fit + 0.05f, 1e-5);
  EXPECT_FLOAT_EQ(rig.layer(1)->mag, most->mag) << "locked: every layer alike";
  // 200 steps of 0.05 would add 10, far past the ceiling of 4. The same number downwards is enough
  // to reach the floor from there.
  for (int i = 0; i < 200; ++i) wheel(10, 120);
  EXPECT_FLOAT_EQ(most->mag, 4.0f);
  for (int i = 0; i < 200; ++i) wheel(-10, -120);
  // Asks for the magnification on screen, since mag would read 0 if the floor happened to be the
  // fit itself.
  EXPECT_NEAR(rig.controller->screenMagForLayer(most), std::min(fit, 0.25f), 1e-5);
  HMSettings::sharedInstance()->setScrollingControlsOption(kHMScrollingNone);
}

// Linked photos of different sizes fit at different magnifications; the zoom commands and a drag
// keep them at one zoom relative to their fits (the same part of each shows, and a locked drag moves
// each alike), while the wheel adds its fixed step to each photo's own zoom.
TEST(CompareViewZoom, LinkedZoomKeepsPhotosOfDifferentSizesAtOneRelativeZoom) {
  HMSettings::sharedInstance()->setScrollingControlsOption(kHMScrollingPreviewZoom);
  struct Case {
    std::vector<QSize> sizes;
    // A photo number counting from 1, as passed to show(); its layer and size are at most - 1.
    int most;
  } cases[] = {{{{6080, 4032}, {3000, 2000}}, 1},
               {{{6080, 4032}, {3000, 2000}}, 2},
               {{{3000, 2000}, {6080, 4032}, {1600, 1200}, {8256, 5504}}, 3},
               {{{800, 600}, {6000, 4000}, {4000, 6000}, {3000, 2000}}, 2}};
  auto wheel = [](BRCompareViewController& c, int pixel) {
    QWheelEvent event(QPointF(400, 450), QPointF(400, 450), QPoint(0, pixel), QPoint(0, pixel * 12), Qt::NoButton,
                      Qt::NoModifier, Qt::ScrollUpdate, false);
    c.wheelEvent(&event);
  };
  for (const Case& c : cases) {
    std::vector<int> photos;
    for (size_t i = 1; i <= c.sizes.size(); ++i) photos.push_back(int(i));
    // Each photo at its own fit plus step (within its min(fit, 0.25) ... 4).
    auto expectStepped = [&](Rig& rig, float step, const char* what) {
      for (size_t i = 0; i < c.sizes.size(); ++i) {
        BRCompareViewLayer* layer = rig.layer(int(i));
        const float own = rig.controller->calcFitMagForLayer(layer);
        EXPECT_NEAR(rig.controller->screenMagForLayer(layer), std::clamp(own + step, std::min(own, 0.25f), 4.0f), 1e-4)
            << what << ": photo " << c.sizes[i].width() << "x" << c.sizes[i].height() << " of case most " << c.most;
      }
    };
    // Each photo at zoom times its own fit (within 0.01 ... 4).
    auto expectOneZoom = [&](Rig& rig, float zoom, const char* what) {
      for (size_t i = 0; i < c.sizes.size(); ++i) {
        BRCompareViewLayer* layer = rig.layer(int(i));
        const float expected = std::clamp(rig.controller->calcFitMagForLayer(layer) * zoom, 0.01f, 4.0f);
        EXPECT_NEAR(rig.controller->screenMagForLayer(layer), expected, 1e-4)
            << what << ": photo " << c.sizes[i].width() << "x" << c.sizes[i].height() << " of case most " << c.most;
      }
    };
    {
      Rig rig;
      rig.controller->onLockPanZoomCheckBox(true);
      rig.show(photos, c.most, c.sizes);
      BRCompareViewLayer* most = rig.controller->mostSelectedLayer();
      const float fit = rig.controller->calcFitMagForLayer(most);
      // Worked out anew at each call, so every check below compares the others with the
      // most-selected photo's zoom at that moment.
      auto zoom = [&] { return rig.controller->screenMagForLayer(most) / fit; };
      for (int i = 0; i < 10; ++i) wheel(*rig.controller.get(), 10);
      EXPECT_NEAR(rig.controller->screenMagForLayer(most), fit + 0.5f, 1e-4);
      // No photo comes near 4 here: 800 x 600 in a cell 450 high fits at 0.75 at most. Nothing is
      // cut off, so four steps back leave exactly 0.3.
      expectStepped(rig, 0.5f, "ten wheel steps up");
      for (int i = 0; i < 4; ++i) wheel(*rig.controller.get(), -10);
      expectStepped(rig, 0.3f, "four back");
      // The wheel has left the photos at different relative zooms: fits of 0.1 and 0.25 plus 0.3
      // are 4 and 2.2 times the fit. The command has to bring them to one zoom again, that of the
      // most-selected photo.
      rig.controller->zoomInSelectedLayer(false);
      EXPECT_GT(zoom(), (fit + 0.3f) / fit);
      expectOneZoom(rig, zoom(), "a zoom-in command");
      // A drag, and the release after it, keep the zoom; each photo of the most-selected photo's
      // shape moves by the same part of itself.
      std::vector<QPointF> before;
      for (size_t i = 0; i < c.sizes.size(); ++i) before.push_back(rig.layer(int(i))->centerRI);
      // Starts inside the most-selected photo's own cell, which differs from case to case.
      const QPointF start = most->frame().center();
      Drag(*rig.controller.get(), start, start + QPointF(-60, -36), 5);
      expectOneZoom(rig, zoom(), "a drag");
      const QPointF moved = most->centerRI - before[size_t(c.most - 1)];
      // Makes sure the drag really moved something; otherwise the comparisons below would pass
      // with all distances at zero.
      EXPECT_GT(moved.x(), 0.0);
      const QSize shape = c.sizes[size_t(c.most - 1)];
      for (size_t i = 0; i < c.sizes.size(); ++i) {
        // Photos of another shape are left out, as they need not move by the same part. 6080 x
        // 4032 (1.508) is compared with 3000 x 2000 (1.5), but 1600 x 1200 (1.333) is not.
        if (std::fabs(double(c.sizes[i].width()) / c.sizes[i].height() - double(shape.width()) / shape.height()) > 0.01)
          continue;
        const QPointF d = rig.layer(int(i))->centerRI - before[i];
        // Within the 1 % the shapes may differ by.
        EXPECT_NEAR(d.x(), moved.x(), 0.01 * std::fabs(moved.x())) << "a drag: photo " << i;
        EXPECT_NEAR(d.y(), moved.y(), 0.01 * std::fabs(moved.y())) << "a drag: photo " << i;
      }
      // Down to the floor: each photo stops at its own min(fit, 0.25).
      for (int i = 0; i < 200; ++i) wheel(*rig.controller.get(), -10);
      // The 200 steps take off 10 in all, more than the largest magnification of 4, so every photo
      // reaches its floor wherever it started.
      for (size_t i = 0; i < c.sizes.size(); ++i) {
        BRCompareViewLayer* layer = rig.layer(int(i));
        const float own = rig.controller->calcFitMagForLayer(layer);
        EXPECT_NEAR(rig.controller->screenMagForLayer(layer), std::min(own, 0.25f), 1e-4) << i;
      }
    }
    {
      // The match button, with the lock off, gives every photo the most-selected photo's zoom.
      Rig rig;
      rig.controller->onLockPanZoomCheckBox(false);
      rig.show(photos, c.most, c.sizes);
      BRCompareViewLayer* most = rig.controller->mostSelectedLayer();
      const float fit = rig.controller->calcFitMagForLayer(most);
      // With the lock off this zooms one photo alone, leaving the others for the button to bring
      // along. The magnification passed is absolute, hence fit * 1.5 for a relative zoom of 1.5.
      rig.controller->zoomToMagUpdate(most, fit * 1.5f, false);
      rig.controller->onSyncButton();
      expectOneZoom(rig, 1.5f, "the match button");
    }
    {
      Rig rig;
      rig.controller->onLockPanZoomCheckBox(true);
      rig.show(photos, c.most, c.sizes);
      BRCompareViewLayer* most = rig.controller->mostSelectedLayer();
      const float fit = rig.controller->calcFitMagForLayer(most);
      auto gesture = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, QPointF(400, 450),
                                  QPointF(400, 450), QPointF(400, 450), value, QPointF());
        rig.controller->nativeGestureEvent(&event);
      };
      gesture(Qt::BeginNativeGesture, 0);
      // Each update of 0.5 multiplies the zoom by 1 + 0.5, so four give 1.5 * 1.5 * 1.5 * 1.5 =
      // 5.0625.
      for (int i = 0; i < 4; ++i) gesture(Qt::ZoomNativeGesture, 0.5);
      // Checked without a clamp, which holds as long as the most-selected photo fits below 4 /
      // 5.0625, about 0.79. The largest fit among those photos here stays under that.
      EXPECT_NEAR(rig.controller->screenMagForLayer(most), fit * 5.0625f, 1e-4);
      expectOneZoom(rig, 5.0625f, "a pinch");
      gesture(Qt::EndNativeGesture, 0);
      expectOneZoom(rig, 5.0625f, "the pinch's end");
    }
  }
  HMSettings::sharedInstance()->setScrollingControlsOption(kHMScrollingNone);
}

TEST(CompareViewZoom, TheMatchButtonCopiesWithTheLockOff) {
  Rig rig;
  rig.controller->onLockPanZoomCheckBox(false);
  rig.show({1, 2, 3}, 2);
  BRCompareViewLayer* most = rig.controller->mostSelectedLayer();
  // Set directly on the layer, away from the middle, so that the centre is seen to be copied along
  // with the magnification.
  most->centerRI = QPointF(0.2, 0.7);
  rig.controller->zoomToMagUpdate(most, 1.5f, false);
  rig.controller->onSyncButton();
  for (int i = 0; i < 3; ++i) {
    // The three photos have the same size and so the same fit, which is why one relative zoom
    // means the same absolute 1.5 for each.
    EXPECT_FLOAT_EQ(rig.layer(i)->mag, 1.5f) << i;
    EXPECT_EQ(rig.layer(i)->centerRI, QPointF(0.2, 0.7)) << i;
    EXPECT_EQ(rig.layer(i)->panZoomState, 2) << i;
  }
}

TEST(CompareViewZoom, TheSpaceBarTapsAndHolds) {
  Rig rig;
  rig.controller->onLockPanZoomCheckBox(false);
  rig.show({1, 2}, 1);
  BRCompareViewLayer* most = rig.layer(0);
  auto key = [&](QEvent::Type type, bool repeat) {
    // The repeat flag marks a press as keyboard auto-repeat, which is how a held bar is told from
    // a tap.
    QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QString(), repeat);
    if (type == QEvent::KeyPress)
      rig.controller->keyPressEvent(&event);
    else
      rig.controller->keyReleaseEvent(&event);
  };
  // A tap toggles once: to 0.5, and a second tap back to fit.
  key(QEvent::KeyPress, false);
  key(QEvent::KeyRelease, false);
  // Read at once, with no wait: the space bar's zoom takes effect directly, where a click's is
  // animated.
  EXPECT_FLOAT_EQ(most->mag, 0.5f);
  key(QEvent::KeyPress, false);
  key(QEvent::KeyRelease, false);
  EXPECT_EQ(most->mag, 0.0f);
  // Held: the other zoom shows only while the bar is down.
  key(QEvent::KeyPress, false);
  // The repeat must not toggle again. It only marks the bar as held, so that the release brings
  // back the fit instead of leaving 0.5.
  key(QEvent::KeyPress, true);
  EXPECT_FLOAT_EQ(most->mag, 0.5f);
  key(QEvent::KeyRelease, false);
  EXPECT_EQ(most->mag, 0.0f);
  EXPECT_EQ(rig.layer(1)->mag, 0.0f) << "unlocked: the other photo stays";
}

TEST(CompareViewZoom, APinchZoomsTheLinkedLayersWithinTheirBounds) {
  Rig rig;
  rig.controller->onLockPanZoomCheckBox(true);
  rig.show({1, 2}, 1);
  const float fit = rig.controller->calcFitMagForLayer(rig.layer(0));
  auto gesture = [&](Qt::NativeGestureType type, double value) {
    QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, QPointF(400, 450), QPointF(400, 450),
                              QPointF(400, 450), value, QPointF());
    rig.controller->nativeGestureEvent(&event);
  };
  gesture(Qt::BeginNativeGesture, 0);
  gesture(Qt::ZoomNativeGesture, 0.5);
  gesture(Qt::ZoomNativeGesture, 0.5);
  // Two updates multiply the fit by 1.5 twice, which makes 2.25.
  EXPECT_NEAR(rig.layer(0)->mag, fit * 2.25f, 1e-4);
  EXPECT_FLOAT_EQ(rig.layer(1)->mag, rig.layer(0)->mag) << "locked: both alike";
  for (int i = 0; i < 30; ++i) gesture(Qt::ZoomNativeGesture, 0.5);
  EXPECT_FLOAT_EQ(rig.layer(0)->mag, 4.0f);
  gesture(Qt::EndNativeGesture, 0);
  EXPECT_FLOAT_EQ(rig.layer(0)->mag, 4.0f) << "the end keeps the magnification";
}

TEST(CompareSmoothZoom, SixEqualStepsClampsAndTheEnd) {
  BRCompareSmoothZoomLayer zoom;
  BRCompareSmoothZoomLayer::Params params;
  params.layerMag = 0.25f;
  params.fitMag = 0.25f;
  params.targetMag = 1.0f;
  // The way from 0.25 to 1.0 is 0.75, so six steps are 0.125 each: 0.375, 0.5 and so on up to 1.0.
  // The advance that returns false comes after the sixth and is not recorded.
  ASSERT_TRUE(zoom.zoomToMagStart(params));
  std::vector<float> mags;
  while (zoom.zoomToMagAdvanceFrame()) mags.push_back(zoom.currentMag);
  ASSERT_EQ(mags.size(), 6u);
  for (size_t i = 1; i < mags.size(); ++i) EXPECT_NEAR(mags[i] - mags[i - 1], 0.125f, 1e-5) << i;
  EXPECT_NEAR(zoom.currentMag, 1.0f, 0.01f);
  // The steps have run out, but the zoom counts as going on until zoomEnd() is called, so a new
  // start is refused.
  EXPECT_FALSE(zoom.zoomToMagStart(params)) << "a second zoom during one jumps (the caller sets the target)";
  // The end result must meet the target far more closely than the last animated frame, which may
  // be off by 0.01.
  EXPECT_NEAR(zoom.zoomEnd().mag, 1.0f, 1e-6);
  // The gesture's clamps: 4 at most; 0.01, or the fit when it is the minimum, at least.
  params.layerMag = 1.0f;
  zoom.zoomStart(params);
  zoom.zoomUpdateScale(100.0f);
  EXPECT_FLOAT_EQ(zoom.currentMag, 4.0f);
  zoom.zoomUpdateScale(0.0001f);
  EXPECT_FLOAT_EQ(zoom.currentMag, 0.01f);
  params.fitIsMinimum = true;
  // Started again so that the changed parameters are taken in. With the fit of 0.25 as the
  // minimum, the same tiny scale now stops there instead of at 0.01.
  zoom.zoomStart(params);
  zoom.zoomUpdateScale(0.0001f);
  EXPECT_FLOAT_EQ(zoom.currentMag, 0.25f);
  // Ending exactly at the fit fits and recentres.
  const BRCompareSmoothZoomLayer::Result end = zoom.zoomEnd();
  EXPECT_EQ(end.mag, 0.0f);
  EXPECT_EQ(end.centerRI, QPointF(0.5, 0.5));
  // The target is the magnification shown: nothing to animate.
  params.layerMag = 0.5f;
  params.targetMag = 0.505f;
  // The two differ by only 0.005. The earlier zoom was ended first, so the refusal comes from this
  // small distance and not from a zoom still going on.
  EXPECT_FALSE(zoom.zoomToMagStart(params));
}

}  // namespace
