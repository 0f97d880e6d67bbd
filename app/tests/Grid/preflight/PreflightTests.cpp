// The preflight worker over a grid of the fixture folder, the real catalogue and preview service
// (its decoder hook sees each request): the state machine a photo's request names by the preview
// quality and the photo's settings, no request for a photo the service holds, keys without an
// item skipped, and a worker cancelled before its walk asking for nothing. The grid's batch
// runner: batches run in order on its thread and report what they queued, a batch cancelled
// before its start reports 0, and shutting down ends within its bound while a decoder is stuck.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHash>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "BRBrowsePreflightController.h"
#include "BRBrowsePreflightTaskBatch.h"
#include "BRPreflightWorker.h"
#include "BrowseGridSupport.h"
#include "HMConstants.h"
#include "HMSettings.h"
#include "QVExploreService.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcParams.h"
#include "SettingsTestSupport.h"

namespace {

// The machine and settings each decoded request named, by key.
class Decoded {
 public:
  struct Request {
    QString machine;
    bool withSettings = false;
  };
  Decoded() {
    QVPreviewSvc::setDecoderHookForTesting([this](const QVPreviewSvcParams& params) {
      std::lock_guard<std::mutex> hold(fLock);
      fRequests.insert(params.fKey, {params.fStateMachine, !params.fSettingsUuid.isEmpty()});
      return 0;
    });
  }
  ~Decoded() { QVPreviewSvc::setDecoderHookForTesting(nullptr); }
  QHash<QVExploreKey, Request> requests() {
    std::lock_guard<std::mutex> hold(fLock);
    return fRequests;
  }

 private:
  std::mutex fLock;
  QHash<QVExploreKey, Request> fRequests;
};

class Preflight : public browsetest::GridTest<> {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();  // the edition names the photo's current settings key
    browsetest::GridTest<>::SetUp();
  }
  void TearDown() override {
    HMSettings::sharedInstance()->setBrowsePreviewMode(2);
    browsetest::GridTest<>::TearDown();
  }
  // Stores settings for the photo as its current ones.
  void StoreSettings(const QVExploreKey& key) {
    QString guid;
    ASSERT_EQ(QVExploreService::sharedInstance()->guidForKey(key, &guid), 0);
    QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(QByteArray("<plist>exposure</plist>"), guid));
    record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
    ASSERT_EQ(QVNDService::sharedInstance()->setSettingForPhoto(guid, HMConstants::currentNDESettingsKey(),
                                                                record.get(), true, false, "test"),
              0);
  }
  int Run(const std::vector<QVExploreKey>& keys, bool cancelFirst = false) {
    BRPreflightWorker worker(fGrid.get(), nullptr, keys);
    worker.fClientID = fController.clientID;
    if (cancelFirst) worker.cancel();
    worker.publish();
    worker.run();
    return worker.requestsMade();
  }
};

