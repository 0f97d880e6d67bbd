// The TIFF field table: lookups by tag and name, the types written for standard fields,
// and the byte sizes of the TIFF types.
#include <gtest/gtest.h>

#include <strings.h>

#include "TiffSupport.h"

// Pins the static field table from both sides: every listed name must lead to its tag and write
// type, and the tag must lead back to the same name. Names match without regard to case, and a
// name or tag that is not in the table answers null.
TEST(TiffFieldTable, LookupsAnswerTheLastMatchingRow) {
  size_t count = 0;
  TiffSupport::GetTable(&count);
  // Adding or removing a table row makes this fail, so the number has to change together with the
  // table.
  EXPECT_EQ(count, 120u);
  struct Case {
    const char* name;
    uint16_t tag;
    uint16_t type;
  } cases[] = {
      {"SerialNumber", 42033, kTiffTypeAscii},
      {"serialnumber", 42033, kTiffTypeAscii},
      {"Description", 270, kTiffTypeAscii},
      {"Rating", 18246, kTiffTypeShort},
      {"GPSVersionID", 0, kTiffTypeByte},
      {"LensInfo", 42034, kTiffTypeRational},
      {"EXIFIFDOffset", 34665, kTiffTypeLong},
      // Standard types on writing.
      {"ImageWidth", 256, kTiffTypeShort},
      {"ImageLength", 257, kTiffTypeShort},
      {"BitsPerSample", 258, kTiffTypeShort},
      {"Compression", 259, kTiffTypeShort},
      {"PhotometricInterpretation", 262, kTiffTypeShort},
      {"SamplesPerPixel", 277, kTiffTypeShort},
      {"PlanarConfiguration", 284, kTiffTypeShort},
      {"StripOffsets", 273, kTiffTypeLong},
      {"RowsPerStrip", 278, kTiffTypeLong},
      {"StripByteCounts", 279, kTiffTypeLong},
      {"SubIFD", 330, kTiffTypeLong},
      {"PixelXDimension", 40962, kTiffTypeLong},
      {"PixelYDimension", 40963, kTiffTypeLong},
      {"XML", 700, kTiffTypeByte},
      {"GainControl", 41991, kTiffTypeShort},
  };
  for (const auto& c : cases) {
    const TiffFieldInfo* byName = TiffSupport::GetFieldInfoForName(c.name);
    ASSERT_NE(byName, nullptr) << c.name;
    EXPECT_EQ(byName->tag, c.tag) << c.name;
    EXPECT_EQ(byName->type, c.type) << c.name;
    const TiffFieldInfo* byTag = TiffSupport::GetFieldInfoForTag(c.tag);
    ASSERT_NE(byTag, nullptr);
    // Compared without case because the list also holds "serialnumber", while the row has one
    // fixed spelling.
    EXPECT_EQ(strcasecmp(byTag->name, c.name), 0) << c.tag;
  }
  EXPECT_EQ(TiffSupport::GetFieldInfoForName("NoSuchField"), nullptr);
  EXPECT_EQ(TiffSupport::GetFieldInfoForName(nullptr), nullptr);
  EXPECT_EQ(TiffSupport::GetFieldInfoForTag(0x9999), nullptr);
}

TEST(TiffFieldTable, TypeSizes) {
  // The index is the TIFF type code: SHORT is 3 and takes 2 bytes, RATIONAL is 5 and takes 8 for
  // its two 32-bit halves. Codes 0, 13 and 14 answer 0.
  const uint32_t sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 0, 0};
  for (uint32_t type = 0; type < sizeof sizes / sizeof sizes[0]; ++type)
    EXPECT_EQ(TiffSupport::GetTypeSize(type), sizes[type]) << type;
}
