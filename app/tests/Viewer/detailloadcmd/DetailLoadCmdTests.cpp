// The single-photo view's load command over a fake builder: what it answers for documents with
// nothing to build, failing and good builds, a second build while one runs, a progress window
// while another runs, the progress road itself, a thousand quick loads, waiting until ready,
// and a shutdown (twice, and while a build never ends).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "BRDetailViewLoadCmd.h"
#include "BRDetailViewLoadThread.h"
#include "PCDocItem.h"
#include "PCStackDocCtrlr.h"
#include "QVDoc.h"
#include "ZarvoProgressMgr.h"

namespace {

using Params = BRDetailViewLoadThread::LoadParams;

// An sRGB picture document (one reference), or an empty one.
QVDocRef MakeDoc(bool withPicture) {
  QVDocRef doc = QVDocCreateWithParams(_QVRect{0, 0, 64, 48}, kQVColorSpaceRGB, 8, 3, 1, 72.0, 72.0);
  if (withPicture) {
    QImage picture(64, 48, QImage::Format_RGB888);
    picture.fill(QColor(120, 100, 80));
    QVImageRef image = PCDocItem::createImageFromPicture(picture);
    QVDocSetCompositeImage(doc, image);
    QVImageRelease(image);
    QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
    QVDocSetColorProfile(doc, srgb);
    QVColorProfileRelease(srgb);
  }
  return doc;
}

struct Recorder {
  std::mutex lock;
  int calls = 0;
  bool offMainThread = true;
  _QVSize size{0, 0};
  QVExploreKey key;
  bool progressRan = false;
};

class DetailLoadCmd : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = MakeDoc(true);
    cmd = std::make_unique<BRDetailViewLoadCmd>();
    ASSERT_EQ(cmd->initialize(), 0);
  }
  void TearDown() override {
    cmd.reset();
    BRDetailViewLoadThread::setBuilderForTesting(nullptr);
    QVDocRelease(doc);
  }
  // A builder that records what it was asked, waits ms, then answers code (0: the real build).
  void fakeBuilder(int code, int ms = 0) {
    auto rec = recorder;
    BRDetailViewLoadThread::setBuilderForTesting([rec, code, ms](const Params& p, PCStackDocCtrlr*& out) {
      {
        std::lock_guard<std::mutex> hold(rec->lock);
        ++rec->calls;
        if (QThread::currentThread() == qApp->thread()) rec->offMainThread = false;
        rec->size = p.size;
        rec->key = p.key;
        if (p.progress && p.progress->progressRunning()) rec->progressRan = true;
      }
      if (ms) QThread::msleep(ms);
      if (code) return code;
      return BRDetailViewLoadThread::buildWithStackBuilder(p, out);
    });
  }
  QVDocRef doc = nullptr;
  std::unique_ptr<BRDetailViewLoadCmd> cmd;
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(DetailLoadCmd, WhatALoadAnswersForEachKindOfDocumentAndBuild) {
  QVDocRef empty = MakeDoc(false);
  const struct {
    const char* what;
    QVDocRef doc;
    int builderCode;
    int result;
    bool controller;
    int builds;
  } rows[] = {
      {"no document", nullptr, 0, 1005, false, 0},
      {"neither raw data nor a picture: nothing to build", empty, 0, 0, false, 0},
      {"a failing build", doc, 1003, 0, false, 1},
      {"a cancelled build", doc, 1007, 0, false, 1},
      {"a good build", doc, 0, 0, true, 1},
  };
  for (const auto& r : rows) {
    recorder = std::make_shared<Recorder>();
    fakeBuilder(r.builderCode);
    PCStackDocCtrlr* ctrlr = reinterpret_cast<PCStackDocCtrlr*>(0x1);
    const QVExploreKey key(QVExploreKey::kOriginCatalogue, 42);
    EXPECT_EQ(cmd->load(r.doc, false, nullptr, _QVSize{6000, 4500}, nullptr, false, key, ctrlr), r.result) << r.what;
    EXPECT_EQ(ctrlr != nullptr, r.controller) << r.what;
    EXPECT_EQ(recorder->calls, r.builds) << r.what;
    EXPECT_FALSE(ZarvoProgressMgr::sharedInstance()->progressRunning()) << r.what;
    EXPECT_FALSE(cmd->busy()) << r.what;
    if (ctrlr) {
      EXPECT_TRUE(recorder->offMainThread) << r.what;
      EXPECT_EQ(recorder->key, key) << r.what;
      // The controller stands for the photo at its full size, not the document's.
      EXPECT_EQ(ctrlr->canvasRect100().width, 6000.0f) << r.what;
      EXPECT_EQ(ctrlr->canvasRect100().height, 4500.0f) << r.what;
      ctrlr->Release();
    }
  }
  QVDocRelease(empty);
}

