// The GoPro and layered photo document extractors: GoPro files give metadata only, whatever is
// asked; a layered photo document gives its thumbnail resource, its composite at the requested
// size or whole, and is turned once by its orientation.
#include <gtest/gtest.h>

#include <string>

#include "CImageDoc.h"
#include "CImageLayer.h"
#include "MetaData.h"
#include "PreviewTestSupport.h"
#include "QVImageFormat.h"
#include "QVImageFormatCalls.h"

namespace {

using previewtest::JpegBytes;
using previewtest::TiffBuilder;

// Gives "none" for a null image before any width or height is asked, so an empty preview slot can
// be compared as text in the same way as a filled one.
std::string SizeOf(QVImageRef image) {
  return image ? std::to_string(QVImageGetWidth(image)) + "x" + std::to_string(QVImageGetHeight(image)) : "none";
}

// The rating stands nowhere else in the built file, so reading 3 back shows that the XMP packet
// itself was parsed.
const char kGoProXmp[] =
    "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
    "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
    "xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmp:Rating='3'/></rdf:RDF></x:xmpmeta><?xpacket end='w'?>";

// A GoPro raw file: IFD0 with a strip JPEG (never taken), EXIF, GPS and XMP.
std::vector<uint8_t> GprFile() {
  TiffBuilder t;
  // The EXIF and GPS directories hang off IFD0 through the pointer entries 34665 and 34853 added
  // below. Without those entries the ISO and the coordinates could not be reached.
  const int ifd0 = t.AddDir(), exif = t.AddDir(false), gps = t.AddDir(false);
  t.Ascii(ifd0, 271, "GoPro");
  t.Ascii(ifd0, 272, "HERO9 Black");
  const std::vector<uint8_t> jpeg = JpegBytes(320, 240);
  // Compression 7 is JPEG, and entries 273 and 279 give the strip's offset and length. The file
  // thus really holds a 320x240 picture, and the null previews in the test mean it was passed
  // over, not that there was nothing to find.
  t.Short(ifd0, 259, {7});
  t.BlobPointer(ifd0, 273, t.AddBlob(jpeg));
  t.Long(ifd0, 279, {uint32_t(jpeg.size())});
  t.DirPointer(ifd0, 34665, {exif});
  t.DirPointer(ifd0, 34853, {gps});
  t.Short(exif, 34855, {100});
  t.Ascii(gps, 1, "N");
  // Degrees, minutes and seconds as three rationals: 48/1, 51/1, 30/1 is 48°51'30". The test
  // checks the first numerator, 48.
  t.Rational(gps, 2, {{48, 1}, {51, 1}, {30, 1}});
  t.Ascii(gps, 3, "E");
  t.Rational(gps, 4, {{2, 1}, {21, 1}, {0, 1}});
  const std::string xmp = kGoProXmp;
  t.BlobEntry(ifd0, 700, 1, t.AddBlob(std::vector<uint8_t>(xmp.begin(), xmp.end())), uint32_t(xmp.size()));
  return t.Build();
}

}  // namespace

TEST(GoProExtractor, MetadataOnlyWhateverIsAsked) {
  for (int32_t kinds : {kQVPreviewAny, kQVPreviewThumbnail, kQVPreviewFullSize, kQVPreviewMetaDataOnly}) {
    previewtest::Extracted x("clip.gpr", GprFile(), kinds | kQVPreviewNoSidecar);
    ASSERT_EQ(x.result, 0) << kinds;
    ASSERT_TRUE(x.doc);
    EXPECT_EQ(x.doc->GetThumbnail(), nullptr) << kinds;
    EXPECT_EQ(x.doc->GetIntermediatePreview(), nullptr) << kinds;
    EXPECT_EQ(x.doc->GetFullSizePreview(), nullptr) << kinds;
    EXPECT_EQ(x.Text(&MetaData::GetModelCopy), "HERO9 Black");
    // Both start at 0, a value the file does not hold, so a getter that returns true without
    // writing its result still fails.
    int32_t iso = 0, rating = 0;
    EXPECT_TRUE(x.Meta()->GetISO(&iso));
    EXPECT_EQ(iso, 100);
    EXPECT_TRUE(x.Meta()->GetRating(&rating));
    EXPECT_EQ(rating, 3);
    _QVGPSCoordinate latitude{};
    EXPECT_TRUE(x.Meta()->GetGPSLatitude(&latitude));
    EXPECT_EQ(latitude.degrees.numerator, 48);
  }
}

