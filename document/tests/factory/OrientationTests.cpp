// Turning decoded images upright for every EXIF orientation, and the stored dimensions that
// follow a quarter turn.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CImageDoc.h"
#include "CImageFormat.h"
#include "MetaData.h"

namespace {

// The sides differ so that a quarter turn shows in the bounds, and with six distinct pixels no two
// of the eight orientations give the same picture.
constexpr int32_t kW = 3, kH = 2;

// A 3 x 2 image whose first channel numbers the pixels 1..6 in row order.
QVImageRef NumberedImage() {
  QVImageRef image = nullptr;
  EXPECT_EQ(
      QVImageCreateWithParams2(_QVRect{0, 0, kW, kH}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image), 0);
  // Rows are packed, three bytes to a pixel, so a row takes kW * 3 = 9 bytes. The other two
  // channels stay 0.
  std::vector<uint8_t> pixels(kW * kH * 3, 0);
  // Numbering starts at 1 so that a pixel which was never written, and reads 0, cannot pass for
  // the first one.
  for (int32_t i = 0; i < kW * kH; ++i) pixels[i * 3] = static_cast<uint8_t>(i + 1);
  EXPECT_EQ(QVImageWrite(image, _QVRect{0, 0, kW, kH}, 0, -1, pixels.data(), kW * 3), 0);
  return image;
}

// The size is taken from the image and not from kW and kH, since a turned image is 2 x 3. The
// result is in row order, the same order in which the expected list is built.
std::vector<int> FirstChannel(QVImageRef image) {
  const _QVRect b = QVImageGetBounds(image);
  std::vector<uint8_t> pixels(static_cast<size_t>(b.width) * b.height * 3);
  EXPECT_EQ(QVImageRead(image, b, 0, -1, pixels.data(), b.width * 3), 0);
  std::vector<int> out;
  for (size_t i = 0; i < pixels.size(); i += 3) out.push_back(pixels[i]);
  return out;
}

// The upright picture of stored pixel (x, y) by the EXIF definition of each orientation:
// the stored pixel that shows at upright position (u, v).
int StoredAt(int orientation, int u, int v) {
  // Values without a case of their own, here 0 and 1, keep the stored position.
  int x = u, y = v;
  switch (orientation) {
    case 2:
      x = kW - 1 - u;
      y = v;
      break;
    case 3:
      x = kW - 1 - u;
      y = kH - 1 - v;
      break;
    case 4:
      x = u;
      y = kH - 1 - v;
      break;
    // From here on the axes trade places: u runs over the stored rows (0..kH - 1) and v over the
    // stored columns (0..kW - 1), because the upright image is kH wide and kW high.
    case 5:
      x = v;
      y = u;
      break;
    // Upright (0, 0) takes stored x = 0, y = 1, which is pixel 4. The rows 1 2 3 / 4 5 6 come out
    // as 4 1 / 5 2 / 6 3.
    case 6:
      x = v;
      y = kH - 1 - u;
      break;
    case 7:
      x = kW - 1 - v;
      y = kH - 1 - u;
      break;
    // The opposite quarter turn to 6: upright (0, 0) takes stored x = 2, y = 0, which is pixel 3,
    // and the rows come out as 3 6 / 2 5 / 1 4.
    case 8:
      x = kW - 1 - v;
      y = u;
      break;
    default:
      break;
  }
  // The same numbering as in NumberedImage: row times width plus column, counted from 1.
  return y * kW + x + 1;
}

TEST(ImageFormatOrientation, EveryOrientationShowsUpright) {
  QVImageRef image = NumberedImage();
  // EXIF defines 1 to 8. The loop starts at 0 to show that an unset orientation is treated like 1.
  for (int orientation = 0; orientation <= 8; ++orientation) {
    QVImageRef upright = nullptr;
    ASSERT_EQ(CImageFormat::CreateOrientedImage(image, orientation, kQVImageDataSourceMemory, &upright), 0);
    const bool swaps = orientation >= 5;
    const _QVRect b = QVImageGetBounds(upright);
    EXPECT_EQ(b.width, swaps ? kH : kW) << orientation;
    EXPECT_EQ(b.height, swaps ? kW : kH) << orientation;
    std::vector<int> want;
    for (int v = 0; v < b.height; ++v)
      for (int u = 0; u < b.width; ++u) want.push_back(StoredAt(orientation, u, v));
    EXPECT_EQ(FirstChannel(upright), want) << "orientation " << orientation;
    if (orientation <= 1) {
      EXPECT_EQ(upright, image) << "the same image with one more reference";
    }
    // For orientations 0 and 1 this gives back the extra reference to the source image, for the
    // others it frees the new one. Either way the source still has its first reference for the
    // next round.
    QVImageRelease(upright);
  }
  // The output starts as a valid handle so that the check for null proves the failing call cleared
  // it. No reference is taken here.
  QVImageRef out = image;
  EXPECT_EQ(CImageFormat::CreateOrientedImage(nullptr, 6, kQVImageDataSourceMemory, &out), 1005);
  EXPECT_EQ(out, nullptr);
  QVImageRelease(image);
}

TEST(ImageFormatOrientation, OrientImageSetsLayerAndDocumentBounds) {
  QVRef<CImageDoc> doc(new CImageDoc);
  QVImageRef image = NumberedImage();
  CImageLayer* layer = doc->AddLayer(CFSTR("L"), _QVRect{0, 0, kW, kH}, false, 0, 0, -1);
  ASSERT_NE(layer, nullptr);
  layer->SetImage(image);
  doc->SetImageBounds(_QVRect{0, 0, kW, kH});
  // Orientation 8 is a quarter turn, so the 3 x 2 document must become 2 x 3 in its bounds, its
  // filter rectangle and its layer.
  ASSERT_EQ(CImageFormat::OrientImage(doc.get(), 8, kQVImageDataSourceMemory), 0);
  EXPECT_EQ(doc->GetWidth(), kH);
  EXPECT_EQ(doc->GetHeight(), kW);
  EXPECT_EQ(doc->fFilterRect.width, kH);
  // The image is fetched from the layer again because turning creates another image, while the
  // local handle is the test's own reference to the one passed in.
  EXPECT_EQ(QVImageGetBounds(layer->GetImage()).width, kH);
  QVImageRelease(image);
}

TEST(ImageFormatOrientation, StoredDimensionsSwapOnceForQuarterTurns) {
  // A swap is expected for 5 to 8 when the stored width exceeds the height. Stored 4000 x 6000
  // with orientation 6 counts as already turned, and a square has nothing to swap.
  struct Case {
    int orientation;
    _QVSize stored;
    bool swapped;
  } cases[] = {
      {6, {6000, 4000}, true},  {8, {6000, 4000}, true},  {5, {6000, 4000}, true},  {7, {6000, 4000}, true},
      {3, {6000, 4000}, false}, {6, {4000, 6000}, false}, {6, {4000, 4000}, false},
  };
  for (const Case& c : cases) {
    QVRef<CImageDoc> doc(new CImageDoc);
    QVRef<MetaData> meta(new MetaData);
    meta->SetDimensions(c.stored);
    doc->SetMetaData(meta.get());
    EXPECT_EQ(CImageFormat::OrientDimensions(doc.get(), c.orientation), c.swapped) << c.orientation;
    _QVSize now{};
    ASSERT_TRUE(meta->GetDimensions(&now));
    EXPECT_EQ(now.width, c.swapped ? c.stored.height : c.stored.width);
    // After the first call 6000 x 4000 has become 4000 x 6000, the same input as the portrait row
    // above, so repeating the call cannot turn the dimensions back.
    EXPECT_FALSE(CImageFormat::OrientDimensions(doc.get(), c.orientation)) << "a second call leaves them";
  }
  QVRef<CImageDoc> bare(new CImageDoc);
  EXPECT_FALSE(CImageFormat::OrientDimensions(bare.get(), 6)) << "no metadata";
}

}  // namespace

