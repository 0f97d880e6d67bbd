// The window's preview controls and soft proofing: the flags' exclusions and what reaches the
// document's view controller and the module, the display mode, the "Preview Off" overlay, the
// background colours and the soft-proof options without a document.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

#include "HMConstants.h"
#include "HMDoc.h"
#include "DocMgrTestSupport.h"
#include "HMDocMgr.h"
#include "HMEditingUnavailableNotice.h"
#include "HMEmitter.h"
#include "HMEmitterTypes.h"
#include "HMMainWindow.h"
#include "HMOpenInfo.h"
#include "HMSettings.h"
#include "HostWindowHarness.h"
#include "ModuleJournal.h"
#include "HMSoftProof.h"
#include "QVCoreStackSoftProof.h"
#include "QVCoreViewController.h"
#include "ZarvoDisplayModeToolButton.h"
#include "ZarvoPreviewOriginalButton.h"
#include "ui_HMMainWindow.h"

namespace moduletest {
namespace {

// Fixture that puts a document with its own view controller in front of the editing module, so a
// test can call the window and read the result in three places: the window's flags, the
// controller's state and the module's journal. The real window is used; the controller and
// document are plain members, owned here.
class PreviewControls : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here skips the test body, but TearDown still runs.
    ASSERT_TRUE(harness.started());
    ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDProcess));
    window().setToolWellAlwaysOn(true);  // the footer's buttons take clicks without a document
    doc.setViewController(&controller);
    // The main preview type matters: enableClippingMask ignores a document with type none, as
    // DocumentMaskQueriesByFacet checks.
    doc.setPreviewType(kKTZPreviewerMain);
    docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
    // Activating the module and making the document current may already have left entries; a test
    // should see just those it causes.
    ModuleJournal::shared().clear();
  }
  // The document leaves the manager before it goes.
  void TearDown() override { docmgrtest::DocMgrRecorder::CloseAll(); }
  HMMainWindow& window() { return *harness.window(); }
  Ui::HMMainWindow* ui() { return harness.ui(); }
  // The module's notices of preview changes, in order.
  static QStringList Notices() {
    // The journal holds other module operations too. Filtering by the prefix keeps the order of
    // the remaining entries, so a caller can compare the whole list, order included.
    QStringList notices;
    for (const QString& op : ModuleJournal::shared().operations())
      if (op.startsWith(QStringLiteral("didChange"))) notices << op;
    return notices;
  }

  // Members are destroyed in reverse order: the document goes first, then the controller it points
  // to, then the window. Keep this order when adding members.
  HostWindowHarness harness;
  QVCoreViewController controller;
  HMDoc doc;
};

// The field order is what the table's brace lists rely on: {true, false, true, false, false} means
// preview and clipping on, the rest off. The defaulted comparison checks all five at once.
struct Flags {
  bool preview, mask, clipping, peaking, softProof;
  bool operator==(const Flags&) const = default;
};

