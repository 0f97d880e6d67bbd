// What the large views' callers rely on: a client added to a running job hears it once, a result
// that comes after its job was cancelled by key is known by its job id, one high-quality
// thumbnail per settings and profile, the entry's request form of queueJob, and eight workers
// finishing full-size and fit jobs while the main thread cancels by key.
#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <random>
#include <thread>

#include "LargeRoadSupport.h"

using namespace largetest;

namespace {

using Flags = QVPreviewSvcParams;

// A listener that counts what it hears per job.
class Listener : public IPreviewSvcListener {
 public:
  void previewReady(const QVPreviewSvcInfo& info) override { recorder.take(info); }
  void previewError(const QVPreviewSvcInfo& info) override { recorder.take(info); }
  Recorder recorder;
};

// A gate the decoder hook waits at until the test opens it.
struct Gate {
  std::mutex lock;
  std::condition_variable changed;
  bool open = false;
  int arrived = 0;
  void wait() {
    std::unique_lock<std::mutex> hold(lock);
    ++arrived;
    changed.notify_all();
    changed.wait_for(hold, std::chrono::seconds(60), [&] { return open; });
  }
  bool waitArrived(int n) {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, std::chrono::seconds(60), [&] { return arrived >= n; });
  }
  void release() {
    std::lock_guard<std::mutex> hold(lock);
    open = true;
    changed.notify_all();
  }
};

