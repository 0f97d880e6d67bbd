// An unedited photo exported in its own colour space: the file holds the photo's decoded pixels
// exactly as the reader gives them; an edit, a resize, sharpening, a watermark, another colour
// space, a turned photo or another depth still go through the render; a preset that keeps no
// metadata writes the same pixels as one that keeps it.
#include "ExportFolderSuite.h"
#include "HMConstants.h"
#include "HMExportResizeParams.h"
#include "HMExportRunner.h"
#include "HMExportSharpeningParams.h"
#include "HMExportWatermarkEntry.h"
#include "HMExportWatermarkParams.h"
#include "HMStackDocBuilder.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVExploreService.h"
#include "QVImageFormat.h"
#include "QVLayer.h"
#include "QVMetaData.h"
#include "QVProgress.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A file's pixels as the program's reader decodes them: 8-bit RGB rows, and the size.
struct Decoded {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool operator==(const Decoded& other) const {
    return width == other.width && height == other.height && rgb == other.rgb;
  }
};

// The reader's document of a file (one reference; null when it does not read).
QVDocRef ReadDoc(const QString& path) {
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path)));
  QVDocRef doc = nullptr;
  if (QVImageFormatCreateDocFromFile(url.get(), nullptr, nullptr, &doc) != 0) return nullptr;
  QVDocSetPath(doc, url.get());
  return doc;
}

Decoded Decode(const QString& path) {
  Decoded out;
  QVDocRef doc = ReadDoc(path);
  QVImageRef image = doc ? QVDocGetCompositeOrFirstLayerImage(doc) : nullptr;
  if (image && QVImageGetPlaneBytes(image) == 1 && QVImageGetNumPlanes(image) >= 3) {
    const _QVRect bounds = QVImageGetBounds(image);
    out.width = bounds.width;
    out.height = bounds.height;
    out.rgb.resize(size_t(bounds.width) * size_t(bounds.height) * 3);
    if (QVImageRead(image, bounds, 0, 2, out.rgb.data(), int64_t(bounds.width) * 3) != 0) out = Decoded();
  }
  if (doc) QVDocRelease(doc);
  return out;
}

// A file's colour samples (its first three planes) at the depth it holds them, with its size.
struct Samples {
  int width = 0, height = 0, bytes = 0;
  std::vector<uint8_t> data;
  bool operator==(const Samples& other) const {
    return width == other.width && height == other.height && bytes == other.bytes && data == other.data;
  }
};

Samples ReadSamples(const QString& path) {
  Samples out;
  QVDocRef doc = ReadDoc(path);
  QVImageRef image = doc ? QVDocGetCompositeOrFirstLayerImage(doc) : nullptr;
  if (image && QVImageGetNumPlanes(image) >= 3) {
    const _QVRect bounds = QVImageGetBounds(image);
    out.width = bounds.width;
    out.height = bounds.height;
    out.bytes = QVImageGetPlaneBytes(image);
    const int64_t rowBytes = int64_t(bounds.width) * 3 * out.bytes;
    out.data.resize(size_t(rowBytes) * size_t(bounds.height));
    if (QVImageRead(image, bounds, 0, 2, out.data.data(), rowBytes) != 0) out = Samples();
  }
  if (doc) QVDocRelease(doc);
  return out;
}

