// The in-place update of a written TIFF file: EXIF and GPS directories appended at even
// offsets and pointed to from directory 0, only where directory 0 has their entries; a file
// that cannot be opened answers its code.
#include <gtest/gtest.h>

#include <unistd.h>

#include "ExifTestSupport.h"
#include "MetaDataNameSpaces.h"
#include "TiffMetaDataUtils.h"

using namespace metans;

namespace {

// A little TIFF whose directory 0 has ImageWidth and the placeholder pointers asked for,
// followed by one odd byte, so that the file length is odd.
std::vector<uint8_t> PlaceholderTiff(bool gpsPointer) {
  TiffBytes t;
  t.header(8);
  t.u16(gpsPointer ? 3 : 2);
  t.entryBytes(256, kTiffTypeShort, 1, "\x10");
  t.entry(34665, kTiffTypeLong, 1, 0);
  if (gpsPointer) t.entry(34853, kTiffTypeLong, 1, 0);
  t.u32(0);
  t.u8(0xAB);
  return t.b;
}

std::string TempFile(const std::vector<uint8_t>& bytes) {
  char path[] = "/tmp/exif-append-XXXXXX.tif";
  int fd = mkstemps(path, 4);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  close(fd);
  return path;
}
}  // namespace

TEST(TiffAppend, DirectoriesGoWhereTheFileHasPointers) {
  Model m;
  m->SetValueRational(kGlobal, CF("ExposureTime"), QVRational{1, 125});
  m->SetValueString(kGlobal, CF("Make"), CF("Main image field, written by the TIFF writer"));
  m->SetValueRational(kGPS, CF("GPSAltitude"), QVRational{100, 1});
  for (bool gpsPointer : {true, false}) {
    const auto before = PlaceholderTiff(gpsPointer);
    const std::string path = TempFile(before);
    DocFileURL url(path);
    EXPECT_EQ(TiffMetaDataUtils::AppendToTiffFile(m.get(), nullptr, url.ref), 0);
    const auto after = DocFileBytes(path);
    unlink(path.c_str());
    ASSERT_GT(after.size(), before.size());
    // Only the pointers' value fields change (bytes 30..33 and 42..45).
    for (size_t i = 0; i < before.size(); ++i) {
      if ((i >= 30 && i < 34) || (i >= 42 && i < 46)) continue;
      EXPECT_EQ(after[i], before[i]) << i;
    }

    auto doc = Structure(after);
    ASSERT_TRUE(doc);
    const TiffIFDEntry* exifPointer = doc->GetEntry(0, 34665);
    ASSERT_NE(exifPointer, nullptr);
    EXPECT_EQ(exifPointer->GetValueField() % 2, 0u);
    EXPECT_GE(exifPointer->GetValueField(), before.size());
    const TiffIFD* exif = exifPointer->GetIFD();
    ASSERT_NE(exif, nullptr);
    ASSERT_NE(exif->GetEntry(33434), nullptr);
    EXPECT_EQ(exif->GetEntry(33434)->GetRational().denominator, 125);
    EXPECT_EQ(exif->GetEntry(271), nullptr);
    const TiffIFDEntry* gps = doc->GetEntry(0, 34853);
    EXPECT_EQ(gps != nullptr && gps->GetIFD() != nullptr, gpsPointer);
    if (gpsPointer && gps && gps->GetIFD()) {
      EXPECT_EQ(gps->GetValueField() % 2, 0u);
      EXPECT_NE(gps->GetIFD()->GetEntry(6), nullptr);
    }
  }
}

TEST(TiffAppend, FileThatCannotBeOpenedAnswersItsCode) {
  Model m;
  m->SetValueRational(kGlobal, CF("ExposureTime"), QVRational{1, 125});
  DocFileURL url("/tmp/exif-append-missing-folder/none.tif");
  EXPECT_NE(TiffMetaDataUtils::AppendToTiffFile(m.get(), nullptr, url.ref), 0);
}
