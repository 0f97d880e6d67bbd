// The image data provider: the magnification it asks of its mip levels, the original rectangle
// kept in the image's orientation, quarter turns, the extra scale, failures and their log lines,
// the references it holds, levels built on a pool thread; and the slideshow provider over it.
#include <gtest/gtest.h>

#include <QString>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CoordImage.h"
#include "HMImageDataProvider.h"
#include "HMSlideshowImageDataProvider.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVImage.h"
#include "QVLog.h"

namespace {

using zelktest::MakeCoordImage;

std::array<uint8_t, 3> PixelAt(QVImageRef image, int x, int y) {
  std::array<uint8_t, 3> px{};
  QVImageRead(image, {x, y, 1, 1}, 0, 2, px.data(), 3);
  return px;
}

// A provider whose mip stack answers a code of the test's choosing and whose turns can fail;
// it records the magnifications asked of the stack.
class SeamProvider : public HMImageDataProvider {
 public:
  std::vector<float> asked;
  int levelCode = 0;
  int rotateCode = 0;

 protected:
  ~SeamProvider() override = default;
  int levelForMag(const QString& renderID, float magnification, QVCoreImage*& image) override {
    asked.push_back(magnification);
    if (levelCode) return levelCode;
    return HMImageDataProvider::levelForMag(renderID, magnification, image);
  }
  int createRotatedImage(QVImageRef image, QVCoreRotateDirection direction, QVImageRef* outImage) override {
    if (rotateCode) return rotateCode;
    return HMImageDataProvider::createRotatedImage(image, direction, outImage);
  }
};

// The lines the log writes while it lives.
struct LogCatcher {
  std::vector<std::string> lines;
  QVLoggerRef sink = QVLoggerCreate();
  LogCatcher() {
    static const QVLoggerProcs procs{&LogCatcher::OnLog, nullptr, nullptr};
    QVLoggerSetProcs(sink, &procs, this);
    QVLogAddLogger(sink);
  }
  ~LogCatcher() {
    QVLogRemoveLogger(sink);
    QVLoggerRelease(sink);
  }
  static void OnLog(void* context, CFStringRef line) {
    char buffer[1024] = {};
    CFStringGetCString(line, buffer, sizeof buffer, kCFStringEncodingUTF8);
    static_cast<LogCatcher*>(context)->lines.emplace_back(buffer);
  }
  bool mentions(int code) const {
    for (const std::string& l : lines)
      if (l.find(std::to_string(code)) != std::string::npos) return true;
    return false;
  }
};

template <class T>
QVRef<T> Make() {
  return QVRef<T>(new T);
}

bool SameRect(_QVRectF a, _QVRectF b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }

TEST(ImageDataProvider, TheRequestsScaleIsMappedOntoTheLoadedImage) {
  const struct {
    int w, h;
    float originalW, originalH, scale, mag;
    int levelW;  // the level served
  } cases[] = {
      {1500, 1000, 6000, 4000, 0.1f, 0.4f, 750},   // a quarter-size preview: 10 % is 40 % of it
      {1500, 1000, 6000, 4000, 1.0f, 4.0f, 1500},  // and 100 % is 400 %
      {1500, 1000, 1500, 1000, 0.5f, 0.5f, 750},   // as large as the photo: the fit clamps to 1
      {1500, 1000, 750, 500, 0.25f, 0.25f, 375},   // larger than the photo: clamped too
      {1500, 1000, 0, 0, 0.3f, 0.3f, 750},         // no original rectangle: the image is the photo
  };
  for (const auto& c : cases) {
    auto provider = Make<SeamProvider>();
    QVImageRef image = MakeCoordImage(c.w, c.h);
    provider->setImage(image);
    QVImageRelease(image);
    provider->setOriginalRect({0, 0, c.originalW, c.originalH});
    QVCoreStackCreateImageParams params(QStringLiteral("view"), c.scale);
    QVCoreImage* out = nullptr;
    ASSERT_EQ(provider->createImage(params, out), 0);
    QVRef<QVCoreImage> served(out);
    ASSERT_EQ(provider->asked.size(), 1u);
    EXPECT_FLOAT_EQ(provider->asked[0], c.mag) << c.originalW << " at " << c.scale;
    EXPECT_EQ(served->width(), c.levelW) << c.originalW << " at " << c.scale;
    EXPECT_EQ(served->name(), QStringLiteral("static_image"));
    // The level's magnification of the photo, as the viewer places it.
    const float photoW = c.originalW > 0 ? c.originalW : float(c.w);
    EXPECT_NEAR(served->scale(), float(c.levelW) / std::max(photoW, float(c.w)), 1e-4f);
  }
}

TEST(ImageDataProvider, TheOriginalRectangleTakesTheOrientationOfTheLoadedImage) {
  const struct {
    int w, h;  // 0: no image loaded
    _QVRectF given, stored;
  } cases[] = {
      {1000, 1500, {0, 0, 6000, 4000}, {0, 0, 4000, 6000}},  // portrait pixels, landscape rectangle
      {1500, 1000, {0, 0, 4000, 6000}, {0, 0, 6000, 4000}},
      {1500, 1000, {0, 0, 6000, 4000}, {0, 0, 6000, 4000}},  // the same way: kept
      {0, 0, {0, 0, 6000, 4000}, {0, 0, 6000, 4000}},        // nothing loaded: kept
      {1000, 1500, {0, 0, 4000, 4000}, {0, 0, 4000, 4000}},  // a square rectangle never swaps
      {1000, 1000, {0, 0, 6000, 4000}, {0, 0, 6000, 4000}},  // nor a square image
  };
  for (const auto& c : cases) {
    auto provider = Make<HMImageDataProvider>();
    if (c.w) {
      QVImageRef image = MakeCoordImage(c.w, c.h);
      provider->setImage(image);
      QVImageRelease(image);
    }
    provider->setOriginalRect(c.given);
    EXPECT_TRUE(SameRect(provider->origImageRectAt100(), c.stored)) << c.w << "x" << c.h << " " << c.given.width;
    EXPECT_TRUE(SameRect(provider->filteredImageRectAt100(), provider->origImageRectAt100()));
  }
}

TEST(ImageDataProvider, AQuarterTurnTurnsThePixelsAndSetsTheRectangle) {
  auto provider = Make<HMImageDataProvider>();
  QVImageRef image = MakeCoordImage(300, 200);
  provider->setImage(image);
  QVImageRelease(image);
  provider->setOriginalRect({0, 0, 3000, 2000});
  // Orientation 1 (upright) to 6 (the photo turned a quarter clockwise).
  ASSERT_EQ(provider->rotate(1, 6, {2000, 3000}), 0);
  EXPECT_TRUE(SameRect(provider->origImageRectAt100(), {0, 0, 2000, 3000}));
  QVImageRef turned = provider->image();
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(QVImageGetWidth(turned), 200);
  EXPECT_EQ(QVImageGetHeight(turned), 300);
  // Clockwise: the old bottom-left corner (0, 199) is the new top-left; the old top-left the
  // new top-right.
  EXPECT_EQ(PixelAt(turned, 0, 0), (std::array<uint8_t, 3>{0, 199, 0}));
  EXPECT_EQ(PixelAt(turned, 199, 0), (std::array<uint8_t, 3>{0, 0, 0}));
  // The levels are those of the turned image.
  QVCoreStackCreateImageParams params(QStringLiteral("view"), 0.1f);
  QVCoreImage* out = nullptr;
  ASSERT_EQ(provider->createImage(params, out), 0);
  QVRef<QVCoreImage> served(out);
  EXPECT_EQ(served->width(), 200);
  EXPECT_EQ(served->height(), 300);
}

TEST(ImageDataProvider, AFailedTurnKeepsImageRectangleAndLevels) {
  for (int code : {1020, 1007}) {
    LogCatcher log;
    auto provider = Make<SeamProvider>();
    QVImageRef image = MakeCoordImage(300, 200);
    provider->setImage(image);
    provider->setOriginalRect({0, 0, 3000, 2000});
    provider->rotateCode = code;
    EXPECT_EQ(provider->rotate(1, 6, {2000, 3000}), code);
    EXPECT_EQ(provider->image(), image);
    EXPECT_TRUE(SameRect(provider->origImageRectAt100(), {0, 0, 3000, 2000}));
    QVCoreStackCreateImageParams params(QStringLiteral("view"), 0.1f);
    QVCoreImage* out = nullptr;
    ASSERT_EQ(provider->createImage(params, out), 0);
    QVRef<QVCoreImage> served(out);
    EXPECT_EQ(served->image(), image);
    EXPECT_EQ(log.mentions(code), code != 1007) << code;
    QVImageRelease(image);
  }
}

TEST(ImageDataProvider, TheExtraScaleScalesTheServedImageOnceMore) {
  auto provider = Make<HMImageDataProvider>();
  QVImageRef image = MakeCoordImage(800, 600);
  provider->setImage(image);
  QVImageRelease(image);
  provider->setOriginalRect({0, 0, 800, 600});
  QVCoreStackCreateImageParams params(QStringLiteral("view"), 1.0f);
  params.extraScale = true;
  params.extraScaleFactor = 0.5f;
  QVCoreImage* out = nullptr;
  ASSERT_EQ(provider->createImage(params, out), 0);
  QVRef<QVCoreImage> served(out);
  EXPECT_EQ(served->width(), 400);
  EXPECT_EQ(served->height(), 300);
  EXPECT_FLOAT_EQ(served->scale(), 0.5f);
  EXPECT_EQ(served->name(), QStringLiteral("static_image"));
  EXPECT_EQ(served->RefCount(), 1);
}

TEST(ImageDataProvider, AFailingStackLeavesTheSlotAndLogsAllButCancel) {
  const struct {
    int code;
    bool logged;
  } cases[] = {{1005, true}, {1026, true}, {1007, false}};
  for (const auto& c : cases) {
    LogCatcher log;
    auto provider = Make<SeamProvider>();
    QVImageRef image = MakeCoordImage(64, 48);
    provider->setImage(image);
    QVImageRelease(image);
    provider->levelCode = c.code;
    QVCoreStackCreateImageParams params(QStringLiteral("view"), 1.0f);
    auto* sentinel = reinterpret_cast<QVCoreImage*>(uintptr_t(0x1));
    QVCoreImage* slot = sentinel;
    EXPECT_EQ(provider->createImage(params, slot), c.code);
    EXPECT_EQ(slot, sentinel);
    EXPECT_EQ(log.mentions(c.code), c.logged) << c.code;
  }
  // A provider without an image answers the stack's own code.
  auto empty = Make<HMImageDataProvider>();
  EXPECT_FALSE(empty->imageLoaded());
  QVCoreStackCreateImageParams params(QStringLiteral("view"), 1.0f);
  QVCoreImage* slot = nullptr;
  EXPECT_EQ(empty->createImage(params, slot), 1026);
  EXPECT_EQ(slot, nullptr);
}

// Buffers freed by the images made over them.
std::vector<void*> gFreed;
void FreeBuffer(void* buffer) {
  gFreed.push_back(buffer);
  std::free(buffer);
}

// A memory image over a buffer of its own, freed (and noted) when the last reference goes.
QVImageRef MakeCountedImage(int width, int height, void** buffer) {
  *buffer = std::calloc(size_t(width) * size_t(height), 3);
  QVImageRef image = nullptr;
  if (QVImageCreateMemory({0, 0, width, height}, 8, 3, kQVColorSpaceRGB, 0, *buffer, &image)) return nullptr;
  QVImageSetFreeCB(image, &FreeBuffer);
  return image;
}

bool Freed(void* buffer) { return std::find(gFreed.begin(), gFreed.end(), buffer) != gFreed.end(); }

TEST(ImageDataProvider, ReferencesReturnToOneAfterEveryRoad) {
  gFreed.clear();
  void* firstBuffer = nullptr;
  void* secondBuffer = nullptr;
  QVImageRef first = MakeCountedImage(400, 300, &firstBuffer);
  QVImageRef second = MakeCountedImage(300, 400, &secondBuffer);
  auto provider = Make<HMImageDataProvider>();
  provider->setImage(first);
  provider->setImage(first);  // the same image again
  QVImageRelease(first);      // the provider's is the last reference
  EXPECT_FALSE(Freed(firstBuffer));
  provider->setOriginalRect({0, 0, 4000, 3000});
  for (float scale : {0.05f, 0.1f, 1.0f}) {
    QVCoreStackCreateImageParams params(QStringLiteral("view"), scale);
    QVCoreImage* out = nullptr;
    ASSERT_EQ(provider->createImage(params, out), 0);
    EXPECT_EQ(out->RefCount(), 1);
    out->Release();
  }
  auto slideshow = QVRef<HMSlideshowImageDataProvider>(new HMSlideshowImageDataProvider(provider.get()));
  EXPECT_EQ(provider->RefCount(), 2);
  {
    QVCoreStackCreateImageParams params(QStringLiteral("view"), 1.0f);
    QVCoreImage* out = nullptr;
    ASSERT_EQ(slideshow->createImage(params, out), 0);
    EXPECT_EQ(out->RefCount(), 2);  // the caller's and the created image's
    out->Release();
  }
  // The created image still holds the first image's pixels after the provider turned away.
  ASSERT_EQ(provider->rotate(1, 8, {3000, 4000}), 0);
  EXPECT_FALSE(Freed(firstBuffer));
  slideshow->_setCreatedImage(nullptr);
  EXPECT_TRUE(Freed(firstBuffer));
  provider->setImage(second);
  QVImageRelease(second);
  slideshow = QVRef<HMSlideshowImageDataProvider>();
  EXPECT_EQ(provider->RefCount(), 1);
  EXPECT_FALSE(Freed(secondBuffer));
  provider = QVRef<HMImageDataProvider>();
  EXPECT_TRUE(Freed(secondBuffer));
}

// The calling thread's own processor time in milliseconds: what its work costs, whatever else the
// machine runs meanwhile.
double ProviderThreadProcessorMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

TEST(ImageDataProvider, ServingOnTheMainThreadIsAPickUnderAMillisecond) {
  // Loaded on a worker, as the detail view loads its images; the check of cheap calls armed.
  auto provider = Make<HMImageDataProvider>();
  QVImageRef image = MakeCoordImage(6000, 4000);
  std::thread([&] { provider->setImage(image); }).join();
  QVImageRelease(image);
  provider->setOriginalRect({0, 0, 6000, 4000});
  const bool armed = QVCoreViewDataProvider::heavyWorkCheckArmed();
  QVCoreViewDataProvider::setHeavyWorkCheckArmed(true);
  const int heavyBefore = QVCoreViewDataProvider::heavyWorkCount();
  std::mt19937 random(7);
  std::uniform_real_distribution<float> mags(0.01f, 4.0f);
  double slowest = 0;
  for (int i = 0; i < 1000; ++i) {
    QVCoreStackCreateImageParams params(QStringLiteral("view"), mags(random));
    QVCoreImage* out = nullptr;
    // Timed by the thread's processor time, not the wall clock: a loaded machine that takes the
    // processor away mid-pick says nothing of the pick's work.
    const double start = ProviderThreadProcessorMs();
    int err = 0;
    {
      QVCoreViewDataProvider::CheapCall cheap;
      err = provider->createImage(params, out);
    }
    slowest = std::max(slowest, ProviderThreadProcessorMs() - start);
    ASSERT_EQ(err, 0);
    out->Release();
  }
  QVCoreViewDataProvider::setHeavyWorkCheckArmed(armed);
  EXPECT_EQ(QVCoreViewDataProvider::heavyWorkCount(), heavyBefore);
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  EXPECT_LT(slowest, 1.0);
#else
  EXPECT_LT(slowest, 50.0) << "instrumented build";
#endif
}

// Polls until done() holds, for at most ten seconds.
template <class F>
bool WaitUntil(F done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A view the image itself serves (above half its size) draws it while the levels are built; one a
// smaller level serves (the navigator's overview) waits for them instead of resampling the whole
// image, and is asked to come again once they are in.
TEST(ImageDataProvider, LevelsBuiltInTheBackgroundServeTheImageUntilTheyAreIn) {
  // Each magnification against a provider that built its levels at once.
  for (float scale : {0.05f, 0.25f, 0.5f, 0.56f, 1.0f}) {
    SCOPED_TRACE(scale);
    QVImageRef image = MakeCoordImage(3000, 2000);
    auto background = Make<HMImageDataProvider>();
    auto atOnce = Make<HMImageDataProvider>();
    atOnce->setImage(image);
    const int heavyBefore = QVCoreViewDataProvider::heavyWorkCount();
    std::atomic<int> readyCalls{0};
    background->setImageLevelsInBackground(image);
    QVImageRelease(image);
    QVCoreStackCreateImageParams params(QStringLiteral("view"), scale);
    params.ready = [&readyCalls] { ++readyCalls; };
    QVCoreImage* out = nullptr;
    int answer = 0;
    {
      // The viewer's call while the levels are being built builds nothing itself.
      QVCoreViewDataProvider::CheapCall cheap;
      answer = background->createImage(params, out);
    }
    // Still building after the call: the call found them building too. On a busy machine the
    // pool may have built them before the call, which is then served without a wait.
    const bool stillBuilding = !background->levelsReady();
    EXPECT_EQ(QVCoreViewDataProvider::heavyWorkCount(), heavyBefore);
    QVRef<QVCoreImage> first(out);
    if (answer == kQVResultInUse) {
      EXPECT_LE(scale, 0.5f) << "a view the image itself serves is not kept waiting";
      EXPECT_EQ(out, nullptr);
    } else {
      ASSERT_EQ(answer, 0);
    }
    ASSERT_TRUE(WaitUntil([&] { return background->levelsReady(); }));
    if (answer == kQVResultInUse || first->width() == 3000) {
      // Served from the image itself, placed as the image, or waiting: the view is asked to
      // come again.
      if (first) EXPECT_FLOAT_EQ(first->scale(), 1.0f);
      if (first) EXPECT_GT(scale, 0.5f) << "a smaller level serves this view: it waits for the levels";
      if (answer == kQVResultInUse || stillBuilding) {
        ASSERT_TRUE(WaitUntil([&] { return readyCalls.load() > 0; }));
        EXPECT_EQ(readyCalls.load(), 1);
      } else {
        EXPECT_LE(readyCalls.load(), 1);
      }
    }
    // The task's reference goes back once its levels are in.
    ASSERT_TRUE(WaitUntil([&] { return background->RefCount() == 1; }));
    QVCoreStackCreateImageParams again(QStringLiteral("view"), scale);
    QVCoreImage* late = nullptr;
    QVCoreImage* expected = nullptr;
    ASSERT_EQ(background->createImage(again, late), 0);
    ASSERT_EQ(atOnce->createImage(again, expected), 0);
    QVRef<QVCoreImage> lateHeld(late), expectedHeld(expected);
    EXPECT_EQ(late->width(), expected->width());
    EXPECT_EQ(late->height(), expected->height());
    EXPECT_FLOAT_EQ(late->scale(), expected->scale());
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{late->width() / 2, late->height() / 3},
                               std::pair{late->width() - 1, late->height() - 1}})
      EXPECT_EQ(PixelAt(late->image(), x, y), PixelAt(expected->image(), x, y)) << x << "," << y;
  }
}

