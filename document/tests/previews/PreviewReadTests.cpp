// The preview read of the image-format C interface through the extraction: a request for an
// intermediate size is served from a CR2's embedded JPEG without reading its raw strips; a file
// without previews keeps its own make when a reader serves it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "DocTestFiles.h"
#include "PreviewTestSupport.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVMetaData.h"
#include "RawgenFixtures.h"

namespace {
using previewtest::JpegBytes;
using previewtest::TiffBuilder;

// Bytes this process has read through system calls so far.
uint64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

TEST(PreviewRead, IntermediateRequestLeavesTheRawStripsUnread) {
  if (BytesRead() == 0) { GTEST_SKIP() << "this kernel does not count a process's reads (/proc/self/io)"; }
  previewtest::SetEngineFiles();
  constexpr uint32_t kRawBytes = 24u << 20;
  TiffBuilder tiff;
  int ifd0 = tiff.AddDir(), ifd1 = tiff.AddDir(), ifd2 = tiff.AddDir(), ifd3 = tiff.AddDir();
  const std::vector<uint8_t> preview = JpegBytes(1536, 1024), thumb = JpegBytes(160, 120);
  tiff.Long(ifd0, 256, {5760});
  tiff.Long(ifd0, 257, {3840});
  tiff.Ascii(ifd0, 271, "Canon");
  tiff.Ascii(ifd0, 272, "Canon EOS 5D Mark III");
  tiff.Short(ifd0, 259, {6});
  tiff.BlobPointer(ifd0, 273, tiff.AddBlob(preview));
  tiff.Long(ifd0, 279, {uint32_t(preview.size())});
  tiff.BlobPointer(ifd1, 513, tiff.AddBlob(thumb));
  tiff.Long(ifd1, 514, {uint32_t(thumb.size())});
  tiff.Long(ifd2, 256, {8});
  tiff.Long(ifd3, 256, {5760});
  tiff.Long(ifd3, 257, {3840});
  tiff.Short(ifd3, 259, {6});
  tiff.BlobPointer(ifd3, 273, tiff.AddBlob(std::vector<uint8_t>(kRawBytes, 0x5A)));
  tiff.Long(ifd3, 279, {kRawBytes});
  DocTempFolder folder;
  DocFileURL url(folder.Write("IMG_0001.CR2", tiff.Build()));
  ASSERT_TRUE(QVImageFormatGetSupportedForPreviewExtraction(url.ref)) << "the CR2 extractor is registered";

  const _QVSize size{512, 512};
  for (int pass = 0; pass < 2; ++pass) {  // the first pass loads what a process loads once
    const uint64_t before = BytesRead();
    QVDocRef doc = nullptr;
    ASSERT_EQ(QVImageFormatGetPreviews(url.ref, kQVPreviewRequestedSize, &size, nullptr, &doc), 0);
    const uint64_t read = BytesRead() - before;
    ASSERT_NE(doc, nullptr);
    QVImageRef image = QVDocGetIntermediatePreview(doc);
    ASSERT_NE(image, nullptr) << "the embedded JPEG serves 512 x 512";
    EXPECT_GE(QVImageGetWidth(image), 512);
    EXPECT_LT(QVImageGetWidth(image), 1536) << "decoded at a reduced scale";
    if (pass == 1) {
      EXPECT_GE(read, preview.size()) << "the counter sees the embedded JPEG read";
      EXPECT_LT(read, uint64_t(kRawBytes / 8)) << "bytes read: " << read;
    }
    QVDocRelease(doc);
  }
}

}  // namespace

// A file without embedded previews falls back to a reader; the make the file names still wins
// over the raw library's short form of it.
TEST(PreviewRead, TheFilesMakeWinsOverTheReadersWhenNoPreviewServes) {
  ASSERT_FALSE(rawgenfixtures::Folder().empty()) << "rawgen.py could not write its files";
  const std::string file = rawgenfixtures::Folder() + "/minolta.mrw";
  previewtest::SetEngineFiles();
  DocFileURL url(file);
  for (int32_t kinds : {int32_t(kQVPreviewAny), int32_t(kQVPreviewMetaDataOnly)}) {
    QVDocRef doc = nullptr;
    ASSERT_EQ(QVImageFormatGetPreviews(url.ref, kinds, nullptr, nullptr, &doc), 0) << kinds;
    ASSERT_NE(doc, nullptr) << kinds;
    CFStringRef make = QVMetaDataGetMakeCopy(QVDocGetMetaData(doc));
    char text[64] = {};
    if (make) {
      CFStringGetCString(make, text, sizeof text, kCFStringEncodingUTF8);
      CFRelease(make);
    }
    EXPECT_STREQ(text, "Minolta Co., Ltd.") << kinds;
    QVDocRelease(doc);
  }
}
