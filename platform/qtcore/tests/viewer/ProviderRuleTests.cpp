// The rule a large view's provider keeps: loaded on a worker, it answers the view's calls on the
// main thread from the levels it holds, cheaply, with the heavy-work check armed.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <random>

#include "ViewerTestSupport.h"

using namespace viewertest;

namespace {

// Optimised libraries without sanitizers: the release tree.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#if defined(__has_feature)
#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer)
#define VIEWER_TIMED_TREE 1
#endif
#else
#define VIEWER_TIMED_TREE 1
#endif
#endif

TEST(ProviderRule, AThousandCallsAtRandomMagnificationsOnTheMainThreadStayCheap) {
  const bool armed = QVCoreViewDataProvider::heavyWorkCheckArmed();
  QVCoreViewDataProvider::setHeavyWorkCheckArmed(true);
  QVRef<MipsProvider> provider(new MipsProvider(4000, 3000));  // levels made on the loading thread
  const int heavyBefore = QVCoreViewDataProvider::heavyWorkCount();
  std::mt19937 random(82);
  std::uniform_real_distribution<float> mags(0.01f, 4.0f);
  double worst = 0;
  for (int i = 0; i < 1000; ++i) {
    QVCoreStackCreateImageParams params(QStringLiteral("view"), mags(random));
    params.ready = [] {};
    QVCoreImage* image = nullptr;
    QElapsedTimer clock;
    clock.start();
    {
      QVCoreViewDataProvider::CheapCall cheap;
      ASSERT_EQ(provider->createImage(params, image), 0);
    }
    worst = std::max(worst, double(clock.nsecsElapsed()) / 1e6);
    ASSERT_NE(image, nullptr);
    image->Release();
  }
  EXPECT_EQ(QVCoreViewDataProvider::heavyWorkCount(), heavyBefore);
#ifdef VIEWER_TIMED_TREE
  EXPECT_LT(worst, 1.0) << "the slowest call, ms";
#endif
  RecordProperty("worst_ms", std::to_string(worst));
  QVCoreViewDataProvider::setHeavyWorkCheckArmed(armed);
}

}  // namespace