class SourcePixels : public ExportFolderSuite {
 protected:
  // A photo whose channels run through their levels across it (a render's round trip through the
  // working space moves some of them by a level), written by Qt in the format and catalogued.
  QVRef<HMExportPhoto> Gradient(const QString& name, const char* format) {
    QImage picture(256, 48, QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        picture.setPixelColor(x, y, QColor(x, (x * 7 + y * 5) % 256, (255 - x + y * 3) % 256));
    const QString path = fSource + "/" + name;
    EXPECT_TRUE(picture.save(path, format, 95));
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0);
    QVRef<HMExportPhoto> photo(new HMExportPhoto());
    photo->setExploreKey(key);
    return photo;
  }
  QVRef<HMExportParams2> Preset(const QString& pattern, int type) {
    QVRef<HMExportParams2> params(new HMExportParams2());
    params->setName("Plain");
    params->setDest(HMExportParams2::kOtherFolder);
    params->setDestFolder(QVQtPath(fOut, true), true);
    params->renameRules()->setEnabled(true);
    params->renameRules()->setRename(pattern);
    params->setFileType(type);
    params->setSaveTo16Bit(false);
    return params;
  }
  int Export(HMExportParams2* params, HMExportPhoto* photo, bool keepRender = false) {
    HMExportRunner::Shared shared;
    HMExportResult result;
    QVProgressRef progress = QVProgressCreate();
    const int err = HMExportRunner::exportPhoto(params, photo, shared, nullptr, progress, result,
                                                HMExportRunnerTurns::kAnyTurn, keepRender);
    QVProgressRelease(progress);
    return err;
  }

};

