// The developers' harnesses: the edit stack's live-image leak check, its catalogue look-ups and
// reproductions; the resize stack's mirrored rows (the cases of a four-pixel row), unit
// conversions, single-edge resizes, the portrait-to-landscape hand-over of resize settings and the
// leak check of its presets' render; the time-lapse frames fixture's listing.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QProcess>

#include "CatalogueSuite.h"
#include "GDStackTester.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "PCStackTester.h"
#include "QVConfig.h"
#include "QVCoreImage.h"
#include "QVExploreService.h"
#include "QVExploreVersion.h"
#include "QVNDPresetWrapper.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "TLFileTest.h"

namespace {

// A grey gradient photo of width x height at path, in the format its extension names.
bool GradientPhoto(const QString& path, int width, int height) {
  return QProcess::execute("/usr/bin/python3",
                           {"-c",
                            "import sys; from PIL import Image; w, h = int(sys.argv[2]), int(sys.argv[3]); "
                            "Image.linear_gradient('L').resize((w, h)).convert('RGB').save(sys.argv[1])",
                            path, QString::number(width), QString::number(height)}) == 0;
}

// Entry (c mod 6) of the cycle 5 9 13 17 13 9 for destination column c.
std::vector<uint32_t> Cycle(int first, int end) {
  const uint32_t cycle[6] = {5, 9, 13, 17, 13, 9};
  std::vector<uint32_t> out;
  for (int c = first; c < end; ++c) out.push_back(cycle[((c % 6) + 6) % 6]);
  return out;
}

TEST(ResizeStackTester, MirroredRows) {
  const struct {
    const char* name;
    int first, end;
  } cases[] = {{"center", 0, 4},          {"center left", 1, 4},        {"center right", 0, 3},
               {"center both", 1, 3},     {"left", -12, 4},             {"right", 0, 16},
               {"symmetric", -12, 16},    {"asymmetric left", -9, 16},  {"asymmetric right", -12, 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GDStackTester::wrapCase(c.first, c.end), Cycle(c.first, c.end));
  }
  // Wholly right of the source: nothing shared, nothing written.
  EXPECT_EQ(GDStackTester::wrapCase(8, 16), std::vector<uint32_t>(8, 0));
}

TEST(ResizeStackTester, SingleEdgeResizesAndTheOrientationHandOver) {
  const struct {
    int32_t type;
    double size;
    float resolution;
    int32_t units;
    int width, height;
  } cases[] = {{3, 8.0, 300.0f, 1, 2400, 3600},    // 8 in wide at 300 ppi
               {4, 10.0, 200.0f, 1, 1333, 2000},   // 10 in high at 200 ppi
               {1, 25.4, 100.0f, 2, 1693, 2540}};  // the long edge 25.4 cm at 100 ppcm
  for (const auto& c : cases) {
    _QVRect bounds{};
    ASSERT_EQ(GDStackTester::testSingleEdgePhysicalResize({0, 0, 1000, 1500}, c.type, c.size, c.resolution, c.units,
                                                          &bounds),
              0);
    EXPECT_NEAR(bounds.width, c.width, 1) << c.type;
    EXPECT_NEAR(bounds.height, c.height, 1) << c.type;
  }
  EXPECT_EQ(GDStackTester::testSingleEdgePhysicalResizes(), 500);
  // The portrait's 8 x 12 in taken over by a landscape: its own proportions kept, the print's
  // 12 in kept as its height.
  _QVRect landscape{};
  ASSERT_EQ(GDStackTester::testAutoRotate(&landscape), 0);
  EXPECT_EQ(landscape.width * 2, landscape.height * 3);
  EXPECT_EQ(landscape.height, 3600);
}

// Each length converted to every unit of its kind and back comes home.
TEST(ResizeStackTester, UnitConversionsComeBack) {
  int runs = 0;
  EXPECT_EQ(GDStackTester::testConvertTileUnits(&runs), 0);
  EXPECT_EQ(runs, 2 * 4 * 4);
  EXPECT_EQ(GDStackTester::testConvertDimUnits(&runs), 0);
  EXPECT_EQ(runs, 2 * 5 * 5);
}

// The presets' fixed render leaves no render image alive; without a test image nothing runs.
TEST(ResizeStackTester, ThePresetRenderLeavesNoImageAlive) {
  GDStackTester tester;
  EXPECT_EQ(tester.testPreset(nullptr), 1005);
  EXPECT_EQ(tester.presetsTested(), 0);
  tester.loadTestImage();
  EXPECT_EQ(tester.testPresets({nullptr, nullptr}), 0);
  EXPECT_EQ(tester.presetsTested(), 2);
  EXPECT_EQ(tester.presetsLeaking(), 0);
}

// The live render images are counted and, while tracking is on, named in the report; a render of
// the test photo through an edit stack leaves none alive.
TEST(EditStackTester, LiveRenderImagesBeforeAndAfter) {
  const int64_t before = QVCoreImage::allocatedImageCount();
  QVCoreImage::setTrackImages(true);
  auto* image = new QVCoreImage(nullptr, {0, 0, 1, 1}, QStringLiteral("kept_on_purpose"));
  EXPECT_EQ(QVCoreImage::allocatedImageCount(), before + 1);
  EXPECT_TRUE(QVCoreImage::createReport().contains("kept_on_purpose"));
  image->Release();
  EXPECT_EQ(QVCoreImage::allocatedImageCount(), before);
  EXPECT_FALSE(QVCoreImage::createReport().contains("kept_on_purpose"));
  QVCoreImage::setTrackImages(false);
  QVCoreImage::resetImageTracking();

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString photo = dir.filePath("photo.jpg");
  ASSERT_TRUE(GradientPhoto(photo, 120, 80));
  PCStackTester tester;
  tester.test();
  EXPECT_EQ(tester.testPreset(nullptr, 0, "none", "id"), 1005);  // no test photo yet
  ASSERT_EQ(tester.loadTestImage2(photo), 0);
  EXPECT_EQ(tester.testPreset(nullptr, 0, "plain render", "id-1"), 0);
  EXPECT_EQ(tester.presetsTested(), 1);
  EXPECT_EQ(tester.presetsPassed(), 1);
  EXPECT_EQ(tester.testLeaks(), 0);
  EXPECT_NE(tester.loadTestImage2(dir.filePath("missing.jpg")), 0);
  // The picture of a photo that cannot be shown, rendered through the stack, leaves nothing alive;
  // forgotten, nothing is rendered.
  EXPECT_EQ(tester.loadTestImage(), 0);
  EXPECT_EQ(tester.testPreset(nullptr, 0, "unavailable picture", "id-2"), 0);
  EXPECT_EQ(tester.presetsPassed(), 2);
  tester.setTestImage(nullptr);
  EXPECT_EQ(tester.testPreset(nullptr, 0, "none", "id"), 1005);
  // The thread's work without a photo to reproduce: it starts, ends and is waited for.
  tester.runThreaded();
  EXPECT_TRUE(tester.isFinished());
}

class EditStackTesterCatalogue : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    ASSERT_TRUE(fDir.isValid());
  }
  QString Jpeg(const QString& name) const {
    const QString path = fDir.filePath(name);
    EXPECT_TRUE(GradientPhoto(path, 96, 64));
    return path;
  }
  QTemporaryDir fDir;
};

