// The sync devices' pane: a selection and a restored state held back until the sync service is
// online (the last selection served at the first tick after), "Remove Device..." offered only
// with a service that can publish and a network, and a device's removal asked twice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include "BRCloudSyncPaneCtrlr.h"
#include "BRSourcesPane.h"
#include "BRSourcesTreeViewModel.h"
#include "BRSourcesTreeViewNode.h"
#include "QVDevivIzuvara.h"
#include "QVDevivIzuvaraMirror.h"
#include "QVExploreService.h"
#include "QVStandInResults.h"
#include "SettingsTestSupport.h"
#include "SourcesTestSupport.h"

namespace {

using sourcestest::WaitFor;

class SyncPane : public sourcestest::SourcesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    SourcesTest::SetUp();
    ASSERT_EQ(pane.initialize(nullptr, true), 0);
  }
  void TearDown() override {
    BRCloudSyncPaneCtrlr::setNetworkForTesting({});
    QVDevivIzuvara::sharedInstance()->setEnabledForTesting(false);
    QVDevivIzuvara::sharedInstance()->signOut();
    QVStandInResults::clear();
    pane.shutdown();
    SourcesTest::TearDown();
  }
  BRCloudSyncPaneCtrlr pane;
};

TEST_F(SyncPane, SignedOutItIsAnEmptyPaneWithoutAddButton) {
  ASSERT_NE(pane.widget(), nullptr);
  EXPECT_EQ(pane.widget()->objectName(), "Cloud Sync");
  EXPECT_EQ(pane.viewModel()->rowCount(), 0);
  EXPECT_EQ(pane.widget()->findChild<QToolButton*>("sourcesPaneAdd"), nullptr);
}

// Selections asked before the service is online wait, however long; the last of them is served
// at the first tick after the service comes online, and once online a selection goes through at once.
TEST_F(SyncPane, SelectionsWaitForTheServiceAndOnlyTheLastIsServed) {
  QSignalSpy chosen(&pane, &BRSourcesPaneCtrlr::locationChanged);
  EXPECT_EQ(pane.selectLocation("device-a", true, true, true), 0);
  EXPECT_EQ(pane.selectLocation("device-b", true, true, true), 0);
  QTest::qWait(350);
  EXPECT_EQ(chosen.count(), 0);
  EXPECT_EQ(pane.pendingLocation(), "device-b");
  QElapsedTimer clock;
  clock.start();
  pane.onSyncOnline();
  EXPECT_EQ(chosen.count(), 0) << "served at the next tick, not inside the online report";
  ASSERT_TRUE(WaitFor([&] { return chosen.count() > 0; }));
  EXPECT_LE(clock.elapsed(), 2000);
  QTest::qWait(250);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.first().first().toString(), "device-b");
  EXPECT_TRUE(pane.pendingLocation().isEmpty());
  EXPECT_EQ(pane.selectLocation("device-c", true, true, true), 0);
  ASSERT_EQ(chosen.count(), 2);
  EXPECT_EQ(chosen.last().first().toString(), "device-c");
}

// The shared model's online report reaches the pane (queued) and applies the state kept before;
// a later report finds nothing left to apply.
TEST_F(SyncPane, AStateRestoredBeforeOnlineIsAppliedOnce) {
  const QJsonObject state{{"expanded", QJsonArray{"device-a"}}};
  pane.restoreState(state, true);
  EXPECT_EQ(pane.savedState(), state);
  EXPECT_FALSE(pane.isOnline());
  emit model->syncOnline();
  ASSERT_TRUE(WaitFor([&] { return pane.isOnline(); }));
  EXPECT_TRUE(pane.savedState().isEmpty());
  pane.onSyncOnline();
  EXPECT_TRUE(pane.savedState().isEmpty());
}

// "Remove Device..." needs a service that can publish and a network; this system's service
// never can, enabled or not.
TEST_F(SyncPane, RemovingDevicesNeedsAPublishingServiceAndANetwork) {
  struct Row {
    bool enabled, network;
  } rows[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const Row& row : rows) {
    QVDevivIzuvara::sharedInstance()->setEnabledForTesting(row.enabled);
    BRCloudSyncPaneCtrlr::setNetworkForTesting([row] { return row.network; });
    EXPECT_FALSE(BRCloudSyncPaneCtrlr::canRemoveDevices()) << row.enabled << row.network;
  }
}