TEST_F(LargeTest, AClientAddedToARunningJobHearsItOnce) {
  Listener detail, compare;
  const int32_t detailID = fService->addListener(&detail);
  const int32_t compareID = fService->addListener(&compare);
  Gate gate;
  QVPreviewSvc::setDecoderHookForTesting([&](const QVPreviewSvcParams&) {
    gate.wait();
    return 0;
  });
  Recorder unused;
  QVRef<QVPreviewSvcParams> params = request(Fixtures::file("fit.jpg"), Flags::kFlagFullSize, unused);
  params->fCompletion = nullptr;
  params->fClientID = detailID;
  QVRef<QVPreviewSvcEntry> entry(fService->makeCacheCopy(params->fPath, params->fKey));
  bool joined = true;
  ASSERT_EQ(fService->queueJob(entry.get(), params.get(), joined), 0);
  EXPECT_FALSE(joined);
  ASSERT_TRUE(gate.waitArrived(1));
  EXPECT_TRUE(entry->isRunning());
  entry->addClient(compareID);
  gate.release();
  ASSERT_TRUE(detail.recorder.waitFor(1));
  ASSERT_TRUE(compare.recorder.waitFor(1));
  fService->removeListener(&detail);
  fService->removeListener(&compare);
  ASSERT_EQ(detail.recorder.heard().size(), 1u);
  ASSERT_EQ(compare.recorder.heard().size(), 1u);
  EXPECT_EQ(compare.recorder.heard().front().docSize, QSize(3000, 2000));
  EXPECT_EQ(compare.recorder.heard().front().job, params->fJobNumber);
  // The job ends once its announcement is over.
  for (int i = 0; i < 6000 && entry->isRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(entry->isRunning());
}

TEST_F(LargeTest, ALateResultOfAJobCancelledByKeyIsKnownByItsJobID) {
  // The caller keeps the job it waits for and drops anything else, as the large views do.
  std::atomic<int64_t> current{0};
  std::atomic<int> taken{0}, dropped{0};
  Gate gate;
  QVPreviewSvc::setDecoderHookForTesting([&](const QVPreviewSvcParams& p) {
    if (p.fSerial == 1) gate.wait();  // the first job is still decoding when it is cancelled
    return 0;
  });
  Recorder recorder;
  auto completion = [&](const QVPreviewSvcInfo& info) {
    if (info.jobNumber == current.load())
      ++taken;
    else
      ++dropped;
    recorder.take(info);
  };
  QVRef<QVPreviewSvcParams> first = request(Fixtures::file("fit.jpg"), Flags::kFlagFullSize, recorder);
  first->fSerial = 1;
  first->fCompletion = completion;
  ASSERT_EQ(fService->queueJob(first.get()), 0);
  current = first->fJobNumber;
  ASSERT_TRUE(gate.waitArrived(1));
  EXPECT_EQ(fService->cancelJobByKey(first->fKey, false, false), 0);
  QVRef<QVPreviewSvcParams> second = request(Fixtures::file("fit.jpg"), Flags::kFlagFullSize, recorder);
  second->fSerial = 2;
  second->fCompletion = completion;
  ASSERT_EQ(fService->queueJob(second.get()), 0);
  EXPECT_NE(second->fJobNumber, first->fJobNumber);
  current = second->fJobNumber;
  gate.release();
  ASSERT_TRUE(recorder.waitFor(1));
  // Whatever the cancelled job still reports is not taken for the photo shown.
  fService->cancelJobByKey(first->fKey, false, true);
  EXPECT_EQ(taken.load(), 1);
  for (const Heard& h : recorder.heard())
    if (h.job == second->fJobNumber) EXPECT_EQ(h.docSize, QSize(3000, 2000));
  EXPECT_LE(dropped.load(), 1);
}

TEST_F(LargeTest, OneHighQualityThumbnailPerSettingsAndProfile) {
  QVRef<QVPreviewSvcEntry> entry(fService->makeCacheCopy(QVQtPath(Fixtures::file("fit.jpg")), keyOf(Fixtures::file("fit.jpg"))));
  ASSERT_TRUE(entry);
  QImage a(40, 30, QImage::Format_RGB888), b(40, 30, QImage::Format_RGB888);
  a.fill(Qt::red);
  b.fill(Qt::blue);
  const struct {
    const QImage* image;
    const char* settings;
    const char* profile;
    int count;
  } steps[] = {{&a, "s1", "Display", 1}, {&b, "s1", "Display", 1}, {&a, "s2", "Display", 2},
               {&a, "s1", "Other", 3},   {&b, "s2", "Display", 3}};
  for (const auto& s : steps) {
    entry->addThumbnailHQ(*s.image, s.settings, 5, s.profile);
    EXPECT_EQ(entry->countThumbnailHQ(), s.count) << s.settings << " " << s.profile;
  }
  EXPECT_TRUE(entry->hasThumbnailHQ());
}

TEST_F(LargeTest, EightWorkersFinishLargeJobsWhileTheMainThreadCancelsByKey) {
  waitIdle();
  QVPreviewSvc::shutdown();
  startService(8);
  Recorder recorder;
  const QStringList files = {Fixtures::file("fit.jpg"), Fixtures::file("covered.dng"), Fixtures::file("short.dng")};
  std::vector<QVRef<QVPreviewSvcParams>> queued;
  std::mt19937 random(8);
  for (int round = 0; round < 6; ++round) {
    for (const QString& file : files) {
      for (int32_t flags : {Flags::kFlagFullSize, Flags::kFlagFitPreview}) {
        QVRef<QVPreviewSvcParams> params = request(file, flags, recorder, QSize(300 + round, 300));
        params->fUserRequestID = round % 2 ? QStringLiteral("CV1") : QStringLiteral("DV2");
        ASSERT_EQ(fService->queueJob(params.get()), 0);
        queued.push_back(params);
      }
    }
    // The main thread cancels one photo's jobs while the workers run the others.
    fService->cancelJobByKey(keyOf(files[random() % files.size()]), random() % 2 == 0, random() % 2 == 0);
  }
  for (const QString& file : files) fService->cancelJobByKey(keyOf(file), false, true);
  // Every announcement that came carried its own job's document, or none on an error.
  for (const Heard& h : recorder.heard()) {
    if (h.result == 0) {
      EXPECT_FALSE(h.docSize.isEmpty());
      EXPECT_EQ(h.runnableJob, h.job);
    }
  }
  // The cancelled jobs leave the queue as their workers come back.
  for (const QString& file : files) {
    const QVExploreKey key = keyOf(file);
    for (int i = 0; i < 6000 && fService->getJobCountForKey(key) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(fService->getJobCountForKey(key), 0);
  }
}

}  // namespace
