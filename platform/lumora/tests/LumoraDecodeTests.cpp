// The engine's camera-file decoders over LibRaw: the full render equals LibRaw's own tool at
// the same settings, records carry the mosaic, frame, orientation and 35 mm factor, proxies fit
// the requested size and render again from a record, unlisted cameras decline, a cancel stops.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "LibRawToolRender.h"
#include "LumoraTestImages.h"
#include "QVFileMgr.h"
#include "QVLumora.h"
#include "ReadTestFile.h"

namespace lumoradecode {

const std::string kFixtures = LUMORA_FIXTURE_DIR;

// LibRaw renders with OpenMP, whose runtime is not built for ThreadSanitizer and reports its own
// start-up as races; one OpenMP thread keeps LibRaw serial inside each call, and what is tested
// here, several engine calls at once on the caller's threads, stays as it is.
[[maybe_unused]] const bool kOneOpenMPThread = (setenv("OMP_NUM_THREADS", "1", 0), true);

struct FileUrl {
  explicit FileUrl(const std::string& path) : url(QVFileMgrCreateFileSystemRepresentation(path.c_str(), false)) {}
  ~FileUrl() {
    if (url) CFRelease(url);
  }
  CFURLRef url;
};

// A working folder of its own, removed at the end.
struct WorkFolder {
  WorkFolder() {
    char cwd[PATH_MAX];
    std::string pattern = std::string(getcwd(cwd, sizeof cwd)) + "/lumoradecode-XXXXXX";
    path = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~WorkFolder() { std::filesystem::remove_all(path); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(path + "/" + name) << text;
    return path + "/" + name;
  }
  std::string path;
};

// Sets the engine up with the test camera listed (its sizes: 64 x 48, factor 1.5).
void SetUpWithTestCamera(const WorkFolder& folder) {
  FileUrl list(folder.Write("cameras.txt", "Zelktest\tCFA One\nNikon\tD70\n"));
  FileUrl sizes(folder.Write("sizes.txt", "Zelktest\tCFA One\t64\t48\t1.5\n"));
  FileUrl iso(folder.Write("iso.txt", "# none\n"));
  ASSERT_EQ(QVLumoraInit(list.url, sizes.url, iso.url), 0);
}

TEST(LumoraDecode, FullRenderEqualsLibRawsToolUnturned) {
  WorkFolder folder;
  SetUpWithTestCamera(folder);
  for (const char* name : {"cfa_o1.dng", "cfa_o6.dng"}) {
    FileUrl file(kFixtures + "/" + name);
    ImageHolder image;
    _QVLumoraLensData lens{};
    lens.lensCorrectionApplied = 1;
    ASSERT_EQ(QVLumoraDecode3(file.url, 2, false, nullptr, nullptr, nullptr, &lens, nullptr, &image.image), 0) << name;
    EXPECT_EQ(lens.lensCorrectionApplied, 0) << name;
    int width = 0, height = 0;
    std::vector<uint16_t> expected;
    // The engine's settings: camera white balance, ProPhoto, gamma 2.2 without toe, 16 bits, never turned.
    ASSERT_TRUE(LibRawToolRender(kFixtures + "/" + name, "-6 -w -o 4 -g 2.2 0 -t 0", folder.path + "/out.ppm", &width,
                                 &height, &expected))
        << name;
    const _QVRect b = QVImageGetBounds(image.image);
    EXPECT_EQ(b.width, width) << name;
    EXPECT_EQ(b.height, height) << name;
    EXPECT_EQ(QVImageGetNumPlanes(image.image), 3) << name;
    EXPECT_TRUE(Samples16(image.image) == expected) << name;
  }
}

TEST(LumoraDecode, TransparencyAddsAnOpaqueChannel) {
  WorkFolder folder;
  SetUpWithTestCamera(folder);
  FileUrl file(kFixtures + "/cfa_o1.dng");
  ImageHolder plain, alpha;
  ASSERT_EQ(QVLumoraDecode3(file.url, 1, false, nullptr, nullptr, nullptr, nullptr, nullptr, &plain.image), 0);
  ASSERT_EQ(QVLumoraDecode3(file.url, 1, true, nullptr, nullptr, nullptr, nullptr, nullptr, &alpha.image), 0);
  ASSERT_EQ(QVImageGetNumPlanes(alpha.image), 4);
  const std::vector<uint16_t> rgb = Samples16(plain.image), rgba = Samples16(alpha.image);
  ASSERT_EQ(rgba.size() / 4, rgb.size() / 3);
  for (size_t i = 0; i < rgb.size() / 3; ++i) {
    ASSERT_EQ(rgba[i * 4 + 3], 0xFFFF);
    for (size_t c = 0; c < 3; ++c) ASSERT_EQ(rgba[i * 4 + c], rgb[i * 3 + c]) << i;
  }
}

TEST(LumoraDecode, RecordsCarryTheMosaicFrameOrientationAndFactor) {
  WorkFolder folder;
  SetUpWithTestCamera(folder);
  struct Case {
    const char* name;
    int32_t orientation;
  } cases[] = {{"cfa_o1.dng", 1}, {"cfa_o6.dng", 6}};
  for (const Case& c : cases) {
    FileUrl file(kFixtures + "/" + c.name);
    QVLumoraData* data = nullptr;
    ASSERT_EQ(QVLumoraDecodeForGPU(file.url, 1, nullptr, false, false, nullptr, nullptr, &data), 0) << c.name;
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->fullFrameWidth, 64) << c.name;
    EXPECT_EQ(data->fullFrameHeight, 48) << c.name;
    EXPECT_EQ(data->orientation, c.orientation) << c.name;
    EXPECT_FLOAT_EQ(data->scaleFactor35mm, 1.5f) << c.name;
    EXPECT_EQ(data->isRaw, 1) << c.name;
    ASSERT_NE(data->sourceData, nullptr);
    auto source = static_cast<CFDataRef>(data->sourceData);
    ASSERT_EQ(CFDataGetLength(source), 64 * 48 * 2) << c.name;
    // The generator's mosaic: red sites rise left to right from 2000, green sites hold 20000.
    const auto* sites = reinterpret_cast<const uint16_t*>(CFDataGetBytePtr(source));
    EXPECT_EQ(sites[0], 2000) << c.name;
    EXPECT_EQ(sites[1], 20000) << c.name;
    EXPECT_EQ(sites[64], 20000) << c.name;
    // The kept raw data is the file, byte for byte.
    const std::string onDisk = zelktest::ReadFile(kFixtures + "/" + c.name);
    ASSERT_NE(data->rawData, nullptr);
    auto kept = static_cast<CFDataRef>(data->rawData);
    ASSERT_EQ(static_cast<size_t>(CFDataGetLength(kept)), onDisk.size()) << c.name;
    EXPECT_EQ(std::memcmp(CFDataGetBytePtr(kept), onDisk.data(), onDisk.size()), 0) << c.name;

    // Kept data renders again at half size, as the file's own proxy does.
    ImageHolder again;
    ASSERT_EQ(QVLumoraBuildProxyFromData(data, 0, nullptr, nullptr, &again.image), 0) << c.name;
    EXPECT_EQ(QVImageGetBounds(again.image).width, 32) << c.name;
    EXPECT_EQ(QVImageGetBounds(again.image).height, 24) << c.name;
    EXPECT_EQ(QVLumoraRelease(data), 0);
  }
}

TEST(LumoraDecode, ProxiesAreHalfSizeRendersFittedToTheRequest) {
  WorkFolder folder;
  SetUpWithTestCamera(folder);
  FileUrl file(kFixtures + "/cfa_o1.dng");
  struct Case {
    int32_t width, height;
    int32_t expectWidth, expectHeight;
  } cases[] = {{0, 0, 32, 24}, {100, 100, 32, 24}, {16, 16, 16, 12}, {64, 12, 16, 12}};
  for (const Case& c : cases) {
    _QVLumoraBuildProxyParams params{};
    params.threadCount = 1;
    params.previewWidth = c.width;
    params.previewHeight = c.height;
    ImageHolder image;
    QVLumoraData* data = nullptr;
    ASSERT_EQ(QVLumoraBuildProxy4(file.url, &params, nullptr, &image.image, &data), 0) << c.width;
    EXPECT_EQ(QVImageGetBounds(image.image).width, c.expectWidth) << c.width << "x" << c.height;
    EXPECT_EQ(QVImageGetBounds(image.image).height, c.expectHeight) << c.width << "x" << c.height;
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->fullFrameWidth, 64);
    QVLumoraRelease(data);
  }
}

