// Olympus ORF: the three maker-note headers, the lens key and its table row, the focus distance,
// a lens-type entry claiming more than its six bytes, a file without EXIF directory, and a
// full-size request that passes over the thumbnail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CImagePreviewExtractorOlympusORF.h"
#include "PreviewTestSupport.h"
#include "RawgenFixtures.h"

namespace orftest {
using rawgenfixtures::Bytes;
using rawgenfixtures::DirectRun;
using rawgenfixtures::MetaText;
using rawgenfixtures::SlotSize;

TEST(OlympusORFPreviews, EachMakerNoteHeaderIsRead) {
  struct Case {
    const char* file;
    int32_t thumbnailWidth, intermediateWidth;
    const char* serial;
    const char* lens;
  } cases[] = {
      {"olympus.orf", 160, 640, "BHP123456", "Olympus M.Zuiko Digital ED 17mm f/1.2 Pro"},
      {"omsystem.orf", 160, 640, "BHP123456", "Olympus M.Zuiko Digital ED 17mm f/1.2 Pro"},
      {"olympus-type1.orf", 160, 0, "", ""},
      // The lens-type entry claims 100 bytes: six are taken, and the lens is still named.
      {"fault-lenstype-count-100.orf", 160, 640, "BHP123456", "Olympus M.Zuiko Digital ED 17mm f/1.2 Pro"},
  };
  for (const Case& c : cases) {
    // The rows share one set of checks, so the file's name goes into a failure message to tell
    // which row failed.
    SCOPED_TRACE(c.file);
    DirectRun run(new CImagePreviewExtractorOlympusORF(), Bytes(c.file), kQVPreviewAny);
    ASSERT_EQ(run.result, 0);
    ASSERT_TRUE(run.doc);
    EXPECT_EQ(SlotSize(run.doc->GetThumbnail()).width, c.thumbnailWidth);
    // The type1 row expects width 0 here and empty texts below, yet result 0 and a document: a
    // file that yields just a thumbnail is still a successful read.
    EXPECT_EQ(SlotSize(run.doc->GetIntermediatePreview()).width, c.intermediateWidth);
    EXPECT_EQ(MetaText(run.Meta(), &MetaData::GetCameraSerialNumberCopy), c.serial);
    EXPECT_EQ(MetaText(run.Meta(), &MetaData::GetLensModelCopy), c.lens);
  }
}

TEST(OlympusORFPreviews, LensKeyAndTableRows) {
  const uint8_t type[6] = {0x00, 0x77, 0x29, 0x10, 0x55, 0x66};  // bytes 1, 4 and 5 do not count
  // The key is built from bytes 0, 2 and 3, high to low: 0x00, 0x29 and 0x10 give 0x002910. The
  // other three bytes are nonzero, so a key that mixed in 0x77, 0x55 or 0x66 would differ.
  EXPECT_EQ(CImagePreviewExtractorOlympusORF::lensKey(type), 0x002910u);
  struct Case {
    uint8_t bytes[6];
    const char* make;
    const char* model;
  } cases[] = {
      {{0x00, 0, 0x29, 0x10, 0, 0}, "Olympus", "Olympus M.Zuiko Digital ED 17mm f/1.2 Pro"},
      {{0x01, 0, 0x03, 0x10, 0, 0}, "Sigma", "Sigma 30mm f/2.8 DN | A"},
      {{0x05, 0, 0x02, 0x10, 0, 0}, "Tamron", "Tamron 14-150mm f/3.5-5.8 Di III"},
      {{0x07, 0, 0x07, 0x07, 0, 0}, "", ""},
  };
  for (const Case& c : cases) {
    OlympusMakerNote note;
    std::copy(c.bytes, c.bytes + 6, note.lensType);
    // An empty make in the row marks a lens without a table entry: the call must then return false
    // and leave both strings empty, as for 07, 07, 07.
    EXPECT_EQ(CImagePreviewExtractorOlympusORF::buildLensValues(&note), *c.make != 0);
    EXPECT_EQ(note.lensMake, c.make);
    EXPECT_EQ(note.lensModel, c.model);
  }
}

TEST(OlympusORFPreviews, FocusDistanceUnlessInfinity) {
  std::vector<uint8_t> file = Bytes("olympus.orf");
  // This run comes before the patch below, so the same file gives a distance first and none
  // afterwards.
  DirectRun plain(new CImagePreviewExtractorOlympusORF(), file, kQVPreviewMetaDataOnly);
  float distance = 0;
  ASSERT_TRUE(plain.Meta()->GetFocusDistance(&distance));
  // The little-endian longs E2 04 00 00 and E8 03 00 00 are 1250 and 1000, and 1250/1000 is 1.25.
  EXPECT_FLOAT_EQ(distance, 1.25f);
  // 1250/1000 becomes the all-ones numerator of infinity.
  ASSERT_TRUE(
      rawgenfixtures::Patch(&file, {0xE2, 0x04, 0, 0, 0xE8, 0x03, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF, 0xE8, 0x03, 0, 0}));
  DirectRun infinity(new CImagePreviewExtractorOlympusORF(), file, kQVPreviewMetaDataOnly);
  ASSERT_EQ(infinity.result, 0);
  // Infinity counts as no distance, not as a failure. The return value alone is checked, since the
  // variable still holds 1.25 from the first run.
  EXPECT_FALSE(infinity.Meta()->GetFocusDistance(&distance));
}

TEST(OlympusORFPreviews, WithoutExifOnlyMetadata) {
  DirectRun run(new CImagePreviewExtractorOlympusORF(), Bytes("olympus-noexif.orf"), kQVPreviewAny);
  ASSERT_EQ(run.result, 0);
  ASSERT_TRUE(run.doc);
  EXPECT_EQ(MetaText(run.Meta(), &MetaData::GetModelCopy), "E-M1MarkIII");
  EXPECT_EQ(run.doc->GetThumbnail(), nullptr);
  EXPECT_EQ(run.doc->GetIntermediatePreview(), nullptr);
  EXPECT_FALSE(QVColorProfileValid(run.doc->GetColorProfile()));
}

TEST(OlympusORFPreviews, FullSizeRequestPassesOverTheThumbnail) {
  DirectRun run(new CImagePreviewExtractorOlympusORF(), Bytes("olympus.orf"), kQVPreviewFullSize);
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(run.doc->GetThumbnail(), nullptr);
  // The 640-wide JPEG goes to the intermediate slot even though full size was requested: asking
  // for a kind does not make a small picture count as it.
  EXPECT_EQ(SlotSize(run.doc->GetIntermediatePreview()).width, 640);
}

}  // namespace orftest