// The photo's own key for an empty name, a version's by its name, nothing for a name no version
// bears, 1016 for a file that is not there.
TEST_F(EditStackTesterCatalogue, VersionKeysByName) {
  QVExploreService* service = QVExploreService::sharedInstance();
  const QString path = Jpeg("photo.jpg");
  service->addPhotoForTesting(QVQtPath(path));
  QVExploreKey own;
  ASSERT_EQ(service->keyFromPath(QVQtPath(path), &own), 0);
  CBaseCore* read = nullptr;
  ASSERT_EQ(service->readPhotoCopy(own, &read), 0);
  ASSERT_NE(read, nullptr);
  const QString guid = dynamic_cast<QVExploreBaseItem*>(read)->guid();
  read->Release();
  auto* version = new QVExploreVersion();
  version->setOriginal(guid);
  ASSERT_EQ(service->update(version, 0, "test"), 0);
  const QVExploreKey versionKey = version->key();
  version->Release();

  QVExploreKey key;
  ASSERT_EQ(PCStackTester::versionKeyWithName(path, QString(), &key), 0);
  EXPECT_EQ(key, own);
  ASSERT_EQ(PCStackTester::versionKeyWithName(path, "photo.jpg", &key), 0);
  EXPECT_EQ(key, versionKey);
  key = own;
  ASSERT_EQ(PCStackTester::versionKeyWithName(path, "PHOTO.JPG", &key), 0);
  EXPECT_EQ(key, own);  // left as it was
  EXPECT_EQ(PCStackTester::versionKeyWithName(fDir.filePath("missing.jpg"), QString(), &key), 1016);
}

