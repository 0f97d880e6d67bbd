// Real EXIF blocks from a public suite of camera JPEGs (the goexif package), including its
// corrupt files: every block reads, and a looping one keeps what comes before the loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "QVDocumentTypes.h"
#include "ReadTestFile.h"
#include "TiffDoc.h"
#include "TiffFixture.h"

namespace {

const char* const kGoexif = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif";

// The TIFF structure after the first "Exif\0\0" of a file (the EXIF APP1 payload).
std::vector<uint8_t> ExifBlock(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes = zelktest::ReadFile<std::vector<uint8_t>>(path.string());
  static const uint8_t kMark[] = {'E', 'x', 'i', 'f', 0, 0};
  auto at = std::search(bytes.begin(), bytes.end(), std::begin(kMark), std::end(kMark));
  if (at == bytes.end()) return {};
  return std::vector<uint8_t>(at + 6, bytes.end());
}

int ReadBlock(const std::vector<uint8_t>& block, QVRef<TiffDoc>* outDoc) {
  QVStreamRef s = OpenBytes(block);
  QVRef<TiffDoc> doc(new TiffDoc());
  doc->SetStream(s);
  QVStreamRelease(s);
  int rc = doc->Read(0);
  *outDoc = doc;
  return rc;
}

}  // namespace

TEST(TiffRealFiles, CameraBlocksRead) {
  if (!std::filesystem::is_directory(kGoexif))
    GTEST_FAIL() << "golang-github-rwcarlsen-goexif-dev (scripts/packages.txt) is not installed";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(kGoexif) + "/samples")) {
    if (entry.path().extension() != ".jpg") continue;
    auto block = ExifBlock(entry.path());
    if (block.empty()) continue;
    QVRef<TiffDoc> doc;
    EXPECT_EQ(ReadBlock(block, &doc), 0) << entry.path();
    ASSERT_GE(doc->GetIFDCount(), 1u) << entry.path();
    EXPECT_GT(doc->GetIFD(0)->GetEntryCount(), 0u) << entry.path();
    ++files;
  }
  EXPECT_GT(files, 40);
}

TEST(TiffRealFiles, CorruptBlocksEndQuietly) {
  if (!std::filesystem::is_directory(kGoexif))
    GTEST_FAIL() << "golang-github-rwcarlsen-goexif-dev (scripts/packages.txt) is not installed";
  // A chain that comes back to itself: the fields before the loop are kept.
  QVRef<TiffDoc> doc;
  EXPECT_EQ(ReadBlock(ExifBlock(std::string(kGoexif) + "/corrupt/infinite_loop_exif.jpg"), &doc), 0);
  ASSERT_GE(doc->GetIFDCount(), 1u);
  ASSERT_NE(doc->GetEntry(0, 306), nullptr);
  EXPECT_EQ(*doc->GetEntry(0, 306)->GetString(), "2007:05:10 19:04:16");
  TiffIFD* exif = doc->GetIFD(0)->GetIFD("EXIFIFDOffset");
  ASSERT_NE(exif, nullptr);
  EXPECT_EQ(exif->GetEntry(40962u)->GetInt32(), 699);
  // Counts far beyond the data end the entry list at that entry.
  for (const char* name : {"huge_tag_exif.jpg", "max_uint32_exif.jpg"}) {
    EXPECT_EQ(ReadBlock(ExifBlock(std::string(kGoexif) + "/corrupt/" + name), &doc), 0) << name;
    ASSERT_EQ(doc->GetIFDCount(), 1u) << name;
    EXPECT_EQ(doc->GetEntry(0, 34855), nullptr) << name;
  }
}