// Start state × call → the window's flags, the mask button, soft proofing, the controller's
// flags and the module's notices.
TEST_F(PreviewControls, FlagsAndTheirExclusions) {
  using Call = std::function<void(HMMainWindow&)>;
  // One row of the table. Mask, clipping and peaking exclude each other, so no start state has two
  // of them on. An empty notices list is a real expectation: clipping and peaking switch the
  // others off without telling the module, even when the mask goes off.
  struct Case {
    const char* what;
    Flags start;
    Call call;
    Flags end;
    QStringList notices;
  } cases[] = {
      {"mask while clipping",
       {true, false, true, false, false},
       [](HMMainWindow& w) { w.setShowMaskEnabled(true); },
       {true, true, false, false, false},
       {"didChangeMaskPreviewMode"}},
      {"mask while peaking",
       {true, false, false, true, false},
       [](HMMainWindow& w) { w.setShowMaskEnabled(true); },
       {true, true, false, false, false},
       {"didChangeMaskPreviewMode"}},
      {"clipping while mask, proofing",
       {true, true, false, false, true},
       [](HMMainWindow& w) { w.setShowClippingEnabled(true); },
       {true, false, true, false, true},
       {}},
      {"peaking while clipping",
       {true, false, true, false, false},
       [](HMMainWindow& w) { w.setShowFocusPeakingEnabled(true); },
       {true, false, false, true, false},
       {}},
      {"mask off while proofing",
       {true, false, false, false, true},
       [](HMMainWindow& w) { w.setShowMaskEnabled(false); },
       {true, false, false, false, false},
       {"didChangeSoftProofMode", "didChangeMaskPreviewMode"}},
      {"preview off while proofing",
       {true, false, false, false, true},
       [](HMMainWindow& w) { w.setShowPreviewEnabled(false); },
       {false, false, false, false, false},
       {"didChangeSoftProofMode", "didChangePreviewMode"}},
      {"background while proofing",
       {true, false, false, false, true},
       [](HMMainWindow& w) { w.previewBackgroundColorLightGray(); },
       {true, false, false, false, false},
       {"didChangeSoftProofMode"}},
      {"toggle proofing on",
       {false, true, false, false, false},
       [](HMMainWindow& w) { w.toggleSoftProof(); },
       {true, false, false, false, true},
       {"didChangeMaskPreviewMode", "didChangePreviewMode", "didChangeSoftProofMode"}},
      {"toggle proofing off",
       {true, true, false, false, true},
       [](HMMainWindow& w) { w.toggleSoftProof(); },
       {true, true, false, false, false},
       {"didChangeSoftProofMode"}},
  };
  for (const Case& c : cases) {
    // Proofing goes off first and is set last, because switching the mask or the preview off ends
    // it. Set earlier, it would be lost in a row such as {true, false, false, false, true}, where
    // the mask is set to false on the way. Every flag is written, so nothing carries over from the
    // row before.
    window().setSoftProofEnabled(false);
    window().setShowPreviewEnabled(c.start.preview);
    window().setShowMaskEnabled(c.start.mask);
    window().setShowClippingEnabled(c.start.clipping);
    window().setShowFocusPeakingEnabled(c.start.peaking);
    window().setSoftProofEnabled(c.start.softProof);
    // Building the start state sends notices as well, even for a mask that was already off, so the
    // journal is emptied just before the call under test.
    ModuleJournal::shared().clear();
    const int repaints = controller.repaintCount();
    c.call(window());
    const Flags end{window().isShowPreviewEnabled(), window().isShowMaskEnabled(), window().isShowClippingEnabled(),
                    window().isShowFocusPeakingEnabled(), window().isSoftProofEnabled()};
    // The toggle does more than the plain setter. Toggling on from {false, true, false, false,
    // false} turns the preview on and the mask off, while setSoftProofEnabled(true) leaves the
    // mask alone, which is how two rows can start with both on.
    EXPECT_TRUE(end == c.end) << c.what;
    EXPECT_EQ(ui()->mMaskModeButton->isChecked(), c.end.mask) << c.what;
    EXPECT_EQ(ui()->mSoftProofButton->isChecked(), c.end.softProof) << c.what;
    EXPECT_EQ(controller.showMask(), c.end.mask) << c.what;
    EXPECT_EQ(controller.showClipping(), c.end.clipping) << c.what;
    EXPECT_EQ(controller.showFocusPeaking(), c.end.peaking) << c.what;
    EXPECT_EQ(controller.showPreview(), c.end.preview) << c.what;
    // The controller has no separate proofing flag to compare: a soft-proof object is present
    // while proofing is on and null when it is off.
    EXPECT_EQ(controller.softProof() != nullptr, c.end.softProof) << c.what;
    // At least one repaint is required; the exact number is left open, since one call may change
    // several flags.
    EXPECT_GT(controller.repaintCount(), repaints) << c.what;
    EXPECT_EQ(Notices(), c.notices) << c.what;
  }
  // Proofing takes its own background; off again, the stored one comes back.
  window().setSoftProofEnabled(true);
  EXPECT_EQ(controller.backgroundColor(), window().softProof()->paperColor());
  window().setSoftProofEnabled(false);
  // This grey is the one previewBackgroundColorLightGray sets, which a row of the table has
  // called.
  EXPECT_EQ(controller.backgroundColor(), QColor(128, 128, 128));
  // The count covers soft-proof objects from all the switching on and off above, so one kept alive
  // by any row would show here.
  EXPECT_EQ(QVCoreStackSoftProof::liveCount(), 0);
}

TEST_F(PreviewControls, DisplayModeNeedsADocument) {
  QSignalSpy changed(HMEmitter::getSharedInstance(), &HMEmitter::displayModeChanged);
  // Adding the button connects it to the window; from here a choice made on it reaches the window,
  // the controller and the emitter.
  window().addDisplayModeButton(nullptr);
  const QVPreviewDisplayMode split = QVPreviewDisplayMode(HMFourCC("dSBV"));
  ui()->mDisplayModeButton->chooseDisplayMode(split);
  EXPECT_EQ(uint32_t(window().displayMode()), HMFourCC("dSBV"));
  EXPECT_EQ(controller.displayMode(), HMFourCC("dSBV"));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(window().afterDisplayFacet(), 16);
  window().setDisplayMode(split, true);  // no change: not announced again
  EXPECT_EQ(changed.count(), 1);

  // With no current document the request for another mode is dropped, and the window keeps the one
  // it had.
  docmgrtest::DocMgrRecorder::CloseAll();
  window().setDisplayMode(QVPreviewDisplayMode(HMFourCC("dSpH")), true);
  EXPECT_EQ(uint32_t(window().displayMode()), HMFourCC("dSBV"));
  docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
  // Removing the button resets both the window and the button to dSin, besides cutting the
  // connection.
  window().removeDisplayModeButton(nullptr);
  EXPECT_EQ(uint32_t(window().displayMode()), HMFourCC("dSin"));
  EXPECT_EQ(uint32_t(ui()->mDisplayModeButton->displayMode()), HMFourCC("dSin"));
  // The choice differs from the current dSin, so a connection still in place would show as dSBV.
  ui()->mDisplayModeButton->chooseDisplayMode(split);  // disconnected
  EXPECT_EQ(uint32_t(window().displayMode()), HMFourCC("dSin"));
}

