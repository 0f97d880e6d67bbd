// The reprocess queue over a browse controller showing the fixture folder, the real catalogue,
// preview service and disk caches: each queued photo is taken once per time it was queued, in
// order; a skip mark leaves a photo out of the next pass that has work and then goes; a photo the
// grid shows is rendered again under a new serial, one it does not show is not; a shutdown during
// a pass ends it before its next photo.
#include <gtest/gtest.h>

#include <QStringList>

#include <atomic>
#include <mutex>

#include "BRComputeQueue.h"
#include "BRController.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BrowseFixtures.h"
#include "QVExploreService.h"

namespace {

using browsetest::VisibleCellsCurrent;
using browsetest::WaitFor;

// A queue of its own over the test's controller, recording the photos its passes take.
class Recorded {
 public:
  explicit Recorded(BRController* controller) : queue(new BRComputeQueue(controller, controller)) {
    queue->setBeforeEachForTests([this](const QString& guid) {
      std::lock_guard<std::mutex> hold(lock);
      taken << guid;
    });
  }
  ~Recorded() {
    queue->shutdown();
    queue->Release();
  }
  QStringList takenSoFar() {
    std::lock_guard<std::mutex> hold(lock);
    return taken;
  }
  BRComputeQueue* queue;
  std::mutex lock;
  QStringList taken;
};

class ReprocessQueue : public browsetest::ServicesTest {
 protected:
  QString guidOf(const QString& file) {
    QString guid;
    EXPECT_EQ(QVExploreService::sharedInstance()->guidForKey(keyOf(file), &guid), 0);
    return guid;
  }
};

TEST_F(ReprocessQueue, PhotosAreTakenAsOftenAsQueuedAndSkipMarksLastOnePassWithWork) {
  browsetest::StartedBrowse browse;
  Recorded recorded(browse.controller);
  const QString a = guidOf(jpeg(1)), b = guidOf(jpeg(2)), c = guidOf(jpeg(3));
  // Queued before the thread runs: they wait for its first pass.
  recorded.queue->add(a);
  recorded.queue->add(b);
  recorded.queue->add(a);
  recorded.queue->skip(b);
  EXPECT_EQ(recorded.queue->pending(), (QStringList{a, b, a}));
  recorded.queue->start();
  ASSERT_TRUE(WaitFor([&] { return recorded.queue->pending().isEmpty() && recorded.takenSoFar().size() == 2; }, 20000));
  EXPECT_EQ(recorded.takenSoFar(), (QStringList{a, a})) << "b was skipped";
  EXPECT_TRUE(recorded.queue->skipped().isEmpty()) << "the pass took the skip marks";
  // A mark set while nothing waits stays until the next pass that has work, which clears it
  // whether or not its photo was in it.
  recorded.queue->skip(c);
  EXPECT_EQ(recorded.queue->skipped(), QStringList{c});
  recorded.queue->add(b);
  ASSERT_TRUE(WaitFor([&] { return recorded.takenSoFar().size() == 3; }, 20000));
  EXPECT_TRUE(recorded.queue->skipped().isEmpty());
  recorded.queue->add(c);
  ASSERT_TRUE(WaitFor([&] { return recorded.takenSoFar().size() == 4; }, 20000));
  EXPECT_EQ(recorded.takenSoFar(), (QStringList{a, a, b, c}));
  // Marks taken away change nothing.
  recorded.queue->skip(a);
  recorded.queue->removeSkip(a);
  EXPECT_EQ(recorded.queue->skipped(), QStringList{a});
}

TEST_F(ReprocessQueue, AShownPhotoIsRenderedAgainAndAnotherIsNot) {
  browsetest::StartedBrowse browse;
  BRController* controller = browse.controller;
  ASSERT_EQ(controller->openPath(QVQtPath(fRoot, true)), 0);
  BRModelAdaptor* model = controller->browseModel();
  ASSERT_TRUE(VisibleCellsCurrent(controller->gridController(), model, &browse.view, 60000));
  const QString shown = guidOf(jpeg(4));
  const QString hidden = guidOf(fRoot + "/sub/s1.jpg");
  ASSERT_TRUE(controller->gridController()->gridKeysContains(keyOf(jpeg(4))));
  ASSERT_FALSE(controller->gridController()->gridKeysContains(keyOf(fRoot + "/sub/s1.jpg")));
  const int shownSerial = model->serial(shown), hiddenSerial = model->serial(hidden);
  Recorded recorded(controller);
  recorded.queue->start();
  recorded.queue->add(hidden);
  recorded.queue->add(shown);
  ASSERT_TRUE(WaitFor([&] { return model->serial(shown) > shownSerial; }, 20000)) << "the shown photo kept its serial";
  EXPECT_EQ(model->serial(hidden), hiddenSerial) << "a photo the grid does not show was rendered";
  // Its cell takes the new picture.
  EXPECT_TRUE(VisibleCellsCurrent(controller->gridController(), model, &browse.view, 60000));
}

TEST_F(ReprocessQueue, AShutdownDuringAPassEndsItBeforeItsNextPhoto) {
  browsetest::StartedBrowse browse;
  auto* queue = new BRComputeQueue(browse.controller, browse.controller);
  std::mutex lock;
  QStringList taken;
  std::atomic<bool> inPass{false};
  queue->setBeforeEachForTests([&](const QString& guid) {
    {
      std::lock_guard<std::mutex> hold(lock);
      taken << guid;
    }
    inPass = true;
    // Held inside the first photo until the shutdown has begun.
    while (!queue->isStopping()) QThread::msleep(1);
  });
  const QString a = guidOf(jpeg(1)), b = guidOf(jpeg(2));
  queue->add(a);
  queue->add(b);
  queue->start();
  ASSERT_TRUE(WaitFor([&] { return inPass.load(); }, 20000));
  queue->shutdown();
  EXPECT_FALSE(queue->isRunning());
  {
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_EQ(taken, QStringList{a});
  }
  queue->Release();
}

}  // namespace
