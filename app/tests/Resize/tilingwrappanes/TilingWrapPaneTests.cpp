// The resize module's Tiling and Gallery Wrap panes over a photo's settings stack: what they show
// of new bundles, values rounded and limited by the bundles shown back, counting, units, the
// overlay's opacity and colour, one undo step an edit restoring the archive byte for byte, the
// warning that the preview leaves out the wings while tiling is on, and Apply keeping both.
#include <gtest/gtest.h>

#include <QToolButton>

#include "GDGalleryWrapWarning.h"
#include "GDPaneGalleryWrap.h"
#include "GDPaneTiling.h"
#include "GDStackBundleGalleryWrap.h"
#include "GDStackBundleTiling.h"
#include "ResizeModuleSupport.h"
#include "YBPrefsEx.h"
#include "ZarvoComboBox.h"
#include "ZarvoDoubleLineEditBase.h"
#include "ZarvoHSliderEditWidget.h"

namespace {

class TilingWrapPanes : public resizetest::ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    YBPrefsEx().putBool(QString::fromLatin1(YBPrefsEx::kGalleryWrapPreviewDontWarn), false);
  }
  // A 6000 x 4800 photo at 300 ppi (20 x 16 in).
  void OpenPoster() {
    Open(6000, 4800);
    pane->setResolution(300);
    view->reload();
  }
  GDPaneTiling* Tiling() const { return view->tilingPane(); }
  GDPaneGalleryWrap* Wrap() const { return view->galleryWrapPane(); }
  GDStackBundleTiling* TileBundle() const { return Stack()->tilingBundle(); }
  GDStackBundleGalleryWrap* WrapBundle() const { return Stack()->galleryWrapBundle(); }
  static void Type(ZarvoDoubleLineEditBase* edit, double value) { emit edit->valueChanged(value); }
};

TEST_F(TilingWrapPanes, ANewTileGridShowsInchesAndItsReadout) {
  OpenPoster();
  EXPECT_EQ(Tiling()->widthCombo()->currentText(), QStringLiteral("inches"));
  EXPECT_EQ(Tiling()->widthEdit()->value(), 8);
  EXPECT_EQ(Tiling()->heightEdit()->value(), 10);
  EXPECT_EQ(Tiling()->readoutText(), QStringLiteral("6 tiles, 8.00 × 10.00 in"));
}

TEST_F(TilingWrapPanes, TilesCountedOrSizedAsTyped) {
  OpenPoster();
  // Choosing columns counts tiles: both combos show the counting entry.
  Tiling()->onWidthUnitsChanged(GDPaneTiling::kCountIndex);
  EXPECT_TRUE(TileBundle()->useTileCount());
  EXPECT_EQ(Tiling()->heightCombo()->currentIndex(), GDPaneTiling::kCountIndex);
  EXPECT_EQ(Tiling()->widthEdit()->value(), 3);
  EXPECT_EQ(Tiling()->heightEdit()->value(), 3);
  Type(Tiling()->widthEdit(), 3.6);  // rounded to whole columns
  EXPECT_EQ(TileBundle()->tileCols(), 4);
  EXPECT_EQ(Tiling()->readoutText(), QStringLiteral("12 tiles, 5.00 × 5.33 in"));
  // Pixels in the height combo stops counting for both.
  Tiling()->onHeightUnitsChanged(0);
  EXPECT_FALSE(TileBundle()->useTileCount());
  EXPECT_EQ(TileBundle()->tileUnits(), kTilePixels);
  EXPECT_EQ(Tiling()->widthCombo()->currentIndex(), 0);
  // Inches again; 1 in is kept as typed but shown at the two-inch limit.
  Tiling()->onWidthUnitsChanged(2);
  Type(Tiling()->widthEdit(), 1);
  EXPECT_DOUBLE_EQ(TileBundle()->storedTileWidth(), 1.0);
  EXPECT_EQ(Tiling()->widthEdit()->value(), 2);
  // An overlap in pixels is rounded.
  Tiling()->onOverlapUnitsChanged(0);
  Type(Tiling()->overlapEdit(), 300.4);
  EXPECT_DOUBLE_EQ(TileBundle()->tileOverlap(kTilePixels), 300.0);
}

TEST_F(TilingWrapPanes, EveryEditIsOneStepThatUndoesByteForByte) {
  OpenPoster();
  KTZUndoStack* undo = controller.undoStack();
  const QByteArray before = Archive();
  const int steps = undo->count();
  Type(Tiling()->widthEdit(), 12);
  Wrap()->onTypeChanged(2);
  Type(Wrap()->thicknessEdit(), 3);
  EXPECT_EQ(undo->count(), steps + 3);
  // The same value again pushes nothing.
  Type(Tiling()->widthEdit(), 12);
  EXPECT_EQ(undo->count(), steps + 3);
  for (int i = 0; i < 3; ++i) undo->undo();
  EXPECT_EQ(Archive(), before);
  EXPECT_EQ(Tiling()->widthEdit()->value(), 8);  // the panes show the undone values
  EXPECT_EQ(Wrap()->typeCombo()->currentIndex(), 0);
  // Choosing the unit already shown is a step that changes nothing.
  Tiling()->onWidthUnitsChanged(2);
  EXPECT_EQ(Archive(), before);
}

