// The catalogue preview bridge registered by a started browse controller over the real
// catalogue, preview service and watched-content cache: a catalogued folder's photos get the
// entries of their folder's policy in "WatchedContent.db"; photos already stored queue nothing;
// stopping a folder cancels its queued jobs; the client's thread count.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <atomic>
#include <map>
#include <mutex>

#include "BRController.h"
#include "BRPreviewGeneratorBridge.h"
#include "BRSelectableFavoriteStrategy.h"
#include "BrowseFixtures.h"
#include "QVExploreFolder.h"
#include "QVExploreService.h"
#include "QVImageCache.h"
#include "QVImageCacheMgr.h"
#include "QVImageCacheParams.h"
#include "QVPhotoLocation.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcInfo.h"
#include "QVPreviewSvcParams.h"
#include "SpawnProgram.h"

namespace {

using browsetest::RunProgram;
using browsetest::WaitFor;

// The catalogue jobs that reached the decoder.
class BridgeRenders {
 public:
  BridgeRenders() {
    QVPreviewSvc::setDecoderHookForTesting([this](const QVPreviewSvcParams& params) {
      if (params.fClientName != QLatin1String(kBRPreviewBridgeID)) return 0;
      std::lock_guard<std::mutex> hold(fLock);
      ++fCount;
      fKeys.insert(params.fKey);
      return 0;
    });
  }
  ~BridgeRenders() { QVPreviewSvc::setDecoderHookForTesting(nullptr); }
  int count() const {
    std::lock_guard<std::mutex> hold(fLock);
    return fCount;
  }
  bool rendered(const QVExploreKey& key) const {
    std::lock_guard<std::mutex> hold(fLock);
    return fKeys.contains(key);
  }

 private:
  mutable std::mutex fLock;
  int fCount = 0;
  QSet<QVExploreKey> fKeys;
};

class CatalogPreviewBridge : public browsetest::ServicesTest {
 protected:
  QVExploreKey folderKey(const QString& folder) const {
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(folder, true), &key), 0);
    return key;
  }
  void setPolicy(const QString& folder, int32_t policy) {
    QVExploreService* explore = QVExploreService::sharedInstance();
    QVExploreBaseItem* read = nullptr;
    ASSERT_EQ(explore->readCopy(folderKey(folder), 0, &read), 0);
    ASSERT_NE(read, nullptr);
    QVRef<QVExploreBaseItem> item(read);
    auto* item2 = dynamic_cast<QVExploreFolder*>(read);
    ASSERT_NE(item2, nullptr);
    item2->setUserPreviewSizePolicy(EQVExploreCatalogPreviewPolicy(policy));
    ASSERT_EQ(explore->update(item2, 0, QStringLiteral("test")), 0);
  }
  int catalogue(const QString& folder) {
    return QVExploreService::sharedInstance()->catalogFolderSync({folderKey(folder)}, 0, 2, nullptr);
  }
  // Until the bridge's client has no job left.
  bool drained(BRPreviewGeneratorBridge* bridge) {
    QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
    auto* strategy = dynamic_cast<BRSelectableFavoriteStrategy*>(bridge->strategy());
    return WaitFor(
        [&] {
          return previews->getNumQueuedJobsByClient(bridge->previewClientID()) == 0 &&
                 (!strategy || strategy->jobCountForTesting() == 0);
        },
        60000);
  }
  // The entries of the cache database by kind, as the sqlite3 program reads them.
  std::map<int, int> entriesByKind(BRPreviewGeneratorBridge* bridge) {
    const QString database = bridge->diskCacheParams()->fDatabasePath;
    EXPECT_EQ(QFileInfo(database).fileName(), QStringLiteral("WatchedContent.db"));
    std::map<int, int> kinds;
    // The cache's queued writes done and committed.
    QVRef<QVImageCache> cache(QVImageCacheMgr::sharedInstance()->getCacheCopy(*bridge->diskCacheParams()));
    EXPECT_TRUE(cache);
    if (cache) cache->sync();
    QString last;
    for (int settled = 0, round = 0; settled < 2 && round < 50; ++round) {
      // The thread checker follows posix_spawn, not the clone QProcess makes.
      std::string read;
      EXPECT_TRUE(zelktest::SpawnProgram(
          "sqlite3", {database.toStdString(), "SELECT kind, count(*) FROM entry GROUP BY kind ORDER BY kind"}, &read));
      const QString out = QString::fromStdString(read);
      settled = out == last ? settled + 1 : 0;
      last = out;
      WaitFor([] { return false; }, 100);
    }
    for (const QString& line : last.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      const QStringList parts = line.split(QLatin1Char('|'));
      if (parts.size() == 2) kinds[parts[0].toInt()] = parts[1].toInt();
    }
    return kinds;
  }
};

