// The photo's state-machine memento and the request's marks the browse grid relies on: the
// memento follows each run to its final state and is reset with the entry; a request that
// follows the memento renders nothing while the picture is current and made for cells as large;
// the started mark; which boxes a picture is sharp in.
#include <QImage>
#include <QSize>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "PreviewServiceTestSupport.h"
#include "QVPreviewSvcEntry.h"

using previewtest::Recorder;
using previewtest::ServiceTest;

namespace {

// Drives the real service through the shared fixture, then reads the cache entry, the memento it
// holds per mode and the marks on the request. The decoder hook steers the runs: returning 0 lets
// the decode go on, so a test can count renders or hold one in place. The tests wait for the
// recorder's callbacks and for the key to go idle before they judge a finished run. The table of
// picture sizes needs no service at all.
class PreviewMementoTest : public ServiceTest {};

TEST_F(PreviewMementoTest, TheMementoFollowsEachRunToItsFinalState) {
  const QString raws = rawFixtures();
  struct Case {
    QString file;
    QString mode;
    // How many callbacks to wait for: cfa.dng in accurate mode announces its preview and then the
    // raw decode, so 2.
    int announcements;
    int32_t state;  // the state the run ends in
    QString name;
    QString description;
  };
  const std::vector<Case> cases = {
      {makeJpeg("memento.jpg", 300, 200), "fast", 1, 1, "picture", "fast: 1 of 1, finished"},
      // The embedded preview reaches the request: no better state to reach, the run is over.
      {raws + "/canon.cr2", "accurate", 1, 1, "picture", "accurate: 1 of 2, finished"},
      {raws + "/cfa.dng", "accurate", 2, 2, "raw-decode", "accurate: 2 of 2, finished"},
      {raws + "/cfa.dng", "fast", 1, 1, "picture", "fast: 1 of 1, finished"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.file + " " + c.mode).toStdString());
    // Two rows share cfa.dng and therefore one key. Without the reset the fast row would start
    // from the entry the accurate row left behind.
    fService->resetFSM(keyOf(c.file));
    Recorder recorder;
    auto params = request(c.file, QSize(640, 640), recorder, 10, 1, c.mode);
    ASSERT_EQ(fService->queueJob(params.get()), 0);
    ASSERT_TRUE(recorder.waitFor(size_t(c.announcements)));
    // The recorder only counts announcements. The run itself has to be over before its final state
    // can be read.
    waitIdle({params->fKey});
    EXPECT_TRUE(params->isStarted());
    QVRef<QVPreviewSvcEntry> entry(fService->checkCacheCopy(params->fKey));
    ASSERT_TRUE(entry);
    QVPreviewSvcFSMMemento* memento = entry->mementoForFSM(c.mode);
    ASSERT_NE(memento, nullptr);
    EXPECT_EQ(entry->mementoForFSM(c.mode), memento);  // one per machine
    // Held across the reads so that state, name and description belong to one moment.
    memento->lock();
    EXPECT_TRUE(memento->finalState());
    EXPECT_EQ(memento->currentState(), c.state);
    EXPECT_EQ(memento->currentStateName(), c.name);
    EXPECT_EQ(memento->description(), c.description);
    memento->unlock();
    // resetFSM drops the picture and sends the memento back to before its first state.
    fService->resetFSM(params->fKey);
    // Read through the pointer taken before the reset: the memento is expected to be reset in
    // place, not replaced by another object.
    EXPECT_FALSE(memento->finalState());
    EXPECT_EQ(memento->currentState(), 0);
    EXPECT_EQ(memento->description(), c.mode + ": not started");
  }
}

