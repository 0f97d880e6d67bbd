// A view's render after nothing but its masks' pixels changed (a mask bug dragged): drawn again
// only where they reach over the view's last render, and byte for byte the whole render of the new
// settings, on turned, cropped and zoomed maps, at 8 and 16 bits; the cases a part cannot show
// (a stage reading neighbours, a last render older than the run) render whole.
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>

#include "QVColorProfile.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

// A soft disc of radius r about (cx, cy) (shares of the sides) on a 256 x 171 grid.
std::shared_ptr<const QVStackMaskPixels> Disc(double cx, double cy, double r) {
  auto made = std::make_shared<QVStackMaskPixels>();
  made->width = 256;
  made->height = 171;
  made->grey.resize(size_t(made->width) * size_t(made->height));
  for (int y = 0; y < made->height; ++y)
    for (int x = 0; x < made->width; ++x) {
      const double dx = (x + 0.5) / made->width - cx, dy = ((y + 0.5) / made->height - cy) * 171.0 / 256.0;
      const double t = std::clamp((r - std::hypot(dx, dy)) / (0.3 * r), 0.0, 1.0);
      made->grey[size_t(y) * size_t(made->width) + size_t(x)] = uint8_t(std::lround(255.0 * t));
    }
  return made;
}

struct Answer {
  int result = -1;
  QVRef<QVCoreImage> image;
  QVStackRenderReport report;
};

// One view request, waited for.
Answer Ask(QVStackRenderer& renderer, const QVStackRecipe& recipe, uint64_t masksOnlySince = 0) {
  std::mutex lock;
  std::condition_variable done;
  Answer answer;
  bool arrived = false;
  QVStackRenderOptions options;
  options.threads = 3;
  options.masksOnlySince = masksOnlySince;
  renderer.request(recipe, options, [&](int result, QVCoreImage* image, uint64_t, const QVStackRenderReport& report) {
    std::lock_guard<std::mutex> guard(lock);
    answer.result = result;
    if (image) answer.image = QVRef<QVCoreImage>::Retain(image);
    answer.report = report;
    arrived = true;
    done.notify_all();
  });
  std::unique_lock<std::mutex> guard(lock);
  EXPECT_TRUE(done.wait_for(guard, std::chrono::seconds(120), [&] { return arrived; }));
  return answer;
}

std::vector<uint8_t> Bytes(QVImageRef image) {
  const _QVRect b = QVImageGetBounds(image);
  const int64_t row = int64_t(b.width) * QVImageGetNumPlanes(image) * QVImageGetPlaneBytes(image);
  std::vector<uint8_t> bytes(size_t(row) * size_t(b.height));
  EXPECT_EQ(QVImageRead(image, b, 0, QVImageGetNumPlanes(image) - 1, bytes.data(), row), 0);
  return bytes;
}

// The pixels (x, y of the image) where two renders of one size differ.
std::vector<std::pair<int, int>> Differing(QVImageRef a, QVImageRef b) {
  const _QVRect bounds = QVImageGetBounds(a);
  const size_t pixel = size_t(QVImageGetNumPlanes(a)) * size_t(QVImageGetPlaneBytes(a));
  const std::vector<uint8_t> x = Bytes(a), y = Bytes(b);
  std::vector<std::pair<int, int>> out;
  if (x.size() != y.size()) return out;
  for (size_t i = 0; i < x.size(); i += pixel)
    if (std::memcmp(&x[i], &y[i], pixel) != 0)
      out.emplace_back(int((i / pixel) % size_t(bounds.width)), int((i / pixel) / size_t(bounds.width)));
  return out;
}

QVStackRecipe Masked(const std::function<void(QVStackRecipe&)>& shape, double cx, uint64_t generation) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.scale = 0.5f;
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  recipe.profile = QVStackRecipe::holdProfile(srgb);
  QVColorProfileRelease(srgb);
  recipe.depth = 8;
  QVStackRecipe::Local local;
  local.exposure = 1.0f;
  local.pixels = Disc(cx, 0.5, 0.12);
  recipe.locals.push_back(local);
  recipe.generation = generation;
  if (shape) shape(recipe);
  return recipe;
}

}  // namespace

