// Renders as threads see them: the same recipe gives the same bytes for any thread count and band
// height, a view's requests deliver rising generations and never an overtaken image while the
// settings change every millisecond, and a cancelled render hands out nothing and changes nothing.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "QVColorProfile.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

// Checks rendering under concurrency: directly, through queued requests whose callbacks report
// back, and with cancellation before or after work has begun. The recipe built here switches on
// many settings at once, so that the byte comparison across threads and bands covers them
// together. The request tests number their recipes with rising generations, and the callbacks
// write to locals of the test, guarded by a mutex or held in an atomic.
QVStackRecipe Busy(const Fixture& chart) {
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.exposure = 0.4f;
  recipe.temperature = 1.5f;
  recipe.contrast = 0.3f;
  recipe.shadows = 0.4f;
  recipe.saturation = 0.2f;
  recipe.vibrance = 0.3f;
  recipe.protectSkin = true;
  recipe.sharpness = 0.6f;
  recipe.denoiseLuminance = 0.4f;
  recipe.denoiseChroma = 0.5f;
  recipe.curves[kQVStackCurveComposite] = {{0, 0}, {0.3f, 0.35f}, {1, 1}};
  recipe.crop = {true, 2.5f, {40, 30, 500, 330}};
  recipe.scale = 0.8f;
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  recipe.profile = QVStackRecipe::holdProfile(srgb);
  QVColorProfileRelease(srgb);
  recipe.depth = 16;
  return recipe;
}

TEST(RenderRequests, TheSameRecipeGivesTheSameBytesForAnyThreadsAndBands) {
  const Fixture& chart = Chart();
  const QVStackRecipe recipe = Busy(chart);
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

TEST(RenderRequests, AViewDeliversRisingGenerationsAndNeverAnOvertakenImage) {
  const Fixture& chart = Chart();
  const Patch& grey = chart.patches["grey5"];
  QVRef<QVStackRenderer> renderer(new QVStackRenderer());
  std::mutex lock;
  std::condition_variable arrived;
  uint64_t last = 0;
  int delivered = 0, failures = 0;
  const int kChanges = 500;
  QVStackRenderOptions options;
  options.threads = 2;
  auto deliver = [&](int result, QVCoreImage* image, uint64_t generation, const QVStackRenderReport&) {
    // The image shows its own generation's exposure (generation g: g / 1000 EV).
    double level = -1;
    // The patch is given in full-size pixels and the recipe renders at half scale, hence the
    // halved box. Measuring before the lock is taken keeps the pixel work outside it.
    if (result == 0 && image) {
      const Picture p = Pixels(image->image());
      level = PatchStats(p, {grey.x / 2, grey.y / 2, grey.w / 2, grey.h / 2}).mean[1];
    }
    std::lock_guard<std::mutex> guard(lock);
    // Exposure g / 1000 scales the linear level by 2^(g / 1000), so generation 500 should be about
    // 1.414 times the base. One generation changes the level by some 0.07%, so the 1% tolerance
    // catches an image roughly 14 or more generations off, not its direct neighbour.
    if (result != 0 || !image || image->generation() != generation || generation <= last ||
        std::fabs(level - RampLevel(5) * std::exp2(generation / 1000.0)) > 0.01 * RampLevel(5))
      ++failures;
    // Stored even after a failure, so that the wait below still ends and the failure count is what
    // gets reported.
    last = generation;
    ++delivered;
    arrived.notify_all();
  };
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.scale = 0.5f;
  // Starts at 1 because last starts at 0 and a generation not above it counts as a failure.
  for (int g = 1; g <= kChanges; ++g) {
    recipe.exposure = float(g) / 1000.0f;
    recipe.generation = uint64_t(g);
    renderer->request(recipe, options, deliver);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::unique_lock<std::mutex> guard(lock);
  // The predicate is tested before sleeping, so a final delivery that came earlier is not missed.
  // The lock is held again on return, which covers the reads of the counters below.
  ASSERT_TRUE(arrived.wait_for(guard, std::chrono::seconds(120), [&] { return last == uint64_t(kChanges); }));
  EXPECT_EQ(failures, 0);
  // Overtaken requests may be dropped, so the number delivered depends on timing; only the last
  // one is certain.
  EXPECT_GE(delivered, 1);
  EXPECT_EQ(renderer->newestGeneration(), uint64_t(kChanges));
}

TEST(RenderRequests, ACancelledRenderHandsOutNothingAndChangesNothing) {
  const Fixture& chart = Chart();
  const QVRef<QVStackSource> fresh = Open(chart.path);
  QVProgressRef progress = QVProgressCreate();
  QVProgressSetCancel(progress, true);
  QVStackRenderOptions cancelled;
  cancelled.progress = progress;
  QVRef<QVStackRenderer> renderer(new QVStackRenderer());
  // A non-null start value, never dereferenced, shows that the cancelled render itself sets the
  // pointer to null.
  QVCoreImage* image = reinterpret_cast<QVCoreImage*>(1);
  EXPECT_EQ(renderer->render(RecipeFor(fresh), cancelled, image), 1007);
  EXPECT_EQ(image, nullptr);
  EXPECT_FALSE(fresh->hasDecode(QVStackSource::Decode::kFull));  // nothing half decoded is kept
  // Decoded, then cancelled in the bands: still nothing, and the next render is whole.
  Picture first;
  ASSERT_EQ(RenderPicture(RecipeFor(fresh), first), 0);
  image = reinterpret_cast<QVCoreImage*>(1);
  EXPECT_EQ(renderer->render(Busy(chart), cancelled, image), 1007);
  EXPECT_EQ(image, nullptr);
  Picture again;
  ASSERT_EQ(RenderPicture(RecipeFor(fresh), again), 0);
  EXPECT_EQ(again.values, first.values);
  // Two whole renders share one full decode, and the attempt cancelled at the start added none to
  // the count.
  EXPECT_EQ(fresh->decodeCount(QVStackSource::Decode::kFull), 1);
  QVProgressRelease(progress);
}

TEST(RenderRequests, CancellingRequestsDropsTheirResults) {
  const Fixture& chart = Chart();
  QVRef<QVStackRenderer> renderer(new QVStackRenderer());
  std::atomic<int> delivered{0};
  for (int g = 1; g <= 5; ++g) {
    QVStackRecipe recipe = Busy(chart);
    recipe.generation = uint64_t(g);
    renderer->request(recipe, {}, [&](int, QVCoreImage*, uint64_t, const QVStackRenderReport&) { ++delivered; });
  }
  renderer->cancelRequests();
  const int after = delivered.load();
  EXPECT_LE(after, 1);  // at most the one that finished before the cancel
  // Leaves time for a late callback to show itself: the count read right after the cancel must
  // still hold.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(delivered.load(), after);
}

}  // namespace
