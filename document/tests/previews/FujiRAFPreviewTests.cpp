// Fuji RAF: the header's answers, a JPEG running past the end of the file, the size table and a
// camera turned sideways.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CImagePreviewExtractorFujiRAF.h"
#include "PreviewTestSupport.h"
#include "RawgenFixtures.h"

namespace raftest {
using rawgenfixtures::Bytes;
using rawgenfixtures::DirectRun;
using rawgenfixtures::MetaText;
using rawgenfixtures::SlotSize;

TEST(FujiRAFPreviews, HeaderAnswers) {
  std::vector<uint8_t> file = Bytes("fuji.raf");
  DirectRun shortFile(new CImagePreviewExtractorFujiRAF(), std::vector<uint8_t>(file.begin(), file.begin() + 59),
                      kQVPreviewAny);
  EXPECT_EQ(shortFile.result, -1);
  EXPECT_FALSE(shortFile.doc);
  file[0] = 'X';
  DirectRun badMagic(new CImagePreviewExtractorFujiRAF(), file, kQVPreviewAny);
  EXPECT_EQ(badMagic.result, 0);
  EXPECT_FALSE(badMagic.doc);
}

// The CFA header's cropped sensor size (6376 x 4174, as exiftool reads it) is the picture's size,
// known before the preview is sorted: the 640-wide JPEG is an intermediate preview, not the full size.
TEST(FujiRAFPreviews, EmbeddedJpegGivesMetadataAndPreviewSortedByTheSensorSize) {
  DirectRun run(new CImagePreviewExtractorFujiRAF(), Bytes("fuji.raf"), kQVPreviewAny);
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(MetaText(run.Meta(), &MetaData::GetMakeCopy), "FUJIFILM");
  int32_t iso = 0;
  ASSERT_TRUE(run.Meta()->GetISO(&iso));
  EXPECT_EQ(iso, 400);
  EXPECT_EQ(run.doc->GetWidth(), 6376);
  EXPECT_EQ(run.doc->GetHeight(), 4174);
  _QVSize size{0, 0};
  ASSERT_TRUE(run.Meta()->GetDimensions(&size));
  EXPECT_EQ(size.width, 6376);
  EXPECT_EQ(size.height, 4174);
  EXPECT_EQ(run.doc->GetFullSizePreview(), nullptr);
  EXPECT_EQ(SlotSize(run.doc->GetIntermediatePreview()).width, 640);
}

TEST(FujiRAFPreviews, JpegPastTheEndIsNotRead) {
  DirectRun run(new CImagePreviewExtractorFujiRAF(), Bytes("fault-raf-jpeg-past-eof.raf"), kQVPreviewAny);
  ASSERT_EQ(run.result, 0);
  ASSERT_TRUE(run.doc);
  EXPECT_EQ(run.doc->GetFullSizePreview(), nullptr);
  EXPECT_EQ(run.doc->GetThumbnail(), nullptr);
  EXPECT_EQ(MetaText(run.Meta(), &MetaData::GetMakeCopy), "");
}

TEST(FujiRAFPreviews, SizeTableAndTurnedCamera) {
  DirectRun run(new CImagePreviewExtractorFujiRAF(), Bytes("fuji-gfx50s-turned.raf"), kQVPreviewAny);
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(run.doc->GetWidth(), 6192);
  EXPECT_EQ(run.doc->GetHeight(), 8256);
  _QVSize size{0, 0};
  ASSERT_TRUE(run.Meta()->GetDimensions(&size));
  EXPECT_EQ(size.width, 6192);
  EXPECT_EQ(size.height, 8256);
  QVMetaDataOrientation orientation = 0;
  ASSERT_TRUE(run.Meta()->GetOrientation(&orientation));
  EXPECT_EQ(orientation, 6);
  // Turned upright, and sorted by the sensor's size: an intermediate preview.
  EXPECT_EQ(run.doc->GetFullSizePreview(), nullptr);
  EXPECT_EQ(SlotSize(run.doc->GetIntermediatePreview()).width, 426);

  struct Case {
    const char* model;
    bool found;
    int32_t width, height;
  } cases[] = {{"FinePix S5Pro  ", true, 3030, 2036},
               {"finepix s3pro", true, 3030, 2036},
               {"FinePixS2Pro", true, 3032, 2035},
               {"X-T4", false, 0, 0}};
  for (const Case& c : cases) {
    int32_t w = 0, h = 0;
    EXPECT_EQ(CImagePreviewExtractorFujiRAF::lookupFujiSize(c.model, &w, &h), c.found) << c.model;
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
  }
}

}  // namespace raftest
