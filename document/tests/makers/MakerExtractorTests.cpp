// The Canon CR2, Nikon NEF and Sony ARW extractors on built files: which preview lands in
// which slot, the maker notes' lens, focus, ISO and colour space in the metadata, the log
// gate, and the faults that must not stop an extraction.
#include <gtest/gtest.h>

#include <cstring>

#include "CImageDoc.h"
#include "CImagePreviewExtractor.h"
#include "DocHandles.h"
#include "DocTestFiles.h"
#include "DocTestLog.h"
#include "MetaData.h"
#include "NikonMakerNote.h"
#include "PreviewTestSupport.h"
#include "QVColorProfile.h"
#include "QVImageFormat.h"
#include "QVMetaData.h"

namespace {

using previewtest::JpegBytes;
using previewtest::TiffBuilder;

// The shared extraction with the sidecar left unread, and what these tests ask of the result.
struct MakerExtracted : previewtest::Extracted {
  MakerExtracted(const std::string& name, const std::vector<uint8_t>& bytes, int32_t kinds)
      : Extracted(name, bytes, kinds | kQVPreviewNoSidecar) {}
  int32_t ColorSpace() const {
    int32_t code = 0;
    QVMetaDataGetColorSpace(Ref(Meta()), &code);
    return code;
  }
  // The larger preview: full size when the document has no size to compare with, else intermediate.
  QVImageRef Large() const {
    return doc->GetFullSizePreview() ? doc->GetFullSizePreview() : doc->GetIntermediatePreview();
  }
  static std::string Size(QVImageRef image) {
    return image ? std::to_string(QVImageGetWidth(image)) + "x" + std::to_string(QVImageGetHeight(image)) : "none";
  }
};

// A CR2: IFD0 with a 640x480 strip JPEG and the EXIF directory with a Canon maker note
// (camera settings naming the EF 50mm f/1.8, camera info with the orientation byte), IFD1
// with a 160x120 JPEG.
std::vector<uint8_t> Cr2File(uint8_t orientationByte) {
  TiffBuilder t;
  const int ifd0 = t.AddDir(), ifd1 = t.AddDir(), exif = t.AddDir(false), note = t.AddDir(false);
  const int big = t.AddBlob(JpegBytes(640, 480)), small = t.AddBlob(JpegBytes(160, 120));
  t.Ascii(ifd0, 271, "Canon");
  t.Ascii(ifd0, 272, "Canon EOS 80D");
  t.Short(ifd0, 259, {6});
  t.BlobPointer(ifd0, 273, big);
  t.Long(ifd0, 279, {uint32_t(JpegBytes(640, 480).size())});
  t.DirPointer(ifd0, 34665, {exif});
  t.DirPointer(exif, 37500, {note});
  std::vector<uint32_t> settings(46, 0);
  settings[22] = 1, settings[23] = 50, settings[24] = 50;
  t.Short(note, 0x0001, settings);
  std::vector<uint8_t> info(64, 0);
  info[48] = orientationByte;
  t.Bytes(note, 0x000D, 7, info);
  t.BlobPointer(ifd1, 513, small);
  t.Long(ifd1, 514, {uint32_t(JpegBytes(160, 120).size())});
  return t.Build();
}

}  // namespace

TEST(MakerExtractors, CanonCr2) {
  MakerExtracted thumb("photo.cr2", Cr2File(0), kQVPreviewThumbnail);
  ASSERT_EQ(thumb.result, 0);
  EXPECT_EQ(MakerExtracted::Size(thumb.doc->GetThumbnail()), "160x120");
  EXPECT_EQ(thumb.Large(), nullptr) << "IFD1 satisfied the request";
  EXPECT_EQ(thumb.Text(&MetaData::GetLensModelCopy), "Canon EF 50mm f/1.8");
  EXPECT_EQ(thumb.Text(&MetaData::GetLensMakeCopy), "Canon");

  // The camera-info orientation byte 1 is orientation 6: the landscape strip is turned.
  MakerExtracted turned("photo.cr2", Cr2File(1), kQVPreviewAny);
  ASSERT_EQ(turned.result, 0);
  QVMetaDataOrientation camera = 0;
  ASSERT_TRUE(turned.Meta()->GetCameraOrientation(&camera));
  EXPECT_EQ(camera, 6);
  EXPECT_EQ(MakerExtracted::Size(turned.Large()), "480x640");

  // Lines only from the image-format log level on, with the maker's prefix.
  for (int32_t level : {0, 2}) {
    QVImageFormatSetLogLevel(level);
    DocLogCapture log;
    MakerExtracted x("photo.cr2", Cr2File(0), kQVPreviewThumbnail);
    EXPECT_EQ(log.Lines("Canon extractor: found 2 IFD's"), level == 0 ? 0 : 1);
    EXPECT_EQ(log.Lines("Canon extractor: found small preview in IFD1. Size: 160x120"), level == 0 ? 0 : 1);
  }
  QVImageFormatSetLogLevel(0);
}