// A reproduction leaves the five debug switches off, also when its photo is missing; a file that
// is not there gives no render image.
TEST_F(EditStackTesterCatalogue, ReproductionsLeaveTheirSwitchesOff) {
  QVConfig* config = QVConfig::sharedInstance();
  ASSERT_EQ(config->initialize(QVQtCF::toQString(HMHostConfig::sharedInstance()->productKey())), 0);
  for (const auto& item : PCStackTester::renderBugSwitches())
    ASSERT_TRUE(config->setValue(item.first, item.second, true)) << qPrintable(item.second);
  PCStackTester::renderBug(fDir.filePath("missing.jpg"), fDir.path());
  for (const auto& item : PCStackTester::renderBugSwitches())
    EXPECT_FALSE(config->valueBool(item.first, item.second, true)) << qPrintable(item.second);
  PCStackTester::renderBug2(fDir.filePath("missing.dng"), fDir.path());
  for (const auto& item : PCStackTester::renderBugSwitches())
    EXPECT_FALSE(config->valueBool(item.first, item.second, true)) << qPrintable(item.second);
  EXPECT_EQ(PCStackTester::createQVCoreImageFromFile(fDir.filePath("missing.jpg")), nullptr);
}

// A catalogued photo developed into a render image of its size, and dumped as "bad_pixels.TIFF".
TEST_F(EditStackTesterCatalogue, ThePhotoDevelopedAndDumped) {
  const QString path = Jpeg("dumped.jpg");
  QVExploreService::sharedInstance()->addPhotoForTesting(QVQtPath(path));
  QVCoreImage* image = PCStackTester::createQVCoreImageFromFile(path);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 96);
  EXPECT_EQ(image->height(), 64);
  image->Release();
  const QString folder = fDir.filePath("dumps");
  PCStackTester::renderBug(path, folder);
  EXPECT_TRUE(QFileInfo::exists(folder + "/bad_pixels.TIFF"));
  // Loaded and rendered ten times over, nothing left alive.
  EXPECT_EQ(PCStackTester::testPCStackDockLeak(path), 0);
  EXPECT_EQ(PCStackTester::testPCStackDocLeaks(path), 0);
}

