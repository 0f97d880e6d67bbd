// Print pixels: the intents, the render requests of printing and preview, the working space
// converted to sRGB or to a printer profile as Little CMS converts it, and a catalogued photo
// rendered at full size for the printer.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <QColorSpace>
#include <QDir>
#include <QImage>

#include <cstdlib>
#include <vector>

#include "CatalogueSuite.h"
#include "GDBundleDocumentSize.h"
#include "GDPhotoSettingsCache.h"
#include "GDStackSettings.h"
#include "HMExportSharpeningParams.h"
#include "HMExportSharpeningParamsStyleFactory.h"
#include "PresetServiceSupport.h"
#include "QVColorProfile.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVExploreService.h"
#include "QVPrintController.h"
#include "QVPrintViewItem.h"
#include "QVProduct.h"
#include "QVQtCF.h"

namespace {

constexpr int kPatches = 5;
const uint16_t kPatchRgb[kPatches][3] = {
    {65535, 0, 0}, {0, 52000, 9000}, {12000, 20000, 60000}, {32768, 32768, 32768}, {60000, 58000, 3000}};

QVImageRef WorkingSpacePatches() {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2({0, 0, kPatches, 1}, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image),
            0);
  std::vector<uint16_t> row;
  for (const auto& rgb : kPatchRgb) row.insert(row.end(), rgb, rgb + 3);
  EXPECT_EQ(QVImageWrite(image, {0, 0, kPatches, 1}, 0, 2, row.data(), int64_t(row.size() * 2)), 0);
  return image;
}

std::vector<uint16_t> Row(QVImageRef image) {
  std::vector<uint16_t> row(kPatches * 3);
  EXPECT_EQ(QVImageRead(image, {0, 0, kPatches, 1}, 0, 2, row.data(), int64_t(row.size() * 2)), 0);
  return row;
}

// What Little CMS itself makes of the patches between the two profiles.
std::vector<uint16_t> LittleCms(QVColorProfileRef from, QVColorProfileRef to, int intent) {
  cmsHTRANSFORM transform =
      cmsCreateTransform(QVColorProfileGetNativeProfile(from), TYPE_RGB_16, QVColorProfileGetNativeProfile(to),
                         TYPE_RGB_16, intent, 0);
  EXPECT_NE(transform, nullptr);
  std::vector<uint16_t> in;
  for (const auto& rgb : kPatchRgb) in.insert(in.end(), rgb, rgb + 3);
  std::vector<uint16_t> out(in.size());
  cmsDoTransform(transform, in.data(), out.data(), kPatches);
  cmsDeleteTransform(transform);
  return out;
}

TEST(PrintPixels, IntentsAndRenderRequests) {
  EXPECT_EQ(QVPrintController::printIntentProfile(kQVPrintIntentPerceptual), kQVColorProfileRenderIntentPerceptual);
  EXPECT_EQ(QVPrintController::printIntentProfile(kQVPrintIntentRelativeColorimetric),
            kQVColorProfileRenderIntentRelative);
  QVPrintController controller(nullptr, nullptr);
  controller.setDisplayProfile(QStringLiteral("Screen"));
  QVCoreStackCreateImageParams preview;
  controller.createImageParams(preview);
  EXPECT_EQ(preview.renderID(), QStringLiteral("print_display"));
  EXPECT_FLOAT_EQ(preview.scale(), 0.3f);
  EXPECT_TRUE(preview.applyDisplayProfile);
  EXPECT_EQ(preview.displayProfileName, QStringLiteral("Screen"));
  controller.setPrinting(true);
  QVCoreStackCreateImageParams printing;
  controller.createImageParams(printing);
  EXPECT_EQ(printing.renderID(), QStringLiteral("print_printing"));
  EXPECT_FLOAT_EQ(printing.scale(), 1.0f);
  EXPECT_FALSE(printing.applyDisplayProfile);
}

