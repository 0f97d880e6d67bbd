// The TIFF writer's EXIF and GPS directory pointers: written only when the metadata holds
// fields of those namespaces.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DocTestFiles.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVMetaData.h"

namespace {

// A small RGB image saved as a TIFF file with the metadata: the document of a JPEG read, its
// metadata replaced.
std::vector<uint8_t> TiffWith(QVMetaDataRef meta) {
  QVImageRef image = nullptr;
  QVImageCreateWithParams2(_QVRect{0, 0, 8, 8}, 8, 3, 2, 0, 1, &image);
  std::vector<uint8_t> row(8 * 3, 0x40);
  for (int32_t y = 0; y < 8; ++y) QVImageWrite(image, _QVRect{0, y, 8, 1}, 0, 2, row.data(), 0);
  CFDataRef jpeg = nullptr;
  QVImageFormatSaveImageToData(image, kQVImageFormatJPEG, &jpeg);
  QVImageRelease(image);
  // Each failed step returns an empty file, which has no tags and so stops the test at its ASSERT.
  // Here the return also keeps a null reference from the calls below.
  if (!jpeg) return {};
  DocTempFolder folder;
  DocFileURL source(folder.Write(
      "source.jpg", std::vector<uint8_t>(CFDataGetBytePtr(jpeg), CFDataGetBytePtr(jpeg) + CFDataGetLength(jpeg))));
  CFRelease(jpeg);
  QVDocRef doc = nullptr;
  if (QVImageFormatCreateDocFromFile(source.ref, nullptr, nullptr, &doc) != 0) return {};
  // Replaces whatever the JPEG read produced, so only the caller's fields can lead to a pointer in
  // the TIFF.
  QVDocSetMetaData(doc, meta);
  const std::string target = folder.path + "/saved.tif";
  DocFileURL targetURL(target);
  const int saved = QVImageFormatSaveDoc(targetURL.ref, kQVImageFormatTIFF, nullptr, doc, nullptr);
  QVDocRelease(doc);
  return saved == 0 ? zelktest::ReadFile<std::vector<uint8_t>>(target) : std::vector<uint8_t>{};
}

// The tags of a classic TIFF file's first directory.
std::vector<uint16_t> FirstDirectoryTags(const std::vector<uint8_t>& file) {
  std::vector<uint16_t> tags;
  // A classic header takes 8 bytes: the byte order, the version number and, at offset 4, the
  // position of the first directory.
  if (file.size() < 8) return tags;
  const bool big = file[0] == 'M';
  // The file chooses its byte order. The bytes 01 02 are 0x0102 in an "MM" file and 0x0201 in an
  // "II" file.
  auto u16 = [&](size_t at) {
    return big ? uint16_t(file[at] << 8 | file[at + 1]) : uint16_t(file[at + 1] << 8 | file[at]);
  };
  auto u32 = [&](size_t at) {
    // Both the order of the halves and the order inside each half depend on the byte order, so u32
    // builds on u16 and only swaps the halves.
    return big ? uint32_t(u16(at)) << 16 | u16(at + 2) : uint32_t(u16(at + 2)) << 16 | u16(at);
  };
  const size_t at = u32(4);
  // The directory starts with a two-byte count, which has to lie inside the file before it is
  // read.
  if (at + 2 > file.size()) return tags;
  const size_t count = u16(at);
  // Entries are 12 bytes long, follow the count and begin with their tag, so entry 1 is at the
  // directory's start + 14. The bound stops at the last entry that fits whole, even if the count
  // claims more.
  for (size_t i = 0; i < count && at + 2 + i * 12 + 12 <= file.size(); ++i) tags.push_back(u16(at + 2 + i * 12));
  return tags;
}

bool Has(const std::vector<uint16_t>& tags, uint16_t tag) {
  for (uint16_t t : tags)
    if (t == tag) return true;
  return false;
}

}  // namespace

TEST(TiffExifPointer, OnlyForMetadataThatHoldsThoseFields) {
  struct Case {
    const char* what;
    // The lambdas capture nothing and so convert to a plain function pointer.
    void (*fill)(QVMetaDataRef);
    bool exif;
    bool gps;
  } cases[] = {
      {"empty metadata", [](QVMetaDataRef) {}, false, false},
      {"a make only", [](QVMetaDataRef m) { QVMetaDataSetMake(m, CFSTR("Zelk")); }, false, false},
      {"a shutter speed",
       [](QVMetaDataRef m) {
         QVMetaDataSetShutterSpeed(m, QVRational{1, 125});
       },
       true, false},
      {"a GPS altitude",
       [](QVMetaDataRef m) {
         QVMetaDataSetGPSAltitude(m, QVRational{120, 1});
       },
       false, true},
  };
  for (const Case& c : cases) {
    QVMetaDataRef meta = QVMetaDataCreate();
    c.fill(meta);
    const std::vector<uint8_t> file = TiffWith(meta);
    QVMetaDataRelease(meta);
    const std::vector<uint16_t> tags = FirstDirectoryTags(file);
    // Without this, a failed save would pass the rows that expect neither pointer.
    ASSERT_FALSE(tags.empty()) << c.what;
    // 34665 is the tag that points to the EXIF directory and 34853 the one for GPS. Each depends
    // on its own fields alone: the shutter speed brings only the first, the altitude only the
    // second.
    EXPECT_EQ(Has(tags, 34665), c.exif) << c.what;
    EXPECT_EQ(Has(tags, 34853), c.gps) << c.what;
  }
}