namespace {

TEST(ImageFormatMetaData, SyncForWriteFollowsTheDocument) {
  QVRef<CImageDoc> doc(new CImageDoc);
  QVRef<MetaData> meta(new MetaData);
  // Orientation and dimensions are deliberately at odds with the document's 300 x 200, so the
  // checks pass only if the sync overwrites them.
  meta->SetOrientation(6);
  meta->SetDimensions(_QVSize{10, 20});
  doc->SetMetaData(meta.get());
  doc->SetImageBounds(_QVRect{0, 0, 300, 200});
  doc->SetImageMode(2, 16);
  doc->fDensityUnit = 2;
  // The two densities differ so that a mix-up of X and Y would show.
  doc->fDensityX = 300;
  doc->fDensityY = 150;
  // The flag asks for the orientation to be reset to 1. If the old 6 stayed, a viewer would turn
  // pixels that are already upright.
  ASSERT_EQ(CImageFormat::SyncMetaDataForWrite(doc.get(), true), 0);
  QVMetaDataOrientation orientation = 0;
  EXPECT_TRUE(meta->GetOrientation(&orientation));
  EXPECT_EQ(orientation, 1);
  _QVSize size{};
  EXPECT_TRUE(meta->GetDimensions(&size));
  EXPECT_EQ(size.width, 300);
  EXPECT_EQ(size.height, 200);
  MetaDataModel* model = meta->GetModel();
  int32_t value = 0;
  EXPECT_TRUE(model->GetValueInt32(kQVMetaDataNameSpaceGlobal, CFSTR("ColorSpace"), &value));
  EXPECT_EQ(value, 0x73726762) << "no profile: 'srgb'";
  EXPECT_TRUE(model->GetValueInt32(kQVMetaDataNameSpaceGlobal, CFSTR("ResolutionUnit"), &value));
  EXPECT_EQ(value, 2);
  QVRational x{}, y{};
  EXPECT_TRUE(model->GetValueRational(kQVMetaDataNameSpaceGlobal, CFSTR("XResolution"), &x));
  EXPECT_TRUE(model->GetValueRational(kQVMetaDataNameSpaceGlobal, CFSTR("YResolution"), &y));
  // Only the quotient is compared, because 300/1 and 3000/10 are the same resolution and the
  // choice of denominator is left open.
  EXPECT_DOUBLE_EQ(double(x.numerator) / x.denominator, 300.0);
  EXPECT_DOUBLE_EQ(double(y.numerator) / y.denominator, 150.0);
  EXPECT_TRUE(model->GetValueInt32(kQVMetaDataNameSpaceGlobal, CFSTR("BitsPerSample"), &value));
  EXPECT_EQ(value, 16);

  // Orientation kept when not asked; a density unit outside 0..2 is refused.
  meta->SetOrientation(8);
  doc->fDensityUnit = 7;
  // The orientation is set to 8 beforehand, since a leftover 1 could not be told from a reset.
  EXPECT_EQ(CImageFormat::SyncMetaDataForWrite(doc.get(), false), 1005);
  EXPECT_TRUE(meta->GetOrientation(&orientation));
  EXPECT_EQ(orientation, 8);
}

}  // namespace