// Settings made on the spot render the photo; the photo rendered twice with its settings (none
// stored) and a preset (none such) leaves no render image alive; a missing photo gives 1016.
TEST_F(EditStackTesterCatalogue, SettingsMadeOnTheSpotAndTheApplyLeakCheck) {
  const QString path = fDir.filePath("applied.jpg");
  ASSERT_TRUE(GradientPhoto(path, 96, 64));
  QVExploreService::sharedInstance()->addPhotoForTesting(QVQtPath(path));
  QVImageRef image = nullptr;
  ASSERT_EQ(QVPhotoTestDynamicSettingsCreation(path, &image), 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(QVImageGetWidth(image), 96);
  QVImageRelease(image);
  EXPECT_EQ(QVPhotoLeakTest(path, QStringLiteral("6ee6811d-22ad-41cc-9a11-e481c15ae957")), 0);
  EXPECT_EQ(QVPhotoLeakTest(fDir.filePath("missing.jpg"), QString()), 1016);
}

// The large copy comes back white in every sample.
TEST(EditStackTesterReaders, TheLargeCopyComesBackWhole) { EXPECT_EQ(QVPhotoRenderTest(), 0); }

// The leak checks' three readers: a document for a photo, none (and the code) for a missing file.
TEST(EditStackTesterReaders, WholeFileAndPreviewsOnly) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString photo = dir.filePath("photo.jpg");
  ASSERT_TRUE(GradientPhoto(photo, 120, 80));
  using Reader = int (*)(const QString&, QVDocRef*);
  const struct {
    const char* name;
    Reader read;
  } readers[] = {{"pixels", QVPhotoLeakTestCreate100DocPixels},
                 {"gpu", QVPhotoLeakTestCreate100DocGPU},
                 {"previews", QVPhotoLeakTestCreateFastPreviewDoc}};
  for (const auto& r : readers) {
    SCOPED_TRACE(r.name);
    QVDocRef doc = nullptr;
    ASSERT_EQ(r.read(photo, &doc), 0);
    ASSERT_NE(doc, nullptr);
    QVDocRelease(doc);
    EXPECT_NE(r.read(dir.filePath("missing.jpg"), &doc), 0);
    EXPECT_EQ(doc, nullptr);
  }
}

// A photo rendered through the application's preset processor at its own size; a preset record of
// a usage the processor does not take is refused; a missing file gives its read's code.
TEST(EditStackTesterReaders, ThePhotoThroughThePresetProcessor) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString photo = dir.filePath("photo.jpg");
  ASSERT_TRUE(GradientPhoto(photo, 120, 80));
  QVImageRef image = nullptr;
  ASSERT_EQ(QVPhotoApplySettings(photo, nullptr, nullptr, &image), 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(QVImageGetWidth(image), 120);
  EXPECT_EQ(QVImageGetHeight(image), 80);
  QVImageRelease(image);
  QVRef<QVNDPresetWrapper> other(new QVNDPresetWrapper(QByteArray("settings"), QStringLiteral("guid-1")));
  other->setUsage(7);
  EXPECT_EQ(QVPhotoApplySettings(photo, nullptr, other.get()), 1006);
  EXPECT_NE(QVPhotoApplySettings(dir.filePath("missing.jpg"), nullptr, nullptr), 0);
}

// The canvas wrap of a PNG: 144 pixels of wings on each side, dumped as a TIFF.
TEST(EditStackTesterReaders, TheCanvasWrapOfAPng) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString png = dir.filePath("photo.png");
  ASSERT_TRUE(GradientPhoto(png, 200, 100));
  ASSERT_EQ(PCStackTester::resizeTest(png, dir.path()), 0);
  QVDocRef doc = nullptr;
  ASSERT_EQ(QVPhotoLeakTestCreate100DocPixels(dir.filePath("resize_cpu.TIFF"), &doc), 0);
  QVImageRef image = QVDocGetCompositeOrFirstLayerImage(doc);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(QVImageGetWidth(image), 200 + 2 * 144);
  EXPECT_EQ(QVImageGetHeight(image), 100 + 2 * 144);
  QVDocRelease(doc);
  EXPECT_NE(PCStackTester::resizeTest(dir.filePath("missing.png"), dir.path()), 0);
}

TEST(TimeLapseFileTest, ListsTheSourceFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TLFileTest missing(dir.filePath("none"), dir.filePath("dest"));
  EXPECT_EQ(missing.initialize(), 0);
  EXPECT_TRUE(missing.fileList().isEmpty());
  const QString source = dir.filePath("frames");
  ASSERT_TRUE(QDir().mkpath(source + "/sub/inner"));
  for (const char* name : {"f1.jpg", "f2.jpg", ".hidden"}) {
    QFile file(source + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  TLFileTest fixture(source, dir.filePath("dest"));
  EXPECT_EQ(fixture.run(), 0);
  QStringList sorted = fixture.fileList();
  sorted.sort();
  EXPECT_EQ(sorted, QStringList({source + "/f1.jpg", source + "/f2.jpg", source + "/sub"}));
  fixture.run();
  EXPECT_EQ(fixture.fileList().size(), 6);
}

}  // namespace