// The overlay lives between adding and removing the preview button; the button toggles the
// preview and names it.
TEST_F(PreviewControls, PreviewButtonAndOverlay) {
  EXPECT_EQ(window().previewOffOverlay(), nullptr);
  window().addPreviewButton(nullptr, nullptr);
  HMPreviewOffOverlay* overlay = window().previewOffOverlay();
  ASSERT_NE(overlay, nullptr);
  // The overlay is tied to the current document's controller, not to the window's own.
  EXPECT_EQ(overlay->controller(), &controller);
  EXPECT_EQ(overlay->text(), QStringLiteral("Preview Off"));
  window().setPreviewButtonState(false, true);
  // The button is checked while the preview is off, the reverse of the state passed in: false
  // gives checked, "Original" and a visible overlay; true gives "Preview" and a hidden one.
  EXPECT_TRUE(ui()->mPreviewButton->isChecked());
  EXPECT_EQ(ui()->mPreviewButton->text(), QStringLiteral("Original"));
  EXPECT_FALSE(overlay->isHidden());
  EXPECT_EQ(overlay->displayMode(), uint32_t(window().displayMode()));
  window().setPreviewButtonState(true, true);
  EXPECT_EQ(ui()->mPreviewButton->text(), QStringLiteral("Preview"));
  EXPECT_TRUE(overlay->isHidden());
  ui()->mPreviewButton->click();
  EXPECT_FALSE(window().isShowPreviewEnabled());
  EXPECT_FALSE(controller.showPreview());
  window().removePreviewButton();
  EXPECT_EQ(window().previewOffOverlay(), nullptr);
  // The preview is off at this point, so a click that still reached the window would turn it on
  // again.
  ui()->mPreviewButton->click();
  EXPECT_FALSE(window().isShowPreviewEnabled());
}

// Without a document the options are stored and no view is touched; the mask queries answer
// none.
TEST_F(PreviewControls, SoftProofOptionsWithoutADocument) {
  docmgrtest::DocMgrRecorder::CloseAll();
  // The window's own controller is a different object from the fixture's, so both are watched for
  // repaints. Its count may already be above zero, hence the baseline; the fixture's must still be
  // exactly 0.
  QVCoreViewController* own = window().coreViewController();
  const int repaints = own->repaintCount();
  window().setSoftProofProfileName(QStringLiteral("Printer.icc"));
  window().setSoftProofIntent(2);
  window().setSoftProofSimulatePaperAndInk(true);
  window().setSoftProofGamutCheck(true);
  EXPECT_EQ(window().softProofProfileName(), QStringLiteral("Printer.icc"));
  EXPECT_EQ(window().softProofIntent(), 2);
  EXPECT_TRUE(window().softProofSimulatePaperAndInk());
  EXPECT_TRUE(window().softProofGamutCheck());
  EXPECT_EQ(controller.repaintCount(), 0);
  EXPECT_EQ(own->repaintCount(), repaints);
  EXPECT_FALSE(window().clippingEnabled());
  EXPECT_FALSE(window().focusPeakingEnabled());
  // The preview alone falls back to the window's own controller.
  window().setShowPreviewEnabled(false);
  EXPECT_FALSE(own->showPreview());
  window().setShowPreviewEnabled(true);
}

// clippingEnabled and focusPeakingEnabled read the mask mode stored for a facet, unlike
// isShowClippingEnabled and isShowFocusPeakingEnabled, which read the window's flags.
TEST_F(PreviewControls, DocumentMaskQueriesByFacet) {
  window().setDisplayMode(QVPreviewDisplayMode(HMFourCC("dSBH")), false);
  window().setMaskMode(kQVPreviewContentClippingMask, 8);
  EXPECT_TRUE(window().clippingEnabled());
  EXPECT_FALSE(window().focusPeakingEnabled());
  // A facet holds one mask mode, so peaking replaces the clipping mode set on facet 8 before.
  window().setMaskMode(kQVPreviewContentFocusPeaking, 8);
  EXPECT_TRUE(window().focusPeakingEnabled());
  EXPECT_EQ(window().maskMode(8), uint32_t(kQVPreviewContentFocusPeaking));
  // Only a document in the main preview takes the clipping switch.
  doc.setPreviewType(kKTZPreviewerNone);
  window().enableClippingMask(true);
  EXPECT_FALSE(window().isShowClippingEnabled());
  doc.setPreviewType(kKTZPreviewerMain);
  window().enableClippingMask(true);
  EXPECT_TRUE(window().isShowClippingEnabled());
  // The exclusion from the flags table holds on this path too: peaking on switches clipping off.
  window().enableFocusPeakingMask(true);
  EXPECT_TRUE(window().isShowFocusPeakingEnabled());
  EXPECT_FALSE(window().isShowClippingEnabled());
}