namespace {

TEST(ImageFormatMetaData, SidecarReadIntoTheDocumentsMetadata) {
  // mkdtemp writes the generated name over the trailing X characters, so the template has to be a
  // writable array and not a literal.
  char folder[] = "/tmp/vintrel-sidecar-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  setenv("ZELK_HOME", folder, 1);
  // The image itself is never created; its path only serves to find the sidecar, which has the
  // same base name with .xmp in place of .jpg.
  const std::string image = std::string(folder) + "/photo.jpg";
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(image.data()),
                                                         static_cast<CFIndex>(image.size()), false);
  QVRef<CImageDoc> doc(new CImageDoc);
  // Both absences count as success: a document without metadata, and then metadata without a
  // sidecar file.
  EXPECT_EQ(CImageFormat::ReadSidecarFile(url, doc.get()), 0) << "no metadata: nothing to read";
  QVRef<MetaData> meta(new MetaData);
  doc->SetMetaData(meta.get());
  EXPECT_EQ(CImageFormat::ReadSidecarFile(url, doc.get()), 0) << "no sidecar beside the image";

  const std::string sidecar = std::string(folder) + "/photo.xmp";
  FILE* f = fopen(sidecar.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs(
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
      "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"4\"/>"
      "</rdf:RDF></x:xmpmeta>",
      f);
  fclose(f);
  EXPECT_EQ(CImageFormat::ReadSidecarFile(url, doc.get()), 0);
  // The rating is asked for only after reconciling, so the test covers the two steps in this
  // order, reading first.
  EXPECT_EQ(CImageFormat::ReconcileMetaData(doc.get()), 0);
  int32_t rating = 0;
  EXPECT_TRUE(meta->GetRating(&rating));
  EXPECT_EQ(rating, 4);
  CFRelease(url);
  // rmdir removes only an empty folder, so the sidecar has to go first.
  unlink(sidecar.c_str());
  rmdir(folder);
}

}  // namespace