TEST_F(DetailLoadCmd, ASecondLoadWhileABuildRunsIsTurnedAwayAtOnce) {
  fakeBuilder(0, 300);
  std::atomic<bool> built{false};
  ASSERT_EQ(cmd->loadInBackground(doc, false, nullptr, _QVSize{64, 48}, nullptr, QVExploreKey(),
                                  [&built](int, PCStackDocCtrlr* c) {
                                    if (c) c->Release();
                                    built = true;
                                  }),
            0);
  EXPECT_TRUE(cmd->busy());
  QElapsedTimer clock;
  clock.start();
  PCStackDocCtrlr* ctrlr = nullptr;
  EXPECT_EQ(cmd->load(doc, false, nullptr, _QVSize{64, 48}, nullptr, false, QVExploreKey(), ctrlr), 1066);
  EXPECT_EQ(cmd->load(doc, false, nullptr, _QVSize{64, 48}, nullptr, true, QVExploreKey(), ctrlr), 1066);
  EXPECT_LT(clock.elapsed(), 100) << "never waits for the build running";
  EXPECT_EQ(ctrlr, nullptr);
  // Waiting until ready returns once the build is over.
  EXPECT_EQ(cmd->blockUntilReady(), 0);
  EXPECT_FALSE(cmd->busy());
  ASSERT_TRUE(QTest::qWaitFor([&] { return built.load(); }, 5000));
  EXPECT_EQ(recorder->calls, 1);
}

TEST_F(DetailLoadCmd, AProgressWindowWhileAnotherRunsIsTurnedAwayAndLeavesTheCommandFree) {
  fakeBuilder(0);
  ZarvoProgressMgr* manager = ZarvoProgressMgr::sharedInstance();
  const int other = manager->beginProgress(nullptr, 0);
  PCStackDocCtrlr* ctrlr = nullptr;
  EXPECT_EQ(cmd->load(doc, false, nullptr, _QVSize{64, 48}, nullptr, true, QVExploreKey(), ctrlr), 1066);
  EXPECT_FALSE(cmd->busy());
  EXPECT_EQ(recorder->calls, 0);
  manager->endProgress(other);
  // Without the window the same build goes ahead.
  EXPECT_EQ(cmd->load(doc, false, nullptr, _QVSize{64, 48}, nullptr, false, QVExploreKey(), ctrlr), 0);
  ASSERT_TRUE(ctrlr);
  ctrlr->Release();
}

TEST_F(DetailLoadCmd, TheShownPhotosBuildRunsUnderTheProgressWindow) {
  fakeBuilder(0, 100);
  ZarvoProgressMgr* manager = ZarvoProgressMgr::sharedInstance();
  PCStackDocCtrlr* ctrlr = nullptr;
  EXPECT_EQ(cmd->load(doc, true, nullptr, _QVSize{64, 48}, nullptr, true, QVExploreKey(), ctrlr), 0);
  ASSERT_TRUE(ctrlr);
  ctrlr->Release();
  EXPECT_TRUE(recorder->progressRan) << "the window's run lasted the build";
  EXPECT_FALSE(manager->progressRunning()) << "and ended with it";
  EXPECT_FALSE(cmd->busy());
}

