// What the service's callers rely on beyond the queue: a counted service outliving its
// shutdown for whoever holds it, the caller's serial carried to the entry and the copies by
// settings, profile and serial, high-quality thumbnails (read while a large one is copied in), and
// compute steps run on the worker before the completion.
#include <QFile>
#include <QImage>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PreviewServiceTestSupport.h"
#include "QVPreviewPicturePages.h"
#include "QVPreviewSvcRunnable.h"

using previewtest::Call;
using previewtest::Recorder;
using previewtest::ServiceTest;

namespace {

class PreviewCallerTest : public ServiceTest {};

TEST_F(PreviewCallerTest, AHeldServiceOutlivesItsShutdown) {
  QVPreviewSvc* held = QVPreviewSvc::sharedInstanceAddRef();
  ASSERT_EQ(held, fService);
  EXPECT_EQ(held->RefCount(), 2);
  QVPreviewSvc::shutdown();
  EXPECT_EQ(QVPreviewSvc::sharedInstance(), nullptr);
  EXPECT_EQ(QVPreviewSvc::sharedInstanceAddRef(), nullptr);
  // Still a valid object for its holder, but it takes no work.
  Recorder recorder;
  auto params = request(makeJpeg("held.jpg", 120, 80), QSize(64, 64), recorder);
  EXPECT_EQ(held->queueJob(params.get()), 1007);
  EXPECT_EQ(held->RefCount(), 1);
  held->Release();
}

TEST_F(PreviewCallerTest, TheEntryKeepsTheCallersSerial) {
  Recorder recorder;
  auto params = request(makeJpeg("serial.jpg", 300, 200), QSize(150, 100), recorder);
  params->fSerial = 7;
  params->fSettingsUuid = "guid-1";
  ASSERT_EQ(fService->queueJob(params.get()), 0);
  ASSERT_TRUE(recorder.waitFor(1));
  QVRef<QVPreviewSvcEntry> entry(fService->checkCacheCopy(params->fKey));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->requestSerial(), 7);
  struct Case {
    const char* name;
    QString settings, profile;
    int32_t serial;  // asked of getPreviewCopyBySN
    bool found;
  };
  const std::vector<Case> cases = {
      {"the serial it was made for", "guid-1", "", 7, true},
      {"an older serial", "guid-1", "", 3, true},
      {"a newer serial", "guid-1", "", 8, false},
      {"other settings", "guid-2", "", 7, false},
      {"another display profile", "guid-1", "AdobeRGB1998.icc", 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image;
    QVColorProfileRef profile = nullptr;
    EXPECT_EQ(entry->getPreviewCopyBySN(image, c.settings, c.profile, c.serial, profile), c.found);
    EXPECT_EQ(!image.isNull(), c.found);
    EXPECT_EQ(profile != nullptr, c.found);  // sRGB: the picture has no display profile
    if (profile) {
      EXPECT_EQ(QVColorProfileGetStandard(profile), kQVColorProfileStandardSRGB);
      QVColorProfileRelease(profile);
    }
    int32_t serial = -5;
    QImage any;
    EXPECT_EQ(entry->getPreviewCopy(any, c.settings, c.profile, serial), c.settings == "guid-1" && c.profile.isEmpty());
    if (!any.isNull()) {
      EXPECT_EQ(serial, 7);
      EXPECT_EQ(any.size(), QSize(150, 100));
    }
  }
}

// Two runs of one photo's current file end out of order: the one asked for under the photo's older
// serial ends last and leaves the newer run's picture, which the views ask for by serial.
TEST_F(PreviewCallerTest, ALateRunOfAnOlderSerialLeavesTheNewerPicture) {
  QVRef<QVPreviewSvcEntry> entry(
      fService->makeCacheCopy(QVQtPath(QStringLiteral("/photos/late.jpg")), QVExploreKey(1, 9)));
  ASSERT_TRUE(entry);
  QImage newer(40, 30, QImage::Format_RGB32), older(40, 30, QImage::Format_RGB32);
  newer.fill(Qt::red);
  older.fill(Qt::blue);
  const uint64_t generation = entry->generation();
  ASSERT_TRUE(entry->setPreviewIfCurrent(generation, newer, QString(), QString(), 1, 1));
  EXPECT_TRUE(entry->setPreviewIfCurrent(generation, older, QString(), QString(), 1, 0));
  EXPECT_EQ(entry->requestSerial(), 1);
  EXPECT_EQ(entry->state(), QVPreviewSvcEntry::kStateDone);
  QImage image;
  QVColorProfileRef profile = nullptr;
  ASSERT_TRUE(entry->getPreviewCopyBySN(image, QString(), QString(), 1, profile));
  if (profile) QVColorProfileRelease(profile);
  EXPECT_EQ(image.pixel(0, 0), QColor(Qt::red).rgb());
  // After the file changes, the first run of the new generation replaces the picture whatever its serial.
  entry->nextGeneration();
  ASSERT_TRUE(entry->setPreviewIfCurrent(entry->generation(), older, QString(), QString(), 1, 0));
  int32_t serial = -1;
  ASSERT_TRUE(entry->getPreviewCopy(image, QString(), QString(), serial));
  EXPECT_EQ(serial, 0);
  EXPECT_EQ(image.pixel(0, 0), QColor(Qt::blue).rgb());
}

TEST_F(PreviewCallerTest, HighQualityThumbnails) {
  QVRef<QVPreviewSvcEntry> entry(
      fService->makeCacheCopy(QVQtPath(path("hq.jpg")), QVExploreKey(QVExploreKey::kOriginCatalogue, 77)));
  ASSERT_TRUE(entry);
  EXPECT_FALSE(entry->hasThumbnailHQ());
  QImage red(40, 30, QImage::Format_RGB32), blue(40, 30, QImage::Format_RGB32), green(40, 30, QImage::Format_RGB32);
  red.fill(Qt::red);
  blue.fill(Qt::blue);
  green.fill(Qt::green);
  entry->addThumbnailHQ(QImage(), "s", 1, "");  // ignored
  EXPECT_EQ(entry->countThumbnailHQ(), 0);
  entry->addThumbnailHQ(red, "s", 4, "");
  entry->addThumbnailHQ(blue, "s", 3, "");  // older: the red one stays
  entry->addThumbnailHQ(green, "s", 4, "AdobeRGB1998.icc");
  EXPECT_TRUE(entry->hasThumbnailHQ());
  EXPECT_EQ(entry->countThumbnailHQ(), 2);
  QImage image;
  int32_t serial = 0;
  ASSERT_TRUE(entry->getPreviewCopy(image, "s", "", serial));
  EXPECT_EQ(serial, 4);
  EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::red));
  QVColorProfileRef profile = nullptr;
  ASSERT_TRUE(entry->getPreviewCopyBySN(image, "s", "AdobeRGB1998.icc", 4, profile));
  EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::green));
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(QVColorProfileGetStandard(profile), kQVColorProfileStandardAdobeRGB1998);
  QVColorProfileRelease(profile);
  // Invalidating drops them with the preview.
  fService->invalidatePreview(entry->key());
  EXPECT_FALSE(entry->hasThumbnailHQ());
}

