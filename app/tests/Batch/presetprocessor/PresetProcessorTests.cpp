// The settings service's preset processor: a photo's pixels with a preset rendered brighter,
// the depth asked (8 converted, 16 kept), the size bounded by the edge asked and by the cap, the
// resize module's settings as a second render at their size, the service handing the request to
// the processor it was started with, and refusals (no pixels, a preset of another usage, bytes
// that are no archive) as codes, never a crash.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "DevelopPresetSupport.h"
#include "GDBundleDocumentSize.h"
#include "GDStackSettings.h"
#include "HMHostConfig.h"
#include "HMImageDataProvider.h"
#include "HMPresetProcessor.h"
#include "QVImage.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVPreviewSvc.h"

namespace {

// A grey picture of the size, as 8-bit pixels (or 16 when asked).
QVImageRef Grey(int width, int height, int depth = 8) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(QColor(90, 90, 90));
  QVImageRef image = HMImageDataProvider::createImageFromPicture(picture);
  if (depth == 16 && image) {
    QVImageRef sixteen = nullptr;
    QVImageConvertToDepth(image, 16, &sixteen);
    QVImageRelease(image);
    image = sixteen;
  }
  return image;
}

double Mean(QVImageRef image) {
  QImage picture;
  if (QVPreviewSvc::pictureOfImage(image, &picture) != 0) return -1;
  double sum = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) sum += qGray(picture.pixel(x, y));
  return sum / (double(picture.width()) * picture.height());
}

class PresetProcessor : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0); }
  QVRef<HMPresetProcessor> fProcessor{new HMPresetProcessor()};
};

TEST_F(PresetProcessor, APresetAtTheDepthAndSizeAsked) {
  const QByteArray bright = apptest::ExposurePreset(1.0);
  ASSERT_FALSE(bright.isEmpty());
  const struct {
    int sourceDepth, depth, maxEdge, width, height, planeBytes;
  } cases[] = {{16, 8, 1024, 600, 400, 1},   // 16-bit rendered, asked at 8: converted
               {16, 16, 1024, 600, 400, 2},  // asked at 16: as rendered
               {8, 8, 300, 300, 200, 1},     // no larger than the edge asked
               {8, 8, 100000, 600, 400, 1}};
  for (const auto& c : cases) {
    QVImageRef source = Grey(600, 400, c.sourceDepth);
    ASSERT_NE(source, nullptr);
    QVNDApplyParams params;
    params.sourceImage = source;
    params.preset = bright;
    params.depth = c.depth;
    params.maxEdge = c.maxEdge;
    QVImageRef out = nullptr;
    ASSERT_EQ(fProcessor->apply(&params, out), 0) << c.depth << " " << c.maxEdge;
    ASSERT_NE(out, nullptr);
    const _QVRect bounds = QVImageGetBounds(out);
    EXPECT_EQ(bounds.width, c.width) << c.maxEdge;
    EXPECT_EQ(bounds.height, c.height) << c.maxEdge;
    EXPECT_EQ(params.filteredRect.width, c.width);
    EXPECT_EQ(QVImageGetPlaneBytes(out), c.planeBytes) << c.depth;
    EXPECT_GT(Mean(out), Mean(source) + 15) << "the preset's exposure";
    QVImageRelease(out);
    QVImageRelease(source);
  }
  // The cap: a huge source asked at any size comes back at most 4096 on its long edge.
  QVImageRef big = Grey(5000, 1000);
  QVNDApplyParams params;
  params.sourceImage = big;
  params.maxEdge = 9000;
  QVImageRef out = nullptr;
  ASSERT_EQ(fProcessor->apply(&params, out), 0);
  EXPECT_EQ(QVImageGetBounds(out).width, HMPresetProcessor::kMaxEdge);
  QVImageRelease(out);
  QVImageRelease(big);
}

TEST_F(PresetProcessor, TheResizeSettingsRenderASecondTimeAtTheirSize) {
  GDBundleDocumentSize bundle;
  bundle.setBaseSize(600, 400);
  GDBundleDocumentSize::ResizeData data = bundle.resizeData();
  data.type = kGDResizeLongEdge;
  data.width = 240;
  data.units = kDimPixels;
  bundle.setResizeData(data);
  CFDataRef archive = GDStackSettings::createArchive(bundle);
  ASSERT_NE(archive, nullptr);
  QVImageRef source = Grey(600, 400);
  QVNDApplyParams params;
  params.sourceImage = source;
  params.resizeSettings = QVQtCF::toByteArray(archive);
  CFRelease(archive);
  QVImageRef out = nullptr;
  ASSERT_EQ(fProcessor->apply(&params, out), 0);
  EXPECT_EQ(QVImageGetBounds(out).width, 240);
  EXPECT_EQ(QVImageGetBounds(out).height, 160);
  QVImageRelease(out);
  QVImageRelease(source);
}

TEST_F(PresetProcessor, RefusalsAreCodes) {
  QVImageRef source = Grey(64, 48);
  QVImageRef out = nullptr;
  EXPECT_EQ(fProcessor->apply(nullptr, out), 1005);
  QVNDApplyParams none;
  EXPECT_EQ(fProcessor->apply(&none, out), 1002) << "no pixels";
  QVNDApplyParams photoSettings;
  photoSettings.sourceImage = source;
  photoSettings.preset = apptest::ExposurePreset(1.0);
  photoSettings.presetUsage = 1;
  EXPECT_EQ(fProcessor->apply(&photoSettings, out), 1006) << "a photo's settings are no preset";
  QVNDApplyParams garbage;
  garbage.sourceImage = source;
  garbage.preset = QByteArray("not an archive");
  EXPECT_NE(fProcessor->apply(&garbage, out), 0);
  EXPECT_EQ(out, nullptr);
  QVImageRelease(source);
}

TEST_F(PresetProcessor, TheServiceRendersThroughItsProcessor) {
  QTemporaryDir home;
  QVRef<QVNDServiceParams> params(new QVNDServiceParams());
  params->fDatastoreLocation = QVQtPath(home.path() + "/NDService");
  QVImageRef out = nullptr;
  QVNDApplyParams request;
  QVImageRef source = Grey(120, 80);
  request.sourceImage = source;
  request.preset = apptest::ExposurePreset(1.0);
  ASSERT_EQ(QVNDService::sharedInstance()->initialize(params.get()), 0);
  EXPECT_EQ(QVNDService::sharedInstance()->renderWithPreset(&request, out), 1063) << "no processor given";
  QVNDService::shutdown();
  params->setPresetProcessor(fProcessor.get());
  ASSERT_EQ(QVNDService::sharedInstance()->initialize(params.get()), 0);
  ASSERT_EQ(QVNDService::sharedInstance()->renderWithPreset(&request, out), 0);
  EXPECT_GT(Mean(out), Mean(source) + 15);
  QVImageRelease(out);
  QVNDService::shutdown();
  QVImageRelease(source);
}

}  // namespace
