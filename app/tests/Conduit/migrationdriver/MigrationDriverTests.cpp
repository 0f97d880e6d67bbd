// The conversion as a whole: a payload of every kind built into a settings archive that a photo's
// document loads back (develop, looks, crop in the displayed frame), and the host's copy read
// within bounds and scaled to the size the match needs.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "HMLrMigration.h"
#include "LRDataPayload.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreFilterRAWDecodeStage2.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"

namespace {

// Wraps plain doubles as variants, so the tone curve reaches the payload as a list of numbers
// while the values around it are text.
QVariantList DriverNumbers(std::initializer_list<double> values) {
  QVariantList list;
  for (double v : values) list << v;
  return list;
}

// A missing bundle or filter gives NaN, which equals nothing, so the float comparisons in the
// tests fail instead of following a null pointer.
float DriverParam(const QVCoreStackBundle* bundle, const char* filter, const char* key) {
  QVCoreStackItem* item = bundle ? bundle->stackItemWithClassID(QString::fromLatin1(filter)) : nullptr;
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return item ? item->paramFloat(name.get()) : NAN;
}

}  // namespace

TEST(MigrationDriver, APayloadOfEveryKindBecomesSettingsAPhotoLoads) {
  LRDataPayload payload;
  payload.crs = {{"Temperature", "4300"},
                 {"Tint", "8"},
                 {"isRaw", "true"},
                 {"Saturation", "20"},
                 {"EnableColorAdjustments", "true"},
                 {"HueAdjustmentOrange", "-40"},
                 {"ToneCurveName2012", "Custom"},
                 {"ToneCurvePV2012", DriverNumbers({0, 0, 64, 50, 192, 210, 255, 255})},
                 {"EnableSplitToning", "true"},
                 {"SplitToningHighlightHue", "40"},
                 {"SplitToningHighlightSaturation", "60"},
                 {"PostCropVignetteAmount", "-30"},
                 {"GrainAmount", "20"},
                 {"isCropped", "true"},
                 {"pixelWidth", "4000"},
                 {"pixelHeight", "3000"},
                 {"CropLeft", "0.1"},
                 {"CropTop", "0.2"},
                 {"CropRight", "0.9"},
                 {"CropBottom", "0.8"},
                 {"CropAngle", "0"}};
  // Orientation 6 is a quarter turn, so the stored 4000 × 3000 pixels are shown as 3000 × 4000 and
  // the crop has to turn with them.
  payload.xmp = {{"orientation", "6"}};
  QByteArray archive;
  // The null image means there is no reference to match the tone against, which is why the
  // exposure is still expected at 0 after loading.
  ASSERT_EQ(HMLrMigration::buildSettings(payload, true, QImage(), archive), 0);
  ASSERT_FALSE(archive.isEmpty());

  // The settings never turn the photo they are loaded on.
  EXPECT_FALSE(QString::fromUtf8(archive).contains(QStringLiteral("<key>orientation</key>")));
  // The photo's own document (4000 × 3000 stored, turned to 3000 × 4000) takes the settings.
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  // The canvas is given in stored pixels. The turn comes afterwards and before the load, because
  // the crop is checked in the displayed frame.
  doc->setCanvasRect100(_QVRectF{0, 0, 4000, 3000});
  ASSERT_EQ(doc->initializeWithEmptyLayer(), 0);
  ASSERT_EQ(doc->rotate(QVMetaDataOrientation(6), true, false), 0);
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(archive));
  ASSERT_EQ(doc->loadArchive(data.get()), 0);
  // The 6 was set by rotate above. Finding it again after loadArchive shows that loading left the
  // document's own turn alone.
  EXPECT_EQ(int(doc->orientation()), 6);
  PCStackCtrlr* stack = doc->localImageStackCtrlr(0);
  QVCoreStackBundleColorTone* tone = stack->colorToneBundle();
  ASSERT_NE(tone, nullptr);
  EXPECT_TRUE(tone->storedUseKelvin());
  EXPECT_FLOAT_EQ(tone->temperature(true), 4300.0f);
  EXPECT_FLOAT_EQ(tone->tint(true), 8.0f);
  EXPECT_FLOAT_EQ(tone->saturation(), 0.2f);
  EXPECT_FLOAT_EQ(tone->exposure(), 0.0f);  // no match: the tone stays
  QVCoreStackGroup* effects = stack->effectsGroup();
  ASSERT_NE(effects, nullptr);
  QStringList kinds;
  // The kinds are gathered in stack order and compared as a list, so a changed order fails just as
  // a missing bundle does. Film grain comes before split tone although the payload names split
  // toning first.
  for (int i = 0; i < effects->numBundles(); ++i) kinds << effects->bundleAtIndex(i)->classID();
  EXPECT_EQ(kinds, (QStringList{"color_adjustment", "tone_enhancer", "film_grain", "split_tone", "vignette"}));
  // Orange is index 1 of the per-colour keys, and hue uses half the scale: -40 / 100 / 2 = -0.2.
  // The vignette below is only divided by 100.
  EXPECT_FLOAT_EQ(DriverParam(effects->bundleWithClassID(QStringLiteral("color_adjustment")),
                              "QVCoreFilterColorEnhancer", "ColorEnhancerHue1"),
                  -0.2f);
  EXPECT_FLOAT_EQ(DriverParam(effects->bundleWithClassID(QStringLiteral("vignette")), "QVCoreFilterVignette",
                              "VignetteBrightness"),
                  -0.3f);
  QVCoreStackCropInfo crop;
  ASSERT_EQ(stack->cropInfo(crop), 0);
  // In stored pixels the crop spans x 400 to 3600 and y 600 to 2400. The quarter turn maps a
  // stored (x, y) to (3000 - y, x), so the displayed crop starts at (600, 400) and measures 1800 ×
  // 3200.
  EXPECT_NEAR(crop.rect.x, 600, 0.01);
  EXPECT_NEAR(crop.rect.y, 400, 0.01);
  EXPECT_NEAR(crop.rect.width, 1800, 0.01);
  EXPECT_NEAR(crop.rect.height, 3200, 0.01);
}

