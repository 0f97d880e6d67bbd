// The engine's checks before LibRaw unpacks a file: a sensor the file is far too short to hold is
// refused (1004), buffers beyond the address space left are refused (1002), and under a 1 GiB
// address-space limit such a raw answers its code instead of ending the process.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QVFileMgr.h"
#include "QVLumora.h"
#include "QVLumoraRawBounds.h"
#include "QVProcess.h"

namespace lumorabounds {

const std::string kFixtures = LUMORA_FIXTURE_DIR;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

struct FileUrl {
  explicit FileUrl(const std::string& path) : url(QVFileMgrCreateFileSystemRepresentation(path.c_str(), false)) {}
  ~FileUrl() {
    if (url) CFRelease(url);
  }
  CFURLRef url;
};

class LumoraBounds : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[PATH_MAX];
    std::string pattern = std::string(getcwd(cwd, sizeof cwd)) + "/lumorabounds-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fFolder = pattern;
    // The test camera listed, as the decode tests list it.
    FileUrl list(Write("cameras.txt", "Zelktest\tCFA One\n"));
    FileUrl sizes(Write("sizes.txt", "Zelktest\tCFA One\t64\t48\t1.5\n"));
    FileUrl iso(Write("iso.txt", "# none\n"));
    ASSERT_EQ(QVLumoraInit(list.url, sizes.url, iso.url), 0);
  }
  void TearDown() override { std::filesystem::remove_all(fFolder); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(fFolder + "/" + name, std::ios::binary) << bytes;
    return fFolder + "/" + name;
  }
  // A mosaic DNG of the test camera, 64 x 48 sites, whose directories claim a 6000 x 4000 sensor:
  // LibRaw would read 48 MB of sensor data from a file of a few kilobytes.
  std::string ClaimingRaw() const {
    const std::string path = fFolder + "/claims.dng";
    const std::string script = fFolder + "/claim.py";
    Write("claim.py",
          "import struct, sys\n"
          "b = bytearray(open(sys.argv[1], 'rb').read())\n"
          "E = '<' if b[:2] == b'II' else '>'\n"
          "def walk(at, seen):\n"
          "    while at and at not in seen and at + 2 <= len(b):\n"
          "        seen.add(at)\n"
          "        n = struct.unpack_from(E + 'H', b, at)[0]\n"
          "        for i in range(n):\n"
          "            e = at + 2 + 12 * i\n"
          "            tag, kind, count = struct.unpack_from(E + 'HHI', b, e)\n"
          "            if tag in (256, 257) and count == 1:\n"
          "                value = 6000 if tag == 256 else 4000\n"
          "                struct.pack_into(E + ('H' if kind == 3 else 'I'), b, e + 8, value)\n"
          "            if tag == 330 and count == 1:\n"
          "                walk(struct.unpack_from(E + 'I', b, e + 8)[0], seen)\n"
          "        at = struct.unpack_from(E + 'I', b, at + 2 + 12 * n)[0]\n"
          "walk(struct.unpack_from(E + 'I', b, 4)[0], set())\n"
          "open(sys.argv[2], 'wb').write(b)\n");
    const std::string command = "/usr/bin/python3 '" + script + "' '" + kFixtures + "/cfa_o1.dng' '" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_LT(std::filesystem::file_size(path), uint64_t(6000) * 4000 / kQVLumoraLeastSitesPerByte);
    return path;
  }
  // The codes of the engine's decoders on the file.
  std::vector<int> Decodes(const std::string& path) const {
    FileUrl file(path);
    QVImageRef image = nullptr;
    QVLumoraData* data = nullptr;
    _QVLumoraBuildProxyParams params{};
    params.previewWidth = 160;
    params.previewHeight = 120;
    std::vector<int> codes;
    codes.push_back(QVLumoraDecode3(file.url, 1, false, nullptr, nullptr, nullptr, nullptr, nullptr, &image));
    if (image) QVImageRelease(image);
    codes.push_back(QVLumoraDecodeForGPU(file.url, 1, nullptr, false, false, nullptr, nullptr, &data));
    if (data) QVLumoraRelease(data);
    image = nullptr;
    data = nullptr;
    codes.push_back(QVLumoraBuildProxy4(file.url, &params, nullptr, &image, &data));
    if (image) QVImageRelease(image);
    if (data) QVLumoraRelease(data);
    return codes;
  }
  std::string fFolder;
};