TEST(LumoraDecode, UnlistedCamerasAndUnreadableFilesDeclineWithClearedOutputs) {
  WorkFolder folder;
  SetUpWithTestCamera(folder);
  const std::string unreadable = folder.Write("text.dng", "not a raw file at all");
  for (const std::string& path : {kFixtures + "/cfa_other.dng", unreadable}) {
    FileUrl file(path);
    QVImageRef image = reinterpret_cast<QVImageRef>(&image);
    QVLumoraData* data = reinterpret_cast<QVLumoraData*>(&data);
    _QVLumoraBuildProxyParams params{};
    EXPECT_EQ(QVLumoraDecode3(file.url, 1, false, nullptr, nullptr, nullptr, nullptr, nullptr, &image),
              kQVLumoraNotHandled)
        << path;
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(QVLumoraDecodeForGPU(file.url, 1, nullptr, false, false, nullptr, nullptr, &data), kQVLumoraNotHandled)
        << path;
    EXPECT_EQ(data, nullptr);
    image = reinterpret_cast<QVImageRef>(&image);
    EXPECT_EQ(QVLumoraBuildProxy4(file.url, &params, nullptr, &image, &data), kQVLumoraNotHandled) << path;
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(data, nullptr);
  }
  // A record without the file's bytes cannot be rendered again.
  auto* bare = static_cast<QVLumoraData*>(std::calloc(1, sizeof(QVLumoraData)));
  QVImageRef image = nullptr;
  EXPECT_EQ(QVLumoraBuildProxyFromData(bare, 0, nullptr, nullptr, &image), kQVLumoraNotHandled);
  EXPECT_EQ(QVLumoraBuildProxyFromData(nullptr, 0, nullptr, nullptr, &image), kQVResultBadParam);
  QVLumoraRelease(bare);
}