// Policies 1, 2 and 3 on the folder of two photos: the kinds each keeps, one entry a photo; a
// second scan of the folder renders nothing more.
TEST_F(CatalogPreviewBridge, EachPolicyStoresItsKindsAndAStoredPhotoQueuesNothing) {
  struct Row {
    int32_t policy;
    std::map<int, int> kinds;
  };
  const Row rows[] = {
      {1, {{QVPreviewSvcParams::kKindThumbnail, 2}}},
      {2, {{QVPreviewSvcParams::kKindMedium, 2}, {QVPreviewSvcParams::kKindThumbnail, 2}}},
      {3,
       {{QVPreviewSvcParams::kKindStandard, 2},
        {QVPreviewSvcParams::kKindMedium, 2},
        {QVPreviewSvcParams::kKindThumbnail, 2}}},
  };
  BridgeRenders renders;
  browsetest::StartedBrowse browse;
  BRPreviewGeneratorBridge* bridge = browse.controller->previewBridge();
  ASSERT_NE(bridge, nullptr);
  ASSERT_NE(bridge->strategy(), nullptr);
  ASSERT_NE(bridge->previewClientID(), -1);
  // Photos below no folder with a policy keep nothing.
  ASSERT_EQ(catalogue(fRoot), 0);
  ASSERT_TRUE(drained(bridge));
  EXPECT_TRUE(entriesByKind(bridge).empty());
  EXPECT_EQ(renders.count(), 0);
  const QString folder = fRoot + "/sub";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.policy);
    setPolicy(folder, row.policy);
    ASSERT_EQ(catalogue(folder), 0);
    ASSERT_TRUE(drained(bridge));
    EXPECT_EQ(entriesByKind(bridge), row.kinds);
    const int rendered = renders.count();
    EXPECT_GT(rendered, 0);
    ASSERT_EQ(catalogue(folder), 0);
    ASSERT_TRUE(drained(bridge));
    EXPECT_EQ(renders.count(), rendered) << "an up-to-date photo is rendered again";
  }
}

// A catalogued root that keeps previews, from an earlier run: the controller's start scans it
// again in the background, and its photos get their thumbnails with no other call; a root
// without a policy is not scanned.
TEST_F(CatalogPreviewBridge, AtStartTheRootsThatKeepPreviewsAreScannedAgain) {
  setPolicy(fRoot, 1);
  ASSERT_EQ(QVExploreService::sharedInstance()->runLoaderThread(), 0);
  BridgeRenders renders;
  browsetest::StartedBrowse browse;
  BRPreviewGeneratorBridge* bridge = browse.controller->previewBridge();
  ASSERT_NE(bridge, nullptr);
  const QVExploreKey top = keyOf(jpeg(1)), below = keyOf(fRoot + "/sub/s1.jpg");
  ASSERT_TRUE(WaitFor([&] { return renders.rendered(top) && renders.rendered(below); }, 60000))
      << "the root's photos got no catalogue previews";
  ASSERT_TRUE(QVExploreService::sharedInstance()->waitCatalogerIdle(60000));
  ASSERT_TRUE(drained(bridge));
  const std::map<int, int> kinds = entriesByKind(bridge);
  ASSERT_EQ(kinds.size(), 1u);
  EXPECT_EQ(kinds.begin()->first, QVPreviewSvcParams::kKindThumbnail);
  EXPECT_GE(kinds.begin()->second, 14) << "the twelve photos of the root and its subfolder's";
}

// Stopping a catalogued root while its jobs wait: without recursion only the folder's own
// photos' jobs go, with it the subfolders' too; a cancelled job renders nothing.
class CatalogPreviewStop : public CatalogPreviewBridge, public ::testing::WithParamInterface<bool> {};