TEST_F(TilingWrapPanes, ANewWrapShowsReflectTwoInchesAndNoOverlay) {
  OpenPoster();
  EXPECT_EQ(Wrap()->typeCombo()->currentText(), QStringLiteral("Reflect"));
  EXPECT_EQ(Wrap()->typeCombo()->itemText(3), QStringLiteral("Stretch Soft"));
  EXPECT_EQ(Wrap()->thicknessEdit()->value(), 2);
  EXPECT_EQ(Wrap()->thicknessCombo()->currentText(), QStringLiteral("inches"));
  EXPECT_EQ(Wrap()->opacitySlider()->value(), 0);
  // Inches to cm converts what is stored.
  Wrap()->onThicknessUnitsChanged(2);
  EXPECT_EQ(Wrap()->thicknessEdit()->value(), 5.08);
  // 10.4 pixels are stored as 10 and shown at the bundle's 64-pixel floor.
  Wrap()->onThicknessUnitsChanged(0);
  Type(Wrap()->thicknessEdit(), 10.4);
  EXPECT_DOUBLE_EQ(WrapBundle()->storedThickness(), 10.0);
  EXPECT_EQ(Wrap()->thicknessEdit()->value(), 64);
}

TEST_F(TilingWrapPanes, OpacityAndColourOfTheOverlay) {
  OpenPoster();
  double c[4];
  Wrap()->onOpacityChanged(50);
  WrapBundle()->overlayColor(c);
  EXPECT_NEAR(c[3] * 255.0, 127.0, 1e-6);
  Wrap()->reload();
  EXPECT_EQ(Wrap()->opacitySlider()->value(), 49);  // 127 x 100 / 255, cut
  // A colour chosen keeps the opacity; a cancelled dialog changes nothing.
  GDPaneGalleryWrap::setColorDialogForTesting([](const QColor&) { return QColor(255, 0, 0); });
  Wrap()->colorButton()->click();
  WrapBundle()->overlayColor(c);
  EXPECT_DOUBLE_EQ(c[0], 1.0);
  EXPECT_NEAR(c[3] * 255.0, 127.0, 1e-6);
  const int steps = controller.undoStack()->count();
  GDPaneGalleryWrap::setColorDialogForTesting([](const QColor&) { return QColor(); });
  Wrap()->colorButton()->click();
  EXPECT_EQ(controller.undoStack()->count(), steps);
  GDPaneGalleryWrap::setColorDialogForTesting({});
  // The caption double-clicked: the slider's minimum, one step.
  emit Wrap()->opacitySlider()->labelDoubleClicked();
  WrapBundle()->overlayColor(c);
  EXPECT_EQ(c[3], 0.0);
}

TEST_F(TilingWrapPanes, TheWarningComesWhenOneIsSwitchedOnWhileTheOtherIsOn) {
  OpenPoster();
  Wrap()->onOffChangedSlot(true);  // tiling off: no warning
  EXPECT_TRUE(WrapBundle()->enabled());
  EXPECT_TRUE(boxes.isEmpty());
  Tiling()->onOffChangedSlot(true);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], QStringLiteral("Resize will not preview gallery wrap wings when tiling is turned on."));
  EXPECT_TRUE(TileBundle()->enabled());  // the switch stays on
  Tiling()->onOffChangedSlot(false);     // off never warns
  EXPECT_EQ(boxes.size(), 1);
  // Ticked and cancelled: it comes again; ticked with OK: never again, in a later run too.
  tickDontShow = true;
  answer = QStringLiteral("Cancel");
  Tiling()->onOffChangedSlot(true);
  Tiling()->onOffChangedSlot(false);
  Wrap()->onOffChangedSlot(false);
  Tiling()->onOffChangedSlot(true);
  Wrap()->onOffChangedSlot(true);
  EXPECT_EQ(boxes.size(), 3);
  answer = QStringLiteral("OK");
  Wrap()->onOffChangedSlot(false);
  Wrap()->onOffChangedSlot(true);
  EXPECT_EQ(boxes.size(), 4);
  Wrap()->onOffChangedSlot(false);
  Wrap()->onOffChangedSlot(true);
  EXPECT_EQ(boxes.size(), 4);
  bool dontWarn = false;
  YBPrefsEx().getBool(QString::fromLatin1(YBPrefsEx::kGalleryWrapPreviewDontWarn), dontWarn, false);
  EXPECT_TRUE(dontWarn);
  EXPECT_FALSE(GDGalleryWrapWarning::WarnDisablingPreview(true, true));
}

TEST_F(TilingWrapPanes, ApplyStoresTheTilesAndTheWrapWithTheSize) {
  Open(6000, 4800, QStringLiteral("poster"));
  pane->setValue(0, 3000);
  Tiling()->onOffChangedSlot(true);
  Type(Tiling()->widthEdit(), 4);
  Wrap()->onOffChangedSlot(true);
  Wrap()->onTypeChanged(1);
  ASSERT_EQ(controller.apply(), 0);
  // Opened again from the store: everything is there.
  controller.cancel();
  Open(6000, 4800, QStringLiteral("poster"));
  EXPECT_EQ(controller.outputWidth(), 3000);
  EXPECT_TRUE(TileBundle()->enabled());
  EXPECT_DOUBLE_EQ(TileBundle()->storedTileWidth(), 4.0);
  EXPECT_TRUE(WrapBundle()->enabled());
  EXPECT_EQ(WrapBundle()->method(), 1);
  EXPECT_TRUE(Tiling()->onOffChecked());
  EXPECT_EQ(Wrap()->typeCombo()->currentIndex(), 1);
}

}  // namespace
