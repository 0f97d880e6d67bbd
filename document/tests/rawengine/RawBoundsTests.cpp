// Raw files whose own fields ask more than they hold: 1,973-byte cuts of camera raws (the preview
// and the sensor data beyond the end) are refused with a code before LibRaw unpacks them, what
// LibRaw throws never leaves the reader, and under a 1 GiB address-space limit no read aborts.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "DocTestFiles.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"

namespace rawbounds {

const std::string kRawgen = RAW_PREVIEW_FIXTURE_DIR;
constexpr size_t kCutBytes = 1973;

// The shapes of the makers' raws, each cut to 1,973 bytes: the preview, the thumbnail and the
// sensor data lie beyond the end.
std::vector<std::string> CutFiles(const DocTempFolder& folder) {
  std::vector<std::string> paths;
  for (const char* name : {"sony.arw", "canon.cr2", "nikon.nef", "pentax.pef"}) {
    const std::vector<uint8_t> whole = DocFileBytes(kRawgen + "/" + name);
    EXPECT_GT(whole.size(), kCutBytes) << name;
    paths.push_back(folder.Write(std::string("cut-") + name,
                                 std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(kCutBytes))));
  }
  return paths;
}

// The codes of a full read and of a preview read of the file.
struct Reads {
  int decode = -1;
  int previews = -1;
};
Reads ReadBoth(const std::string& path) {
  Reads reads;
  DocFileURL url(path);
  QVDocRef doc = nullptr;
  reads.decode = QVImageFormatCreateDocFromFile(url.ref, nullptr, nullptr, &doc);
  if (doc) QVDocRelease(doc);
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetPreviewTypes(options, kQVPreviewRequestedSize);
  QVImageFormatOptionsSetRequestedPreviewSize(options, _QVSize{160, 120});
  doc = nullptr;
  reads.previews = QVImageFormatGetPreviews2(url.ref, options, nullptr, &doc);
  if (doc) QVDocRelease(doc);
  QVImageFormatOptionsRelease(options);
  return reads;
}

// LibRaw reads the Sony and Nikon shapes (it does not take the Canon and Pentax ones, which are
// refused at their open): their sensors of 24 and 12 million sites do not fit 1,973 bytes, and
// the read says so (1004); no read lets LibRaw's end-of-file exception out (1001).
TEST(RawBounds, ACutRawIsRefusedBeforeItsSensorIsUnpacked) {
  DocTempFolder folder;
  for (const std::string& path : CutFiles(folder)) {
    SCOPED_TRACE(path);
    const Reads reads = ReadBoth(path);
    EXPECT_NE(reads.decode, 0);
    EXPECT_NE(reads.decode, kQVResultUnhandled);
    EXPECT_NE(reads.previews, 0);
    EXPECT_NE(reads.previews, kQVResultUnhandled);
    const bool readByLibRaw = path.find(".arw") != std::string::npos || path.find(".nef") != std::string::npos;
    if (readByLibRaw) {
      EXPECT_EQ(reads.decode, kQVResultIPPUnsupported);
    }
  }
}

// Where memory is limited (ulimit -v, a service's limit), the same reads answer their codes in a
// process limited to 1 GiB of address space; none ends the process.
TEST(RawBounds, UnderAnAddressSpaceLimitNoReadAborts) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's shadow memory needs far more address space than the 1 GiB limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "the sanitizer's shadow memory needs far more address space than the 1 GiB limit";
#endif
#endif
  DocTempFolder folder;
  const std::vector<std::string> paths = CutFiles(folder);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(100);
    for (const std::string& path : paths) {
      const Reads reads = ReadBoth(path);
      if (reads.decode == 0 || reads.previews == 0) _exit(101);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace rawbounds
