// The edit view's preview controls over a host with a preview and its zoom slider: the slider's
// range from the fit percentage and its value as a magnification, J held (alone) for clipping,
// the compare toggle (refused with the crop tool) and the display modes, the region settling
// 500 ms after its last change, backgrounds, preview on/off, and the run's Apply and Cancel.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCStackDocCtrlr.h"
#include "PCView.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "ZarvoSmallBigSliderWidget.h"

namespace {

// Packs four characters into one number with the first in the top byte, so "dSin" gives
// 0x6453696E. The parameter is a reference to an array of five, four characters and the
// terminator, so a literal of another length does not compile. The uint8_t casts keep a negative
// char from spreading its sign bits over the other bytes.
constexpr uint32_t FourCC(const char (&c)[5]) {
  return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 | uint32_t(uint8_t(c[3]));
}

class Tools : public KTZToolManager {
 public:
  uint32_t CurrentToolName() const override { return tool; }
  uint32_t tool = 0;
};

// Answers the view from plain fields and records what the view asks of it. Clipping calls and
// exits are kept as lists, so a test can check their order and that none came twice.
class PreviewHost : public KTZHostTestBase {
 public:
  PreviewHost() {
    window.resize(800, 600);
    view = new QVCoreView(&window);
    view->resize(800, 600);
    controller.setView(view);
    slider = new ZarvoSmallBigSliderWidget(&window);
    window.show();
  }
  QWidget* hostWindow() override { return &window; }
  QVCoreViewController* coreViewController() override { return &controller; }
  ZarvoSmallBigSliderWidget* smoothZoomSliderWidget() const override { return slider; }
  QVPreviewDisplayMode displayMode() override { return QVPreviewDisplayMode(mode); }
  void setDisplayMode(QVPreviewDisplayMode m, bool) override { mode = uint32_t(m); }
  void enableClippingMask(bool on) override { clipping << on; }
  KTZToolManager* toolManager() override { return &tools; }
  void setPreviewBackgroundColor(QColor colour) override { background = colour; }
  void setShowPreviewEnabled(bool on) override { preview = on; }
  bool isShowPreviewEnabled() override { return preview; }
  void exitPlugin(KTZExitMode exit) override { exits << int(exit); }
  void updateWindowTitle() override { ++titles; }

  // The view and the slider are created with this window as parent, which owns and deletes them;
  // the raw pointers below only refer to them.
  QWidget window;
  QVCoreView* view = nullptr;
  QVCoreViewController controller;
  ZarvoSmallBigSliderWidget* slider = nullptr;
  Tools tools;
  // Held as a bare number so that tests can set and compare it with FourCC directly.
  uint32_t mode = 0;
  QList<bool> clipping;
  QColor background;
  bool preview = true;
  QList<int> exits;
  int titles = 0;
};

// Runs a real controller and its view against the recording host. The view exists for a test only
// after the personas, the UI and the activation have each returned 0.
class PreviewControls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    edit = QVRef<PCController>(new PCController(history));
    ASSERT_EQ(edit->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
    ASSERT_EQ(edit->setupUI(&host), 0);
    doc = QVRef<PCStackDocCtrlr>(new PCStackDocCtrlr());
    doc->setCanvasRect100(_QVRectF{0, 0, 6000, 4000});
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    ASSERT_EQ(edit->activate(&host, run, nullptr, true, doc.get(), false), 0);
    view = PCView::of(edit.get());
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the activation ends before the UI it ran in is cleaned up.
    edit->deactivate(false);
    edit->cleanup(true);
  }
  // Calls the view's handlers directly, so neither keyboard focus nor Qt's event delivery plays a
  // part. The repeat flag marks the event as auto-repeat, as for a key held down.
  void Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
    QKeyEvent event(type, key, modifiers, QString(), repeat);
    if (type == QEvent::KeyPress)
      view->onKeyPressedEvent(&event);
    else
      view->onKeyReleaseEvent(&event);
  }
  // Members are destroyed in reverse order, so the references to the document and the controller
  // are dropped before the run, the host and the history they were given.
  KTZUndoStack history;
  PreviewHost host;
  KTZRunInfo run;
  QVRef<PCController> edit;
  QVRef<PCStackDocCtrlr> doc;
  PCView* view = nullptr;
};

TEST_F(PreviewControls, TheSliderRunsFromTheFitPercentageAndIsAMagnification) {
  // The slider counts in percent: a fit of 0.37 becomes the minimum 37, and a magnification of 1.5
  // the value 150.
  host.controller.setFitMag(0.37f);
  view->updateZoomControlsByMag(1.5f);
  EXPECT_EQ(host.slider->minimum(), 37);
  EXPECT_EQ(host.slider->maximum(), 400);
  EXPECT_EQ(host.slider->value(), 150);
  EXPECT_GE(host.titles, 1);
  EXPECT_EQ(host.slider->toolTip(), QStringLiteral("Set the preview magnification"));
  // The slider's own moves zoom: a value of 150 is 1.5; release applies the value it rests on.
  view->onZoomSliderPressed();
  EXPECT_TRUE(host.controller.smoothZooming());
  view->onZoomSliderMoved(150);
  // The last move reported 150, so ending at 2.0 rather than 1.5 shows that release reads the
  // slider itself.
  host.slider->setValue(200);
  view->onZoomSliderReleased();
  EXPECT_FALSE(host.controller.smoothZooming());
  EXPECT_FLOAT_EQ(host.controller.magnification(), 2.0f);
}