TEST_F(PreviewMementoTest, AFailedRunIsOverWithNoState) {
  // Opening for writing and closing again leaves a file of 0 bytes, which exists but cannot be
  // decoded.
  QFile zero(path("zero-memento.jpg"));
  ASSERT_TRUE(zero.open(QIODevice::WriteOnly));
  zero.close();
  Recorder recorder;
  auto params = request(path("zero-memento.jpg"), QSize(64, 64), recorder);
  ASSERT_EQ(fService->queueJob(params.get()), 0);
  ASSERT_TRUE(recorder.waitFor(1));
  waitIdle({params->fKey});
  EXPECT_NE(recorder.calls()[0].result, 0);
  QVRef<QVPreviewSvcEntry> entry(fService->checkCacheCopy(params->fKey));
  ASSERT_TRUE(entry);
  QVPreviewSvcFSMMemento* memento = entry->mementoForFSM("fast");
  // A failed run is final with state 0; a memento that has not started also has state 0 but is not
  // final. Only the two values together tell them apart.
  EXPECT_TRUE(memento->finalState());
  EXPECT_EQ(memento->currentState(), 0);
  // An empty mode names no machine. The lookup gives null and adds nothing, so the list below
  // still holds just the "fast" memento.
  EXPECT_EQ(entry->mementoForFSM(QString()), nullptr);
  ASSERT_EQ(entry->getFSMMementos().size(), 1u);
  EXPECT_EQ(entry->getFSMMementos()[0], memento);
}

