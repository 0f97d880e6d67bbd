// The EXIF time offsets through a file read: the reconcile every reader runs moves them into
// the Global namespace, and the offset getters still answer them; a caller's value wins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DocTestFiles.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVMetaData.h"

namespace {

// A small JPEG whose EXIF holds OffsetTime "+05:30" and OffsetTimeOriginal "-04:30".
std::vector<uint8_t> JpegWithOffsets() {
  QVImageRef image = nullptr;
  QVImageCreateWithParams2(_QVRect{0, 0, 16, 16}, 8, 3, 2, 0, 1, &image);
  // One row of 16 pixels with 3 bytes each, written 16 times below.
  std::vector<uint8_t> row(16 * 3, 0x80);
  for (int32_t y = 0; y < 16; ++y) QVImageWrite(image, _QVRect{0, y, 16, 1}, 0, 2, row.data(), 0);
  QVMetaDataRef meta = QVMetaDataCreate();
  QVMetaDataSetMake(meta, CFSTR("Zelk"));
  // Offsets are in seconds: 5 * 3600 + 30 * 60 = 19800.
  QVMetaDataSetDateTimeOffset(meta, 5 * 3600 + 30 * 60);
  // The brackets make the sign cover the half hour as well: -16200. Without them the sum would be
  // -12600, which is -03:30.
  QVMetaDataSetDateTimeOriginalOffset(meta, -(4 * 3600 + 30 * 60));
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  CFDataRef data = nullptr;
  QVImageFormatSaveImageToData4(image, meta, kQVImageFormatJPEG, options, &data);
  QVImageFormatOptionsRelease(options);
  QVMetaDataRelease(meta);
  QVImageRelease(image);
  std::vector<uint8_t> out;
  // If saving fails the result stays empty, and the caller's check for the two texts then stops
  // the test.
  if (data) {
    out.assign(CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data));
    CFRelease(data);
  }
  return out;
}

bool Holds(const std::vector<uint8_t>& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

}  // namespace

TEST(MetaDataTimeOffset, GettersAnswerTheOffsetsOfAReadFile) {
  const std::vector<uint8_t> jpeg = JpegWithOffsets();
  // Checked before any reading, so a failure further down points to the reader and not to the
  // writer.
  ASSERT_TRUE(Holds(jpeg, "+05:30") && Holds(jpeg, "-04:30")) << "the EXIF block carries both texts";
  DocTempFolder folder;
  DocFileURL url(folder.Write("offsets.jpg", jpeg));
  struct Case {
    const char* what;
    bool metaDataOnly;
  } cases[] = {{"whole read", false}, {"metadata-only read", true}};
  for (const Case& c : cases) {
    QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
    // Both ways of reading have to pass the same checks, so a change to only one of them shows up
    // here.
    QVImageFormatOptionsSetMetaDataOnly(options, c.metaDataOnly ? 1 : 0);
    QVDocRef doc = nullptr;
    ASSERT_EQ(QVImageFormatCreateDocFromFile(url.ref, nullptr, options, &doc), 0) << c.what;
    QVImageFormatOptionsRelease(options);
    // The metadata is borrowed from the document and not released here. It must not be used after
    // the document's release at the end of the loop.
    QVMetaDataRef meta = QVDocGetMetaData(doc);
    ASSERT_NE(meta, nullptr) << c.what;
    int32_t seconds = 0;
    EXPECT_TRUE(QVMetaDataGetDateTimeOffset(meta, &seconds)) << c.what;
    EXPECT_EQ(seconds, 19800) << c.what;
    EXPECT_TRUE(QVMetaDataGetDateTimeOriginalOffset(meta, &seconds)) << c.what;
    // The variable still held 19800 from the first getter, so this value proves that the second
    // one wrote its own.
    EXPECT_EQ(seconds, -16200) << c.what;
    // A value the caller sets afterwards is the one answered.
    QVMetaDataSetDateTimeOffset(meta, -3600);
    EXPECT_TRUE(QVMetaDataGetDateTimeOffset(meta, &seconds)) << c.what;
    // The answer would still be 19800 if the value read from the file came before the caller's.
    EXPECT_EQ(seconds, -3600) << c.what;
    QVDocRelease(doc);
  }
}