TEST_P(CatalogPreviewStop, StoppingAFolderCancelsItsQueuedJobs) {
  const bool recursive = GetParam();
  BridgeRenders renders;
  browsetest::StartedBrowse browse;
  BRPreviewGeneratorBridge* bridge = browse.controller->previewBridge();
  ASSERT_NE(bridge, nullptr);
  QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
  setPolicy(fRoot, 1);
  previews->pause();
  ASSERT_EQ(catalogue(fRoot), 0);
  const QVExploreKey top = keyOf(jpeg(1));
  const QVExploreKey below = keyOf(fRoot + "/sub/s1.jpg");
  ASSERT_GT(previews->getJobCountForKey(top), 0);
  // A photo whose job waits is not queued again.
  const int queued = previews->getJobCountForKey(top);
  ASSERT_EQ(catalogue(fRoot), 0);
  EXPECT_EQ(previews->getJobCountForKey(top), queued);
  ASSERT_GT(previews->getJobCountForKey(below), 0);
  ASSERT_EQ(bridge->stopPreviewProcessing(fRoot, recursive), 0);
  EXPECT_EQ(previews->getJobCountForKey(top), 0);
  EXPECT_EQ(previews->getJobCountForKey(below) > 0, !recursive);
  EXPECT_TRUE(previews->isPaused()) << "the walk's pause is its own";
  previews->resume();
  ASSERT_TRUE(drained(bridge));
  EXPECT_FALSE(renders.rendered(top));
  EXPECT_EQ(renders.rendered(below), !recursive);
  EXPECT_FALSE(previews->isPaused());
}

INSTANTIATE_TEST_SUITE_P(Recursion, CatalogPreviewStop, ::testing::Bool());

// Only the catalogue's own jobs reach its completion: tagged "PreviewBridge" exactly, with a valid
// key, while the bridge is not stopping; an error passes its code.
TEST(CatalogPreviewBridgeEnds, OnlyTaggedJobsReachTheCatalogue) {
  QVRef<BRPreviewGeneratorBridge> bridge(new BRPreviewGeneratorBridge(nullptr, nullptr));
  QList<std::pair<QVExploreKey, int>> heard;
  bridge->setCompletion([&](const QVExploreKey& key, int result) { heard.append({key, result}); });
  const QVExploreKey key(QVExploreService::kKeyOrigin, 7);
  struct Row {
    const char* tag;
    bool validKey;
    bool error;
    bool stopped;
    int heard;  // -1: nothing
  };
  const Row rows[] = {
      {"PreviewBridge", true, false, false, 0}, {"PreviewBridge", true, true, false, 1003},
      {"Preflight", true, false, false, -1},    {"previewbridge", true, false, false, -1},
      {"PreviewBridge", false, false, false, -1}, {"PreviewBridge", true, false, true, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tag);
    heard.clear();
    QVPreviewSvcInfo info;
    info.clientName = QString::fromLatin1(row.tag);
    info.key = row.validKey ? key : QVExploreKey();
    info.result = row.error ? 1003 : 0;
    if (row.stopped) bridge->setShuttingDown();
    if (row.error)
      bridge->previewError(info);
    else
      bridge->previewReady(info);
    if (row.heard < 0) {
      EXPECT_TRUE(heard.isEmpty());
    } else {
      ASSERT_EQ(heard.size(), 1);
      EXPECT_EQ(heard[0].first, key);
      EXPECT_EQ(heard[0].second, row.heard);
    }
  }
  // Without cache parameters nothing is asked of a strategy.
  bool exists = true, keepGoing = false;
  QVRef<QVPhotoLocation> location(new QVPhotoLocation(key, QVQtPath("/nowhere/a.jpg"), false));
  EXPECT_EQ(bridge->createPreview(*location.get(), exists, keepGoing), 1044);
  EXPECT_FALSE(exists);
  EXPECT_TRUE(keepGoing);
}

TEST(CatalogPreviewBridgeThreads, TheCatalogueClientsThreadCount) {
  constexpr int64_t kGiB = int64_t(1) << 30;
  struct Row {
    int configured, processors;
    int64_t memory;
    int threads;
  };
  const Row rows[] = {{-1, 8, 12 * kGiB, 2}, {-1, 2, 64 * kGiB, 1}, {3, 8, 16 * kGiB, 3},
                      {1, 8, 16 * kGiB, 1},  {-1, 8, 7 * kGiB, 0},  {-1, 16, 32 * kGiB, 7},
                      {-1, 1, 3 * kGiB, 0},  {9, 4, 16 * kGiB, 4}};
  for (const Row& row : rows)
    EXPECT_EQ(BRPreviewGeneratorBridge::catalogThreads(row.configured, row.processors, row.memory), row.threads)
        << row.configured << " " << row.processors << " " << row.memory / kGiB;
}

}  // namespace