TEST(PrintPixels, WorkingSpaceToThePrinterAsLittleCmsConverts) {
  // The installed profiles, which a printer profile is chosen from by its name.
  ASSERT_EQ(QVColorProfileInitialize(QVProductGetProduct(CFSTR("Zelk Lumora"), nullptr)), 0);
  QVColorProfileRef pp22 = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  QVColorProfileRef adobe = nullptr;
  ASSERT_EQ(QVColorProfileCreateWithName(CFSTR("Adobe RGB (1998)"), &adobe), 0);
  ASSERT_TRUE(pp22 && srgb && adobe);
  const struct {
    const char* profile;  // the printer profile chosen; empty: the printer manages colour
    QVPrintIntent intent;
    QVColorProfileRef target;
    int cmsIntent;
  } cases[] = {
      {"", kQVPrintIntentPerceptual, srgb, INTENT_PERCEPTUAL},
      {"", kQVPrintIntentRelativeColorimetric, srgb, INTENT_RELATIVE_COLORIMETRIC},
      {"Adobe RGB (1998)", kQVPrintIntentPerceptual, adobe, INTENT_PERCEPTUAL},
      {"Adobe RGB (1998)", kQVPrintIntentRelativeColorimetric, adobe, INTENT_RELATIVE_COLORIMETRIC},
  };
  QVImageRef patches = WorkingSpacePatches();
  for (const auto& c : cases) {
    QVPrintController controller(nullptr, nullptr);
    controller.setPrintColorProfile(QString::fromLatin1(c.profile));
    controller.setPrintIntent(c.intent);
    EXPECT_EQ(controller.printerManagedColor(), *c.profile == 0);
    QVImageRef out = nullptr;
    ASSERT_EQ(controller.createPixelsWithPrinterProfileApplied(patches, out), 0) << c.profile;
    const std::vector<uint16_t> got = Row(out);
    const std::vector<uint16_t> want = LittleCms(pp22, c.target, c.cmsIntent);
    // Within one step of eight bits: the core's transform keeps its own precision near the gamut's edge.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 257) << c.profile << " sample " << i;
    // Out of gamut red is clipped in sRGB: the conversion did happen.
    if (c.target == srgb) EXPECT_LT(got[1] + got[2], 2000u);
    QVImageRelease(out);
  }
  // A printer profile that is not installed fails the photo instead of printing it in sRGB.
  QVPrintController missing(nullptr, nullptr);
  missing.setPrintColorProfile(QStringLiteral("No Such Printer Profile"));
  QVImageRef out = nullptr;
  EXPECT_EQ(missing.createPixelsWithPrinterProfileApplied(patches, out), 1002);
  EXPECT_EQ(out, nullptr);

  // Pixels already in the working space pass through; others are converted into it.
  QVImageRef same = nullptr;
  ASSERT_EQ(QVPrintController::createProphoto22Pixels(pp22, patches, same), 0);
  EXPECT_EQ(same, patches);
  QVImageRelease(same);
  QVImageRef converted = nullptr;
  ASSERT_EQ(QVPrintController::createProphoto22Pixels(srgb, patches, converted), 0);
  EXPECT_NE(converted, patches);
  EXPECT_NE(Row(converted), Row(patches));
  QVImageRelease(converted);
  QVImageRelease(patches);
  QVColorProfileRelease(adobe);
  QVColorProfileRelease(srgb);
  QVColorProfileRelease(pp22);
}

class PrintPixelsRender : public apptest::CatalogueSuite {};

