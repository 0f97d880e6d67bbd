// The crop's option bar over a crop session: each control reaches the tool (a preset, a unit's
// position, a typed side, the guides kept in the settings, the quarter turns), what the tool
// changes shows in the bar without coming back as a second step, and a side that gives no crop is
// refused with the field keeping the last good value.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QToolButton>

#include <cmath>

#include "HMCropOptionsBar.h"
#include "HMCropToolCtrlr2.h"
#include "HMSettings.h"
#include "KTZCropDimensionUnits.h"
#include "KTZCropOverlayType.h"
#include "KTZCropPresets.h"
#include "KTZCropToolData.h"
#include "KTZUndoStack.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCToolController.h"
#include "ZarvoToolOptionsBar.h"
#include "ZarvoWidthHeightWidget.h"

namespace {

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
    presets = bar->findChild<QComboBox*>(QStringLiteral("cropPresetCombo"));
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
  QComboBox* presets = nullptr;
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
  tool->SetPreset(KTZCropPresetIndex{false, 1});
  EXPECT_EQ(presets->currentText(), QStringLiteral("1 x 1"));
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
  const int entry = presets->findText(QStringLiteral("Custom Sizes..."));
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

}  // namespace