TEST_F(PreviewControls, BackgroundColours) {
  QSignalSpy changed(HMEmitter::getSharedInstance(), &HMEmitter::previewBackgroundColorChanged);
  // Pointers to the window's setters let one loop run the four colours through the same checks.
  const struct {
    void (HMMainWindow::*set)();
    QColor colour;
  } cases[] = {{&HMMainWindow::previewBackgroundColorBlack, QColor(Qt::black)},
               {&HMMainWindow::previewBackgroundColorWhite, QColor(Qt::white)},
               {&HMMainWindow::previewBackgroundColorLightGray, QColor(128, 128, 128)},
               {&HMMainWindow::previewBackgroundColorDarkGray, QColor(20, 20, 20)}};
  for (const auto& c : cases) {
    const int redraws = controller.fullRedrawCount();
    (window().*c.set)();
    EXPECT_EQ(window().previewBackgroundColor(), c.colour);
    EXPECT_EQ(controller.backgroundColor(), c.colour);
    // Each setter must cause exactly one full redraw, counted apart from ordinary repaints.
    EXPECT_EQ(controller.fullRedrawCount(), redraws + 1);
  }
  EXPECT_EQ(changed.count(), 4);
  EXPECT_EQ(window().currentToolMode(), kKTZPreviewerToolUnknown);
  EXPECT_TRUE(window().applyLensCorrectionByDefault());
}

}  // namespace
// A photo open while no module shows it (none is current, or the light browser of a stand-alone
// edition, which hands it on to an editing module not built yet): the middle area names it and says
// that editing is not available yet, over whichever page is shown; the browse module's grid and an
// editing module keep the area, and without a photo there is no notice.
TEST(EditingNotice, APhotoNoModuleShowsIsNamedInTheMiddleArea) {
  HostWindowHarness harness;
  ASSERT_TRUE(harness.started());
  QTemporaryDir folder;
  const QString path = folder.filePath("Hafen am Abend.jpg");
  ASSERT_TRUE(docmgrtest::WriteJpeg(path));
  // The row without a module has to come first: it activates nothing, so further down it would run
  // with the previous row's module still current.
  const struct {
    const char* what;
    QString module;
    bool notice;
  } rows[] = {{"no module", QString(), true},
              {"the browse module", HMConstants::kQVKTZPluginIDBrowse, false},
              {"an editing module", HMConstants::kQVKTZPluginIDProcess, false}};
  for (const auto& row : rows) {
    if (!row.module.isEmpty()) {
      ASSERT_TRUE(harness.activate(row.module)) << row.what;
    }
    // The braces matter: with parentheses the line would declare a function instead of an object.
    HMOpenInfo request{QVQtPath(path)};
    request.setActionNoUI(1);
    ASSERT_EQ(HMDocMgr::sharedInstance()->loadDocs(request), 1) << row.what;
    // The notice is checked after this call, both with the photo open and once it is closed.
    harness.window()->validateToolWell();
    // The pointer may be null where no notice was made, so each check tests it first. It is used
    // again after the photo is closed.
    HMEditingUnavailableNotice* notice = harness.window()->editingUnavailableNotice();
    // isVisibleTo asks whether the notice would show if the stacked widget did, so the result does
    // not depend on the window being on screen.
    EXPECT_EQ(notice && notice->isVisibleTo(harness.ui()->mPreviewStackedWidget), row.notice) << row.what;
    if (row.notice) {
      ASSERT_NE(notice, nullptr);
      EXPECT_TRUE(notice->text().startsWith(QStringLiteral("Editing is not available yet."))) << row.what;
      EXPECT_TRUE(notice->text().contains(QStringLiteral("Hafen am Abend.jpg"))) << notice->text().toStdString();
      EXPECT_EQ(notice->geometry(), harness.ui()->mPreviewStackedWidget->rect()) << "it covers the area";
    }
    // Closing the photo also empties the manager for the next row, which loads the same file and
    // again expects 1.
    docmgrtest::DocMgrRecorder::CloseAll();
    harness.window()->validateToolWell();
    EXPECT_FALSE(notice && notice->isVisibleTo(harness.ui()->mPreviewStackedWidget)) << row.what << ": no photo, no notice";
  }
}

}  // namespace moduletest