TEST(ImageDataProvider, ANewerImageWinsOverLevelsStillBeingBuilt) {
  struct Case {
    const char* what;
    bool secondInBackground;
    bool releaseEarly;  // the provider's last outside reference dropped while the task runs
  } cases[] = {
      {"a second image in the background", true, false},
      {"a second image built at once", false, false},
      {"the provider released while building", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto provider = Make<HMImageDataProvider>();
    QVImageRef big = MakeCoordImage(3000, 2000);
    QVImageRef small = MakeCoordImage(1000, 800);
    provider->setImageLevelsInBackground(big);
    if (c.secondInBackground)
      provider->setImageLevelsInBackground(small);
    else
      provider->setImage(small);
    QVImageRelease(big);
    QVImageRelease(small);
    if (c.releaseEarly) {
      provider = QVRef<HMImageDataProvider>();
      continue;  // nothing left to ask: the tasks end on their own (ASan and TSan watch them)
    }
    ASSERT_TRUE(WaitUntil([&] { return provider->levelsReady() && provider->RefCount() == 1; }));
    EXPECT_EQ(provider->image(), small);
    QVCoreStackCreateImageParams params(QStringLiteral("view"), 0.5f);
    QVCoreImage* out = nullptr;
    ASSERT_EQ(provider->createImage(params, out), 0);
    QVRef<QVCoreImage> served(out);
    EXPECT_EQ(served->width(), 500) << "the second image's half level";
    EXPECT_EQ(served->height(), 400);
  }
  // Whatever tasks are left finish before the next test.
  QThreadPool::globalInstance()->waitForDone();
}

// A provider that answers what the test asks of it and counts the calls forwarded to it.
class ScriptedProvider : public QVCoreViewDataProvider {
 public:
  int code = 0;
  QVCoreImage* answer = nullptr;  // borrowed; a new reference handed out
  int invalidations = 0;
  int createImage(QVCoreStackCreateImageParams&, QVCoreImage*& out) override {
    if (code) return code;
    if (answer) answer->AddRef();
    out = answer;
    return 0;
  }
  _QVRectF origImageRectAt100() override { return {0, 0, 640, 480}; }
  _QVRectF filteredImageRectAt100() override { return {0, 0, 600, 400}; }
  bool imageLoaded() override { return true; }
  void invalidateCache() override { ++invalidations; }

 protected:
  ~ScriptedProvider() override = default;
};

TEST(SlideshowImageDataProvider, TheCreatedImageFollowsTheBaseAfterEveryRender) {
  auto base = Make<ScriptedProvider>();
  QVImageRef pixels = MakeCoordImage(16, 16);
  QVRef<QVCoreImage> a(new QVCoreImage(pixels));
  QVRef<QVCoreImage> b(new QVCoreImage(pixels));
  QVImageRelease(pixels);
  QVRef<HMSlideshowImageDataProvider> slideshow(new HMSlideshowImageDataProvider(base.get()));
  const struct {
    QVCoreImage* answer;
    int code;
    QVCoreImage* created;  // after the render
  } steps[] = {
      {a.get(), 0, a.get()}, {b.get(), 0, b.get()},    {nullptr, 0, nullptr},  // the base leaves the slot empty
      {a.get(), 0, a.get()}, {nullptr, 1020, nullptr},  // a failure leaves the caller's empty slot empty
  };
  for (const auto& s : steps) {
    base->answer = s.answer;
    base->code = s.code;
    QVCoreStackCreateImageParams params(QStringLiteral("view"), 1.0f);
    QVCoreImage* out = nullptr;
    EXPECT_EQ(slideshow->createImage(params, out), s.code);
    EXPECT_EQ(out, s.answer);
    EXPECT_EQ(slideshow->createdImage(), s.created);
    if (out) out->Release();
  }
  EXPECT_EQ(a->RefCount(), 1);
  EXPECT_EQ(b->RefCount(), 1);
}

TEST(SlideshowImageDataProvider, TheBaseAnswersTheRestAndNoBaseAnswersEmpty) {
  auto base = Make<ScriptedProvider>();
  QVRef<HMSlideshowImageDataProvider> slideshow(new HMSlideshowImageDataProvider(base.get()));
  EXPECT_TRUE(SameRect(slideshow->origImageRectAt100(), {0, 0, 640, 480}));
  EXPECT_TRUE(SameRect(slideshow->filteredImageRectAt100(), {0, 0, 600, 400}));
  EXPECT_TRUE(slideshow->imageLoaded());
  slideshow->invalidateCache();
  EXPECT_EQ(base->invalidations, 1);

  QVRef<HMSlideshowImageDataProvider> alone(new HMSlideshowImageDataProvider(nullptr));
  EXPECT_TRUE(SameRect(alone->origImageRectAt100(), {0, 0, 0, 0}));
  EXPECT_TRUE(SameRect(alone->filteredImageRectAt100(), {0, 0, 0, 0}));
  EXPECT_FALSE(alone->imageLoaded());
  alone->invalidateCache();
  QVCoreStackCreateImageParams params(QStringLiteral("view"), 1.0f);
  QVCoreImage* out = nullptr;
  EXPECT_EQ(alone->createImage(params, out), 1026);
  EXPECT_EQ(out, nullptr);
  alone->setBaseImageProvider(base.get());
  EXPECT_TRUE(alone->imageLoaded());
  EXPECT_EQ(base->RefCount(), 3);
  alone = QVRef<HMSlideshowImageDataProvider>();
  slideshow = QVRef<HMSlideshowImageDataProvider>();
  EXPECT_EQ(base->RefCount(), 1);
}

}  // namespace