namespace {

// A NEF: IFD0 and its EXIF directory holding Nikon's maker note (its own big-endian TIFF with a
// 160x120 preview, colour space sRGB, ISO, serial, shutter count and enciphered lens data),
// and one SubIFD with a 640x480 JPEG at 513/514.
std::vector<uint8_t> NefFile(bool withMark = true) {
  const uint32_t count = 777;
  const std::string serial = "6012345";
  TiffBuilder inner(true);
  const int main = inner.AddDir(), previewDir = inner.AddDir(false);
  const std::vector<uint8_t> preview = JpegBytes(160, 120);
  inner.BlobPointer(previewDir, 0x0201, inner.AddBlob(preview));
  inner.Long(previewDir, 0x0202, {uint32_t(preview.size())});
  std::vector<uint8_t> lens(20, 0);
  std::memcpy(lens.data(), "0204", 4);
  const uint8_t lensBytes[] = {161, 0x40, 0x2D, 0x53, 0x2C, 0x3C, 0xCB};
  std::memcpy(lens.data() + 12, lensBytes, sizeof lensBytes);
  lens[10] = 40;
  nikon::decryptNikon(lens.data(), lens.size(), count, nikon::serialKeyFor("NIKON D5300", serial));
  inner.Short(main, 0x0002, {0, 800});
  inner.DirPointer(main, 0x0011, {previewDir});
  inner.Ascii(main, 0x001D, serial);
  inner.Short(main, 0x001E, {1});
  inner.Bytes(main, 0x0083, 1, {0x86});
  inner.Bytes(main, 0x0098, 7, lens);
  inner.Long(main, 0x00A7, {count});
  const std::vector<uint8_t> body = inner.Build();
  std::vector<uint8_t> note = {'N', 'i', 'k', 'o', 'n', 0, 2, 0x10, 0, 0};
  if (!withMark) note[0] = 'X';
  note.insert(note.end(), body.begin(), body.end());

  TiffBuilder t;
  const int ifd0 = t.AddDir(), exif = t.AddDir(false), sub = t.AddDir(false);
  const int noteBlob = t.AddBlob(note), big = t.AddBlob(JpegBytes(640, 480));
  t.Ascii(ifd0, 271, "NIKON CORPORATION");
  t.Ascii(ifd0, 272, "NIKON D5300");
  t.DirPointer(ifd0, 330, {sub});
  t.DirPointer(ifd0, 34665, {exif});
  t.BlobEntry(exif, 37500, 7, noteBlob, uint32_t(note.size()));
  t.BlobPointer(sub, 513, big);
  t.Long(sub, 514, {uint32_t(JpegBytes(640, 480).size())});
  return t.Build();
}

}  // namespace

TEST(MakerExtractors, NikonNef) {
  MakerExtracted thumb("photo.nef", NefFile(), kQVPreviewThumbnail);
  ASSERT_EQ(thumb.result, 0);
  EXPECT_EQ(MakerExtracted::Size(thumb.doc->GetThumbnail()), "160x120") << "the maker note's preview";
  EXPECT_EQ(thumb.Large(), nullptr);
  EXPECT_EQ(thumb.Text(&MetaData::GetLensModelCopy), "Nikon AF-P DX Nikkor 18-55mm f/3.5-5.6G");
  EXPECT_EQ(thumb.Text(&MetaData::GetLensMakeCopy), "Nikon");
  EXPECT_EQ(thumb.Text(&MetaData::GetCameraSerialNumberCopy), "6012345");
  int32_t iso = 0;
  EXPECT_TRUE(thumb.Meta()->GetISO(&iso));
  EXPECT_EQ(iso, 800);
  float focus = 0;
  ASSERT_TRUE(thumb.Meta()->GetFocusDistance(&focus));
  EXPECT_NEAR(focus, 0.1f, 1e-5);
  EXPECT_EQ(thumb.ColorSpace(), int32_t(kQVColorProfileStandardSRGB));

  MakerExtracted underscore("_photo.nef", NefFile(), kQVPreviewThumbnail);
  EXPECT_EQ(underscore.ColorSpace(), int32_t(kQVColorProfileStandardAdobeRGB1998));

  MakerExtracted full("photo.nef", NefFile(), kQVPreviewAny);
  ASSERT_EQ(full.result, 0);
  EXPECT_EQ(MakerExtracted::Size(full.Large()), "640x480") << "the SubIFD's preview";

  // A maker note without Nikon's mark gives no maker-note data and no failure.
  MakerExtracted unmarked("photo.nef", NefFile(false), kQVPreviewThumbnail);
  ASSERT_EQ(unmarked.result, 0);
  EXPECT_EQ(unmarked.Text(&MetaData::GetLensModelCopy), "");
  EXPECT_EQ(MakerExtracted::Size(unmarked.Large()), "640x480");
}

