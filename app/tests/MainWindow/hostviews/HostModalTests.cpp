// The window's modal states and shared objects: what each state switches off, the resize
// module's buttons, the print button, the edit module on a single image, leaving a module from
// the host, the browse services' references and the secondary display without a browse
// controller.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "BRController.h"
#include "BRPlugin.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "DocMgrTestSupport.h"
#include "HMDocMgr.h"
#include "HMMainWindow.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMSettings.h"
#include "HostWindowHarness.h"
#include "KTZBrowseServices.h"
#include "KTZRunInfo.h"
#include "ModuleJournal.h"
#include "ZarvoMessageBox.h"
#include "ZarvoModuleButton.h"
#include "ui_HMMainWindow.h"

namespace moduletest {
namespace {

// Whether every resize module button is enabled (false when it has none).
bool ResizeButtonsOn(HMPluginMgr* manager) {
  HMPlugin* resize = manager->pluginForID(HMConstants::kQVKTZPluginIDResize);
  if (!resize || resize->buttons().isEmpty()) return false;
  for (ZarvoModuleButton* button : resize->buttons())
    if (!button->isEnabled()) return false;
  return true;
}

TEST(HostModal, TableOfStates) {
  HostWindowHarness harness;
  ASSERT_TRUE(harness.started());
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  HMMainWindow& window = *harness.window();
  // The wells and bars stay usable without a document, so only the modal state switches them.
  window.setToolWellAlwaysOn(true);
  window.initializePrint();
  Ui::HMMainWindow* ui = harness.ui();
  ASSERT_NE(window.printButton(), nullptr);
  struct Case {
    int state;
    bool left, rightNDE, wells, footers, others;  // others: resize buttons and print
  } cases[] = {
      {1, false, false, true, true, false}, {2, false, true, false, false, false}, {3, false, true, false, true, false},
      {4, false, true, false, true, false}, {5, true, false, true, true, false},   {7, false, true, true, true, false},
      {-1, false, true, true, true, false}, {0, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    window.setNDEModal(KTZModalState(c.state));
    EXPECT_EQ(ui->mLeftPanel->isEnabled(), c.left) << c.state;
    EXPECT_EQ(ui->mRightWidgetNDE->isEnabled(), c.rightNDE) << c.state;
    EXPECT_EQ(ui->mToolWellNDE->isEnabled(), c.wells) << c.state;
    EXPECT_EQ(ui->mToolWellResize->isEnabled(), c.wells) << c.state;
    for (QWidget* footer : {ui->mRightFooterWidget, ui->mMiddleFooterWidget, ui->mMiddleFooterWidgetNDE})
      EXPECT_EQ(footer->isEnabled(), c.footers) << c.state << " " << footer->objectName().toStdString();
    EXPECT_EQ(ResizeButtonsOn(harness.manager()), c.others) << c.state;
    if (!c.others) EXPECT_FALSE(window.printButton()->isEnabled()) << c.state;
  }
}

// While the edit module edits a single image the resize buttons stay off in state 0.
TEST(HostModal, EditModuleOnASingleImage) {
  HostWindowHarness harness;
  ASSERT_TRUE(harness.started());
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDProcess));
  HMPlugin* edit = harness.manager()->curPlugin();
  edit->runInfo().setEditSingleImage(true);
  harness.window()->setNDEModal(kKTZModalNone);
  EXPECT_FALSE(ResizeButtonsOn(harness.manager()));
  edit->runInfo().setEditSingleImage(false);
  harness.window()->setNDEModal(kKTZModalNone);
  EXPECT_TRUE(ResizeButtonsOn(harness.manager()));
}

// Done marks the current document changed; cancel leaves it as it was.
TEST(HostModal, ExitPluginMarksTheDocumentOnDone) {
  HostWindowHarness harness;
  ASSERT_TRUE(harness.started());
  HMDoc doc;
  // The edit module confirms a cancel.
  ZarvoMessageBox::setResponder([](const ZarvoMessageBoxRecord&) { return QStringLiteral("OK"); });
  for (KTZExitMode mode : {kKTZExitModeCancel, kKTZExitModeApply}) {
    docmgrtest::DocMgrRecorder::CloseAll();
    ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDProcess));
    docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
    harness.window()->exitPlugin(mode);
    QCoreApplication::processEvents();  // the manager leaves the module from the event loop
    EXPECT_NE(harness.manager()->curPluginID(), HMConstants::kQVKTZPluginIDProcess) << mode;
    EXPECT_EQ(doc.dirty(), mode == kKTZExitModeApply) << mode;  // only done marks it
  }
  docmgrtest::DocMgrRecorder::CloseAll();
  ZarvoMessageBox::setResponder({});

  harness.window()->setToolWellAlwaysOn(true);  // the bar itself usable without a document
  harness.window()->canExitPlugin(false);
  EXPECT_FALSE(harness.ui()->mButtonSave->isEnabled());
  EXPECT_FALSE(harness.ui()->mButtonClose->isEnabled());
  EXPECT_FALSE(harness.ui()->mButtonResetAll->isEnabled());
  harness.window()->canExitPlugin(true);
  EXPECT_TRUE(harness.ui()->mButtonResetAll->isEnabled());
}

