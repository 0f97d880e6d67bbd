// The navigator controller in the window: the browse arrangements and leaving them, the tab of
// a context, an invalid key that blanks the info tab, the clipping switch without a module,
// the tabs of the edition, the expand states written for the next run, and the host's widgets.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QToolButton>
#include <QUndoCommand>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMImageDataProvider.h"
#include "HMDocMgr.h"
#include "HMMainWindow.h"
#include "HMNavigator.h"
#include "HMNavigatorCtrlr.h"
#include "HMPluginMgr.h"
#include "HMProxyMgr.h"
#include "HMSettings.h"
#include "HostWindowHarness.h"
#include "KTZUndoStack.h"
#include "PCDocItem.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVDoc.h"
#include "QVExploreKey.h"
#include "QVMetaData.h"
#include "QVQtPath.h"
#include "ZarvoColorButton.h"
#include "ZarvoHistoryView.h"
#include "ZarvoInfoNavigator.h"
#include "ZarvoLikeDislikeWidget.h"
#include "ZarvoNavigatorLoupeControlsWidget.h"
#include "ZarvoNavigatorLoupeHeader.h"
#include "ZarvoNavigatorLoupePane.h"
#include "ZarvoRatingWidget.h"

namespace {

using moduletest::HostWindowHarness;

class NavigatorCtrlr : public ::testing::Test {
 protected:
  void SetUp() override {
    // The edition first: the settings object takes its store from it.
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    HMSettings* settings = HMSettings::sharedInstance();
    settings->setNavigatorPaneExpanded(true);
    settings->setDisplaySettingsExpanded(false);
    for (int context : {1, 2, 3}) settings->setNavigatorModeType(context, context == 1 ? 4 : 1);
    harness = std::make_unique<HostWindowHarness>();
    ASSERT_TRUE(harness->started());
    controller = harness->window()->navigatorController();
    ASSERT_NE(controller, nullptr);
    header = controller->pane()->header();
  }