namespace {

// A layered photo document of 320x240 with one layer, a composite (hence a 160x120 thumbnail
// resource) and the camera orientation given.
std::string WriteLayeredPhoto(const DocTempFolder& folder, int32_t cameraOrientation) {
  QVRef<CImageDoc> doc(new CImageDoc);
  const _QVRect bounds{0, 0, 320, 240};
  doc->SetImageBounds(bounds);
  doc->SetImageMode(kQVColorSpaceRGB, 8);
  doc->fPlanes = 3;
  doc->SetMetaData(QVRef<MetaData>(new MetaData).get());
  // Orientation 0 leaves the value unset instead of storing a zero. The metadata object must
  // already be attached, because it is reached through the document.
  if (cameraOrientation) doc->GetMetaData()->SetCameraOrientation(cameraOrientation);
  std::vector<uint8_t> samples(size_t(320) * 240 * 3);
  // The product wraps at 256: sample 36 is 252 and sample 37 is 259 - 256 = 3.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint8_t(i * 7);
  CImageLayer* layer = doc->AddLayer(CFSTR("Photo"), bounds, false, 0, 0, 0);
  layer->CreateImage();
  // The samples are interleaved, three bytes per pixel, so one row is 320 * 3 = 960 bytes. The
  // composite below takes the same buffer with the same stride.
  QVImageWrite(layer->GetImage(), bounds, 0, 2, samples.data(), 320 * 3);
  QVImageRef composite = nullptr;
  QVImageCreateWithParams2(bounds, 8, 3, kQVColorSpaceRGB, 0, 1, &composite);
  QVImageWrite(composite, bounds, 0, 2, samples.data(), 320 * 3);
  doc->SetCompositeImage(composite);
  QVImageRelease(composite);
  const std::string path = folder.path + "/photo.qvphoto";
  DocFileURL url(path);
  // EXPECT and not ASSERT, since gtest's fatal assertions need a function returning void. A failed
  // save is recorded and the path is returned all the same.
  EXPECT_EQ(QVImageFormatSaveDoc(url.ref, kQVImageFormatQVPhoto, nullptr, DocRef(doc.get()), nullptr), 0);
  return path;
}

// Runs one extraction in its constructor and keeps the outcome, so a test can check the result
// code before touching the document. The pointer starts null, so doc is empty if the extractor
// hands nothing back.
struct LayeredExtracted {
  LayeredExtracted(const std::string& path, int32_t kinds, _QVSize size = {0, 0}) {
    DocFileURL url(path);
    QVRef<CImageFormatOptions> options(new CImageFormatOptions);
    options->fPreviewTypes = kinds | kQVPreviewNoSidecar;
    options->fRequestedPreviewSize = size;
    CImageDoc* out = nullptr;
    result = extractPreviews(url.ref, options.get(), nullptr, nullptr, &out);
    doc = QVRef<CImageDoc>(out);
  }
  int result = -99;
  QVRef<CImageDoc> doc;
};

}  // namespace

TEST(LayeredPhotoExtractor, SlotsByTheKindsAsked) {
  DocTempFolder folder;
  const std::string path = WriteLayeredPhoto(folder, 0);
  struct Case {
    int32_t kinds;
    _QVSize size;
    const char* thumbnail;
    const char* intermediate;
    const char* full;
  } cases[] = {
      {kQVPreviewThumbnail, {0, 0}, "160x120", "none", "none"},
      {kQVPreviewRequestedSize, {80, 60}, "none", "80x60", "none"},
      {kQVPreviewFullSize, {0, 0}, "none", "none", "320x240"},  // the file keeps its composite whole
  };
  // The file is written once and opened anew for each case. Every case names all three slots, so a
  // preview that was not asked for fails as surely as a missing one.
  for (const Case& c : cases) {
    LayeredExtracted x(path, c.kinds, c.size);
    ASSERT_EQ(x.result, 0) << c.kinds;
    ASSERT_TRUE(x.doc);
    EXPECT_EQ(SizeOf(x.doc->GetThumbnail()), c.thumbnail) << c.kinds;
    EXPECT_EQ(SizeOf(x.doc->GetIntermediatePreview()), c.intermediate) << c.kinds;
    EXPECT_EQ(SizeOf(x.doc->GetFullSizePreview()), c.full) << c.kinds;
  }
}

TEST(LayeredPhotoExtractor, CameraOrientationTurnsOnce) {
  DocTempFolder folder;
  const std::string path = WriteLayeredPhoto(folder, 6);
  LayeredExtracted x(path, kQVPreviewThumbnail);
  ASSERT_EQ(x.result, 0);
  ASSERT_TRUE(x.doc);
  // Orientation 6 is a quarter turn, which makes 160x120 into 120x160. A second turn would bring
  // back 160x120, so the size alone shows a double rotation.
  EXPECT_EQ(SizeOf(x.doc->GetThumbnail()), "120x160");
  QVMetaDataOrientation orientation = 0;
  EXPECT_TRUE(x.doc->GetMetaData()->GetOrientation(&orientation));
  // The orientation still reads 6 although the thumbnail is already turned, and the dimensions
  // below are the turned 240x320. The orientation value therefore does not tell whether the pixels
  // still need turning.
  EXPECT_EQ(orientation, 6);
  _QVSize size{0, 0};
  EXPECT_TRUE(x.doc->GetMetaData()->GetDimensions(&size));
  EXPECT_EQ(size.width, 240);
  EXPECT_EQ(size.height, 320);
}
