// The service's thread safety: a listener removed while callbacks run is never called after
// removeListener returns, and shutdown ends within its bound with a worker stuck in a decoder.
#include <atomic>
#include <chrono>
#include <thread>

#include "PreviewServiceTestSupport.h"

namespace {

// Counts callbacks and fails when one comes after its removal returned.
class RacingListener : public IPreviewSvcListener {
 public:
  RacingListener() : IPreviewSvcListener("Racing") {}
  void previewReady(const QVPreviewSvcInfo& info) override { seen(info); }
  void previewError(const QVPreviewSvcInfo& info) override { seen(info); }
  // Set by the test thread and read on the workers, hence atomic like the counters.
  std::atomic<bool> removed{false};
  std::atomic<int> calls{0};
  std::atomic<int> late{0};

 private:
  // Checks on both sides of a 1 ms sleep. The second check catches a callback that began before
  // the removal and was still running when removeListener returned; one callback can therefore add
  // 2 to late.
  void seen(const QVPreviewSvcInfo&) {
    if (removed.load()) ++late;
    ++calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (removed.load()) ++late;
  }
};

TEST(PreviewRace, NoCallbackAfterRemoveListenerReturns) {
  ASSERT_EQ(QVPreviewSvc::initialize("Zelk Lumora", "sRGB"), 0);
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  QVPreviewSvcClientConfig config;
  config.fThreads.insert(3, 8);
  service->setFSMConfig(config);
  EXPECT_EQ(service->workerCount(), 8);
  // The error code ends each job without a decode, so the paths need not exist.
  QVPreviewSvc::setDecoderHookForTesting([](const QVPreviewSvcParams&) { return 9000; });
  RacingListener listener;
  const int32_t id = service->addListener(&listener);
  EXPECT_GE(id, 1);
  EXPECT_EQ(listener.previewClientID(), id);
  std::vector<QVRef<QVPreviewSvcParams>> held;
  for (int i = 0; i < 500; ++i) {
    QVRef<QVPreviewSvcParams> params(new QVPreviewSvcParams(QVQtPath(QStringLiteral("/nowhere/%1.jpg").arg(i))));
    // A key of its own for each job, 1000 to 1499, so that no two requests join one render.
    params->fKey = QVExploreKey(1, 1000 + i);
    params->fSize = QSize(64, 64);
    params->fClientID = id;
    ASSERT_EQ(service->queueJob(params.get()), 0);
    held.push_back(params);
  }
  while (listener.calls.load() < 50) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Called with at least 50 callbacks done and others likely under way, so the removal has to deal
  // with running ones.
  service->removeListener(&listener);
  // Set only after the return: callbacks that finish while removeListener is still waiting are
  // allowed.
  listener.removed.store(true);
  // Up to 2 seconds for the queue to drain, in which a late callback would show.
  for (int i = 0; i < 200 && service->queuedJobCount() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(listener.late.load(), 0);
  // Proves that the removal came midway; had all 500 been called already, a late count of 0 would
  // mean nothing.
  EXPECT_LT(listener.calls.load(), 500);
  QVPreviewSvc::shutdown();
  QVPreviewSvc::setDecoderHookForTesting(nullptr);
}

TEST(PreviewRace, ShutdownEndsWithAWorkerStuckInTheDecoder) {
  ASSERT_EQ(QVPreviewSvc::initialize("Zelk Lumora", "sRGB"), 0);
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  QVPreviewSvcClientConfig config;
  config.fThreads.insert(3, 2);
  service->setFSMConfig(config);
  // Shared and captured by value, because the stuck worker goes on polling the gate after shutdown
  // has returned.
  auto gate = std::make_shared<std::atomic<bool>>(false);
  auto inside = std::make_shared<std::atomic<bool>>(false);
  QVPreviewSvc::setDecoderHookForTesting([gate, inside](const QVPreviewSvcParams&) {
    inside->store(true);
    while (!gate->load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 9000;
  });
  std::atomic<int> callbacks{0};
  QVRef<QVPreviewSvcParams> params(new QVPreviewSvcParams(QVQtPath("/nowhere/stuck.jpg")));
  params->fKey = QVExploreKey(1, 77);
  params->fSize = QSize(64, 64);
  params->fCompletion = [&callbacks](const QVPreviewSvcInfo&) { ++callbacks; };
  ASSERT_EQ(service->queueJob(params.get()), 0);
  while (!inside->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The clock starts once the worker is inside the hook, so it measures a shutdown that really
  // meets a stuck worker.
  const auto start = std::chrono::steady_clock::now();
  QVPreviewSvc::shutdown();
  const auto took = std::chrono::steady_clock::now() - start;
  // The gate is still closed here, so shutdown cannot have waited for the worker to finish.
  EXPECT_LT(took, std::chrono::milliseconds(2500));
  EXPECT_TRUE(QVPreviewSvc::sShutdown.load());
  EXPECT_EQ(QVPreviewSvc::sharedInstance(), nullptr);
  // Let the stuck worker go: it ends without a callback.
  gate->store(true);
  // Twenty of the hook's 5 ms polls: time for the worker to leave and for a wrong callback to be
  // counted.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(callbacks.load(), 0);
  // The hook belongs to the class, not to an instance, and would otherwise stay set for later
  // tests.
  QVPreviewSvc::setDecoderHookForTesting(nullptr);
}

}  // namespace