  std::unique_ptr<HostWindowHarness> harness;
  HMNavigatorCtrlr* controller = nullptr;
  ZarvoNavigatorLoupeHeader* header = nullptr;
};

// The tabs hidden per arrangement: 1, 3, 4, 5, 6 as "1" shown, "0" hidden.
QString Shown(ZarvoNavigatorLoupeHeader* header) {
  QString shown;
  for (int mode : {1, 3, 4, 5, 6}) shown += header->isTabHidden(mode) ? QLatin1Char('0') : QLatin1Char('1');
  return shown;
}

// The browse grid shows the info tab alone and keeps the stored choice of the browse context;
// the detail view offers navigator and histogram too; leaving browse shows navigator and
// histogram and keeps history and snapshots hidden.
TEST_F(NavigatorCtrlr, BrowseArrangements) {
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setNavigatorModeType(1, 1);
  controller->setupInfoNavigatorBrowse(true);
  EXPECT_EQ(Shown(header), "00100");
  EXPECT_EQ(header->selectedTab(), HMNavigator::kModeInfo);
  EXPECT_EQ(controller->navigator()->currentControl()->currentPage(), HMNavigator::kModeInfo);
  EXPECT_EQ(settings->navigatorModeType(1), 1);
  EXPECT_TRUE(controller->navigator()->isEnabled());
  // The navigator draws for the screen the window is on.
  ASSERT_NE(harness->window()->coreViewControllerNav(), nullptr);
  EXPECT_FALSE(harness->window()->coreViewControllerNav()->displayProfileName().isEmpty());

  controller->setupInfoNavigatorBrowse(false);
  EXPECT_EQ(Shown(header), "11100");
  controller->deactivateInfoNavigatorBrowse();
  EXPECT_EQ(Shown(header), "11100");
  controller->setHistoryPaneButtonVisible(true);
  controller->setSnapshotsPaneButtonVisible(true);
  EXPECT_EQ(Shown(header), "11111");
  controller->setupInfoNavigatorBrowse(true);
  controller->deactivateInfoNavigatorBrowse();
  EXPECT_EQ(Shown(header), "11100");
}

// Context 0 works the context out: with no module current it is 1, whose stored tab (4 at
// first) is selected.
TEST_F(NavigatorCtrlr, SelectNavigatorView) {
  ASSERT_EQ(HMPluginMgr::sharedInstance()->curPlugin(), nullptr);
  controller->selectNavigatorView(0);
  EXPECT_EQ(header->selectedTab(), 4);
  HMSettings::sharedInstance()->setNavigatorModeType(2, 5);
  controller->selectNavigatorView(2);
  EXPECT_EQ(header->selectedTab(), 5);
  EXPECT_EQ(controller->navigator()->currentControl()->currentPage(), 5);
}

// An invalid key blanks the tab and hides the user widgets, even where the edition lets the
// user change metadata there.
TEST_F(NavigatorCtrlr, InvalidKeyBlanksTheInfoTab) {
  ZarvoInfoNavigator* info = controller->navigator()->infoNavigator();
  info->setFileName(QStringLiteral("old.jpg"));
  info->showUserMetadataWidgets(true);
  controller->loadInfoNavigator(QVExploreKey());
  EXPECT_EQ(info->line("FileName"), "");
  EXPECT_FALSE(info->userMetadataWidgetsShown());
  EXPECT_NE(info->photoSettingsModel(), nullptr);
  controller->showUserMetadataWidgets(true);
  EXPECT_TRUE(info->userMetadataWidgetsShown());
}

// The clipping switch with no module current does nothing (no crash).
TEST_F(NavigatorCtrlr, ClippingWithoutAModule) {
  ASSERT_EQ(HMPluginMgr::sharedInstance()->curPlugin(), nullptr);
  emit controller->navigator()->currentControl()->enableClippingMask(true);
  SUCCEED();
}

// Enabling reaches the content and every tab; the history tab gets the module's undo stack and
// reverts through it; the host hands out the info tab's widgets.
TEST_F(NavigatorCtrlr, EnablingHistoryAndWidgets) {
  controller->setNavigatorEnabled(true);
  EXPECT_TRUE(controller->navigator()->isEnabled());
  EXPECT_TRUE(header->tabButton(1)->isEnabled());
  controller->setNavigatorEnabled(false);
  EXPECT_FALSE(header->tabButton(6)->isEnabled());

  KTZUndoStack stack;
  stack.push(new QUndoCommand(QStringLiteral("one")));
  stack.push(new QUndoCommand(QStringLiteral("two")));
  controller->setUndoStack(&stack);
  ZarvoHistoryView* history = controller->navigator()->currentControl()->historyView();
  EXPECT_EQ(history->stack(), &stack);
  emit controller->navigator()->currentControl()->historyRevertSelected();
  EXPECT_EQ(stack.index(), 0);
  controller->setUndoStack(nullptr);
  EXPECT_EQ(history->stack(), nullptr);

  KTZHost* host = harness->window();
  ZarvoInfoNavigator* info = controller->navigator()->infoNavigator();
  EXPECT_EQ(host->ratingWidget(), static_cast<QWidget*>(info->ratingWidget()));
  EXPECT_EQ(host->likeDislikeWidget(), static_cast<QWidget*>(info->likeDislikeWidget()));
  EXPECT_EQ(host->colorButton(), static_cast<QWidget*>(info->colorButton()));
  EXPECT_EQ(host->navigatorCtrlr(), static_cast<KTZNavigatorCtrlr*>(controller));
}

// Collapsing the pane writes "NavigatorPaneExpanded" at once and "ShowNavigatorPane" with the
// settings; both are what the next run reads.
TEST_F(NavigatorCtrlr, CollapsingIsStored) {
  HMSettings* settings = HMSettings::sharedInstance();
  controller->toggleNavigatorPane();
  EXPECT_FALSE(controller->navigator()->isExpanded());
  EXPECT_FALSE(settings->isNavigatorPaneExpanded());
  EXPECT_FALSE(settings->showNavigatorPane());
  settings->writeSettings();
  // A second window reads the stored state.
  HostWindowHarness again;
  ASSERT_TRUE(again.started());
  EXPECT_FALSE(again.window()->navigatorController()->navigator()->isExpanded());
  again.window()->navigatorController()->toggleNavigatorPane();
  EXPECT_TRUE(settings->isNavigatorPaneExpanded());
  EXPECT_TRUE(settings->showNavigatorPane());
}

// The tab chosen per context and the expand states are in the store when the window goes: a
// second process reads them.
TEST_F(NavigatorCtrlr, StoredForTheNextRun) {
  ASSERT_TRUE(harness->activate(HMConstants::kQVKTZPluginIDBrowse));
  header->selectTab(HMNavigator::kModeHistogram);
  ASSERT_TRUE(harness->activate(HMConstants::kQVKTZPluginIDProcess));
  header->selectTab(HMNavigator::kModeHistory);
  controller->navigator()->infoNavigator()->setExpanded(true);
  controller->toggleNavigatorPane();
  // The settings object keeps the store of the process's first home (each test has its own):
  // the second process is pointed at that home.
  HMSettings* settings = HMSettings::sharedInstance();
  const QFileInfo file(settings->store()->fileName());
  QDir().mkpath(file.absolutePath());
  settings->writeSettings();
  settings->syncStore();
  harness.reset();
  QDir home = file.absoluteDir();
  ASSERT_TRUE(home.cdUp() && home.cdUp());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("ZELK_HOME"), home.absolutePath());
  QProcess tool;
  tool.setProcessEnvironment(environment);
  tool.start(QString::fromUtf8(ZELK_QVSETTINGS),
             {"get", "NavigatorModeType", "ProcessNavigatorModeType", "ProcessPhotoshopModeType",
              "NavigatorPaneExpanded", "ShowNavigatorPane", "DisplaySettingsExpanded"});
  ASSERT_TRUE(tool.waitForFinished(30000));
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  // The host-run context keeps the first run's navigator tab.
  EXPECT_EQ(lines, (QStringList{"3", "5", "1", "false", "false", "true"}));
}

