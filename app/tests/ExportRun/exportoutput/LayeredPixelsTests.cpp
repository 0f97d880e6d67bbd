// A catalogued layered PSD exported without a resize: every file looks like the photo's
// composite, the upper layer's transparent part showing the layer beneath (never black).
#include "ExportFolderSuite.h"
#include "HMExportRunner.h"
#include "QVDoc.h"
#include "QVExploreService.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVProgress.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace {

// The composite's 8-bit sRGB colour at (x, y) of the file as the program's reader decodes it (its
// composite, else its first layer); all -1 when it does not read.
std::array<int, 3> PixelOf(const QString& path, int x, int y) {
  std::array<int, 3> out{-1, -1, -1};
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path)));
  QVDocRef doc = nullptr;
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetAlwaysLoadComposite(options, 1);
  const int read = QVImageFormatCreateDocFromFile(url.get(), nullptr, options, &doc);
  QVImageFormatOptionsRelease(options);
  if (read != 0 || !doc) return out;
  QVImageRef image = QVDocGetCompositeOrFirstLayerImage(doc);
  const int32_t bytes = image ? QVImageGetPlaneBytes(image) : 0;
  if (image && (bytes == 1 || bytes == 2) && QVImageGetNumPlanes(image) >= 3) {
    const _QVRect bounds = QVImageGetBounds(image);
    const int32_t lo = QVImageGetLoPlane(image);
    std::vector<uint8_t> raw(size_t(bytes) * 3);
    if (QVImageRead(image, {bounds.x + x, bounds.y + y, 1, 1}, lo, lo + 2, raw.data(), bytes * 3) == 0)
      for (int c = 0; c < 3; ++c)
        out[size_t(c)] = bytes == 1 ? raw[size_t(c)] : (raw[size_t(c) * 2] | raw[size_t(c) * 2 + 1] << 8) >> 8;
  }
  QVDocRelease(doc);
  return out;
}

class LayeredPixels : public ExportFolderSuite {};

TEST_F(LayeredPixels, ALayeredPSDIsWrittenAsItsComposite) {
  // Two layers on a 101 x 55 canvas: an opaque background, and above it a soft blob on a layer
  // whose other pixels are transparent.
  const QString path = fSource + "/layers.psd";
  ASSERT_TRUE(QFile::copy(QStringLiteral(ZELK_TESTDATA_DIR "/psd/2layers.psd"), path));
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0);
  QVRef<HMExportPhoto> photo(new HMExportPhoto());
  photo->setExploreKey(key);
  // The file's own composite (ImageMagick's 'layers.psd[0]'): a green of the background where the
  // upper layer is transparent, the blob's pale yellow where it is opaque.
  const struct {
    int x, y;
    std::array<int, 3> colour;
  } points[] = {{30, 18, {95, 225, 37}}, {66, 28, {242, 243, 194}}};
  const struct {
    int type;
    const char* file;
  } formats[] = {{2, "layers.jpg"}, {8, "layers.png"}, {3, "layers.tif"}, {4, "layers.psd"}};
  for (const auto& f : formats) {
    SCOPED_TRACE(f.file);
    QVRef<HMExportParams2> params(new HMExportParams2());
    params->setName("Plain");
    params->setDest(HMExportParams2::kOtherFolder);
    params->setDestFolder(QVQtPath(fOut, true), true);
    params->setFileType(f.type);
    params->setSaveTo16Bit(false);
    params->setQuality(100);
    HMExportRunner::Shared shared;
    HMExportResult result;
    QVProgressRef progress = QVProgressCreate();
    const int err = HMExportRunner::exportPhoto(params.get(), photo.get(), shared, nullptr, progress, result,
                                                HMExportRunnerTurns::kAnyTurn, false);
    QVProgressRelease(progress);
    ASSERT_EQ(err, 0);
    const QString written = fOut + "/" + f.file;
    ASSERT_TRUE(QFile::exists(written)) << QDir(fOut).entryList().join(' ').toStdString();
    for (const auto& p : points) {
      const std::array<int, 3> got = PixelOf(written, p.x, p.y);
      for (int c = 0; c < 3; ++c)
        EXPECT_LE(std::abs(got[size_t(c)] - p.colour[size_t(c)]), 12)
            << p.x << "," << p.y << " channel " << c << ": " << got[size_t(c)];
    }
  }
}

}  // namespace