TEST_F(DetailLoadCmd, AThousandQuickLoadsAllComplete) {
  BRDetailViewLoadThread::setBuilderForTesting([](const Params&, PCStackDocCtrlr*& out) {
    out = new PCStackDocCtrlr();
    return 0;
  });
  for (int i = 0; i < 1000; ++i) {
    PCStackDocCtrlr* ctrlr = nullptr;
    ASSERT_EQ(cmd->load(doc, false, nullptr, _QVSize{64, 48}, nullptr, false, QVExploreKey(), ctrlr), 0) << i;
    ASSERT_TRUE(ctrlr) << "load " << i << " lost its build";
    ctrlr->Release();
  }
}

TEST_F(DetailLoadCmd, ShutdownTwiceIsHarmlessAndALoadAfterItBuildsNothing) {
  fakeBuilder(0);
  cmd->shutdown();
  cmd->shutdown();
  PCStackDocCtrlr* ctrlr = nullptr;
  EXPECT_EQ(cmd->load(doc, false, nullptr, _QVSize{64, 48}, nullptr, false, QVExploreKey(), ctrlr), 1026);
  EXPECT_EQ(ctrlr, nullptr);
  EXPECT_FALSE(cmd->busy());
  EXPECT_EQ(recorder->calls, 0);
}

TEST_F(DetailLoadCmd, AShutdownWhileABuildNeverEndsReturnsAfterTheBoundedWaitAndCancelsIt) {
  auto release = std::make_shared<std::atomic<bool>>(false);
  auto sawCancel = std::make_shared<std::atomic<bool>>(false);
  BRDetailViewLoadThread::setBuilderForTesting([release, sawCancel](const Params& p, PCStackDocCtrlr*& out) {
    out = nullptr;
    while (!release->load()) {
      if (p.cancel && QVProgressGetCancel(p.cancel)) sawCancel->store(true);
      QThread::msleep(5);
    }
    return 1007;
  });
  ASSERT_EQ(cmd->loadInBackground(doc, false, nullptr, _QVSize{64, 48}, nullptr, QVExploreKey(), nullptr), 0);
  QElapsedTimer clock;
  clock.start();
  cmd->shutdown();
  EXPECT_LT(clock.elapsed(), 2500);
  EXPECT_GE(clock.elapsed(), BRDetailViewLoadCmd::kShutdownWaitMs - 100);
  EXPECT_TRUE(sawCancel->load()) << "the build was asked to stop";
  cmd.reset();  // the command goes; the thread left behind still ends its build safely
  release->store(true);
  QTest::qWait(50);
}

// A job handed over in the moment between one job's end and a stop still runs before the thread
// ends (the loop once returned at the stop and left it neither run nor freed).
TEST(DetailLoadThread, AJobHandedOverJustBeforeAStopStillRuns) {
  std::mutex doneLock;
  std::condition_variable doneCondition;
  BRDetailViewLoadThread thread(nullptr, &doneLock, &doneCondition);
  auto secondRan = std::make_shared<std::atomic<bool>>(false);
  auto* second = new Params();
  second->task = [secondRan] { secondRan->store(true); };
  second->whenBuilt = [](int, PCStackDocCtrlr* built) {
    if (built) built->Release();
  };
  auto* first = new Params();
  first->task = [] {};
  // The first job's end, on the worker after it forgot the job: the next is handed over, then the
  // stop comes.
  first->whenBuilt = [&thread, second](int, PCStackDocCtrlr* built) {
    if (built) built->Release();
    EXPECT_TRUE(thread.setJob(second));
    thread.shutdown();
  };
  thread.start();
  ASSERT_TRUE(thread.setJob(first));
  ASSERT_TRUE(thread.waitFinished(5000));
  EXPECT_TRUE(secondRan->load()) << "the job handed over before the stop ran (and was freed)";
}

}  // namespace