TEST_F(PrintPixelsRender, ACataloguedPhotoAtFullSizeInSrgb) {
  ASSERT_TRUE(sStarted);
  const QString path = QDir(sDir->path()).filePath("patch.jpg");
  QImage source(300, 200, QImage::Format_RGB32);
  source.fill(QColor(200, 90, 40));
  ASSERT_TRUE(source.save(path, "JPEG", 95));
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0);
  QVPrintController controller(nullptr, nullptr);
  ASSERT_EQ(controller.loadKeys({key}, key), 0);
  QVPrintViewItem* item = controller.viewItems().find(key);
  ASSERT_NE(item, nullptr);
  controller.setPrinting(true);
  QImage picture;
  ASSERT_EQ(controller.printItemPrinter(item, nullptr, picture), 0);
  EXPECT_EQ(picture.size(), QSize(300, 200));
  EXPECT_EQ(picture.colorSpace(), QColorSpace(QColorSpace::SRgb));
  const QColor centre = picture.pixelColor(150, 100);
  EXPECT_NEAR(centre.red(), 200, 4);
  EXPECT_NEAR(centre.green(), 90, 4);
  EXPECT_NEAR(centre.blue(), 40, 4);

  // The photo's own resize settings size it before it reaches the printer.
  GDBundleDocumentSize half(int64_t(64) << 30);
  half.setResizeData({kGDResizePercentage, DimUnits(4), 50, 50});
  QVQtCF::Ref<CFDataRef> settings(GDStackSettings::createArchive(half));
  ASSERT_NE(settings.get(), nullptr);
  GDPhotoSettingsCache::sharedInstance()->setSettingForPhoto(item->globalID, settings.get(), false);
  QImage resized;
  ASSERT_EQ(controller.printItemPrinter(item, nullptr, resized), 0);
  EXPECT_EQ(resized.size(), QSize(150, 100));
  EXPECT_NEAR(resized.pixelColor(75, 50).red(), 200, 4);
  GDPhotoSettingsCache::sharedInstance()->removeSettingForPhoto(item->globalID);

  // A sharpening style that cannot be had fails the photo: no pixels, not unsharpened ones.
  for (const char* style : {"", "5b0c4a1e-0000-4000-8000-000000000000"}) {
    controller.setSharpeningPreset(true, QString::fromLatin1(style));
    QImage unsharpened;
    EXPECT_NE(controller.printItemPrinter(item, nullptr, unsharpened), 0) << style;
    EXPECT_TRUE(unsharpened.isNull()) << style;
  }
  controller.setSharpeningPreset(false, QString());

  // A key the catalogue does not know gives no pixels and says why.
  QVRef<QVPrintViewItem> unknown(new QVPrintViewItem());
  unknown->key = QVExploreKey(1, 987654);
  QImage none;
  EXPECT_NE(controller.printItemPrinter(unknown.get(), nullptr, none), 0);
  EXPECT_TRUE(none.isNull());
}

TEST_F(PrintPixelsRender, SharpeningWithAStyleRaisesTheEdge) {
  ASSERT_TRUE(sStarted);
  ASSERT_EQ(presettest::StartPresetService(), 0);
  QVRef<HMExportSharpeningParams> style(new HMExportSharpeningParams());
  style->setAmount(200);
  style->setRadius(2.0);
  style->setThreshold(0);
  style->setStyleName("Print Edge");
  ASSERT_EQ(HMExportSharpeningParamsStyleFactory::saveStyle(style.get(), false), 0);

  const QString path = QDir(sDir->path()).filePath("edge.png");
  QImage source(120, 80, QImage::Format_RGB32);
  source.fill(QColor(70, 70, 70));
  for (int y = 0; y < 80; ++y)
    for (int x = 60; x < 120; ++x) source.setPixelColor(x, y, QColor(170, 170, 170));
  ASSERT_TRUE(source.save(path, "PNG"));
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0);
  QVPrintController controller(nullptr, nullptr);
  ASSERT_EQ(controller.loadKeys({key}, key), 0);
  controller.setPrinting(true);
  QImage plain, sharp;
  ASSERT_EQ(controller.printItemPrinter(controller.viewItems().find(key), nullptr, plain), 0);
  controller.setSharpeningPreset(true, QString::fromStdString(style->styleGuid()));
  ASSERT_EQ(controller.printItemPrinter(controller.viewItems().find(key), nullptr, sharp), 0);
  ASSERT_EQ(sharp.size(), plain.size());
  // Darker just before the edge and lighter just after it; flat far from it.
  EXPECT_LT(sharp.pixelColor(58, 40).red() + 6, plain.pixelColor(58, 40).red());
  EXPECT_GT(sharp.pixelColor(61, 40).red(), plain.pixelColor(61, 40).red() + 6);
  EXPECT_NEAR(sharp.pixelColor(10, 40).red(), plain.pixelColor(10, 40).red(), 2);
  presettest::StopPresetService();
}

}  // namespace