// The two questions: Cancel in either leaves the device as it was; Remove then Yes shows it
// disabled and hands it to the service (whose refusal is only logged).
TEST_F(SyncPane, ADeviceIsRemovedOnlyAfterTwoYeses) {
  struct Row {
    const char* name;
    QStringList answers;  // to the boxes, in order
    bool enabledAfter;
    int boxes;
  } rows[] = {
      {"cancel the first", {"Cancel"}, true, 1},
      {"no to the second", {"Remove", "No"}, true, 2},
      {"yes to both", {"Remove", "Yes"}, false, 2},
  };
  QVStandInResults::force("QVDevivIzuvara::removeClient", 1003);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QStringList answers = row.answers, told;
    ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& record) {
      told << record.title + ": " + record.text;
      return answers.isEmpty() ? QString() : answers.takeFirst();
    });
    auto* node = new BRSourcesTreeViewNode(pane.viewModel());
    node->setGUID("device-guid");
    node->fDisplayName = "Studio PC";
    pane.removeSyncDevice(node);
    ZarvoMessageBox::setResponder({});
    EXPECT_EQ(node->enabled, row.enabledAfter);
    ASSERT_EQ(told.size(), row.boxes);
    EXPECT_TRUE(told[0].startsWith("Remove Studio PC: This will remove the device from Zelk Cloud Sync."));
    if (row.boxes == 2)
      EXPECT_EQ(told[1],
                "Remove Studio PC: Removing \"Studio PC\" will permanently delete all original photos from "
                "this device on Zelk Cloud Sync cloud storage. Are you sure?");
    node->Release();
  }
}

// Signed in to a stand-in account, the pane lists the account's other devices, each holding the
// folders it publishes (never this machine's, never an album), also when a folder is described
// after its device's row was made; the service's folders have no path and still show as present.
TEST_F(SyncPane, SignedInItListsTheOtherDevicesAndTheirPublishedFolders) {
  const QString self = "0b6d2c1e-5f3a-4c8e-9d71-2a4b6c8e0f13";
  const QString studio = "1c7e3d2f-6a4b-4d9f-8e82-3b5c7d9f1a24";
  const auto item = [](const char* id, const char* type, const char* name, const QString& device) {
    return QJsonObject{{"id", id}, {"type", type}, {"name", name}, {"device", device}, {"root", true}};
  };
  const QJsonObject account{
      {"client", self},
      {"devices", QJsonArray{QJsonObject{{"guid", studio}, {"name", "Studio Laptop"}, {"type", "Computer"}}}},
      {"items", QJsonArray{item("trip", "folder", "Trip", studio), item("best", "album", "Best", studio),
                           item("mine", "folder", "Mine", self)}}};
  ASSERT_EQ(QVDevivIzuvaraMirror::load(account, QVExploreService::sharedInstance(), QVDevivIzuvara::sharedInstance()),
            0);
  model->requestCloudScan();
  ASSERT_TRUE(WaitFor([&] { return pane.viewModel()->rowCount() == 1; }));
  const QModelIndex device = pane.viewModel()->index(0, 0);
  EXPECT_EQ(pane.viewModel()->guidForIndex(device), studio);
  ASSERT_TRUE(WaitFor([&] { return pane.viewModel()->rowCount(device) == 1; }));
  const QString trip =
      QVDevivIzuvara::sharedInstance()->guidForSyncKey(QVExploreKey(QVExploreKey::kOriginSync, QStringLiteral("trip")));
  EXPECT_EQ(pane.viewModel()->guidForIndex(pane.viewModel()->index(0, 0, device)), trip);
  BRSourcesSharedModel::t_SourceData data;
  ASSERT_TRUE(model->getData(studio, false, data));
  EXPECT_TRUE(data.cloudClient);
  EXPECT_EQ(data.name, "Studio Laptop");
  EXPECT_EQ(data.deviceType, "Computer");
  // The device's row shows a computer, its folder's a folder.
  const auto picture = [](const QVariant& icon) { return icon.value<QIcon>().pixmap(16, 16).toImage(); };
  QStyle* style = QApplication::style();
  ASSERT_FALSE(picture(pane.viewModel()->data(device, Qt::DecorationRole)).isNull());
  EXPECT_EQ(picture(pane.viewModel()->data(device, Qt::DecorationRole)),
            style->standardIcon(QStyle::SP_ComputerIcon).pixmap(16, 16).toImage());
  EXPECT_EQ(picture(pane.viewModel()->data(pane.viewModel()->index(0, 0, device), Qt::DecorationRole)),
            style->standardIcon(QStyle::SP_DirIcon).pixmap(16, 16).toImage());
  ASSERT_TRUE(model->getData(trip, false, data));
  EXPECT_TRUE(data.devivIzuvaraRoot);
  EXPECT_TRUE(data.cloudProxy);
  EXPECT_TRUE(data.existsOnDisk);
  EXPECT_EQ(data.cloudClientGuid, studio);
  EXPECT_EQ(data.name, "Trip");
  // The folder described after its device's row was made (the device's result came first): its
  // own result puts its row below the device's.
  pane.viewModel()->onRemoval(trip);
  ASSERT_EQ(pane.viewModel()->rowCount(device), 0);
  pane.viewModel()->onResultReady(trip);
  ASSERT_EQ(pane.viewModel()->rowCount(device), 1);
  EXPECT_EQ(pane.viewModel()->guidForIndex(pane.viewModel()->index(0, 0, device)), trip);
  QVDevivIzuvara::sharedInstance()->signOut();
}

}  // namespace
