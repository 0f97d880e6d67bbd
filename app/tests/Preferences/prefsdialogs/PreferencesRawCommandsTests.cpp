// The raw options' commands run by OK: the lens-correction switch runs only when one of the two
// raw boxes changed (with the lens box's state) and empties the browse module's browser cache;
// the per-camera defaults are saved when their table changed and applied only while the feature
// is on.
#include <QCheckBox>
#include <QImage>

#include "BRController.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "HMPerCameraDefaultSettings.h"
#include "HMPerCameraDefaultView.h"
#include "HMSetPerCameraDefaultsCmd.h"
#include "HMToggleLensCorrectionCmd.h"
#include "PreferencesDialogTestSupport.h"
#include "QVExploreKey.h"
#include "QVImageCacheMgr.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserRenderContext.h"
#include "ui_HMPreferencesDialog.h"

namespace {

using namespace prefstest;

class RawCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    Configure();
    HMToggleLensCorrectionCmd::sToggles.clear();
    HMSetPerCameraDefaultsCmd::sRuns = 0;
  }
  void TearDown() override {
    HMPerCameraDefaultSettings::sharedInstance()->setFeatureEnabledForTesting(false);
    HMSetPerCameraDefaultsCmd::sResultForTesting = 0;
  }
};

TEST_F(RawCommands, LensCorrectionRunsOnlyOnAChange) {
  struct Row {
    bool storedLens, storedBase, lens, base;
    std::vector<bool> toggles;
  };
  HMSettings* settings = HMSettings::sharedInstance();
  for (const Row& row : {Row{true, false, true, false, {}}, Row{true, false, true, true, {true}},
                         Row{true, true, false, true, {false}}, Row{false, false, true, true, {true}}}) {
    settings->setApplyLensCorrectionToRaw(row.storedLens);
    settings->setDisableBaseCorrectionOnRawV2(row.storedBase);
    HMToggleLensCorrectionCmd::sToggles.clear();
    HMPreferencesDialog dialog;
    EXPECT_EQ(dialog.ui()->applyLensCorrectionToRaw->isChecked(), row.storedLens);
    EXPECT_EQ(dialog.ui()->disableBaseCorrectionOnRaw->isChecked(), row.storedBase);
    dialog.ui()->applyLensCorrectionToRaw->setChecked(row.lens);
    dialog.ui()->disableBaseCorrectionOnRaw->setChecked(row.base);
    dialog.accept();
    EXPECT_EQ(HMToggleLensCorrectionCmd::sToggles, row.toggles) << row.storedLens << row.storedBase << row.lens << row.base;
    EXPECT_EQ(settings->applyLensCorrectionToRaw(), row.lens);
    EXPECT_EQ(settings->disableBaseCorrectionOnRawV2(), row.base);
  }
}

// With the browse module's controller there, the switch leaves its browser cache empty: stored
// pictures and queued resizes alike.
TEST_F(RawCommands, LensCorrectionEmptiesTheBrowserCache) {
  HMSettings::sharedInstance()->setDiskCacheSize(100);
  BRController controller(nullptr);
  BRPlugin::sharedInstance()->testController = &controller;
  ASSERT_NE(controller.browseModel(), nullptr);
  // The grid hands its cache to the model; here the test does.
  auto* cache = new ZarvoBrowserCache;
  controller.browseModel()->setCache(cache);
  cache->Release();
  ZarvoBrowserRenderContext context;
  context.cellSize = QSize(150, 100);
  QImage picture(150, 100, QImage::Format_RGB32);
  picture.fill(Qt::green);
  ASSERT_TRUE(cache->storePicture(QVExploreKey(1, 7), picture, QSize(150, 100), 0, QString(), &context));
  cache->setQueueHeld(true);
  ASSERT_TRUE(cache->queuePreviewForResize(QVExploreKey(1, 8), picture, QSize(75, 50), 0, QString(), &context));
  ASSERT_EQ(cache->count(), 1);
  ASSERT_EQ(cache->queued(), 1);
  HMToggleLensCorrectionCmd command;
  EXPECT_EQ(command.toggle(false), 0);
  EXPECT_EQ(cache->count(), 0);
  EXPECT_EQ(cache->queued(), 0);
  cache->setQueueHeld(false);
  BRPlugin::sharedInstance()->testController = nullptr;
  QVImageCacheMgr::sharedInstance()->closeAll();
}

TEST_F(RawCommands, PerCameraDefaultsSavedWhenChangedAppliedWhenOn) {
  // The test binaries run the full edition, which offers per-camera defaults.
  ASSERT_TRUE(HMHostConfig::sharedInstance()->supportsPerCameraDefaults());
  struct Row {
    bool dirty, featureOn;
    int saves, runs;
  };
  for (const Row& row : {Row{false, true, 0, 0}, Row{true, false, 1, 0}, Row{true, true, 1, 1}}) {
    HMPerCameraDefaultSettings::sharedInstance()->setFeatureEnabledForTesting(row.featureOn);
    HMSetPerCameraDefaultsCmd::sRuns = 0;
    HMPreferencesDialog dialog;
    dialog.ui()->mPerCameraDefaultView->dirtyForTesting = row.dirty;
    dialog.accept();
    EXPECT_EQ(dialog.ui()->mPerCameraDefaultView->saveCount, row.saves) << row.dirty << row.featureOn;
    EXPECT_EQ(HMSetPerCameraDefaultsCmd::sRuns, row.runs) << row.dirty << row.featureOn;
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  // A failing command is only logged: the dialog still closes.
  HMSetPerCameraDefaultsCmd::sResultForTesting = 1003;
  HMPreferencesDialog dialog;
  dialog.ui()->mPerCameraDefaultView->dirtyForTesting = true;
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
