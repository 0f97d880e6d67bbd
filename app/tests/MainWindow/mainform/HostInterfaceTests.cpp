// The main window as the modules' host: what it hands out of its form and state, and what it
// answers while the work behind an operation is not built (none, false, 0; 1025 for codes).
#include <gtest/gtest.h>

#include "DocMgrTestSupport.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "KTZHostTestBase.h"
#include "ui_HMMainWindow.h"

namespace {

TEST(HostInterface, WindowHandsOutItsWidgetsAndAnswersAbsent) {
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  HMMainWindow window;
  KTZHost* host = &window;
  Ui::HMMainWindow* ui = window.form();
  EXPECT_EQ(host->hostWindow(), &window);
  EXPECT_EQ(host->productName(), HMHostConfig::sharedInstance()->productName());
  EXPECT_EQ(static_cast<QWidget*>(host->rightPanelStackedWidget()), ui->mRightPanelStackedWidget);
  EXPECT_EQ(host->rightWidgetNDE(), ui->mRightWidgetNDE);
  EXPECT_EQ(static_cast<QWidget*>(host->viewModeWidget()), ui->mViewModeWidget);
  EXPECT_EQ(static_cast<QWidget*>(host->smoothZoomSliderWidget()), ui->mSmoothZoomSlider);
  EXPECT_EQ(static_cast<QWidget*>(host->controlPanes()), ui->mControlPanes);
  EXPECT_EQ(static_cast<QWidget*>(host->toolwellWidgetNDE()), ui->mToolWellNDE);
  EXPECT_EQ(host->filterWidget(), ui->browseFilter);
  EXPECT_EQ(host->coreViewController(), window.coreViewController());
  EXPECT_EQ(host->compareCoreView(), ui->mPreviewCompareView);
  EXPECT_TRUE(host->isShowPreviewEnabled());
  EXPECT_EQ(uint32_t(host->displayMode()), window.displayModeCode());
  // Nothing to act on: no document, no navigator controller.
  docmgrtest::DocMgrRecorder::CloseAll();
  EXPECT_EQ(host->docCount(), 0);
  EXPECT_EQ(host->docAtIndex(0), nullptr);
  EXPECT_EQ(host->docAtIndex(-1), nullptr);
  EXPECT_EQ(host->targetDoc(), nullptr);
  EXPECT_EQ(host->ratingWidget(), nullptr);
  EXPECT_EQ(host->likeDislikeWidget(), nullptr);
  EXPECT_EQ(host->colorButton(), nullptr);
  EXPECT_EQ(host->navigatorCtrlr(), nullptr);
  // A module's own document needs an area; nothing is made for none (its own test makes one).
  KTZDoc* made = reinterpret_cast<KTZDoc*>(&window);
  EXPECT_EQ(host->makeDoc({}, 0, nullptr, 8, 3, 0, 72, 72, made), kQVResultBadParam);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(host->closeDoc(nullptr), 0);
  // Grid and detail controls are left as they are.
  const bool footerVisible = ui->mMiddleFooterWidgetBrowse->isVisibleTo(&window);
  host->setGridViewControlsVisible(!footerVisible);
  host->setDetailViewControlsVisible(!footerVisible);
  EXPECT_EQ(ui->mMiddleFooterWidgetBrowse->isVisibleTo(&window), footerVisible);
}

// The tests' host answers absent everywhere; a test overrides only what it checks.
TEST(HostInterface, TestBaseAnswersAbsent) {
  struct Host : KTZHostTestBase {
    QString productName() const override { return QStringLiteral("Checked"); }
  } host;
  EXPECT_EQ(host.productName(), "Checked");
  EXPECT_EQ(host.hostWindow(), nullptr);
  EXPECT_FALSE(host.isFullScreen());
  EXPECT_EQ(host.docCount(), 0);
  EXPECT_TRUE(host.getLeftTabSelection().isEmpty());
  EXPECT_EQ(host.registerEnvironment("x", nullptr), 1025);
  EXPECT_EQ(host.exportDocs({}, false, false), 1025);
  EXPECT_EQ(host.imageSavePathCopy(), nullptr);
}

}  // namespace