namespace {

struct ArwSpec {
  std::string model = "ILCE-7M3";
  bool focal = true;
  bool a100Offsets = false;
};

// An ARW: IFD0, the EXIF directory (focal length 50 mm) with Sony's maker note (focus position
// 96, E-mount lens 32784, enciphered) and IFD1 with a 160x120 JPEG at 513/514.
std::vector<uint8_t> ArwFile(const ArwSpec& spec) {
  auto encipher = [](std::vector<uint8_t> b) {
    for (uint8_t& v : b)
      if (v < 249) v = uint8_t((unsigned(v) * v * v) % 249);
    return b;
  };
  std::vector<uint8_t> b9402(64, 0), b940C(16, 0);
  b9402[45] = 96;
  b940C[9] = 0x10, b940C[10] = 0x80;
  TiffBuilder t;
  const int ifd0 = t.AddDir(), ifd1 = t.AddDir(), exif = t.AddDir(false), note = t.AddDir(false);
  const int pad = spec.a100Offsets ? t.AddBlob(std::vector<uint8_t>(0x10000, 0)) : -1;
  (void)pad;
  const std::vector<uint8_t> jpeg = JpegBytes(160, 120);
  const int small = t.AddBlob(jpeg);
  t.Ascii(ifd0, 271, "SONY");
  t.Ascii(ifd0, 272, spec.model);
  t.DirPointer(ifd0, 34665, {exif});
  if (spec.focal) t.Rational(exif, 37386, {{50, 1}});
  t.DirPointer(exif, 37500, {note});
  t.Bytes(note, 0x9402, 7, encipher(b9402));
  t.Bytes(note, 0x940C, 7, encipher(b940C));
  t.BlobPointer(ifd1, 513, small, spec.a100Offsets ? -0x10000 : 0);
  t.Long(ifd1, 514, {uint32_t(jpeg.size())});
  return t.Build();
}

}  // namespace

TEST(MakerExtractors, SonyArw) {
  struct Case {
    const char* what;
    const char* name;
    ArwSpec spec;
    float focus;
    int32_t colorSpace;
  } cases[] = {
      {"focus and lens", "photo.arw", {}, 0.15f, int32_t(kQVColorProfileStandardSRGB)},
      {"no focal length: no focus distance, previews still",
       "photo.arw",
       {.focal = false},
       0.0f,
       int32_t(kQVColorProfileStandardSRGB)},
      {"a leading underscore", "_photo.arw", {}, 0.15f, int32_t(kQVColorProfileStandardAdobeRGB1998)},
      {"the A100's offsets",
       "photo.arw",
       {.model = "DSLR-A100", .a100Offsets = true},
       0.15f,
       int32_t(kQVColorProfileStandardSRGB)},
  };
  for (const Case& c : cases) {
    MakerExtracted x(c.name, ArwFile(c.spec), kQVPreviewThumbnail);
    ASSERT_EQ(x.result, 0) << c.what;
    EXPECT_EQ(MakerExtracted::Size(x.doc->GetThumbnail()), "160x120") << c.what;
    float focus = 0;
    EXPECT_EQ(x.Meta()->GetFocusDistance(&focus), c.focus > 0) << c.what;
    if (c.focus > 0) { EXPECT_NEAR(focus, c.focus, 1e-5) << c.what; }
    EXPECT_EQ(x.Text(&MetaData::GetLensModelCopy), "Sony E 16mm f/2.8") << c.what;
    EXPECT_EQ(x.ColorSpace(), c.colorSpace) << c.what;
  }
}