TEST_F(PreviewControls, ZoomStopsAskForTheirMagnifications) {
  // The fit stop and an unknown code both give 0, which is therefore no magnification to apply as
  // it stands.
  const std::pair<const char*, float> rows[] = {{"zFit", 0}, {"zAct", 1}, {"z100", 1}, {"z50p", 0.5f}, {"z25p", 0.25f},
                                                {"zzzz", 0}};
  // A const char* has lost its length, so the cast restores the array type FourCC takes; it holds
  // only while each code has exactly four characters.
  for (const auto& row : rows)
    EXPECT_FLOAT_EQ(PCView::zoomStopMagnification(QVPreviewZoomStop(FourCC(
                        *reinterpret_cast<const char(*)[5]>(row.first)))),
                    row.second)
        << row.first;
}

TEST_F(PreviewControls, JAloneShowsClippingWhileHeld) {
  // None of these three may reach the host: J with Shift, a repeat with no first press before it,
  // and another key.
  Key(QEvent::KeyPress, Qt::Key_J, Qt::ShiftModifier);
  Key(QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, true);
  Key(QEvent::KeyPress, Qt::Key_K);
  EXPECT_TRUE(host.clipping.isEmpty());
  // The first press switches clipping on, the repeat adds no second call, and the release switches
  // it off.
  Key(QEvent::KeyPress, Qt::Key_J);
  Key(QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, true);
  Key(QEvent::KeyRelease, Qt::Key_J);
  EXPECT_EQ(host.clipping, (QList<bool>{true, false}));
}

TEST_F(PreviewControls, CompareFlipsSingleAndSplitAndTheCropToolRefusesIt) {
  const std::pair<const char*, const char*> rows[] = {
      {"dSin", "dSpH"}, {"dSpH", "dSin"}, {"dSBH", "dSin"}, {"dSBV", "dSin"}, {"dSpV", "dSin"}};
  for (const auto& row : rows) {
    // Set afresh for each row, so no row depends on the one before. Single goes to "dSpH", while
    // the other four modes all fall back to single.
    host.mode = FourCC(*reinterpret_cast<const char(*)[5]>(row.first));
    view->onTogglePreviewCompareMode();
    EXPECT_EQ(host.mode, FourCC(*reinterpret_cast<const char(*)[5]>(row.second))) << row.first;
  }
  // This tool stays current to the end of the test, so the modes chosen by name below are shown to
  // go through where the toggle is refused.
  host.tools.tool = FourCC("P2cr");
  host.mode = FourCC("dSin");
  view->onTogglePreviewCompareMode();
  EXPECT_EQ(host.mode, FourCC("dSin"));
  // The display modes by name.
  view->onPreviewModeLeftRight();
  EXPECT_EQ(host.mode, FourCC("dSBH"));
  view->onPreviewModeTopBottomSplit();
  EXPECT_EQ(host.mode, FourCC("dSpV"));
  view->onPreviewModeSingle();
  EXPECT_EQ(host.mode, FourCC("dSin"));
}

TEST_F(PreviewControls, TheRegionSettlesHalfASecondAfterItsLastChange) {
  // Counted from here, since the setup may already have caused a settling.
  const int settledBefore = edit->roiSettlings();
  QElapsedTimer timer;
  timer.start();
  view->onROIChangedRI();
  // Changes within the delay restart it.
  while (timer.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  // Started just before the second change, so the wait is measured from that one. Had the delay
  // not restarted, the region would settle about 300 ms into this clock and miss the 500 ms bound.
  QElapsedTimer sinceLast;
  sinceLast.start();
  view->onROIChangedRI();
  EXPECT_GE(edit->roiChanges(), 2);
  // The event loop must run for the delay to end; the 5 s limit turns a settling that never comes
  // into a failure instead of a hang.
  while (edit->roiSettlings() == settledBefore && sinceLast.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const qint64 waited = sinceLast.elapsed();
  EXPECT_EQ(edit->roiSettlings(), settledBefore + 1);
  EXPECT_GE(waited, 500);
  EXPECT_LT(waited, 1000);
}

TEST_F(PreviewControls, BackgroundsPreviewAndTheRunsButtons) {
  const std::pair<void (PCView::*)(), QColor> rows[] = {{&PCView::onBlackBackgroundSlot, QColor(0, 0, 0)},
                                                        {&PCView::onDarkGrayBackgroundSlot, QColor(20, 20, 20)},
                                                        {&PCView::onLightGrayBackgroundSlot, QColor(128, 128, 128)},
                                                        {&PCView::onWhiteBackgroundSlot, QColor(255, 255, 255)}};
  for (const auto& row : rows) {
    (view->*row.first)();
    EXPECT_EQ(host.background, row.second);
  }
  // The host starts with the preview on, so the first toggle must switch it off.
  view->onPreviewToggle();
  EXPECT_FALSE(host.preview);
  view->onPreviewToggle();
  EXPECT_TRUE(host.preview);
  view->applySlot();
  view->cancelSlot();
  // Apply leaves with exit mode 2 and Cancel with 1, in the order they were called.
  EXPECT_EQ(host.exits, (QList<int>{2, 1}));
}

}  // namespace
