// What the service's callers rely on beyond the queue: a counted service outliving its
// shutdown for whoever holds it, the caller's serial carried to the entry and the copies by
// settings, profile and serial, high-quality thumbnails, and compute steps run on the worker
// before the completion.
#include <QImage>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "PreviewTestSupport.h"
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

TEST_F(PreviewCallerTest, HighQualityThumbnails) {
  QVRef<QVPreviewSvcEntry> entry(fService->makeCacheCopy(QVQtPath(path("hq.jpg")), QVExploreKey(QVExploreKey::kOriginCatalogue, 77)));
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

TEST_F(PreviewCallerTest, ComputeStepsRunOnTheWorkerBeforeTheCompletion) {
  struct Step {
    int32_t when;
    std::thread::id thread;
    QSize picture;
    bool completedBefore;
  };
  std::mutex lock;
  std::vector<Step> ran;
  std::atomic<bool> completed{false};
  Recorder recorder;
  auto params = request(makeJpeg("steps.jpg", 300, 200), QSize(150, 100), recorder);
  auto recordingCompletion = recorder.completion();
  params->fCompletion = [&](const QVPreviewSvcInfo& info) {
    completed.store(true);
    recordingCompletion(info);
  };
  for (int32_t when : {3, 0, 3}) {
    params->addComputeStep(when, false, [&, when](QVPreviewSvcRunnable* runnable, __QVDoc*, __QVProgress*) {
      std::lock_guard<std::mutex> hold(lock);
      ran.push_back({when, std::this_thread::get_id(), runnable->picture().size(), completed.load()});
      return when == 0 ? 1016 : 0;  // a failing step is logged; the preview is announced all the same
    });
  }
  params->addComputeStep(9, false, nullptr);  // nothing to run: not added
  EXPECT_EQ(params->computeSteps().size(), 3u);
  ASSERT_EQ(fService->queueJob(params.get()), 0);
  ASSERT_TRUE(recorder.waitFor(1));
  EXPECT_EQ(recorder.calls()[0].result, 0);
  std::lock_guard<std::mutex> hold(lock);
  ASSERT_EQ(ran.size(), 3u);
  const int32_t order[] = {0, 3, 3};
  for (size_t i = 0; i < ran.size(); ++i) {
    EXPECT_EQ(ran[i].when, order[i]);
    EXPECT_NE(ran[i].thread, std::this_thread::get_id());
    EXPECT_EQ(ran[i].picture, QSize(150, 100));
    EXPECT_FALSE(ran[i].completedBefore);
  }
}

// Three requests joined in one render, each with its own steps: a needed step that fails is
// that request's error and stops its later steps; a step not needed fails alone; a request
// without steps, and the entry, keep the picture.
TEST_F(PreviewCallerTest, ANeededComputeStepThatFailsIsItsRequestsError) {
  struct Case {
    const char* name;
    bool required;  // the first step's flag; it answers 1016, the second step answers 0
    int32_t result, state;
    bool picture, secondRan;
  };
  const std::vector<Case> cases = {
      {"a needed step fails", true, 1016, QVPreviewSvcEntry::kStateError, false, false},
      {"a step not needed fails", false, 0, QVPreviewSvcEntry::kStateDone, true, true},
  };
  const QString file = makeJpeg("needed.jpg", 300, 200);
  Recorder plain;
  std::vector<std::unique_ptr<Recorder>> recorders;
  std::vector<QVRef<QVPreviewSvcParams>> requests;
  std::atomic<int> secondRan[2] = {0, 0};
  fService->pause();  // the three are queued before a worker takes the render up: they join
  for (size_t i = 0; i < cases.size(); ++i) {
    recorders.push_back(std::make_unique<Recorder>());
    auto params = request(file, QSize(150, 100), *recorders.back());
    params->addComputeStep(1, cases[i].required, [](QVPreviewSvcRunnable*, __QVDoc*, __QVProgress*) { return 1016; });
    params->addComputeStep(2, false, [&secondRan, i](QVPreviewSvcRunnable*, __QVDoc*, __QVProgress*) {
      ++secondRan[i];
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
    EXPECT_EQ(secondRan[i].load() == 1, c.secondRan) << c.name;
  }
  EXPECT_EQ(plain.calls()[0].result, 0);
  EXPECT_EQ(plain.calls()[0].picture.size(), QSize(150, 100));
  QVRef<QVPreviewSvcEntry> entry(fService->checkCacheCopy(without->fKey));
  ASSERT_TRUE(entry);
  EXPECT_FALSE(entry->empty());
  EXPECT_EQ(entry->state(), QVPreviewSvcEntry::kStateDone);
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
  for (IPreviewSvcListener* listener : {static_cast<IPreviewSvcListener*>(&grid),
                                        static_cast<IPreviewSvcListener*>(&catalogue),
                                        static_cast<IPreviewSvcListener*>(&bystander)})
    fService->removeListener(listener);
}

}  // namespace
