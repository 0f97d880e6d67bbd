// The browse services and the strips' metadata delegate: the cached-image answers for bad
// input and before a controller, the sidecar settings, the badge record of a folder and a
// video, the sync marks of a photo the sync service holds, a controller registered twice getting each change twice, and
// registration racing the catalogue's deliveries.
#include <gtest/gtest.h>

#include <QDir>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "BRPlugin.h"
#include "BrowseFixtures.h"
#include "HMBrowseMetadataDelegate.h"
#include "HMBrowseServices.h"
#include "HMSettings.h"
#include "IBrowseMetadataInfo.h"
#include "QVDevivIzuvara.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "SettingsTestSupport.h"

namespace {

// Counts what each controller was told, per key.
class CountingDelegate : public HMBrowseMetadataDelegate {
 public:
  using HMBrowseMetadataDelegate::HMBrowseMetadataDelegate;
  int count(ZarvoBrowserController* controller) {
    std::lock_guard<std::mutex> hold(fCountLock);
    return fCounts[controller];
  }

 protected:
  void updateItem(ZarvoBrowserController* controller, const QVExploreKey&) override {
    std::lock_guard<std::mutex> hold(fCountLock);
    ++fCounts[controller];
  }

 private:
  std::mutex fCountLock;
  std::map<ZarvoBrowserController*, int> fCounts;
};

// The leader's answers: a mark for every photo, asked questions counted.
class Info : public IBrowseMetadataInfo {
 public:
  bool photoHasSettings(const QVExploreKey&) override { return ++asked, true; }
  bool photoHasGroupedRawPlusJpg(const QVExploreKey&) override { return ++asked, false; }
  bool photoHasStelvoSettings(const QVExploreKey&) override { return ++asked, true; }
  int asked = 0;
};

// Stand-ins for grid controllers: the delegate only keeps and compares them.
ZarvoBrowserController* Controller(int i) {
  static char places[8];
  return reinterpret_cast<ZarvoBrowserController*>(&places[i]);
}

QList<_QVExploreServiceChange> Batch(int n) {
  QList<_QVExploreServiceChange> batch;
  for (int i = 0; i < n; ++i) {
    _QVExploreServiceChange change;
    change.kind = _QVExploreServiceChange::kChanged;
    change.keys = {QVExploreKey(QVExploreKey::kOriginCatalogue, i + 1)};
    batch.append(change);
  }
  return batch;
}

TEST(BrowseServices, CachedImagesAndSidecarSettings) {
  apptest::ConfigureEdition();
  BRPlugin::sTestInstance = nullptr;
  auto* services = new HMBrowseServices();
  QVImageRef image = reinterpret_cast<QVImageRef>(0x1);
  EXPECT_EQ(services->getCachedImage(QVExploreKey(), 100, 100, image), 1005);
  EXPECT_EQ(image, nullptr);
  image = reinterpret_cast<QVImageRef>(0x1);
  BRPlugin module;
  BRPlugin::sTestInstance = &module;
  EXPECT_EQ(services->getCachedImage(QVExploreKey(QVExploreKey::kOriginCatalogue, 5), 100, 100, image), 0)
      << "before the module has a controller";
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(services->saveCachedImage(QStringLiteral("/photos/a.jpg"), nullptr, nullptr, _QVRect{}), 1005);
  const struct { bool first, second; } rows[] = {{true, false}, {false, true}, {false, false}, {true, true}};
  for (const auto& row : rows) {
    services->setFolderSidecarSettings(row.first, row.second);
    bool first = !row.first, second = !row.second;
    services->getFolderSidecarSettings(first, second);
    EXPECT_EQ(first, row.first);
    EXPECT_EQ(second, row.second);
  }
  BRPlugin::sTestInstance = nullptr;
  services->release();
  // The settings file is written on the settings' own thread: done before the next test's home.
  HMSettings::sharedInstance()->waitForFileWrites();
}

class MetadataDelegate : public browsetest::ServicesTest {};

TEST_F(MetadataDelegate, AFolderAndAPhotoGetTheirBadges) {
  Info info;
  QVRef<CountingDelegate> delegate(new CountingDelegate(&info, 100));
  BItemMetadataParams folder;
  ASSERT_EQ(delegate->get(fRootKey, folder), 0);
  EXPECT_FALSE(folder.video);
  EXPECT_EQ(folder.rating, -1) << "a folder has no rating";
  EXPECT_EQ(folder.cropWidth, 0);
  QVExploreKey photo;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fRoot + "/p01.jpg"), &photo), 0);
  BItemMetadataParams params;
  info.asked = 0;
  ASSERT_EQ(delegate->get(photo, params), 0);
  EXPECT_GE(params.rating, 0) << "a photo's rating is filled";
  EXPECT_EQ(params.hasSettings, 1);
  EXPECT_TRUE(params.stelvoSettings);
  EXPECT_EQ(info.asked, 3);
  BItemMetadataParams none;
  EXPECT_NE(delegate->get(QVExploreKey(QVExploreKey::kOriginCatalogue, 999999), none), 0) << "the read's code";
  EXPECT_EQ(none.rating, -1);
}