TEST_F(Preflight, TheMachineFollowsTheQualityAndThePhotosSettings) {
  Decoded decoded;
  const QVExploreKey plain = keyOf(jpeg(1)), edited = keyOf(jpeg(2)), later = keyOf(jpeg(3));
  StoreSettings(edited);
  HMSettings::sharedInstance()->setBrowsePreviewMode(1);
  EXPECT_EQ(Run({plain, edited}), 2);
  HMSettings::sharedInstance()->setBrowsePreviewMode(2);
  EXPECT_EQ(Run({later}), 1);
  const auto requests = decoded.requests();
  struct Row {
    const char* what;
    QVExploreKey key;
    const char* machine;
    bool withSettings;
  };
  const Row rows[] = {{"fast quality, no settings", plain, "fast", false},
                      {"fast quality, settings", edited, "accurate", true},
                      {"accurate quality", later, "accurate", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(requests.contains(row.key));
    EXPECT_EQ(requests.value(row.key).machine, QString::fromLatin1(row.machine));
    EXPECT_EQ(requests.value(row.key).withSettings, row.withSettings);
  }
}

TEST_F(Preflight, HeldPreviewsMissingItemsAndACancelledWorkerAskForNothing) {
  const QVExploreKey first = keyOf(jpeg(4)), second = keyOf(jpeg(5));
  EXPECT_EQ(Run({first}), 1);
  // Held now (a picture, or an entry done): no second request; a key no item has is passed over.
  EXPECT_EQ(Run({first, QVExploreKey(QVExploreService::kKeyOrigin, 987654321), second}), 1);
  EXPECT_EQ(Run({keyOf(jpeg(6))}, true), 0) << "a cancelled worker asked for a preview";
  EXPECT_EQ(Run({}), 0);
}

// A batch of grid requests for the photos p<i>.jpg.
BRBrowsePreflightTaskBatch* Batch(const QList<QString>& paths, const QList<QVExploreKey>& keys) {
  auto* batch = new BRBrowsePreflightTaskBatch();
  for (qsizetype i = 0; i < paths.size(); ++i) {
    auto* params = new QVPreviewSvcParams(QVQtPath(paths[i]));
    params->fKinds = QVPreviewSvcParams::kKindThumbnail;
    params->fSize = QSize(256, 256);
    params->fKey = keys[i];
    params->fJobLabel = QStringLiteral("Preflight");
    batch->addPreview(params);
  }
  return batch;
}

TEST_F(Preflight, TheBatchRunnerRunsBatchesInOrderAndACancelledOneReportsNothing) {
  Decoded decoded;
  BRBrowsePreflightController runner;
  const QVExploreKey a = keyOf(jpeg(7)), b = keyOf(jpeg(8)), c = keyOf(jpeg(9));
  runner.runPreflightTaskBatch(Batch({jpeg(7), jpeg(8)}, {a, b}));
  ASSERT_TRUE(runner.waitIdle(30000));
  EXPECT_EQ(runner.lastNumberOfPreviewsPreflighted(), 2);
  EXPECT_TRUE(decoded.requests().contains(a));
  EXPECT_TRUE(decoded.requests().contains(b));
  BRBrowsePreflightTaskBatch* cancelled = Batch({jpeg(9)}, {c});
  cancelled->cancel();
  runner.runPreflightTaskBatch(cancelled);
  ASSERT_TRUE(runner.waitIdle(30000));
  EXPECT_EQ(runner.lastNumberOfPreviewsPreflighted(), 0);
  EXPECT_FALSE(decoded.requests().contains(c)) << "a batch cancelled before its start rendered";
}

// A decoder that never returns (until the test lets it): the runner's shutdown waits its two
// bounds, shortened here, and returns; the thread ends on its own once the decoder returns.
TEST_F(Preflight, ShuttingDownTheBatchRunnerNeverHangsOnAStuckDecoder) {
  // Shared with the decoder's thread, which may still be in the hook when the runner is gone.
  struct Stuck {
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false, released = false;
    int returned = 0;
  };
  auto stuck = std::make_shared<Stuck>();
  QVPreviewSvc::setDecoderHookForTesting([stuck](const QVPreviewSvcParams&) {
    std::unique_lock<std::mutex> hold(stuck->lock);
    stuck->entered = true;
    stuck->changed.notify_all();
    stuck->changed.wait(hold, [&] { return stuck->released; });
    ++stuck->returned;
    stuck->changed.notify_all();
    return 0;
  });
  BRBrowsePreflightController::setShutdownWaitsForTesting(500, 200);
  const int threads = BRBrowsePreflightController::runningThreads();  // the fixture grid's runner
  QElapsedTimer clock;
  auto runner = std::make_unique<BRBrowsePreflightController>();
  runner->runPreflightTaskBatch(Batch({jpeg(10), jpeg(11)}, {keyOf(jpeg(10)), keyOf(jpeg(11))}));
  {
    std::unique_lock<std::mutex> hold(stuck->lock);
    ASSERT_TRUE(stuck->changed.wait_for(hold, std::chrono::seconds(30), [&] { return stuck->entered; }))
        << "never decoded";
  }
  clock.start();
  runner.reset();
  const qint64 took = clock.elapsed();
  EXPECT_LT(took, 3000) << "the shutdown waited past its bounds";
  EXPECT_GE(took, 600) << "the shutdown did not wait for the batch";
  // Let the decoder return: the thread left behind ends the cancelled batch at its next request.
  std::unique_lock<std::mutex> hold(stuck->lock);
  stuck->released = true;
  stuck->changed.notify_all();
  EXPECT_TRUE(stuck->changed.wait_for(hold, std::chrono::seconds(30), [&] { return stuck->returned > 0; }));
  hold.unlock();
  BRBrowsePreflightController::setShutdownWaitsForTesting(0, 0);
  for (int i = 0; i < 3000 && BRBrowsePreflightController::runningThreads() > threads; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(BRBrowsePreflightController::runningThreads(), threads) << "the thread left behind never ended";
}

}  // namespace