// A worker adding a large picture copies it into pages of its own; the strip's cells and the
// views read the entry meanwhile, and must not wait for the copy (the interface thread did, up
// to 60 ms at a time, while stepping through photos).
TEST_F(PreviewCallerTest, AnEntryIsReadWhileALargePictureIsCopiedIn) {
  QVRef<QVPreviewSvcEntry> entry(
      fService->makeCacheCopy(QVQtPath(path("copying.jpg")), QVExploreKey(QVExploreKey::kOriginCatalogue, 78)));
  ASSERT_TRUE(entry);
  QImage small(40, 30, QImage::Format_RGB32);
  small.fill(Qt::red);
  entry->addThumbnailHQ(small, "s", 1, "");
  QImage large(1024, 768, QImage::Format_RGB32);
  large.fill(Qt::blue);
  const struct {
    const char* what;
    std::function<void()> add;
  } rows[] = {
      {"a high-quality thumbnail", [&] { entry->addThumbnailHQ(large, "s", 2, ""); }},
      {"the service's picture", [&] { entry->setPreviewIfCurrent(entry->generation(), large, "t", "", 1, 1); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::atomic<bool> copying{false}, read{false};
    // The copy waits, at most three seconds, until the entry has been read.
    QVPreviewPicturePages::setCopyHookForTesting([&] {
      copying = true;
      for (int i = 0; i < 300 && !read; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    std::thread adder(row.add);
    for (int i = 0; i < 500 && !copying; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(copying.load());
    const auto from = std::chrono::steady_clock::now();
    QImage image;
    int32_t serial = 0;
    EXPECT_TRUE(entry->getPreviewCopy(image, "s", "", serial));
    const auto waited = std::chrono::steady_clock::now() - from;
    read = true;
    adder.join();
    QVPreviewPicturePages::setCopyHookForTesting(nullptr);
    EXPECT_LT(waited, std::chrono::seconds(2)) << "the read waited for the copy";
  }
  QImage image;
  int32_t serial = 0;
  ASSERT_TRUE(entry->getPreviewCopy(image, "s", "", serial));
  EXPECT_EQ(serial, 2);
  EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::blue));
}

// The views' high-quality thumbnails count against the memory cache's budget as they are added:
// with room for three, each further one evicts the least recently used and the newest stays.
TEST_F(PreviewCallerTest, HighQualityThumbnailsStayWithinTheMemoryBudget) {
  QImage picture(200, 100, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const int64_t bytes = picture.sizeInBytes();
  fService->fMemoryCacheSize = uint64_t((3 * bytes + bytes / 2) / 1024);
  const int64_t budget = int64_t(fService->fMemoryCacheSize) * 1024;
  ASSERT_GE(budget, 3 * bytes);
  ASSERT_LT(budget, 4 * bytes);
  for (int i = 0; i < 8; ++i) {
    const QVExploreKey key(QVExploreKey::kOriginCatalogue, 100 + i);
    {
      QVRef<QVPreviewSvcEntry> entry(fService->makeCacheCopy(QVQtPath(path(QString("hq%1.jpg").arg(i))), key));
      ASSERT_TRUE(entry);
      fService->addThumbnailHQ(entry.get(), picture, "s", 1, "");
    }
    EXPECT_LE(fService->memoryCacheUse(), budget) << "after thumbnail " << i + 1;
    EXPECT_GE(fService->memoryCacheUse(), std::min<int64_t>(i + 1, 2) * bytes) << "after thumbnail " << i + 1;
    QVRef<QVPreviewSvcEntry> newest(fService->checkCacheCopy(key));
    ASSERT_TRUE(newest) << "the newest entry stays, after thumbnail " << i + 1;
    EXPECT_TRUE(newest->hasThumbnailHQ());
  }
  fService->addThumbnailHQ(nullptr, picture, "s", 1, "");  // ignored
}

// Steps of timing 0 run before the render with no picture yet, later timings after it with the
// picture; each group in rising order of timing, then in the order added; all on the worker and
// before the completion.
TEST_F(PreviewCallerTest, ComputeStepsRunBeforeOrAfterTheRenderByTheirTiming) {
  struct Ran {
    std::string what;  // "render", or the step's name
    std::thread::id thread;
    QSize picture;
    bool completedBefore;
  };
  struct Step {
    const char* name;
    int32_t when;
  };
  // Added in this order; expected to run as {b, d, render, c, a}.
  const std::vector<Step> steps = {{"a", 3}, {"b", 0}, {"c", 1}, {"d", 0}};
  const std::vector<std::string> order = {"b", "d", "render", "c", "a"};
  std::mutex lock;
  std::vector<Ran> ran;
  std::atomic<bool> completed{false};
  QVPreviewSvc::setDecoderHookForTesting([&](const QVPreviewSvcParams&) {
    std::lock_guard<std::mutex> hold(lock);
    ran.push_back({"render", std::this_thread::get_id(), QSize(), completed.load()});
    return 0;
  });
  Recorder recorder;
  auto params = request(makeJpeg("steps.jpg", 300, 200), QSize(150, 100), recorder);
  auto recordingCompletion = recorder.completion();
  params->fCompletion = [&](const QVPreviewSvcInfo& info) {
    completed.store(true);
    recordingCompletion(info);
  };
  for (const Step& step : steps) {
    const std::string name = step.name;
    const bool failing = step.when == 0;  // a failing step is logged; the preview is announced all the same
    params->addComputeStep(
        step.when, false, [&, name, failing](QVPreviewSvcRunnable* runnable, __QVDoc*, __QVProgress*) {
          std::lock_guard<std::mutex> hold(lock);
          ran.push_back({name, std::this_thread::get_id(), runnable->picture().size(), completed.load()});
          return failing ? 1016 : 0;
        });
  }
  params->addComputeStep(9, false, nullptr);  // nothing to run: not added
  EXPECT_EQ(params->computeSteps().size(), steps.size());
  EXPECT_TRUE(params->hasStepsBeforeRender());
  ASSERT_EQ(fService->queueJob(params.get()), 0);
  ASSERT_TRUE(recorder.waitFor(1));
  EXPECT_EQ(recorder.calls()[0].result, 0);
  std::lock_guard<std::mutex> hold(lock);
  ASSERT_EQ(ran.size(), order.size());
  bool rendered = false;
  for (size_t i = 0; i < ran.size(); ++i) {
    SCOPED_TRACE(order[i]);
    EXPECT_EQ(ran[i].what, order[i]);
    EXPECT_NE(ran[i].thread, std::this_thread::get_id());
    EXPECT_FALSE(ran[i].completedBefore);
    if (ran[i].what == "render")
      rendered = true;
    else
      EXPECT_EQ(ran[i].picture, rendered ? QSize(150, 100) : QImage().size());  // none before the render
  }
}

// Four requests joined in one render, each with its own steps, the first step of timing 0 or 3:
// a needed step that fails is that request's error and stops its later steps (those after the
// render too); a step not needed fails alone; a request without steps, and the entry, keep the
// picture, made once.
TEST_F(PreviewCallerTest, ANeededComputeStepThatFailsIsItsRequestsError) {
  struct Case {
    const char* name;
    int32_t when;   // the first step's timing; it answers 1016, the second (timing 5) answers 0
    bool required;  // the first step's flag
    int32_t result, state;
    bool picture, secondRan;
  };
  const std::vector<Case> cases = {
      {"a needed step before the render fails", 0, true, 1016, QVPreviewSvcEntry::kStateError, false, false},
      {"a step before the render not needed fails", 0, false, 0, QVPreviewSvcEntry::kStateDone, true, true},
      {"a needed step after the render fails", 3, true, 1016, QVPreviewSvcEntry::kStateError, false, false},
      {"a step after the render not needed fails", 3, false, 0, QVPreviewSvcEntry::kStateDone, true, true},
  };
  const QString file = makeJpeg("needed.jpg", 300, 200);
  std::atomic<int> renders{0};
  QVPreviewSvc::setDecoderHookForTesting([&](const QVPreviewSvcParams&) {
    ++renders;
    return 0;
  });
  Recorder plain;
  std::vector<std::unique_ptr<Recorder>> recorders;
  std::vector<QVRef<QVPreviewSvcParams>> requests;
  std::vector<std::unique_ptr<std::atomic<int>>> secondRan;
  fService->pause();  // every request is queued before a worker takes the render up: they join
  for (size_t i = 0; i < cases.size(); ++i) {
    recorders.push_back(std::make_unique<Recorder>());
    secondRan.push_back(std::make_unique<std::atomic<int>>(0));
    auto params = request(file, QSize(150, 100), *recorders.back());
    params->addComputeStep(cases[i].when, cases[i].required,
                           [](QVPreviewSvcRunnable*, __QVDoc*, __QVProgress*) { return 1016; });
    std::atomic<int>* counter = secondRan.back().get();
    params->addComputeStep(5, false, [counter](QVPreviewSvcRunnable*, __QVDoc*, __QVProgress*) {
      ++*counter;
      return 0;
    });
    ASSERT_EQ(fService->queueJob(params.get()), 0);
    requests.push_back(params);
  }
  auto without = request(file, QSize(150, 100), plain);
  ASSERT_EQ(fService->queueJob(without.get()), 0);
  fService->resume();
  ASSERT_TRUE(plain.waitFor(1));
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    ASSERT_TRUE(recorders[i]->waitFor(1)) << c.name;
    const std::vector<Call> calls = recorders[i]->calls();
    ASSERT_EQ(calls.size(), 1u) << c.name;
    EXPECT_EQ(calls[0].result, c.result) << c.name;
    EXPECT_EQ(calls[0].state, c.state) << c.name;
    EXPECT_EQ(!calls[0].picture.isNull(), c.picture) << c.name;
    EXPECT_EQ(secondRan[i]->load() == 1, c.secondRan) << c.name;
  }
  EXPECT_EQ(renders.load(), 1);
  EXPECT_EQ(plain.calls()[0].result, 0);
  EXPECT_EQ(plain.calls()[0].picture.size(), QSize(150, 100));
  QVRef<QVPreviewSvcEntry> entry(fService->checkCacheCopy(without->fKey));
  ASSERT_TRUE(entry);
  EXPECT_FALSE(entry->empty());
  EXPECT_EQ(entry->state(), QVPreviewSvcEntry::kStateDone);
}

// A needed step before the render that fails is what its request hears even when the render
// then fails too; a request without steps hears the reader's error.
TEST_F(PreviewCallerTest, AFailedStepBeforeAFailedRenderIsStillHeard) {
  const QString file = path("empty.jpg");
  QFile(file).open(QIODevice::WriteOnly);
  Recorder stepped, plain;
  fService->pause();
  auto params = request(file, QSize(150, 100), stepped);
  params->addComputeStep(0, true, [](QVPreviewSvcRunnable*, __QVDoc*, __QVProgress*) { return 1016; });
  ASSERT_EQ(fService->queueJob(params.get()), 0);
  auto without = request(file, QSize(150, 100), plain);
  ASSERT_EQ(fService->queueJob(without.get()), 0);
  fService->resume();
  ASSERT_TRUE(stepped.waitFor(1));
  ASSERT_TRUE(plain.waitFor(1));
  EXPECT_EQ(stepped.calls()[0].result, 1016);
  EXPECT_EQ(stepped.calls()[0].state, QVPreviewSvcEntry::kStateError);
  EXPECT_NE(plain.calls()[0].result, 0);
  EXPECT_NE(plain.calls()[0].result, 1016);
  EXPECT_EQ(plain.calls()[0].state, QVPreviewSvcEntry::kStateError);
}

// A request with a step before the render does not join a render already under way (its step
// would come after the picture); one without such a step does.
TEST_F(PreviewCallerTest, AStepBeforeTheRenderNeverJoinsARunningRender) {
  const QString file = makeJpeg("late.jpg", 300, 200);
  std::mutex gateLock;
  std::condition_variable gate;
  bool open = false;
  std::atomic<int> renders{0};
  QVPreviewSvc::setDecoderHookForTesting([&](const QVPreviewSvcParams&) {
    ++renders;
    std::unique_lock<std::mutex> hold(gateLock);
    gate.wait(hold, [&] { return open; });
    return 0;
  });
  Recorder first, joined, stepped;
  auto running = request(file, QSize(150, 100), first);
  ASSERT_EQ(fService->queueJob(running.get()), 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
  while (renders.load() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(renders.load(), 1);  // the first render is under way
  auto plain = request(file, QSize(150, 100), joined);
  ASSERT_EQ(fService->queueJob(plain.get()), 0);
  std::atomic<bool> stepSawPicture{true};
  auto withStep = request(file, QSize(150, 100), stepped);
  withStep->addComputeStep(0, false, [&](QVPreviewSvcRunnable* runnable, __QVDoc*, __QVProgress*) {
    stepSawPicture = !runnable->picture().isNull();
    return 0;
  });
  ASSERT_EQ(fService->queueJob(withStep.get()), 0);
  {
    std::lock_guard<std::mutex> hold(gateLock);
    open = true;
  }
  gate.notify_all();
  ASSERT_TRUE(first.waitFor(1));
  ASSERT_TRUE(joined.waitFor(1));
  ASSERT_TRUE(stepped.waitFor(1));
  EXPECT_EQ(renders.load(), 2);  // the plain request joined; the one with a step had its own
  EXPECT_FALSE(stepSawPicture.load());
  EXPECT_EQ(stepped.calls()[0].result, 0);
}

// Counts the announcements a listener hears, by job number.
class CountingListener : public IPreviewSvcListener {
 public:
  void previewReady(const QVPreviewSvcInfo& info) override { note(info); }
  void previewError(const QVPreviewSvcInfo& info) override { note(info); }
  std::vector<int64_t> jobs() {
    std::lock_guard<std::mutex> hold(fLock);
    return fJobs;
  }

 private:
  void note(const QVPreviewSvcInfo& info) {
    std::lock_guard<std::mutex> hold(fLock);
    fJobs.push_back(info.jobNumber);
  }
  std::mutex fLock;
  std::vector<int64_t> fJobs;
};

TEST_F(PreviewCallerTest, AddedClientsHearTheEntrysResults) {
  CountingListener grid, catalogue, bystander;
  const int32_t gridID = fService->addListener(&grid);
  const int32_t catalogueID = fService->addListener(&catalogue);
  fService->addListener(&bystander);
  const QString file = makeJpeg("clients.jpg", 300, 200);
  QVRef<QVPreviewSvcEntry> entry(fService->makeCacheCopy(QVQtPath(file), keyOf(file)));
  ASSERT_TRUE(entry);
  entry->addClient(catalogueID);
  entry->addClient(catalogueID);  // once is enough
  entry->addClient(-1);           // not a client: ignored
  EXPECT_EQ(entry->clients(), std::vector<int32_t>{catalogueID});
  struct Case {
    const char* name;
    int32_t queuedBy;
  };
  const Case cases[] = {{"queued by the grid", gridID}, {"queued by the added client itself", catalogueID}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fService->invalidatePreview(entry->key());
    const size_t gridBefore = grid.jobs().size(), catalogueBefore = catalogue.jobs().size();
    Recorder recorder;
    auto params = request(file, QSize(150, 100), recorder, 10, c.queuedBy);
    ASSERT_EQ(fService->queueJob(params.get()), 0);
    ASSERT_TRUE(recorder.waitFor(1));
    waitIdle({params->fKey});
    EXPECT_EQ(grid.jobs().size() - gridBefore, c.queuedBy == gridID ? 1u : 0u);
    ASSERT_EQ(catalogue.jobs().size() - catalogueBefore, 1u);  // once, whoever queued it
    EXPECT_EQ(catalogue.jobs().back(), params->fJobNumber);
  }
  EXPECT_TRUE(bystander.jobs().empty());
  for (IPreviewSvcListener* listener :
       {static_cast<IPreviewSvcListener*>(&grid), static_cast<IPreviewSvcListener*>(&catalogue),
        static_cast<IPreviewSvcListener*>(&bystander)})
    fService->removeListener(listener);
}

}  // namespace