TEST(MigrationDriver, AnEmptyPayloadBuildsPlainSettings) {
  LRDataPayload payload;
  // Neither size can be used: one is not a plain number and the other is negative. The crop flag
  // alone must then neither make a crop nor fail the build.
  payload.crs = {{"pixelWidth", "4000x3000"}, {"pixelHeight", "-5"}, {"isCropped", "true"}};
  QByteArray archive;
  ASSERT_EQ(HMLrMigration::buildSettings(payload, false, QImage(), archive), 0);
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  ASSERT_EQ(doc->initializeWithEmptyLayer(), 0);
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(archive));
  ASSERT_EQ(doc->loadArchive(data.get()), 0);
  QVCoreStackCropInfo crop;
  ASSERT_EQ(doc->localImageStackCtrlr(0)->cropInfo(crop), 0);
  EXPECT_TRUE(crop.isEmpty());
  QVCoreStackGroup* effects = doc->localImageStackCtrlr(0)->effectsGroup();
  // No effects group and an empty one are both accepted. The null test has to come first, as the
  // count is read through the pointer.
  EXPECT_TRUE(!effects || effects->numBundles() == 0);
}

TEST(MigrationDriver, TheHostsCopyIsReadWithinBoundsAndScaledForTheMatch) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Saves a flat image in the format its suffix names and returns the full path. It uses EXPECT
  // because the fatal ASSERT macros can't be used in a function that returns a value.
  auto write = [&dir](const char* name, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(90, 120, 150));
    const QString path = dir.filePath(QLatin1String(name));
    EXPECT_TRUE(image.save(path));
    return path;
  };
  // The size limit follows from the photo's width: 15 % of 6000 is 900. The large image keeps its
  // proportions, so its height becomes 1500 × 900 / 2000 = 675.
  const struct {
    const char* name;
    int w, h, photoWidth;
    bool loads;
    int outWidth, outHeight;
  } rows[] = {
      {"small.png", 600, 400, 6000, true, 600, 400},     // 615 is not past 900: kept
      {"large.png", 2000, 1500, 6000, true, 900, 675},   // scaled to 15 % of the photo
      {"nosize.png", 2000, 1500, 0, true, 2000, 1500},   // the photo's width unknown: as it is
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // A new image for each row keeps the previous row's result from passing as this one's.
    QImage out;
    EXPECT_EQ(HMLrMigration::loadReference(write(r.name, r.w, r.h), r.photoWidth, out), r.loads);
    EXPECT_EQ(out.width(), r.outWidth);
    EXPECT_EQ(out.height(), r.outHeight);
  }
  QFile broken(dir.filePath(QStringLiteral("broken.jpg")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // The first bytes are a JPEG signature, so the content looks like a JPEG and fails only when it
  // is decoded. The space after \xe0 ends the escape, which would otherwise take in following hex
  // digits.
  broken.write("\xff\xd8\xff\xe0 not a picture");
  // Closing writes the buffered bytes to disk before the file is read back by name.
  broken.close();
  QImage out;
  EXPECT_FALSE(HMLrMigration::loadReference(broken.fileName(), 6000, out));
  EXPECT_TRUE(out.isNull());
  EXPECT_FALSE(HMLrMigration::loadReference(dir.filePath(QStringLiteral("missing.jpg")), 6000, out));
}