TEST_F(LumoraBounds, ASensorTheFileCannotHoldIsRefusedBeforeItIsUnpacked) {
  const std::string claims = ClaimingRaw();
  EXPECT_EQ(Decodes(claims),
            (std::vector<int>{kQVResultIPPUnsupported, kQVResultIPPUnsupported, kQVResultIPPUnsupported}));
}

TEST_F(LumoraBounds, UnderAnAddressSpaceLimitSuchARawAnswersItsCode) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's shadow memory needs far more address space than the 1 GiB limit";
  const std::string claims = ClaimingRaw();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(100);
    for (int code : Decodes(claims))
      if (code != kQVResultIPPUnsupported) _exit(101);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Files of previews only (the fixture generator's raws: a sensor named in the directories, no
// strip or far too few bytes for it): the header read says their sensor data is missing before
// any decode; a mosaic that holds its sensor has it.
TEST_F(LumoraBounds, AFileOfPreviewsOnlyHasNoSensorData) {
  const std::string rawgen = std::string(LUMORA_FIXTURE_DIR) + "/../rawgen.py";
  const std::string command = "/usr/bin/python3 '" + rawgen + "' '" + fFolder + "/raw' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const struct {
    std::string file;
    int missing;
  } cases[] = {{fFolder + "/raw/nikon.nef", 1},  // the sensor at offset 0
               {fFolder + "/raw/plain.dng", 1},
               {fFolder + "/raw/sony.arw", 1},  // 1 KB for 24 million sites
               {fFolder + "/raw/fuji.raf", 1},
               {kFixtures + "/cfa_o1.dng", 0}};
  for (const auto& c : cases) {
    FileUrl file(c.file);
    QVLumoraSceneInfo info{};
    ASSERT_EQ(QVLumoraGetSceneInfo(file.url, &info), 0) << c.file;
    EXPECT_EQ(info.sensorDataMissing, c.missing) << c.file;
  }
  // The bytes from where the data starts count, not the file's length.
  QVLumoraRawFields fields;
  fields.rawWidth = fields.width = 6000;
  fields.rawHeight = fields.height = 4000;
  fields.fileBytes = uint64_t(30) << 20;
  EXPECT_EQ(QVLumoraCheckSensorData(fields), 0);
  fields.dataBytes = 0;
  EXPECT_EQ(QVLumoraCheckSensorData(fields), kQVResultIPPUnsupported);
  fields.dataBytes = 1024;
  EXPECT_EQ(QVLumoraCheckSensorData(fields), kQVResultIPPUnsupported);
}

// A sensor the file holds but whose buffers the address space left cannot take is refused as
// memory (1002), before anything is allocated for it; without a limit it passes.
TEST_F(LumoraBounds, BuffersBeyondTheAddressSpaceLeftAreRefused) {
  QVLumoraRawFields fields;
  fields.rawWidth = fields.width = 6000;
  fields.rawHeight = fields.height = 4000;
  fields.fileBytes = uint64_t(30) << 20;
  if (QVProcessGetAddressSpaceLeft() < 0) {
    EXPECT_EQ(QVLumoraCheckRawFields(fields), 0) << "no limit: it passes";
  }
  fields.rawWidth = 70000;
  EXPECT_EQ(QVLumoraCheckRawFields(fields), kQVResultNotCreated) << "a side beyond 65535";
  fields.rawWidth = 6000;
  if (kSanitized) GTEST_SKIP() << "an address-space limit leaves the sanitizer no room";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // What is mapped now and 64 MiB more: far less than the 500 MB the decode needs.
    const int64_t before = QVProcessGetAddressSpaceLeft();
    struct rlimit current {};
    getrlimit(RLIMIT_AS, &current);
    std::ifstream status("/proc/self/status");
    std::string line;
    uint64_t mappedKB = 0;
    while (std::getline(status, line))
      if (line.rfind("VmSize:", 0) == 0) mappedKB = std::strtoull(line.c_str() + 7, nullptr, 10);
    const rlimit limit{rlim_t(mappedKB * 1024 + (uint64_t(64) << 20)), current.rlim_max};
    if (before != -1 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(100);
    _exit(QVLumoraCheckRawFields(fields) == kQVResultNotCreated && QVProcessGetAddressSpaceLeft() > 0 ? 0 : 101);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace lumorabounds