class CountedServices : public KTZBrowseServices {
 public:
  explicit CountedServices(int* alive) : fAlive(alive) { ++*fAlive; }
  ~CountedServices() override { --*fAlive; }

 private:
  int* fAlive;
};

// The reference is taken before the old one is released: handing over the object held keeps it.
TEST(HostModal, BrowseServicesReferences) {
  int alive = 0;
  HostWindowHarness harness;
  ASSERT_TRUE(harness.started());
  KTZHost* host = harness.window();
  auto* first = new CountedServices(&alive);
  host->setBrowseServices(first);
  first->release();  // the window's reference alone
  EXPECT_EQ(first->refCount(), 1);
  host->setBrowseServices(first);
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(host->getBrowseServices(), first);
  auto* second = new CountedServices(&alive);
  host->setBrowseServices(second);
  second->release();
  EXPECT_EQ(alive, 1);
  host->setBrowseServices(nullptr);
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(host->getBrowseServices(), nullptr);
}

// Without a browse controller the value is stored and nothing shows; a callback given before a
// controller exists is dropped.
TEST(HostModal, SecondaryDisplayWithoutController) {
  HostWindowHarness harness;
  ASSERT_TRUE(harness.started());
  KTZHost* host = harness.window();
  int calls = 0;
  host->setSecondaryWindowVisibilityChangedCB([&calls](bool) { ++calls; });
  host->setSecondaryDisplayVisible(true);
  EXPECT_TRUE(HMSettings::sharedInstance()->secondaryDisplayVisible());
  EXPECT_FALSE(host->secondaryDisplayVisible());
  EXPECT_EQ(harness.window()->secondaryWindowController(), nullptr);

  BRPlugin browse;
  BRController controller(nullptr);
  browse.testController = &controller;
  BRPlugin::sTestInstance = &browse;
  host->setSecondaryDisplayVisible(true);
  ASSERT_NE(harness.window()->secondaryWindowController(), nullptr);
  EXPECT_TRUE(host->secondaryDisplayVisible());
  EXPECT_EQ(calls, 0);
  host->setSecondaryDisplayFullScreen(true);
  EXPECT_TRUE(host->secondaryDisplayFullScreen());
  host->setSecondaryDisplayVisible(false);
  EXPECT_FALSE(host->secondaryDisplayVisible());
  EXPECT_FALSE(HMSettings::sharedInstance()->secondaryDisplayVisible());
  BRPlugin::sTestInstance = nullptr;
}

TEST(HostModal, SharedObjects) {
  HostWindowHarness harness;
  ASSERT_TRUE(harness.started());
  HMMainWindow& window = *harness.window();
  EXPECT_EQ(window.getNdeToolbarWidget(), harness.ui()->mPreviewTopMiddleArea);
  harness.ui()->mToolOptionsStackedWidget->setCurrentWidget(harness.ui()->mToolOptionsPageBrowse);
  window.restoreNdeToolbarWidget();
  EXPECT_EQ(harness.ui()->mToolOptionsStackedWidget->currentWidget(), harness.ui()->mToolOptionsPageNDE);
  EXPECT_FALSE(window.pluginMinimizedWindow());
  window.minimizeWindow();
  EXPECT_TRUE(window.pluginMinimizedWindow());
  EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
}

}  // namespace
}  // namespace moduletest