TEST_F(SourcePixels, AnUneditedPhotoIsWrittenWithItsOwnDecodedPixels) {
  // A JPEG photo written as TIFF and PNG (files that keep every level), and by a second preset
  // from the pixels the first one kept; another JPEG photo with a preset of its own.
  QVRef<HMExportPhoto> first = Gradient("IMG_0200.jpg", "JPEG");
  QVRef<HMExportPhoto> second = Gradient("IMG_0201.jpg", "JPEG");
  const Decoded firstSource = Decode(fSource + "/IMG_0200.jpg");
  const Decoded secondSource = Decode(fSource + "/IMG_0201.jpg");
  ASSERT_EQ(firstSource.width, 256);
  ASSERT_EQ(secondSource.width, 256);
  const struct {
    HMExportPhoto* photo;
    const Decoded* source;
    const char* pattern;
    int type;
    const char* file;
  } cases[] = {{first.get(), &firstSource, "{filename}-tif", 3, "IMG_0200-tif.tif"},
               {first.get(), &firstSource, "{filename}-png", 8, "IMG_0200-png.png"},
               {second.get(), &secondSource, "{filename}-png", 8, "IMG_0201-png.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    QVRef<HMExportParams2> params = Preset(c.pattern, c.type);
    ASSERT_EQ(Export(params.get(), c.photo, true), 0);
    const Decoded written = Decode(fOut + "/" + c.file);
    ASSERT_EQ(written.width, 256);
    EXPECT_TRUE(written == *c.source);
  }
  first->dropRender();
  second->dropRender();
  // A JPEG of it carries the photo's metadata and profile as the render's file does.
  QVRef<HMExportParams2> web = Preset("{filename}-web", 2);
  ASSERT_EQ(Export(web.get(), second.get()), 0);
  QVDocRef doc = ReadDoc(fOut + "/IMG_0201-web.jpg");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(QVDocGetBounds(doc).width, 256);
  ASSERT_NE(QVDocGetColorProfile(doc), nullptr);
  EXPECT_EQ(QVColorProfileGetStandard(QVDocGetColorProfile(doc)), kQVColorProfileStandardSRGB);
  QVMetaDataRef metadata = QVDocGetMetaData(doc);
  ASSERT_NE(metadata, nullptr);
  EXPECT_NE(QVMetaDataGetExportData(metadata), nullptr);
  QVDocRelease(doc);
}

TEST_F(SourcePixels, AnythingThatChangesThePixelsStillRendersThePhoto) {
  QVRef<HMExportPhoto> plain = Gradient("IMG_0210.jpg", "JPEG");
  const Decoded source = Decode(fSource + "/IMG_0210.jpg");
  ASSERT_EQ(source.width, 256);
  // The photo's own render, unedited: what an edit's road makes of it differs from its decode
  // somewhere (the round trip through the working space), which tells the roads apart below.
  QVRef<HMExportPhoto> edited = Gradient("IMG_0211.jpg", "JPEG");
  {
    HMStackDocBuilder builder;
    ASSERT_EQ(builder.loadDocLrMigration(edited->exploreKey(), nullptr, false), 0);
    PCStackDocCtrlr* made = nullptr;
    ASSERT_EQ(builder.createDocCtrlr(made), 0);
    QVRef<PCStackDocCtrlr> controller(made);
    ASSERT_TRUE(controller->localImageStackCtrlr(0)->colorToneBundle()->setExposure(0.5f));
    CFDataRef archive = nullptr;
    ASSERT_EQ(controller->createArchive(archive), 0);
    edited->setNDESettings(HMConstants::kQVKTZPluginIDProcess, archive);
    CFRelease(archive);
  }
  QVRef<HMExportParams2> sharpened = Preset("{filename}-sharp", 3);
  sharpened->sharpeningParams()->setEnabled(true);
  sharpened->sharpeningParams()->setAmount(100);
  sharpened->sharpeningParams()->setRadius(1.0);
  sharpened->sharpeningParams()->setThreshold(0);
  QVRef<HMExportParams2> stamped = Preset("{filename}-stamp", 3);
  // A logo (a text would need the fonts of a window system).
  QImage logo(32, 32, QImage::Format_ARGB32);
  logo.fill(QColor(255, 255, 255, 200));
  ASSERT_TRUE(logo.save(fDir.path() + "/logo.png"));
  QVRef<HMExportWatermarkEntry> stamp(new HMExportWatermarkEntry());
  stamp->setType(HMExportWatermarkEntry::kImage);
  stamp->setLogo(fDir.path() + "/logo.png", true);
  stamp->setOpacity(100);
  stamped->watermarkParams()->setEnabled(true);
  stamped->watermarkParams()->addEntry(stamp.get());
  QVRef<HMExportParams2> reduced = Preset("{filename}-small", 3);
  reduced->resizeParams()->setEnabled(true);
  reduced->resizeParams()->setType(HMExportResizeParams::kLongEdge);
  reduced->resizeParams()->setResizeByLongEdge(128);
  QVRef<HMExportParams2> adobe = Preset("{filename}-adobe", 3);
  adobe->setColorProfileName("Adobe RGB (1998)");
  QVRef<HMExportParams2> plainTiff = Preset("{filename}-edit", 3);
  const struct {
    const char* what;
    HMExportPhoto* photo;
    HMExportParams2* params;
    const char* file;
    int width;
  } cases[] = {{"an edit", edited.get(), plainTiff.get(), "IMG_0211-edit.tif", 256},
               {"sharpening", plain.get(), sharpened.get(), "IMG_0210-sharp.tif", 256},
               {"a watermark", plain.get(), stamped.get(), "IMG_0210-stamp.tif", 256},
               {"a resize", plain.get(), reduced.get(), "IMG_0210-small.tif", 128},
               {"another colour space", plain.get(), adobe.get(), "IMG_0210-adobe.tif", 256}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Export(c.params, c.photo), 0);
    const Decoded written = Decode(fOut + "/" + c.file);
    EXPECT_EQ(written.width, c.width);
    if (c.width == source.width) EXPECT_FALSE(written == source);
  }

  // The decision itself, over the photo's decoded document: only a plain preset of the file's
  // depth in the photo's own profile writes it as it is.
  QVDocRef decoded = ReadDoc(fSource + "/IMG_0210.jpg");
  ASSERT_NE(decoded, nullptr);
  QVDocRef turned = nullptr;
  ASSERT_EQ(QVDocCreateShallowCopy(decoded, &turned), 0);
  QVMetaDataRef rotated = QVMetaDataCreate();
  ASSERT_EQ(QVMetaDataSetOrientation(rotated, 6), 0);
  QVDocSetMetaData(turned, rotated);
  QVMetaDataRelease(rotated);
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  QVColorProfileRef adobeRGB = QVColorProfileCreateStandard(kQVColorProfileStandardAdobeRGB1998);
  QVRef<HMExportParams2> jpeg = Preset("", 2), tiff16 = Preset("", 3), psd = Preset("", 4), dng = Preset("", 9),
                         original = Preset("", 2), bare = Preset("", 2);
  tiff16->setSaveTo16Bit(true);
  original->setExportOriginal(true);
  bare->setEmbedMetadata(false);
  const struct {
    const char* what;
    HMExportParams2* params;
    bool edited;
    QVDocRef doc;
    QVColorProfileRef profile;
    bool writes;
  } decisions[] = {{"plain JPEG", jpeg.get(), false, decoded, srgb, true},
                   {"plain TIFF", plainTiff.get(), false, decoded, srgb, true},
                   {"an edit", jpeg.get(), true, decoded, srgb, false},
                   {"another profile", jpeg.get(), false, decoded, adobeRGB, false},
                   {"16 bits from 8", tiff16.get(), false, decoded, srgb, false},
                   {"a layered format", psd.get(), false, decoded, srgb, false},
                   {"DNG", dng.get(), false, decoded, srgb, false},
                   {"the original's bytes", original.get(), false, decoded, srgb, false},
                   {"no metadata", bare.get(), false, decoded, srgb, false},
                   {"sharpening", sharpened.get(), false, decoded, srgb, false},
                   {"a watermark", stamped.get(), false, decoded, srgb, false},
                   {"a resize", reduced.get(), false, decoded, srgb, false},
                   {"a turned photo", jpeg.get(), false, turned, srgb, false}};
  for (const auto& d : decisions) {
    SCOPED_TRACE(d.what);
    EXPECT_EQ(HMExportRunner::writesSourcePixels(d.params, d.edited, d.doc, d.profile), d.writes);
  }
  QVColorProfileRelease(srgb);
  QVColorProfileRelease(adobeRGB);
  QVDocRelease(turned);
  QVDocRelease(decoded);
}

