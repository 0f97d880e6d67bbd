// Panasonic RW2: the lens naming from the lens table, the fixed-lens cameras and the text's first
// letters, the picture size inside the sensor borders and from the maker note, the IPTC block of
// directory 0, and the previews of the embedded JPEG.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CImagePreviewExtractorPanasonicRW2.h"
#include "PreviewTestSupport.h"
#include "RawgenFixtures.h"

namespace rw2test {
using rawgenfixtures::Bytes;
using rawgenfixtures::DirectRun;
using rawgenfixtures::MetaText;
using rawgenfixtures::SlotSize;

TEST(PanasonicRW2Previews, LensNamesOfTheGeneratedFiles) {
  struct Case {
    const char* file;
    const char* lensMake;
    const char* lensModel;
    int32_t width, height;
  } cases[] = {
      // The camera's text has two trailing blanks.
      {"panasonic.rw2", "Panasonic", "Lumix G Vario 12-60mm f/3.5-5.6 Asph. Power OIS", 5184, 3888},
      {"panasonic-notesize0.rw2", "", "SOME THIRD-PARTY LENS", 5184, 3888},
      {"panasonic-nolens.rw2", "", "N/A", 5184, 3888},
      {"panasonic-tz200.rw2", "Panasonic", "DC-ZS200 & compatibles", 5184, 3888},
      {"panasonic-tz100.rw2", "", "DMC-TZ100 & compatibles", 5184, 3888},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A metadata-only run is enough for this table: lens and picture size must be known without
    // asking for a preview.
    DirectRun run(new CImagePreviewExtractorPanasonicRW2(), Bytes(c.file), kQVPreviewMetaDataOnly);
    ASSERT_EQ(run.result, 0);
    ASSERT_TRUE(run.doc);
    EXPECT_EQ(MetaText(run.Meta(), &MetaData::GetLensMakeCopy), c.lensMake);
    // Where the expected make is empty, the model is still filled, so a lens that gets no maker
    // keeps a readable name.
    EXPECT_EQ(MetaText(run.Meta(), &MetaData::GetLensModelCopy), c.lensModel);
    EXPECT_EQ(run.doc->GetWidth(), c.width);
    EXPECT_EQ(run.doc->GetHeight(), c.height);
  }
}

TEST(PanasonicRW2Previews, EmbeddedJpegAndItsThumbnail) {
  DirectRun run(new CImagePreviewExtractorPanasonicRW2(), Bytes("panasonic.rw2"), kQVPreviewAny);
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(SlotSize(run.doc->GetThumbnail()).width, 160);
  EXPECT_EQ(SlotSize(run.doc->GetIntermediatePreview()).width, 640);
}

TEST(PanasonicRW2Previews, FirstLensRowWins) {
  QVRef<MetaData> meta(new MetaData);
  ASSERT_TRUE(
      CImagePreviewExtractorPanasonicRW2::panasonicLensSubstitution(meta.get(), "LUMIX G VARIO PZ 45-175/F4.0-5.6"));
  // The input has neither "X" nor "Asph. Power OIS", while the expected name has both: the stored
  // name comes from the table row and is not the camera's text tidied up.
  EXPECT_EQ(MetaText(meta.get(), &MetaData::GetLensModelCopy), "Lumix G X Vario PZ 45-175mm f/4.0-5.6 Asph. Power OIS");
  // A text that matches no row must return false, which lets a caller tell a table name from an
  // unknown lens.
  EXPECT_FALSE(CImagePreviewExtractorPanasonicRW2::panasonicLensSubstitution(meta.get(), "LUMIX G 99/F9"));
}

TEST(PanasonicRW2Previews, SizeInsideTheSensorBorders) {
  struct Case {
    uint32_t sensorWidth, left, right;
    int32_t width;
  } cases[] = {
      {5240, 8, 5192, 5184},  // left < right and left + right within the sensor
      {5240, 8, 5232, 5224},  // left + right = 5240 still fits
      {5240, 8, 5240, 0},     // left + right beyond the sensor
      {5240, 5192, 8, 0},     // left not before right
      {0, 8, 5192, 0},        // no sensor width
  };
  for (const Case& c : cases) {
    // Entries 2 and 3 are the sensor's width and height, 4 to 7 the top, left, bottom and right
    // borders. Width is right minus left: 5192 - 8 = 5184.
    previewtest::TiffBuilder tiff;
    const int d = tiff.AddDir();
    tiff.Long(d, 2, {c.sensorWidth});
    tiff.Long(d, 3, {3904});
    tiff.Long(d, 4, {8});
    tiff.Long(d, 5, {c.left});
    tiff.Long(d, 6, {3896});
    tiff.Long(d, 7, {c.right});
    const std::vector<uint8_t> bytes = tiff.Build();
    CFDataRef data = CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size()));
    QVStreamRef stream = QVStreamCreateForData(data);
    // This gives up the test's own reference while the stream is still to be read, so the test
    // relies on the stream to keep the bytes alive.
    CFRelease(data);
    QVStreamOpen(stream);
    QVRef<TiffDoc> doc(new TiffDoc);
    doc->SetStream(stream);
    // The tag behaviours must be set before Read, because they belong to the parsing of the
    // entries.
    doc->SetTagBehaviors(CImagePreviewExtractorPanasonicRW2::getPanasonicTagBehaviors());
    ASSERT_EQ(doc->Read(), 0);
    // Starting at -1 tells a width that was set to 0 from one that was never written.
    _QVSize size{-1, -1};
    CImagePreviewExtractorPanasonicRW2::getPanasonicDimensions(doc->GetIFD(0), &size);
    EXPECT_EQ(size.width, c.width) << c.sensorWidth << " " << c.left << " " << c.right;
    // The height is 3896 - 8 = 3888 in each row, also where the width is refused: one bad pair of
    // borders must not spoil the other side.
    EXPECT_EQ(size.height, 3888);
    QVStreamClose(stream);
    QVStreamRelease(stream);
  }
}

TEST(PanasonicRW2Previews, IptcBlockOfDirectoryZeroIsRead) {
  DirectRun run(new CImagePreviewExtractorPanasonicRW2(), Bytes("panasonic.rw2"), kQVPreviewMetaDataOnly);
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(MetaText(run.Meta(), &MetaData::GetTitleCopy), "Harbour at dawn");
  // The start value 0 differs from the expected 200, so the number must come from the file.
  int32_t iso = 0;
  ASSERT_TRUE(run.Meta()->GetISO(&iso));
  EXPECT_EQ(iso, 200);
}

}  // namespace rw2test