TEST_F(PreviewMementoTest, ARequestFollowingTheMementoRendersNothingWhileThePictureIsCurrent) {
  // Atomic because the hook counts on worker threads while the test thread reads.
  std::atomic<int> renders{0};
  QVPreviewSvc::setDecoderHookForTesting([&](const QVPreviewSvcParams&) {
    renders.fetch_add(1);
    return 0;
  });
  const QString file = makeJpeg("follow.jpg", 300, 200);
  struct Case {
    const char* name;
    bool follows;
    // Compared with the first request's serial, 5: asking for 4 or 5 is met by the picture there
    // is, asking for 6 needs a new render.
    int32_t serial;
    QString profile;
    bool resetFirst;
    bool renders;
    // A default, so only the last two rows give a box: 100 x 66 lies within the 150 x 100 picture,
    // while 240 x 160 exceeds it and the 300 x 200 file has the pixels for it.
    QSize box = QSize(150, 100);  // the second request's (the first's is 150 x 100)
  };
  const std::vector<Case> cases = {
      {"current picture", true, 5, "", false, false},
      {"an older serial asked", true, 4, "", false, false},
      {"a newer serial", true, 6, "", false, true},
      {"not following the memento", false, 5, "", false, true},
      {"another display profile", true, 5, "AdobeRGB1998.icc", false, true},
      {"after the memento's reset", true, 5, "", true, true},
      {"smaller cells", true, 5, "", false, false, QSize(100, 66)},
      {"cells grown past the picture", true, 5, "", false, true, QSize(240, 160)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts without a picture, so the first request really renders one with serial 5.
    fService->resetFSM(keyOf(file));
    Recorder first;
    auto made = request(file, QSize(150, 100), first);
    made->fSerial = 5;
    ASSERT_EQ(fService->queueJob(made.get()), 0);
    ASSERT_TRUE(first.waitFor(1));
    waitIdle({made->fKey});
    QVRef<QVPreviewSvcEntry> entry(fService->checkCacheCopy(made->fKey));
    ASSERT_TRUE(entry);
    // Resets the memento alone. Going through resetFSM would drop the picture as well and hide
    // which of the two caused the render.
    if (c.resetFirst) entry->mementoForFSM("fast")->reset();

    // Taken once the first run is idle, so the difference counts the second request only.
    const int before = renders.load();
    Recorder recorder;
    auto params = request(file, c.box, recorder);
    params->fBrowseRequest = true;
    params->fBrowseFollowsFSM = c.follows;
    params->fSerial = c.serial;
    params->fDisplayProfile = c.profile;
    ASSERT_EQ(fService->queueJob(params.get()), 0);
    if (c.renders) {
      EXPECT_GT(params->fJobNumber, 0);
      ASSERT_TRUE(recorder.waitFor(1));
      waitIdle({params->fKey});
      EXPECT_EQ(renders.load(), before + 1);
    } else {
      // Success with job number 0 means the request was accepted but no job was made for it; hence
      // no callback and no started mark either.
      EXPECT_EQ(params->fJobNumber, 0);
      // Gives a render queued by mistake the time to be counted before the check.
      waitIdle({params->fKey});
      EXPECT_EQ(renders.load(), before);
      EXPECT_TRUE(recorder.calls().empty());
      EXPECT_FALSE(params->isStarted());
    }
  }
}

TEST(PreviewPictureBox, APictureServesTheBoxesItIsSharpIn) {
  struct Case {
    const char* what;
    // A default QSize() stands for no box: in madeFor the box is not known, in wanted any size
    // will do.
    QSize picture, madeFor, wanted;
    bool serves;
  };
  // Reaching one side of the wanted box is enough, as a fitted picture touches only one: 200 x 133
  // serves 200 x 200. A smaller picture serves only if it was made for a box at least as large: 40
  // x 30 made for 128 x 128 serves 110 x 73, because the photo has no more pixels, but 32 x 24
  // made for 32 x 32 does not.
  const Case cases[] = {
      {"any picture for no box", QSize(10, 10), QSize(), QSize(), true},
      {"no picture", QSize(), QSize(128, 128), QSize(55, 37), false},
      {"a larger picture", QSize(128, 85), QSize(128, 128), QSize(55, 37), true},
      {"the box's width reached", QSize(200, 133), QSize(200, 200), QSize(200, 200), true},
      {"a portrait's height reached", QSize(85, 128), QSize(128, 128), QSize(128, 128), true},
      {"grown cells", QSize(128, 85), QSize(128, 128), QSize(256, 171), false},
      {"grown cells, the box not told", QSize(128, 85), QSize(), QSize(256, 171), false},
      {"a small photo made for a larger box", QSize(40, 30), QSize(128, 128), QSize(110, 73), true},
      {"a photo fitted into a smaller box", QSize(32, 24), QSize(32, 32), QSize(110, 73), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QVPreviewSvcEntry::pictureServes(c.picture, c.madeFor, c.wanted), c.serves) << c.what;
}

TEST_F(PreviewMementoTest, ARequestIsMarkedStartedWhenAWorkerTakesItsJob) {
  std::mutex lock;
  std::condition_variable changed;
  // Both flags are guarded by the lock: the worker sets inHook and waits for release, the test
  // does the reverse.
  bool inHook = false, release = false;
  QVPreviewSvc::setDecoderHookForTesting([&](const QVPreviewSvcParams&) {
    std::unique_lock<std::mutex> hold(lock);
    inHook = true;
    changed.notify_all();
    changed.wait(hold, [&] { return release; });
    return 0;
  });
  const QString file = makeJpeg("started.jpg", 300, 200);
  Recorder recorder;
  // Paused before queueing, otherwise a worker could take the job before the unstarted mark is
  // checked.
  fService->pause();
  auto params = request(file, QSize(150, 100), recorder);
  params->fBrowseRequest = true;
  ASSERT_EQ(fService->queueJob(params.get()), 0);
  EXPECT_FALSE(params->isStarted());  // queued only
  QVRef<QVPreviewSvcParams> copy(params->copy());
  fService->resume();
  {
    std::unique_lock<std::mutex> hold(lock);
    // Bounded, so a job that never reaches the hook fails the test instead of hanging it.
    ASSERT_TRUE(changed.wait_for(hold, std::chrono::seconds(180), [&] { return inHook; }));
  }
  EXPECT_TRUE(params->isStarted());
  // A request joining the running render is started at once; a copy never carries the mark.
  EXPECT_FALSE(copy->isStarted());
  EXPECT_TRUE(copy->fBrowseRequest);
  copy->fCompletion = recorder.completion();
  // Same file, size and mode as the render held in the hook, so this request joins it; both
  // completions then arrive, which is why the recorder waits for 2.
  ASSERT_EQ(fService->queueJob(copy.get()), 0);
  EXPECT_TRUE(copy->isStarted());
  {
    std::lock_guard<std::mutex> hold(lock);
    release = true;
  }
  changed.notify_all();
  ASSERT_TRUE(recorder.waitFor(2));
  // The hook refers to locals of this test, so the run must end before they go out of scope.
  waitIdle({params->fKey});
}

}  // namespace