// A photo the sync service holds is marked synced while the service runs, its original marked
// available when this machine has it; a photo of this machine never is.
TEST_F(MetadataDelegate, ASyncedPhotoIsMarkedWhileTheSyncServiceRuns) {
  QVRef<QVExplorePhoto> held(new QVExplorePhoto());
  held->setPath(QVQtPath(fRoot + "/held.jpg"));
  held->setName(QStringLiteral("held.jpg"));
  held->setVirtual(true);
  ASSERT_EQ(QVExploreService::sharedInstance()->update(held.get(), 0, QStringLiteral("test")), 0);
  QString guid;
  ASSERT_EQ(QVExploreService::sharedInstance()->guidForKey(held->key(), &guid), 0);
  const QVExploreKey local = keyOf(jpeg(1));
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  struct Row {
    const char* what;
    bool held;
    bool active;
    bool original;
    bool synced;
    bool originalShown;
  };
  const Row rows[] = {
      {"the service not running", true, false, true, false, false},
      {"running, the original elsewhere", true, true, false, true, false},
      {"running, the original here", true, true, true, true, true},
      {"a photo of this machine", false, true, true, false, false},
  };
  Info info;
  QVRef<HMBrowseMetadataDelegate> delegate(new HMBrowseMetadataDelegate(&info, 100));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    engine->setSyncActiveForTesting(row.active);
    engine->setAvailableForTesting(guid, false, row.original);
    BItemMetadataParams params;
    ASSERT_EQ(delegate->get(row.held ? held->key() : local, params), 0);
    EXPECT_EQ(params.cloudProxy, row.synced);
    EXPECT_EQ(params.originalAvailable, row.originalShown);
  }
  engine->setSyncActiveForTesting(false);
  engine->setAvailableForTesting(QString(), false, false);
}

TEST(BrowseMetadataDelegate, AControllerRegisteredTwiceGetsEachChangeTwiceUntilUnregistered) {
  QVRef<CountingDelegate> delegate(new CountingDelegate(nullptr, 100));
  delegate->registerForUpdates(Controller(0));
  delegate->registerForUpdates(Controller(0));
  delegate->registerForUpdates(Controller(1));
  delegate->deliver(Batch(3));
  EXPECT_EQ(delegate->count(Controller(0)), 6);
  EXPECT_EQ(delegate->count(Controller(1)), 3);
  delegate->unregisterForUpdates(Controller(0));
  EXPECT_EQ(delegate->registeredCount(), 1) << "both entries go";
  delegate->deliver(Batch(1));
  EXPECT_EQ(delegate->count(Controller(0)), 6);
  EXPECT_EQ(delegate->count(Controller(1)), 4);
}

// Batches every 10 ms on a thread of their own while the main thread registers and unregisters;
// once an unregistration returns, that controller gets nothing more.
TEST(BrowseMetadataDelegate, RegistrationDoesNotOverlapADelivery) {
  QVRef<CountingDelegate> delegate(new CountingDelegate(nullptr, 100));
  std::atomic<bool> stop{false};
  std::thread bus([&] {
    while (!stop.load()) {
      delegate->deliver(Batch(4));
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  for (int round = 0; round < 60; ++round) {
    ZarvoBrowserController* controller = Controller(2 + round % 4);
    delegate->registerForUpdates(controller);
    std::this_thread::sleep_for(std::chrono::milliseconds(round % 3 * 5));
    delegate->unregisterForUpdates(controller);
    const int after = delegate->count(controller);
    std::this_thread::sleep_for(std::chrono::milliseconds(round % 2 ? 12 : 0));
    EXPECT_EQ(delegate->count(controller), after) << "delivered after its unregistration, round " << round;
  }
  stop = true;
  bus.join();
  EXPECT_EQ(delegate->registeredCount(), 0);
}

}  // namespace
