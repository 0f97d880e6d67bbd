// The catalogue bridge delegate of file operations, with the real catalogue, settings and preview
// services: the previews paused and the source folders held while the work runs and let go after
// it, sidecar writes held from its beginning to its end, a folder going to the Trash dropped rather
// than its parent held, the preparation inline under
// a progress that already runs, previews of renamed and trashed photos dropped, and album members
// following a photo the catalogue gave a new key.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTest>

#include "HMFileOpService.h"
#include "HMListenerQueue.h"
#include "HMServicesBridgeFileOpServiceDelegate.h"
#include "HMFileUtils.h"
#include "PhotoServicesSupport.h"
#include "QVExploreAlbum.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"
#include "QVQtPathFilter.h"
#include "SettingsTestSupport.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"

namespace {

// A delegate told after the bridge: what the bridge had set up when the work began.
class BridgeProbe : public HMFileOpServiceDelegate {
 public:
  explicit BridgeProbe(HMServicesBridgeFileOpServiceDelegate* bridge) : fBridge(bridge) {}
  int order() const override { return 1; }
  int fileOperationBegin(HMFileOpMsg&) override {
    pausedDuring = QVPreviewSvc::sharedInstance()->isPaused();
    heldDuring = fBridge->heldFoldersForTesting();
    return 0;
  }
  bool pausedDuring = false;
  QStringList heldDuring;

 private:
  HMServicesBridgeFileOpServiceDelegate* fBridge;
};

class ServicesBridge : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { apptest::ConfigureEdition(); }
  void SetUp() override {
    fHome = qEnvironmentVariable("ZELK_HOME");
    apptest::StartPhotoServices(fHome, 64, 1, true);
    fShoot = fHome + "/Shoot";
    ASSERT_TRUE(QDir().mkpath(fShoot));
    fBridge = std::make_unique<HMServicesBridgeFileOpServiceDelegate>();
    fProbe = std::make_unique<BridgeProbe>(fBridge.get());
    HMFileOpService::sharedInstance()->addDelegate(fBridge.get());
    HMFileOpService::sharedInstance()->addDelegate(fProbe.get());
    HMServicesBridgeFileOpServiceDelegate::Hooks hooks;
    hooks.forgetBrowsePreview = [this](const QVExploreKey& key) { fForgotten << key; };
    HMServicesBridgeFileOpServiceDelegate::setHooks(hooks);
    ZarvoMessageBox::setResponder([](const ZarvoMessageBoxRecord&) { return QStringLiteral("Move to Trash"); });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    HMFileUtils::setCanTrashForTesting({});
    HMServicesBridgeFileOpServiceDelegate::setHooks({});
    HMFileOpService::sharedInstance()->removeDelegate(fProbe.get());
    HMFileOpService::sharedInstance()->removeDelegate(fBridge.get());
    HMFileOpService::sharedInstance()->dropHistory();
    fProbe.reset();
    fBridge.reset();
    apptest::StopPhotoServices();
  }
  QString photo(const QString& name) {
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString path = fShoot + "/" + name;
    EXPECT_TRUE(image.save(path, "JPEG"));
    return path;
  }
  void catalogue() {
    QVExploreService::ExploreParams params;
    params.catalogTree = true;
    QVExploreKey root;
    ASSERT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(fShoot, true), QVQtPathFilter(), params, nullptr,
                                                          &root),
              0);
  }
  static QVExploreKey keyOf(const QString& path, bool folder = false) {
    QVExploreKey key;
    QVExploreService::sharedInstance()->keyFromPath(QVQtPath(path, folder), &key);
    return key;
  }
  // A preview entry held in memory for the photo (what the grid asks for first).
  static void cachePreview(const QString& path, const QVExploreKey& key) {
    QVPreviewSvcEntry* entry = QVPreviewSvc::sharedInstance()->makeCacheCopy(QVQtPath(path), key);
    ASSERT_NE(entry, nullptr);
    entry->Release();
  }
  static bool previewCached(const QVExploreKey& key) {
    QVPreviewSvcEntry* entry = QVPreviewSvc::sharedInstance()->checkCacheCopy(key);
    if (entry) entry->Release();
    return entry != nullptr;
  }

  QString fHome, fShoot;
  std::unique_ptr<HMServicesBridgeFileOpServiceDelegate> fBridge;
  std::unique_ptr<BridgeProbe> fProbe;
  QList<QVExploreKey> fForgotten;
};

TEST_F(ServicesBridge, TrashHoldsTheFolderPausesPreviewsAndForgetsThePhotosPictures) {
  const QString path = photo("IMG_1.jpg");
  catalogue();
  const QVExploreKey key = keyOf(path);
  ASSERT_TRUE(key.isValid());
  cachePreview(path, key);
  HMFileUtils::setCanTrashForTesting([](const QString&) { return true; });
  ASSERT_EQ(HMFileOpService::sharedInstance()->recycleSelection({path}), 0);
  EXPECT_TRUE(fProbe->pausedDuring);
  EXPECT_EQ(fProbe->heldDuring, QStringList{fShoot});
  // Let go at the end: nothing held, generation resumed.
  EXPECT_TRUE(fBridge->heldFoldersForTesting().isEmpty());
  EXPECT_EQ(QVPreviewSvc::sharedInstance()->pauseCount(), 0);
  EXPECT_FALSE(previewCached(key));
  EXPECT_EQ(fForgotten, QList<QVExploreKey>{key});
}