// With a host plug-in run under way, context 0 is the host run's.
TEST_F(NavigatorCtrlr, HostRunContext) {
  HMSettings::sharedInstance()->setNavigatorModeType(3, 3);
  HMProxyMgr::sRunning = true;
  controller->selectNavigatorView(0);
  HMProxyMgr::sRunning = false;
  EXPECT_EQ(header->selectedTab(), 3);
}

// An edition without user snapshots and without metadata changes from the info tab: no snapshots
// tab, and the user widgets hidden by the tab's selection and by the document loader.
TEST(NavigatorEdition, WithoutSnapshotsOrUserMetadata) {
  HostWindowHarness harness(2);
  ASSERT_TRUE(harness.started());
  ASSERT_FALSE(HMHostConfig::sharedInstance()->supportsUserSnapshot());
  HMNavigatorCtrlr* controller = harness.window()->navigatorController();
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->pane()->header()->isTabHidden(HMNavigator::kModeSnapshots));
  ZarvoInfoNavigator* info = controller->navigator()->infoNavigator();
  info->showUserMetadataWidgets(true);
  controller->selectNavigatorView(1);
  EXPECT_FALSE(info->userMetadataWidgetsShown());
  info->showUserMetadataWidgets(true);
  QVDocRef doc = QVDocCreateWithParams(_QVRect{0, 0, 8, 8}, 2, 8, 3, 1, 72, 72);
  QVMetaDataRef metadata = QVMetaDataCreate();
  QVDocSetMetaData(doc, metadata);
  QVMetaDataRelease(metadata);
  controller->loadInfoNavigator(QVQtPath(), doc, nullptr);
  EXPECT_FALSE(info->userMetadataWidgetsShown());
  QVDocRelease(doc);
}

// The navigator page shows the photo through the window's navigator controller, whose view it
// gives; its zoom buttons zoom the preview.
TEST_F(NavigatorCtrlr, TheNavigatorPageShowsThePhotoAndItsButtonsZoomThePreview) {
  HMMainWindow* window = harness->window();
  QVCoreViewControllerNav* nav = window->coreViewControllerNav();
  ASSERT_NE(nav, nullptr);
  QVCoreView* overview = nav->view();
  ASSERT_NE(overview, nullptr) << "the navigator's controller has a view";
  EXPECT_TRUE(controller->navigator()->isAncestorOf(overview)) << "inside the navigator pane";
  // Larger than the preview, so that its fit is below 100 % and a zoom in has somewhere to go.
  QImage picture(2400, 1800, QImage::Format_RGB32);
  picture.fill(QColor(200, 30, 30));
  QVRef<HMImageDataProvider> provider(new HMImageDataProvider());
  QVImageRef image = PCDocItem::createImageFromPicture(picture);
  ASSERT_TRUE(image);
  provider->setImage(image);
  provider->setOriginalRect(_QVRectF{0, 0, 2400, 1800});
  QVImageRelease(image);
  controller->navigator()->currentControl()->onNavigatorSelected();
  controller->navigator()->setExpanded(true);
  window->show();
  nav->setDataProvider(provider.get(), true);
  ASSERT_TRUE(QTest::qWaitFor([&] {
    if (overview->width() <= 0 || overview->height() <= 0) return false;
    const QImage shown = overview->grab().toImage();
    const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    return middle.red() > 150 && middle.green() < 80;
  }, 10000)) << "the photo in the overview";
  QVCoreViewController* preview = window->coreViewController();
  preview->setDataProvider(provider.get(), true);
  preview->setMagnification(0.25f);
  const float fitted = preview->magnification();
  ASSERT_FLOAT_EQ(fitted, 0.25f);
  QToolButton* zoomIn = nullptr;
  for (QToolButton* button : controller->navigator()->currentControl()->findChildren<QToolButton*>())
    if (button->text() == QStringLiteral("+")) zoomIn = button;
  ASSERT_NE(zoomIn, nullptr);
  controller->setNavigatorEnabled(true);
  controller->setNavigatorZoomButtonsEnabled(true);
  ASSERT_TRUE(zoomIn->isEnabled());
  zoomIn->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return preview->magnification() > fitted; }, 5000))
      << fitted << " -> " << preview->magnification();
  preview->setDataProvider(nullptr, true);
  nav->setDataProvider(nullptr, true);
}

}  // namespace
