// Damaged and hostile JPEG files: refused before their pixels when they cannot hold the image
// their header claims, or read as far as they go with the damage on the document.
#include <chrono>

#include "DecodeLimits.h"
#include "JpegTestSupport.h"
#include "QVDoc.h"

using namespace jpegtest;

namespace {

class JpegDamage : public ::testing::Test {
 protected:
  Bytes Encode(const std::string& name, int width, int height, const std::string& switches) {
    const std::string ppm = dir / (name + ".ppm"), jpg = dir / (name + ".jpg");
    WritePpm(ppm, width, height, MakePicture(width, height));
    EXPECT_EQ(Shell("cjpeg " + switches + " -outfile '" + jpg + "' '" + ppm + "'"), 0);
    return ReadFile(jpg);
  }
  TempDir dir;
};

// Offsets of every marker `code` (0xDA start of scan, 0xC0 / 0xC2 frames) in file order.
std::vector<size_t> Markers(const Bytes& bytes, uint8_t code) {
  std::vector<size_t> at;
  for (size_t i = 2; i + 1 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == code) at.push_back(i);
  return at;
}

size_t SegmentEnd(const Bytes& bytes, size_t marker) {
  return marker + 2 + (size_t(bytes[marker + 2]) << 8 | bytes[marker + 3]);
}

// Sets the frame's height and width (big-endian, after the precision byte).
void SetFrameSize(Bytes& bytes, size_t frame, uint16_t width, uint16_t height) {
  bytes[frame + 5] = uint8_t(height >> 8);
  bytes[frame + 6] = uint8_t(height);
  bytes[frame + 7] = uint8_t(width >> 8);
  bytes[frame + 8] = uint8_t(width);
}

TEST_F(JpegDamage, FilesWithoutTheirDataAreRefusedAndCutFilesAreReadAsDamaged) {
  const Bytes whole = Encode("whole", 256, 256, "-quality 90");
  const size_t scan = Markers(whole, 0xDA).at(0), frame = Markers(whole, 0xC0).at(0);
  Bytes claims = Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(SegmentEnd(whole, scan) + 400));
  SetFrameSize(claims, frame, 65500, 65500);
  struct Case {
    const char* what;
    Bytes bytes;
    int result;
    int32_t damage;
  } cases[] = {
      {"whole", whole, 0, 0},
      {"cut right after the scan header", Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(SegmentEnd(whole, scan))),
       kQVDocErrShortData, 0},
      {"a 65500 x 65500 frame in a file of under 1 KB", claims, kQVDocErrShortData, 0},
      {"cut in the middle of the coded data", Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2)), 0,
       kQVDocErrDamaged},
      {"without its end marker", Bytes(whole.begin(), whole.end() - 2), 0, kQVDocErrDamaged},
  };
  for (const Case& c : cases) {
    CImageDoc* raw = nullptr;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadMemory(c.bytes, &raw), c.result) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << c.what;
    QVRef<CImageDoc> doc(raw);
    if (c.result != 0) {
      EXPECT_EQ(raw, nullptr) << c.what;
      continue;
    }
    ASSERT_NE(raw, nullptr) << c.what;
    EXPECT_EQ(QVDocGetReadDamage(reinterpret_cast<QVDocRef>(raw)), c.damage) << c.what;
    EXPECT_EQ(LayerRGB(raw).size(), size_t{256} * 256 * 3) << c.what;
  }
}

// The last scan of a progressive file repeated far past the bound: the decoder stops reading
// scans there and keeps the image it has.
TEST_F(JpegDamage, ScansPastTheBoundAreDroppedAndTheFileIsMarkedDamaged) {
  const Bytes whole = Encode("progressive", 128, 96, "-quality 90 -progressive");
  const size_t last = Markers(whole, 0xDA).back();
  Bytes repeated(whole.begin(), whole.end() - 2);
  const Bytes scan(whole.begin() + std::ptrdiff_t(last), whole.end() - 2);
  for (int i = 0; i < 4 * kJpegMaxScans; ++i) repeated.insert(repeated.end(), scan.begin(), scan.end());
  repeated.push_back(0xFF);
  repeated.push_back(0xD9);
  for (const Bytes* bytes : {&whole, static_cast<const Bytes*>(&repeated)}) {
    const bool cut = bytes == &repeated;
    CImageDoc* raw = nullptr;
    ASSERT_EQ(ReadMemory(*bytes, &raw), 0) << (cut ? "repeated" : "whole");
    QVRef<CImageDoc> doc(raw);
    EXPECT_EQ(QVDocGetReadDamage(reinterpret_cast<QVDocRef>(raw)), cut ? kQVDocErrDamaged : 0);
    EXPECT_EQ(LayerRGB(raw).size(), size_t{128} * 96 * 3);
  }
}

// A progressive frame whose coefficients need more than the library's memory bound (with
// enough bytes after it to pass the size check) is refused as memory the read may not take.
TEST_F(JpegDamage, AProgressiveFrameBeyondTheLibraryMemoryIsRefused) {
  Bytes bytes = Encode("large", 64, 64, "-quality 90 -progressive -sample 1x1");
  SetFrameSize(bytes, Markers(bytes, 0xC2).at(0), 20000, 20000);  // 3 x 6.25 million blocks of 128 bytes
  bytes.resize(bytes.size() + (size_t{1} << 20), 0);
  CImageDoc* raw = nullptr;
  EXPECT_EQ(ReadMemory(bytes, &raw), kQVResultNotCreated);
  EXPECT_EQ(raw, nullptr);
}

}  // namespace