TEST(LumoraDecode, ACancelledProgressStopsTheRender) {
  WorkFolder folder;
  SetUpWithTestCamera(folder);
  FileUrl file(kFixtures + "/cfa_o1.dng");
  QVProgressRef progress = QVProgressCreate();
  QVProgressSetCancel(progress, true);
  QVImageRef image = nullptr;
  EXPECT_EQ(QVLumoraDecode3(file.url, 1, false, nullptr, nullptr, nullptr, nullptr, progress, &image),
            kQVResultCancelled);
  EXPECT_EQ(image, nullptr);
  QVProgressRelease(progress);
}

}  // namespace lumoradecode

namespace lumoradecode {

// Every entry point is re-entrant: one LibRaw session per call, whatever the threads.
TEST(LumoraDecode, SeveralThreadsDecodeAtOnceAlike) {
  WorkFolder folder;
  SetUpWithTestCamera(folder);
  FileUrl file(kFixtures + "/cfa_o6.dng");
  ImageHolder reference;
  ASSERT_EQ(QVLumoraDecode3(file.url, 1, false, nullptr, nullptr, nullptr, nullptr, nullptr, &reference.image), 0);
  const std::vector<uint16_t> expected = Samples16(reference.image);
  constexpr int kThreads = 4;
  std::vector<int> same(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 2; ++round) {
        ImageHolder image;
        QVLumoraData* data = nullptr;
        _QVLumoraBuildProxyParams params{};
        params.threadCount = 1;
        if (t % 2 == 0) {
          if (QVLumoraDecode3(file.url, 1, false, nullptr, nullptr, nullptr, nullptr, nullptr, &image.image) == 0 &&
              Samples16(image.image) == expected)
            ++same[t];
        } else if (QVLumoraBuildProxy4(file.url, &params, nullptr, &image.image, &data) == 0 && data &&
                   data->orientation == 6) {
          ++same[t];
        }
        if (data) QVLumoraRelease(data);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(same[t], 2) << "thread " << t;
}

}  // namespace lumoradecode
