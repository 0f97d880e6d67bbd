// The crop's option bar over a crop session: each control reaches the tool (a preset, a unit's
// position, a typed side, the guides kept in the settings, the quarter turns), what the tool
// changes shows in the bar without coming back as a second step, and a side that gives no crop is
// refused with the field keeping the last good value; Reset, the lock, an angle typed and the guides'
// options over a session.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QToolButton>

#include <cmath>

#include "HMCropOptionsBar.h"
#include "HMCropToolCtrlr2.h"
#include "HMSettings.h"
#include "KTZCropDimensionUnits.h"
#include "KTZCropOverlayType.h"
#include "KTZCropPresetIndex.h"
#include "KTZCropPresets.h"
#include "KTZCropToolData.h"
#include "KTZUndoStack.h"
#include "PCUndoCmdCrop.h"
#include "BarLayoutSupport.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCToolController.h"
#include "ZarvoToolOptionsBar.h"
#include "ZarvoButton.h"
#include "ZarvoWidthHeightWidget.h"

namespace {

// The bar's preset menu by place (separators left out): an entry chosen as a click on it would.
struct PresetMenu {
  HMCropOptionsBar* bar = nullptr;
  int findText(const QString& name) const { return bar->findPreset(name); }
  int count() const { return bar->presetCount(); }
  QString currentText() const { return bar->currentPresetText(); }
  int currentIndex() const { return bar->findPreset(bar->currentPresetText()); }
  void setCurrentIndex(int position) const {
    QList<QAction*> entries;
    for (QAction* action : bar->presetMenu()->actions())
      if (!action->isSeparator()) entries << action;
    ASSERT_TRUE(position >= 0 && position < entries.size()) << position;
    entries.at(position)->trigger();
  }
};

class CropBar : public ::testing::Test {
 protected:
  void SetUp() override {
    edit.start(QStringLiteral("Base"));
    if (HasFatalFailure()) return;
    tools = edit.controller->pcToolController();
    ASSERT_NE(tools, nullptr);
    tool = tools->cropToolController();
    ASSERT_NE(tool, nullptr);
    tools->setCurrentTool(IQVModuleToolCtrlr::kToolCrop, false);
    ASSERT_TRUE(tool->sessionActive());
    ZarvoToolOptionsBar* bar = tool->optionsBar();
    ASSERT_NE(bar, nullptr);
    menu.bar = tool->cropOptionsBar();
    presets = bar->findChild<QToolButton*>(QStringLiteral("cropPresetButton")) ? &menu : nullptr;
    angle = bar->findChild<QDoubleSpinBox*>(QStringLiteral("cropAngleSpin"));
    size = bar->findChild<ZarvoWidthHeightWidget*>(QStringLiteral("cropSizeFields"));
    overlay = bar->findChild<QComboBox*>(QStringLiteral("cropOverlayCombo"));
    ASSERT_TRUE(presets && angle && size && overlay);
  }
  void TearDown() override {
    if (tool && tool->sessionActive()) tool->cancel();
    edit.stop();
  }
  KTZUndoStack* steps() const { return tool->undoStack(); }
  layeropssupport::EditOverOneLayer edit;
  PCToolController* tools = nullptr;
  HMCropToolCtrlr2* tool = nullptr;
  PresetMenu menu;
  const PresetMenu* presets = nullptr;
  QDoubleSpinBox* angle = nullptr;
  ZarvoWidthHeightWidget* size = nullptr;
  QComboBox* overlay = nullptr;
};

TEST_F(CropBar, EachControlReachesTheTool) {
  // A preset chosen in the list: the crop takes its ratio, one step named after it.
  const int square = presets->findText(QStringLiteral("1 x 1"));
  ASSERT_GE(square, 0);
  const int before = steps()->count();
  presets->setCurrentIndex(square);
  EXPECT_EQ(steps()->count(), before + 1);
  EXPECT_EQ(steps()->text(steps()->count() - 1), QStringLiteral("Crop Preset 1 x 1"));
  EXPECT_FLOAT_EQ(tool->GetCropRect().width, tool->GetCropRect().height);
  // The unit list's positions are the unit codes in order; the fields follow the unit.
  const struct {
    int position, units;
  } units[] = {{1, kKTZCropUnitsInches},
               {2, kKTZCropUnitsCentimeters},
               {3, kKTZCropUnitsMillimeters},
               {4, kKTZCropUnitsPercent},
               {0, kKTZCropUnitsPixels}};
  for (const auto& u : units) {
    size->unitsBox()->setCurrentIndex(u.position);
    emit size->unitsBox()->activated(u.position);  // as a pick by the user
    EXPECT_EQ(tool->units().dimensionUnits(), u.units) << u.position;
    EXPECT_EQ(size->unitsBox()->currentIndex(), u.position) << u.position;
  }
  // A side typed reaches the tool as typed (pixels here): the crop locked to it, one step.
  const int typed = steps()->count();
  size->widthField()->setValue(24.0);
  EXPECT_EQ(steps()->count(), typed + 1);
  EXPECT_EQ(tool->lockSize().width(), 24.0);
  EXPECT_EQ(size->widthField()->value(), 24.0);
  // The guides chosen are the tool's and kept for the next crop.
  overlay->setCurrentIndex(kKTZCropOverlayGoldenRatio);
  EXPECT_EQ(tool->overlayType(), kKTZCropOverlayGoldenRatio);
  EXPECT_EQ(HMSettings::sharedInstance()->cropOverlayType(), int(kKTZCropOverlayGoldenRatio));
  // The quarter turns ask the module to turn the photo: left counter-clockwise, right clockwise.
  QSignalSpy turns(tool, &HMCropToolCtrlr2::rotateAsked);
  auto* left = tool->optionsBar()->findChild<QToolButton*>(QStringLiteral("cropRotateLeftButton"));
  auto* right = tool->optionsBar()->findChild<QToolButton*>(QStringLiteral("cropRotateRightButton"));
  ASSERT_TRUE(left && right);
  left->click();
  ASSERT_TRUE(tool->sessionActive());
  right->click();
  ASSERT_EQ(turns.size(), 2);
  EXPECT_FALSE(turns.at(0).at(0).toBool());
  EXPECT_TRUE(turns.at(1).at(0).toBool());
}

TEST_F(CropBar, WhatTheToolChangesShowsInTheBarAsNoSecondStep) {
  const int before = steps()->count();
  tool->straighten(10.0f);
  EXPECT_EQ(angle->value(), 10.0);
  tool->SetWidth(30.0f);
  EXPECT_EQ(size->widthField()->value(), 30.0);
  EXPECT_EQ(size->heightField()->value(), std::trunc(double(tool->GetHeight())));
  EXPECT_EQ(steps()->count(), before + 2) << "one step each, none echoed back by the fields";
  tool->SetPreset(KTZCropPresetIndex{QStringLiteral("Ratio"), 0, false});
  EXPECT_EQ(presets->currentText(), QStringLiteral("1 x 1"));
  EXPECT_EQ(tool->cropOptionsBar()->presetButton()->text(), QStringLiteral("1 x 1"));
  EXPECT_EQ(steps()->count(), before + 3);
  // Undone, the bar shows the values before.
  steps()->undo();
  steps()->undo();
  EXPECT_TRUE(tool->lockSize().isEmpty());
  EXPECT_EQ(size->widthField()->value(), std::trunc(double(tool->GetCropRect().width)));  // whole pixels
}

TEST_F(CropBar, ASideThatGivesNoCropIsRefusedAndTheFieldKeepsTheLastGoodOne) {
  emit size->widthChangedSignal(30.0);
  ASSERT_EQ(size->widthField()->value(), 30.0);
  const int good = steps()->count();
  for (const double bad : {0.0, -5.0, 1e9}) {
    emit size->widthChangedSignal(bad);
    emit size->heightChangedSignal(bad);
    EXPECT_EQ(steps()->count(), good) << bad;
    EXPECT_EQ(size->widthField()->value(), 30.0) << bad;
    EXPECT_EQ(tool->lockSize().width(), 30.0) << bad;
  }
}

TEST_F(CropBar, CustomSizesOpensTheDialogAndARatioAddedThereIsOffered) {
  const int entry = presets->findText(QStringLiteral("Manage Custom Sizes..."));
  ASSERT_EQ(entry, presets->count() - 1);
  presets->setCurrentIndex(presets->findText(QStringLiteral("1 x 1")));
  const int steps0 = steps()->count();
  const _QVRectF rect = tool->GetCropRect();
  KTZCropPresets* shared = KTZCropPresets::getInstance();
  const QList<KTZCropToolData*> kept = shared->GetCustomPresetListCopy(true);
  struct Case {
    bool adds;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    int runs = 0;
    HMCropOptionsBar::setCustomSizesForTesting([&] {
      ++runs;
      if (!c.adds) return false;
      KTZCropToolData added(QStringLiteral("Seven by Two"), 7, 2, kKTZCropUnitsRatio, KTZCropToolData::kCropModeRatio);
      shared->setCustomPresetList({&added});
      return true;
    });
    presets->setCurrentIndex(entry);
    EXPECT_EQ(runs, 1) << c.adds;
    // No crop changed, no step, the crop's preset shown again.
    EXPECT_EQ(steps()->count(), steps0) << c.adds;
    EXPECT_EQ(tool->GetCropRect().width, rect.width) << c.adds;
    EXPECT_EQ(presets->currentText(), QStringLiteral("1 x 1")) << c.adds;
    EXPECT_EQ(presets->findText(QStringLiteral("Seven by Two")) >= 0, c.adds) << c.adds;
  }
  HMCropOptionsBar::setCustomSizesForTesting({});
  shared->setCustomPresetList(kept);
  KTZCropPresets::dispose(kept);
}

TEST_F(CropBar, ResetBringsTheWholePhotoUprightAndFreeformAsOneStep) {
  presets->setCurrentIndex(presets->findText(QStringLiteral("1 x 1")));
  tool->straighten(10.0f);
  tool->cropOptionsBar()->cropLockButton()->click();  // unlocked: freeform
  tool->cropOptionsBar()->cropLockButton()->click();  // locked to the present ratio
  ASSERT_TRUE(tool->IsCropLocked());
  const _QVRectF before = tool->GetCropRect();
  const int steps0 = steps()->count();
  QSignalSpy resets(tool, &HMCropToolCtrlr2::resetCropSignal);
  tool->cropOptionsBar()->resetButton()->click();
  EXPECT_EQ(resets.count(), 1);
  ASSERT_EQ(steps()->count(), steps0 + 1);
  EXPECT_EQ(steps()->text(steps0), QStringLiteral("Reset Crop"));
  const _QVRectF whole = tool->imageBounds();
  EXPECT_EQ(tool->GetCropRect().width, whole.width);
  EXPECT_EQ(tool->GetCropRect().height, whole.height);
  EXPECT_EQ(tool->GetCropAngle(), 0.0f);
  EXPECT_FALSE(tool->IsCropLocked());
  EXPECT_EQ(presets->currentIndex(), 0);
  EXPECT_EQ(angle->value(), 0.0);
  EXPECT_FALSE(tool->cropOptionsBar()->cropLockButton()->isChecked());
  // Undone, the turned, locked crop is back.
  steps()->undo();
  EXPECT_EQ(tool->GetCropRect().width, before.width);
  EXPECT_EQ(tool->GetCropAngle(), 10.0f);
  EXPECT_TRUE(tool->IsCropLocked());
  EXPECT_TRUE(tool->cropOptionsBar()->cropLockButton()->isChecked());
}

TEST_F(CropBar, TheLockKeepsThePresentRatioAndLetGoTheCropIsFreeform) {
  QToolButton* lock = tool->cropOptionsBar()->cropLockButton();
  ASSERT_FALSE(tool->IsCropLocked());
  const _QVRectF whole = tool->GetCropRect();
  struct Row {
    const char* what;
    std::function<void()> before;
    bool locked;       // after the click
    float ratio;       // the ratio held after it, 0 for none
    const char* step;  // its text
  };
  const Row rows[] = {
      {"freeform, locked", [] {}, true, whole.width / whole.height, "Crop Lock"},
      {"locked, let go", [] {}, false, 0.0f, "Crop Unlock"},
      {"a ratio preset let go: freeform",
       [&] { presets->setCurrentIndex(presets->findText(QStringLiteral("1 x 1"))); }, false, 0.0f, "Crop Unlock"},
      {"a typed size let go: freeform", [&] { tool->SetWidth(30.0f); }, false, 0.0f, "Crop Unlock"},
  };
  for (const Row& row : rows) {
    row.before();
    const int steps0 = steps()->count();
    lock->click();
    EXPECT_EQ(tool->IsCropLocked(), row.locked) << row.what;
    EXPECT_EQ(lock->isChecked(), row.locked) << row.what;
    EXPECT_FLOAT_EQ(tool->heldRatio(), row.ratio) << row.what;
    ASSERT_EQ(steps()->count(), steps0 + 1) << row.what;
    EXPECT_EQ(steps()->text(steps0), QLatin1String(row.step)) << row.what;
    if (!row.locked) {
      EXPECT_EQ(presets->currentIndex(), 0) << row.what;
      EXPECT_TRUE(tool->lockSize().isEmpty()) << row.what;
    }
  }
  // A corner dragged while locked keeps the ratio the crop had.
  lock->click();
  const _QVRectF start = tool->GetCropRect();
  const _QVRectF dragged = HMCropToolCtrlr2::dragRect(start, HMCropToolCtrlr2::kBottomRight, QPointF(-40, -5),
                                                      tool->imageBounds(), tool->heldRatio());
  EXPECT_NEAR(dragged.width / dragged.height, start.width / start.height, 1e-3);
  // Undone, the lock is as it was before its click.
  steps()->undo();
  EXPECT_FALSE(tool->IsCropLocked());
}

TEST_F(CropBar, AnAngleTypedTurnsTheCropAsItGoesAndIsOneStepWhenCommitted) {
  const _QVRectF start = tool->GetCropRect();
  const int steps0 = steps()->count();
  tool->AngleChanging(1.0f);
  tool->AngleChanging(10.0f);
  EXPECT_EQ(steps()->count(), steps0) << "no step while typing";
  EXPECT_EQ(tool->GetCropAngle(), 10.0f);
  EXPECT_TRUE(tool->detailedGridShown());
  EXPECT_TRUE(HMCropToolCtrlr2::fitsTurned(tool->GetCropRect(), 10.0f, tool->imageBounds()));
  const _QVRectF at10 = tool->GetCropRect();
  // Back to 0 the crop grows back to where the typing began; 10 again gives the same crop.
  tool->AngleChanging(0.0f);
  EXPECT_EQ(tool->GetCropRect().width, start.width);
  tool->AngleChanging(10.0f);
  EXPECT_EQ(tool->GetCropRect().width, at10.width);
  emit tool->cropOptionsBar()->angleChangedSignal(10.0);
  ASSERT_EQ(steps()->count(), steps0 + 1);
  EXPECT_EQ(steps()->text(steps0), QStringLiteral("Crop Angle"));
  EXPECT_FALSE(tool->detailedGridShown());
  EXPECT_EQ(tool->GetCropRect().width, at10.width);
  steps()->undo();
  EXPECT_EQ(tool->GetCropAngle(), 0.0f);
  EXPECT_EQ(tool->GetCropRect().width, start.width);
  // Typed back to where it was: no step. Typed, then the crop pressed: the angle's step first.
  tool->AngleChanging(3.0f);
  tool->AngleChanging(0.0f);
  emit tool->cropOptionsBar()->angleChangedSignal(0.0);
  EXPECT_EQ(steps()->index(), steps0);
  tool->AngleChanging(4.0f);
  tool->Reset();
  ASSERT_EQ(steps()->count(), steps0 + 2);
  EXPECT_EQ(steps()->text(steps0), QStringLiteral("Crop Angle"));
  EXPECT_EQ(steps()->text(steps0 + 1), QStringLiteral("Reset Crop"));
}

TEST_F(CropBar, TheGuidesOptionsReachTheToolAreKeptAndTheMirrorsStartOffWithEachCrop) {
  ZarvoCropOptionsBar* bar = tool->cropOptionsBar();
  HMSettings* settings = HMSettings::sharedInstance();
  const int steps0 = steps()->count();
  bar->overlayAutoHideAction()->trigger();
  bar->overlayFlipHorizontalAction()->trigger();
  bar->overlayFlipVerticalAction()->trigger();
  EXPECT_TRUE(tool->overlayAutoHide());
  EXPECT_TRUE(tool->overlayFlipHorizontal());
  EXPECT_TRUE(tool->overlayFlipVertical());
  EXPECT_TRUE(settings->cropOverlayAutoHide());
  EXPECT_TRUE(settings->cropOverlayFlipHorizontal());
  EXPECT_TRUE(settings->cropOverlayFlipVertical());
  EXPECT_EQ(steps()->count(), steps0) << "the guides are no step of the crop";
  // The next crop: the guides hide as before, unmirrored.
  tool->cancel();
  tools->setCurrentTool(IQVModuleToolCtrlr::kToolPanZoom, false);
  tools->setCurrentTool(IQVModuleToolCtrlr::kToolCrop, false);
  ASSERT_TRUE(tool->sessionActive());
  EXPECT_TRUE(tool->overlayAutoHide());
  EXPECT_TRUE(bar->overlayAutoHideAction()->isChecked());
  EXPECT_FALSE(tool->overlayFlipHorizontal() || tool->overlayFlipVertical());
  EXPECT_FALSE(bar->overlayFlipHorizontalAction()->isChecked() || bar->overlayFlipVerticalAction()->isChecked());
  EXPECT_FALSE(settings->cropOverlayFlipHorizontal() || settings->cropOverlayFlipVertical());
  EXPECT_TRUE(bar->applyButton()->isEnabled());
  EXPECT_TRUE(bar->resetButton()->isEnabled());
  tool->cancel();
  EXPECT_FALSE(bar->applyButton()->isEnabled());
}

// However narrow the window's middle, down to the bar's own least width, every control of the bar
// shows whole inside it, over no other: the preset button, the fields, Lock, Fill, Straighten, the
// turns, the guides, Reset, Cancel and Apply; with the resolution shown too.
TEST_F(CropBar, EveryControlShowsWholeAtEachWidthDownToTheLeast) {
  ZarvoToolOptionsBar* bar = tool->optionsBar();
  for (const bool resolution : {false, true}) {
    tool->cropOptionsBar()->setResolutionVisible(resolution);
    for (const int width : {0, apptest::kBarLeastMiddleWidth, 1011, 1400}) {
      SCOPED_TRACE(::testing::Message() << "width " << width << (resolution ? " with the resolution" : ""));
      EXPECT_EQ(apptest::BarLayoutFaults(bar, width).toStdString(), "");
    }
  }
  EXPECT_LE(bar->minimumSizeHint().width(), apptest::kBarLeastMiddleWidth);
}

}  // namespace