TEST(MaskRedraw, AMaskMovedRedrawsOnlyWhereItReachesAndGivesTheWholeRendersBytes) {
  const struct Case {
    const char* what;
    std::function<void(QVStackRecipe&)> shape;
    bool part;  // drawn over the last render
  } cases[] = {
      {"at a scale", nullptr, true},
      {"cropped and turned", [](QVStackRecipe& r) { r.crop = {true, 7.0f, {60, 40, 420, 300}}; }, true},
      {"over a photo shot turned", [](QVStackRecipe& r) { r.orientation = 6; }, true},
      {"a zoomed view's part", [](QVStackRecipe& r) { r.scale = 1.0f, r.viewRegion = {120, 90, 260, 180}; }, true},
      {"16 bits, feathered, under a vignette",
       [](QVStackRecipe& r) {
         r.depth = 16;
         r.locals[0].pixelsFeather = 12.0f;
         r.effectsVignettes = {{-0.8f, 0.2f, {}}};
       },
       true},
      {"sharpened: reads neighbours", [](QVStackRecipe& r) { r.sharpness = 0.6f; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QVRef<QVStackRenderer> view(new QVStackRenderer());
    const Answer first = Ask(*view.get(), Masked(c.shape, 0.35, 1));
    ASSERT_EQ(first.result, 0);
    // Two steps of a drag: each after the run that started at generation 1.
    for (const double cx : {0.45, 0.5}) {
      const uint64_t generation = cx < 0.47 ? 2 : 3;
      const QVStackRecipe moved = Masked(c.shape, cx, generation);
      const Answer over = Ask(*view.get(), moved, 1);
      ASSERT_EQ(over.result, 0);
      QVRef<QVStackRenderer> fresh(new QVStackRenderer());
      const Answer whole = Ask(*fresh.get(), moved);
      ASSERT_EQ(whole.result, 0);
      EXPECT_EQ(over.report.drawnOver, c.part);
      EXPECT_EQ(over.image->generation(), generation);
      ASSERT_EQ(Differing(over.image->image(), whole.image->image()).size(), 0u) << "step to " << cx;
      if (!c.part) continue;
      // The part is what the move reaches, well short of the frame, and holds every change.
      const _QVRect r = over.report.redrawn;
      const _QVRect all = QVImageGetBounds(over.image->image());
      EXPECT_GT(r.width * r.height, 0);
      EXPECT_LT(double(r.width) * r.height, 0.7 * double(all.width) * all.height);
      _QVRect told{0, 0, 0, 0};
      EXPECT_TRUE(over.image->changedSince(generation - 1, told));
      const std::vector<std::pair<int, int>> changed = Differing(first.image->image(), whole.image->image());
      EXPECT_FALSE(changed.empty());
      if (generation == 2)
        for (const auto& [x, y] : changed)
          ASSERT_TRUE(x >= told.x && x < told.x + told.width && y >= told.y && y < told.y + told.height)
              << x << ", " << y;
    }
  }
}

TEST(MaskRedraw, AMaskMovedOutOfViewKeepsTheLastPixelsAndAnOlderRunRendersWhole) {
  const auto zoomed = [](QVStackRecipe& r) { r.scale = 1.0f, r.viewRegion = {0, 0, 160, 120}; };
  QVRef<QVStackRenderer> view(new QVStackRenderer());
  const Answer first = Ask(*view.get(), Masked(zoomed, 0.6, 1));
  ASSERT_EQ(first.result, 0);
  // The disc moves about outside the zoomed part: nothing of it is drawn again.
  const Answer unseen = Ask(*view.get(), Masked(zoomed, 0.7, 2), 1);
  ASSERT_EQ(unseen.result, 0);
  EXPECT_TRUE(unseen.report.drawnOver);
  EXPECT_EQ(unseen.report.redrawn.width * unseen.report.redrawn.height, 0);
  EXPECT_EQ(Bytes(unseen.image->image()), Bytes(first.image->image()));
  // A run that started after the last render (another change came between) renders whole.
  const Answer later = Ask(*view.get(), Masked(zoomed, 0.75, 4), 3);
  ASSERT_EQ(later.result, 0);
  EXPECT_FALSE(later.report.drawnOver);
}