TEST_F(ServicesBridge, SidecarWritesWaitForTheOperationsEnd) {
  std::mutex lock;
  QStringList handled;
  HMListenerQueue queue([&](const QString& name) {
    std::lock_guard<std::mutex> hold(lock);
    handled << name;
  });
  HMFileOpMsg msg;
  msg.command = 2;
  ASSERT_EQ(fBridge->fileOperationBegin(msg), 0);
  queue.add({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")});
  // Held: the names stay queued (the wait ends without the queue running dry).
  EXPECT_FALSE(queue.waitIdle(300));
  EXPECT_EQ(queue.handledCount(), 0);
  ASSERT_EQ(fBridge->fileOperationEnd(msg), 0);
  ASSERT_TRUE(queue.waitIdle(30000));
  std::lock_guard<std::mutex> hold(lock);
  EXPECT_EQ(handled, (QStringList{"a", "b"}));  // queued twice while waiting: handled once
}

TEST_F(ServicesBridge, AFolderGoingAwayIsDroppedAndItsParentIsNotHeld) {
  const QString folder = fShoot + "/Day 1";
  ASSERT_TRUE(QDir().mkpath(folder));
  HMFileOpMsg msg;
  msg.command = 3;
  HMFileOpItemGroup group;
  HMFileOpItem item;
  item.sourcePath = folder;
  item.folder = true;
  group.items << item;
  msg.groups << group;
  ASSERT_EQ(fBridge->fileOperationBeginImpl(msg), 0);
  EXPECT_EQ(fBridge->droppedFoldersForTesting(), QStringList{folder});
  EXPECT_TRUE(fBridge->heldFoldersForTesting().isEmpty());
  EXPECT_EQ(fBridge->fileOperationEnd(msg), 0);
  EXPECT_EQ(QVPreviewSvc::sharedInstance()->pauseCount(), 0);
}

TEST_F(ServicesBridge, PreparationRunsInlineUnderAProgressAlreadyRunning) {
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  const int running = progress->beginProgress(nullptr);
  HMFileOpMsg msg;
  msg.command = 2;
  ASSERT_EQ(fBridge->fileOperationBegin(msg), 0);
  progress->endProgress(running);
  // No second run was begun for the preparation: the next handle follows the one that ran.
  const int next = progress->beginProgress(nullptr);
  progress->endProgress(next);
  EXPECT_EQ(next, running + 1);
  EXPECT_EQ(fBridge->fileOperationEnd(msg), 0);

  // Without a run, the preparation has one of its own (its window only after the delay).
  const int before = progress->beginProgress(nullptr);
  progress->endProgress(before);
  ASSERT_EQ(fBridge->fileOperationBegin(msg), 0);
  EXPECT_EQ(fBridge->fileOperationEnd(msg), 0);
  const int after = progress->beginProgress(nullptr);
  progress->endProgress(after);
  EXPECT_EQ(after, before + 2);
}

TEST_F(ServicesBridge, ARenamedPhotoLosesItsStalePreviewButNotItsKey) {
  const QString path = photo("IMG_2.jpg");
  catalogue();
  const QVExploreKey key = keyOf(path);
  ASSERT_TRUE(key.isValid());
  cachePreview(path, key);
  ASSERT_EQ(HMFileOpService::sharedInstance()->renameItems({path}, QStringLiteral("Harbour")), 0);
  EXPECT_EQ(keyOf(fShoot + "/Harbour.jpg"), key);
  EXPECT_FALSE(previewCached(key));
  EXPECT_EQ(QVPreviewSvc::sharedInstance()->pauseCount(), 0);
}

TEST_F(ServicesBridge, AlbumMembersFollowAPhotoGivenANewKey) {
  const QString first = photo("IMG_3.jpg");
  const QString second = photo("IMG_4.jpg");
  catalogue();
  const QVExploreKey before = keyOf(first), after = keyOf(second);
  ASSERT_TRUE(before.isValid() && after.isValid());
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVRef<QVExploreAlbum> album(new QVExploreAlbum());
  album->setName(QStringLiteral("Trip"));
  album->addItem(before);
  ASSERT_EQ(catalogue->update(album.get(), 0, QStringLiteral("test")), 0);

  HMFileOpMsg msg;
  msg.command = 2;
  ASSERT_EQ(fBridge->fileOperationBeginImpl(msg), 0);
  // The catalogue tells of the photo's new key during the move.
  _QVExploreServiceChange change;
  change.kind = _QVExploreServiceChange::kChanged;
  change.itemType = 2;
  change.keys = {after};
  change.otherKey = before;
  catalogue->postChangesForTesting({change});
  ASSERT_TRUE(QTest::qWaitFor([&] { return fBridge->keyMapForTesting().value(after) == before; }, 20000));
  ASSERT_EQ(fBridge->fileOperationEnd(msg), 0);
  EXPECT_TRUE(fBridge->keyMapForTesting().isEmpty());

  QVExploreBaseItem* read = nullptr;
  ASSERT_EQ(catalogue->readCopy(album->key(), 0, &read), 0);
  ASSERT_NE(read, nullptr);
  QList<QVExploreKey> members;
  if (auto* stored = dynamic_cast<QVExploreAlbum*>(read)) {
    QVExploreItemLocker lock(stored);
    members = stored->childKeys();
  }
  read->Release();
  EXPECT_EQ(members, QList<QVExploreKey>{after});
}

}  // namespace
