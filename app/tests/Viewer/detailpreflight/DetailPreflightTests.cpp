// The single-photo view's preloading over the real catalogue, cache and loader: the next or the
// previous ten that the cache holds at most as a thumbnail, farthest first and never as the
// shown photo; both sides on opening; the hint from a move; the end of the list; a raw always
// asked, a JPEG with its fit at hand not; and a preload never delaying the shown photo's job.
#include <gtest/gtest.h>

#include <QDir>
#include <QThread>

#include <atomic>
#include <mutex>

#include "BRDetailViewCache.h"
#include "BRDetailViewController.h"
#include "BRDetailViewIterator.h"
#include "BRDetailViewLoader.h"
#include "BRDetailViewPreflightController.h"
#include "BrowseFixtures.h"
#include "DetailViewSupport.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcParams.h"

namespace {

using Type = BRDetailViewCache::ImageType;

class DetailPreflight : public browsetest::DetailViewTest {
 protected:
  void SetUp() override {
    browsetest::DetailViewTest::SetUp();
    for (int i = 1; i <= 12; ++i) photos << keyOf(jpeg(i));
  }
  // Shows p<i> until its fit preview is in the cache (no iterator yet: nothing else preloads).
  void cacheFit(int i) {
    const QVExploreKey key = photos.at(i - 1);
    ASSERT_EQ(detail->load(key, true, false), 0);
    ASSERT_TRUE(browsetest::WaitFor(
        [&] {
          Type kind = Type::kNone;
          return BRDetailViewCache::sharedInstance()->contains(key, kind) && kind >= Type::kDownsizedComposite;
        },
        20000));
  }
  // From now on the loader keeps every request waiting, and the view steps over the photos.
  void holdRequests(int currentIndex) {
    detail->loader()->setFitDelayForTesting(600000);
    detail->loader()->clearQueuedEntries(BRDetailViewLoader::_PhotoLoad::kFit);
    iterator.setKeysForTesting(photos, false, currentIndex);
    detail->setIterator(&iterator);
  }
  QList<QVExploreKey> pending(bool* anyCurrent = nullptr) {
    QList<QVExploreKey> keys;
    for (const auto& [key, current] : detail->loader()->pendingForTesting()) {
      keys << key;
      if (anyCurrent && current) *anyCurrent = true;
    }
    detail->loader()->clearQueuedEntries(BRDetailViewLoader::_PhotoLoad::kFit);
    return keys;
  }
  QList<QVExploreKey> P(std::initializer_list<int> ids) {
    QList<QVExploreKey> out;
    for (int i : ids) out << photos.at(i - 1);
    return out;
  }
  QList<QVExploreKey> photos;
  BRDetailViewIterator iterator{nullptr, nullptr};
};

// p03 is cached at fit quality throughout: every preload passes over it.
TEST_F(DetailPreflight, EachQualityStepPreloadsInTheHintedDirectionFarthestFirst) {
  cacheFit(3);
  const struct {
    const char* what;
    int shown;  // index in the list
    int hint;
    void (BRDetailViewPreflightController::*step)();
    QList<int> queued;
  } rows[] = {
      {"right from p01, fit loaded", 0, 2, &BRDetailViewPreflightController::fitLoaded, {11, 10, 9, 8, 7, 6, 5, 4, 2}},
      {"right from p01, proxy loaded",
       0,
       2,
       &BRDetailViewPreflightController::proxyLoaded,
       {11, 10, 9, 8, 7, 6, 5, 4, 2}},
      {"left from p12, full loaded",
       11,
       1,
       &BRDetailViewPreflightController::fullLoaded,
       {2, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"no hint goes forwards", 5, 0, &BRDetailViewPreflightController::fitLoaded, {12, 11, 10, 9, 8, 7}},
      {"near the end: fewer", 9, 2, &BRDetailViewPreflightController::fitLoaded, {12, 11}},
      {"at the end: none", 11, 2, &BRDetailViewPreflightController::fitLoaded, {}},
  };
  for (const auto& r : rows) {
    holdRequests(r.shown);
    BRDetailViewPreflightController* preflight = detail->preflight();
    preflight->clearHints();
    if (r.hint == 1) preflight->hintPrevious();
    if (r.hint == 2) preflight->hintNext();
    (preflight->*r.step)();
    bool anyCurrent = false;
    QList<QVExploreKey> want;
    for (int i : r.queued) want << photos.at(i - 1);
    EXPECT_EQ(pending(&anyCurrent), want) << r.what;
    EXPECT_FALSE(anyCurrent) << r.what << ": a preload is never the shown photo's request";
  }
}

TEST_F(DetailPreflight, OpeningQueuesFiveAfterAndFiveBeforeThatTheCacheDoesNotHold) {
  cacheFit(3);
  holdRequests(5);  // p06 shown
  EXPECT_EQ(detail->preflight()->initialPreflight(), 0);
  EXPECT_EQ(pending(), P({7, 8, 9, 10, 11, 5, 4, 2, 1})) << "next ones first, then the previous; p03 is held";
  holdRequests(0);  // p01: nothing before it
  detail->initialPreflight();
  EXPECT_EQ(pending(), P({2, 4, 5, 6}));
}

TEST_F(DetailPreflight, AMoveSetsTheHintOnlyWithinEightPhotos) {
  holdRequests(0);
  BRDetailViewPreflightController* preflight = detail->preflight();
  const struct {
    const char* what;
    int from, to, hintBefore, hint;
  } rows[] = {{"8 ahead", 1, 9, 0, 2}, {"9 ahead", 1, 10, 2, 0}, {"8 back", 12, 4, 0, 1},
              {"9 back", 12, 3, 1, 0}, {"1 back", 5, 4, 2, 1},   {"the same photo keeps it", 5, 5, 2, 2}};
  for (const auto& r : rows) {
    preflight->clearHints();
    if (r.hintBefore == 1) preflight->hintPrevious();
    if (r.hintBefore == 2) preflight->hintNext();
    preflight->hintLoad(photos.at(r.from - 1), photos.at(r.to - 1));
    EXPECT_EQ(preflight->hint(), r.hint) << r.what;
  }
  // After a far jump the next preload goes forwards.
  iterator.setCurrentIndex(5);
  preflight->fitLoaded();
  EXPECT_EQ(pending().first(), photos.at(11));
}

TEST_F(DetailPreflight, ARawIsAlwaysAskedAndAJpegWithItsFitAtHandIsNot) {
  cacheFit(3);
  QStringList raws = QDir(fRoot + "/raw").entryList({"*.*"}, QDir::Files, QDir::Name);
  raws.removeIf([](const QString& name) { return name.endsWith(QLatin1String(".psd")); });
  ASSERT_FALSE(raws.isEmpty());
  const QVExploreKey raw = keyOf(fRoot + "/raw/" + raws.first());
  holdRequests(0);
  const struct {
    const char* what;
    QVExploreKey key;
    bool queued, asked;
  } rows[] = {{"a JPEG with its fit cached", photos.at(2), false, false},
              {"a JPEG not cached", photos.at(6), true, true},
              {"a raw", raw, false, true}};
  for (const auto& r : rows) {
    bool queued = false;
    detail->preflight()->load(r.key, false, queued);
    EXPECT_EQ(queued, r.queued) << r.what;
    EXPECT_EQ(pending().contains(r.key), r.asked) << r.what;
  }
}

// With both workers held on two other photos, the shown photo's fit job and nine preloads wait
// in the service's queue: the first worker let go decodes the shown photo next, though the
// preloads were asked first. (The other stays held meanwhile: two workers let go at once would
// take the shown photo and a preload side by side, in either order.)
TEST_F(DetailPreflight, APreloadNeverDelaysTheShownPhotosFitJob) {
  std::mutex lock;
  QStringList decoded;
  std::atomic<int> released{0};  // p11 goes on from 1, p12 from 2
  std::atomic<int> held{0};
  const browsetest::DecoderHookReset hookReset;
  // Whatever ends the test, the held decodes go on (and the rest of the preloads after them).
  struct Release {
    std::atomic<int>& count;
    ~Release() { count.store(2); }
  } releaseAtEnd{released};
  QVPreviewSvc::setDecoderHookForTesting([&](const QVPreviewSvcParams& params) {
    const QString name = params.fPath.filename();
    const int needed = name == QLatin1String("p11.jpg") ? 1 : name == QLatin1String("p12.jpg") ? 2 : 0;
    if (needed > 0) {
      held.fetch_add(1);
      while (released.load() < needed) QThread::msleep(2);
    }
    std::lock_guard<std::mutex> hold(lock);
    decoded << name;
    return 0;
  });
  // Two jobs of no interest take the workers.
  detail->loader()->setFitDelayForTesting(0);
  bool ignored = false;
  detail->loader()->loadFit(photos.at(10), QSize(900, 600), true, false, ignored);
  detail->loader()->loadFit(photos.at(11), QSize(900, 600), true, false, ignored);
  ASSERT_TRUE(browsetest::WaitFor([&] { return held.load() == 2; }, 20000));
  // Preloads of p02..p10, then the shown photo p01.
  iterator.setKeysForTesting(photos, false, 0);
  detail->setIterator(&iterator);
  detail->preflight()->hintNext();
  detail->preflight()->fitLoaded();
  ASSERT_TRUE(browsetest::WaitFor([&] { return detail->loader()->pendingCount() == 0; }, 5000));
  ASSERT_EQ(detail->load(photos.at(0), true, false), 0);
  ASSERT_TRUE(browsetest::WaitFor([&] { return detail->loader()->fitJobOf(photos.at(0)) != 0; }, 5000));
  released.store(1);
  ASSERT_TRUE(browsetest::WaitFor(
      [&] {
        std::lock_guard<std::mutex> hold(lock);
        return decoded.size() >= 2;
      },
      20000));
  std::lock_guard<std::mutex> hold(lock);
  ASSERT_GE(decoded.size(), 2);
  EXPECT_EQ(decoded.at(0), QStringLiteral("p11.jpg")) << decoded.join(' ').toStdString();
  EXPECT_EQ(decoded.at(1), QStringLiteral("p01.jpg"))
      << "the shown photo next on the worker let go: " << decoded.join(' ').toStdString();
}

}  // namespace
