// The edit flattened into a new document for the host's round trip: one layer "Background" at
// 100 % in the profile asked for, with the density asked for (else the edit's) and the photo's
// metadata; a cancel or a missing controller hands out no document.
#include "CatalogueSuite.h"
#include "ExportPhotoSupport.h"
#include "HMStackDocBuilder.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreDocExporter.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "QVPreviewSvc.h"
#include "QVQtCF.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DocExporter : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    ASSERT_TRUE(fDir.isValid());
  }
  // The edit controller of a catalogued JPEG of one colour.
  QVRef<QVCoreStackDocCtrlr> Open(const QString& name, int width, int height, const QColor& colour) {
    QVRef<HMExportPhoto> photo = exporttest::CataloguedPhoto(fDir.path() + "/" + name, width, height, colour);
    HMStackDocBuilder builder;
    EXPECT_EQ(builder.loadDocLrMigration(photo->exploreKey(), nullptr, false), 0);
    PCStackDocCtrlr* made = nullptr;
    EXPECT_EQ(builder.createDocCtrlr(made), 0);
    return QVRef<QVCoreStackDocCtrlr>(made);
  }

  QTemporaryDir fDir;
};

TEST_F(DocExporter, TheEditBecomesOneLayerInTheProfileAndDensityAsked) {
  QVRef<QVCoreStackDocCtrlr> controller = Open("wide.jpg", 80, 50, QColor(200, 60, 30));
  ASSERT_TRUE(controller);
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  const struct {
    double density;
    int unit;
    int expectedUnit;
    double expectedDensity;
  } cases[] = {{0, 1, controller->docDensityUnits(), controller->docResolutionX()},  // the edit's own
               {300, 1, 1, 300.0},
               {118.11, 2, 2, 118.11}};
  for (const auto& c : cases) {
    QVCoreDocExportParams params;
    params.setDestColorProfile(srgb);
    // The host's flattening.
    params.flatten = true;
    params.density = c.density;
    params.densityUnit = c.unit;
    params.threads = 2;
    QVDocRef doc = nullptr;
    ASSERT_EQ(QVCoreDocExporter::createQVDoc(controller.get(), params, true, nullptr, doc), 0);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(QVDocGetBounds(doc).width, 80);
    EXPECT_EQ(QVDocGetBounds(doc).height, 50);
    EXPECT_EQ(QVDocGetDensityUnit(doc), c.expectedUnit) << c.density;
    EXPECT_NEAR(QVDocGetDensityX(doc), c.expectedDensity, 1e-6) << c.density;
    EXPECT_NEAR(QVDocGetDensityY(doc), c.expectedDensity, 1e-6) << c.density;
    // One layer, even when layers are asked for: the edit flattened.
    ASSERT_EQ(QVDocGetLayerCount(doc), 1);
    QVLayerRef layer = QVDocGetLayerAtIndex(doc, 0);
    EXPECT_EQ(QVQtCF::toQString(QVLayerGetName(layer)), "Background");
    EXPECT_EQ(QVColorProfileGetStandard(QVDocGetColorProfile(doc)), kQVColorProfileStandardSRGB);
    EXPECT_NE(QVDocGetMetaData(doc), nullptr);
    // The photo's colour, in sRGB, at 100 %.
    QImage picture;
    ASSERT_EQ(QVPreviewSvc::pictureOfImage(QVLayerGetImage(layer), &picture), 0);
    ASSERT_EQ(picture.size(), QSize(80, 50));
    const QColor centre = picture.pixelColor(40, 25);
    EXPECT_NEAR(centre.red(), 200, 4);
    EXPECT_NEAR(centre.green(), 60, 4);
    EXPECT_NEAR(centre.blue(), 30, 4);
    QVDocRelease(doc);
  }
  QVColorProfileRelease(srgb);
}

TEST_F(DocExporter, NoControllerOrACancelHandsOutNoDocument) {
  QVDocRef doc = nullptr;
  EXPECT_EQ(QVCoreDocExporter::createQVDoc(nullptr, QVCoreDocExportParams(), false, nullptr, doc), 1005);
  EXPECT_EQ(doc, nullptr);
  QVRef<QVCoreStackDocCtrlr> controller = Open("square.jpg", 64, 64, QColor(10, 120, 200));
  ASSERT_TRUE(controller);
  QVProgressRef progress = QVProgressCreate();
  QVProgressSetCancel(progress, true);
  EXPECT_EQ(QVCoreDocExporter::createQVDoc(controller.get(), QVCoreDocExportParams(), false, progress, doc), 1007);
  EXPECT_EQ(doc, nullptr);
  QVProgressRelease(progress);
  // The same controller renders once nothing cancels it.
  ASSERT_EQ(QVCoreDocExporter::createQVDoc(controller.get(), QVCoreDocExportParams(), false, nullptr, doc), 0);
  EXPECT_EQ(QVDocGetBounds(doc).width, 64);
  QVDocRelease(doc);
}

}  // namespace
