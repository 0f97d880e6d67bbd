// The viewer's inner loops: createImage of the image data provider and imageForMag of the mip
// stack at random magnifications, the levels of a 45 MP photo built, and the view's masks.
#include <benchmark/benchmark.h>

#include <QImage>

#include <random>
#include <thread>
#include <vector>

#include "HMImageDataProvider.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackMips.h"
#include "QVImage.h"
#include "masks/QVCoreFilterClippingMask.h"
#include "masks/QVCoreFilterFocusPeaking.h"

namespace {

constexpr int kWidth = 8256, kHeight = 5504;  // 45 MP

// An 8-bit RGB image of noise (the mean of 2 x 2 pixels costs the same for any content).
QVImageRef NoiseImage(int width, int height) {
  QVImageRef image = nullptr;
  QVImageCreateWithParams2({0, 0, width, height}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image);
  std::vector<uint8_t> row(size_t(width) * 3);
  std::mt19937 random(45);
  for (int y = 0; y < height; ++y) {
    for (auto& v : row) v = uint8_t(random());
    QVImageWrite(image, {0, y, width, 1}, 0, 2, row.data(), int64_t(row.size()));
  }
  return image;
}

QVImageRef SharedPhoto() {
  static QVImageRef image = NoiseImage(kWidth, kHeight);
  return image;
}

void BM_ProviderCreateImage(benchmark::State& state) {
  static HMImageDataProvider* provider = [] {
    auto* p = new HMImageDataProvider;
    p->setImage(SharedPhoto());
    p->setOriginalRect({0, 0, float(kWidth), float(kHeight)});
    return p;
  }();
  std::mt19937 random(1);
  std::uniform_real_distribution<float> mags(0.01f, 4.0f);
  for (auto _ : state) {
    QVCoreStackCreateImageParams params(QStringLiteral("view"), mags(random));
    params.ready = [] {};
    QVCoreImage* image = nullptr;
    {
      QVCoreViewDataProvider::CheapCall cheap;
      provider->createImage(params, image);
    }
    benchmark::DoNotOptimize(image);
    if (image) image->Release();
  }
}
BENCHMARK(BM_ProviderCreateImage);

void BM_ImageForMag(benchmark::State& state) {
  static QVCoreStackMips* mips = [] {
    auto* m = new QVCoreStackMips;
    m->load(SharedPhoto());
    return m;
  }();
  std::mt19937 random(2);
  std::uniform_real_distribution<float> mags(0.01f, 1.0f);
  for (auto _ : state) {
    QVCoreImage* image = nullptr;
    bool built = false;
    mips->imageForMag(QStringLiteral("view"), mags(random), image, built);
    benchmark::DoNotOptimize(image);
    if (image) image->Release();
  }
}
BENCHMARK(BM_ImageForMag);

// The levels of one 45 MP photo, on one thread; with N photos at once on N threads (the loads of
// a compare view's photos side by side), per photo.
void BM_MipLevels45MP(benchmark::State& state) {
  const int threads = int(state.range(0));
  std::vector<QVImageRef> photos(size_t(threads), SharedPhoto());
  for (auto _ : state) {
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
      workers.emplace_back([&, i] {
        QVCoreStackMips mips;
        mips.load(photos[size_t(i)]);
        benchmark::DoNotOptimize(mips.levelCount());
      });
    for (auto& w : workers) w.join();
  }
  state.SetItemsProcessed(state.iterations() * threads);
}
BENCHMARK(BM_MipLevels45MP)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

QImage Frame(int width, int height) {
  QImage frame(width, height, QImage::Format_RGB32);
  std::mt19937 random(3);
  for (int y = 0; y < height; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
    for (int x = 0; x < width; ++x) line[x] = random() | 0xff000000u;
  }
  return frame;
}

void BM_ClippingMask2560x1440(benchmark::State& state) {
  const QImage frame = Frame(2560, 1440);
  for (auto _ : state) benchmark::DoNotOptimize(QVCoreFilterClippingMask::compute(frame));
}
BENCHMARK(BM_ClippingMask2560x1440)->Unit(benchmark::kMillisecond);

void BM_FocusPeaking2560x1440(benchmark::State& state) {
  const QImage frame = Frame(2560, 1440);
  for (auto _ : state) benchmark::DoNotOptimize(QVCoreFilterFocusPeaking::compute(frame));
}
BENCHMARK(BM_FocusPeaking2560x1440)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