TEST_F(SourcePixels, APresetThatKeepsNoMetadataWritesTheSamePixels) {
  // The render's road (another colour space than the photo's): with the metadata and without it,
  // at 8 and 16 bits, the files hold the same colour samples.
  QVRef<HMExportPhoto> photo = Gradient("IMG_0220.jpg", "JPEG");
  const struct {
    const char* what;
    int type;
    bool sixteen;
    const char* suffix;
  } cases[] = {{"8-bit TIFF", 3, false, "tif"}, {"16-bit TIFF", 3, true, "tif"}, {"JPEG", 2, false, "jpg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString kept = QStringLiteral("{filename}-kept-%1%2").arg(c.suffix).arg(c.sixteen ? 16 : 8);
    const QString bare = QStringLiteral("{filename}-bare-%1%2").arg(c.suffix).arg(c.sixteen ? 16 : 8);
    QVRef<HMExportParams2> withMetadata = Preset(kept, c.type), without = Preset(bare, c.type);
    for (HMExportParams2* params : {withMetadata.get(), without.get()}) {
      params->setColorProfileName("Adobe RGB (1998)");
      params->setSaveTo16Bit(c.sixteen);
    }
    without->setEmbedMetadata(false);
    ASSERT_EQ(Export(withMetadata.get(), photo.get()), 0);
    ASSERT_EQ(Export(without.get(), photo.get()), 0);
    const QString keptFile = fOut + "/IMG_0220-kept-" + c.suffix + (c.sixteen ? "16." : "8.") + c.suffix;
    const QString bareFile = fOut + "/IMG_0220-bare-" + c.suffix + (c.sixteen ? "16." : "8.") + c.suffix;
    const Samples a = ReadSamples(keptFile), b = ReadSamples(bareFile);
    ASSERT_EQ(a.width, 256);
    EXPECT_EQ(a.bytes, c.sixteen ? 2 : 1);
    EXPECT_TRUE(a == b);
  }
}

}  // namespace
