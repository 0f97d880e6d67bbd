// Save As of one photo where size and place decide: a document too large for a PSD is offered
// as PSB only after a warning (the remembered format kept), a TIFF too large asks first and is
// written as a PSB of the chosen base name, a name of the resize module's keeps its file's kind,
// a photo inside the factory extras is proposed elsewhere, a folder that refuses writing says so
// once and keeps nothing, and the profile the file carries.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vector>

#include "StackToolSettings.h"
#include "UnprivilegedSupport.h"
#include "RawEngineTestSupport.h"
#include "HMFormatOptions.h"
#include "HMHostConfig.h"
#include "HMQuickExport.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "PCStackDocCtrlr.h"
#include "QVColorProfile.h"
#include "SettingsTestSupport.h"
#include "ZarvoMessageBox.h"
#include "ZelkTestSupport.h"

namespace {

// A quick export that sees the document at a size no small test document has.
class SizedQuickExport : public HMQuickExport {
 public:
  DocSize size;

 protected:
  DocSize docSize(QVCoreStackDocCtrlr*) const override { return size; }
};

constexpr int64_t kGiB = 1073741824LL;

class QuickExport : public ::testing::Test {
 protected:
  // One home for the suite: the factory extras' place is looked up once per process.
  static void SetUpTestSuite() { sHome = new zelktest::TempHome("zelk-quickexport"); }
  static void TearDownTestSuite() {
    delete sHome;
    sHome = nullptr;
  }
  void SetUp() override {
    apptest::ConfigureEdition();
    ASSERT_TRUE(fDir.isValid());
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    HMSettings::sharedInstance()->setLastQuickExportFileType(0);
    HMSettings::sharedInstance()->setLastQuickExportDir(QString());
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      fBoxes.push_back(box);
      return fButton.isEmpty() ? box.defaultButton : fButton;
    });
    HMFormatOptions::setResponderForTesting([](int) { return 90; });
    HMQuickExport::setDialogForTesting([this](const QString& proposed, const QString& selected) {
      fProposed = proposed;
      fSelected = selected;
      return fAnswer;
    });
  }
  void TearDown() override {
    HMQuickExport::setDialogForTesting({});
    HMFormatOptions::setResponderForTesting({});
    ZarvoMessageBox::setResponder({});
  }
  // A small photo opened from a file of that name in the folder.
  QVRef<PCStackDocCtrlr> Open(const QString& folder, const QString& name) {
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(qRgb(180, 90, 30));
    const QString path = folder + "/" + name;
    EXPECT_TRUE(picture.save(path));
    PCStackDocCtrlr* opened = nullptr;
    EXPECT_EQ(qvstack::OpenDocument(path, opened), 0);
    return QVRef<PCStackDocCtrlr>(opened);
  }
  QByteArray Head(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(6) : QByteArray();
  }
  static zelktest::TempHome* sHome;
  apptest::SettingsWritesDrained fDrained;
  QTemporaryDir fDir;
  std::vector<ZarvoMessageBoxRecord> fBoxes;
  QString fButton;  // the button every box gets; empty: its default
  HMQuickExport::Answer fAnswer;
  QString fProposed, fSelected;
};

zelktest::TempHome* QuickExport::sHome = nullptr;

TEST(QuickExportSize, TheRulesForPSDAndTIFF) {
  const struct {
    int64_t bytes, width, height;
    bool psb, tiff;
  } cases[] = {
      {kGiB, 30001, 100, true, true},            // a side too long
      {kGiB, 30000, 30000, false, true},         // at the side's limit, within the size
      {2147483648LL - 20480, 10, 10, false, true},
      {2147483648LL - 20479, 10, 10, true, true},  // over 2 GB with the file's own room
      {4294967296LL - 20481, 10, 10, true, true},
      {4294967296LL - 20480, 10, 10, true, false},  // exactly 4 GB with that room
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const HMQuickExport::DocSize size{c.bytes, c.width, c.height};
    EXPECT_EQ(HMQuickExport::shouldDocBePSB(size), c.psb);
    EXPECT_EQ(HMQuickExport::canExportAsTiff(size), c.tiff);
  }
}

// First of the suite: the extras' place is looked up once per process, at the first save.
TEST_F(QuickExport, APhotoInTheFactoryExtrasIsProposedInThePicturesFolder) {
  const QString extras = HMUtils::extrasRootPath(false).path();
  // The extras of a test home (this suite's or the binary's); never a real installation's.
  ASSERT_TRUE(!extras.isEmpty() && extras.startsWith(QDir::tempPath() + "/zelk-"))
      << "the factory extras lie outside a test home: " << extras.toStdString();
  ASSERT_TRUE(QDir().mkpath(extras + "/Watermarks"));
  QVRef<PCStackDocCtrlr> doc = Open(extras + "/Watermarks", "logo.png");
  ASSERT_TRUE(doc);
  HMQuickExport quick;
  fAnswer = {};
  EXPECT_EQ(quick.save(nullptr, doc.get()), 1007);
  ASSERT_EQ(fBoxes.size(), 1u);
  EXPECT_EQ(fBoxes[0].text, "You do not have write permissions for the chosen directory.  Please choose another.");
  EXPECT_EQ(QFileInfo(fProposed).absolutePath(),
            QFileInfo(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)).absoluteFilePath());
}

TEST_F(QuickExport, ADocumentTooLargeForAPSDIsOfferedAsPSBAndItsFormatNotRemembered) {
  QVRef<PCStackDocCtrlr> doc = Open(fDir.path(), "photo.png");
  ASSERT_TRUE(doc);
  HMSettings* settings = HMSettings::sharedInstance();
  SizedQuickExport quick;
  quick.size = {kGiB, 30001, 100};
  fAnswer = {fDir.filePath("big"), HMQuickExport::filterStr(7)};
  ASSERT_EQ(quick.save(nullptr, doc.get()), 0);
  ASSERT_EQ(fBoxes.size(), 1u);
  EXPECT_TRUE(fBoxes[0].text.contains("larger than 2GB")) << fBoxes[0].text.toStdString();
  EXPECT_EQ(HMQuickExport::offeredFiltersForTesting(), HMQuickExport::filterStr(7)) << "the PSB filter only";
  EXPECT_EQ(fSelected, HMQuickExport::filterStr(7));
  EXPECT_EQ(fProposed, fDir.filePath("photo.psb"));
  EXPECT_EQ(Head(fDir.filePath("big.psb")), QByteArray("8BPS\0\2", 6));
  EXPECT_EQ(settings->lastQuickExportFileType(), 0) << "a forced PSB is not the remembered format";
  EXPECT_EQ(settings->lastQuickExportDir(), fDir.path());

  // At the side's limit: all six offered, no warning, the remembered PSD proposed.
  fBoxes.clear();
  quick.size = {kGiB, 30000, 30000};
  fAnswer = {fDir.filePath("fits"), HMQuickExport::filterStr(4)};
  ASSERT_EQ(quick.save(nullptr, doc.get()), 0);
  EXPECT_TRUE(fBoxes.empty());
  EXPECT_EQ(HMQuickExport::offeredFiltersForTesting(), HMQuickExport::allFilters());
  EXPECT_EQ(fSelected, HMQuickExport::filterStr(4));
  EXPECT_EQ(Head(fDir.filePath("fits.psd")), QByteArray("8BPS\0\1", 6));
  EXPECT_EQ(settings->lastQuickExportFileType(), 4);
}

TEST_F(QuickExport, ATIFFTooLargeAsksAndBecomesAPSBOfTheChosenName) {
  QVRef<PCStackDocCtrlr> doc = Open(fDir.path(), "photo.png");
  ASSERT_TRUE(doc);
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setLastQuickExportFileType(8);
  SizedQuickExport quick;
  quick.size = {4294967296LL - 20480, 20000, 20000};
  const QStringList before = QDir(fDir.path()).entryList(QDir::Files);

  // Refused: nothing written, nothing remembered.
  fButton = "Cancel";
  fAnswer = {fDir.filePath("huge.tif"), HMQuickExport::filterStr(3)};
  EXPECT_EQ(quick.save(nullptr, doc.get()), 1007);
  ASSERT_EQ(fBoxes.size(), 1u);
  EXPECT_TRUE(fBoxes[0].text.contains("larger than 4GB")) << fBoxes[0].text.toStdString();
  EXPECT_EQ(fBoxes[0].buttons.size(), 2);
  EXPECT_EQ(QDir(fDir.path()).entryList(QDir::Files), before);
  EXPECT_EQ(settings->lastQuickExportFileType(), 8);
  EXPECT_TRUE(settings->lastQuickExportDir().isEmpty());

  // Accepted: the chosen base name with ".psb" once, whatever suffix the name had.
  const struct {
    const char* chosen;
    const char* written;
  } cases[] = {{"huge.tif", "huge.psb"}, {"plain", "plain.psb"}, {"v1.2.TIFF", "v1.2.psb"}};
  fButton = "OK";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    fAnswer = {fDir.filePath(c.chosen), HMQuickExport::filterStr(3)};
    EXPECT_EQ(quick.save(nullptr, doc.get()), 0);
    EXPECT_EQ(Head(fDir.filePath(c.written)), QByteArray("8BPS\0\2", 6));
    EXPECT_FALSE(QFile::exists(fDir.filePath(QString(c.written) + ".psb")));
    EXPECT_EQ(settings->lastQuickExportFileType(), 8) << "forced, so not remembered";
  }
  EXPECT_FALSE(QFile::exists(fDir.filePath("huge.tif")));
}

TEST_F(QuickExport, TheResizeModulesNameKeepsItsFilesKind) {
  QVRef<PCStackDocCtrlr> doc = Open(fDir.path(), "beach.jpg");
  ASSERT_TRUE(doc);
  HMQuickExport quick;
  quick.setFileNameSuffix("-Resize");
  fAnswer = {};
  EXPECT_EQ(quick.save(nullptr, doc.get()), 1007);
  EXPECT_EQ(fProposed, fDir.filePath("beach-Resize.jpg"));
  EXPECT_EQ(fSelected, HMQuickExport::filterStr(2));
  // Without the suffix the remembered kind (none yet: PSD) names the proposal.
  HMQuickExport plain;
  EXPECT_EQ(plain.save(nullptr, doc.get()), 1007);
  EXPECT_EQ(fProposed, fDir.filePath("beach.psd"));
  EXPECT_EQ(fSelected, HMQuickExport::filterStr(4));
  // A document with no file of its own (a new canvas): "Untitled" in the pictures folder.
  doc->setPath(QString());
  EXPECT_EQ(plain.save(nullptr, doc.get()), 1007);
  EXPECT_EQ(QFileInfo(fProposed).fileName(), "Untitled.psd");
  EXPECT_EQ(QFileInfo(fProposed).absolutePath(),
            QFileInfo(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)).absoluteFilePath());
}

TEST_F(QuickExport, AFolderThatRefusesWritingSaysWhyOnceAndKeepsNothing) {
  QVRef<PCStackDocCtrlr> doc = Open(fDir.path(), "photo.png");
  ASSERT_TRUE(doc);
  const QString locked = fDir.filePath("locked");
  ASSERT_TRUE(apptest::MakeReadOnlyFolder(locked));
  if (!apptest::ReadOnlyFolderRefuses(locked)) {
    apptest::MakeWritable(locked);
    GTEST_SKIP() << apptest::kWritesEverywhere;
  }
  for (const int type : {2, 3, 4, 8}) {
    SCOPED_TRACE(type);
    fBoxes.clear();
    HMQuickExport quick;
    fAnswer = {locked + "/saved", HMQuickExport::filterStr(type)};
    const int code = quick.save(nullptr, doc.get());
    EXPECT_NE(code, 0);
    EXPECT_NE(code, 1007);
    ASSERT_EQ(fBoxes.size(), 1u) << "one message";
    EXPECT_TRUE(fBoxes[0].text.contains(QString("because of error %1").arg(code))) << fBoxes[0].text.toStdString();
    EXPECT_TRUE(QDir(locked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
  }
  apptest::MakeWritable(locked);
}

// Saved as DNG, a raw photo without edits keeps its raw data (the camera's colour tags on its
// camera-linear samples); a photo that is no raw is its rendered picture.
TEST_F(QuickExport, ARawSavedAsDNGKeepsItsRawData) {
  ASSERT_FALSE(QStandardPaths::findExecutable("exiftool").isEmpty()) << "exiftool is not installed";
  rawenginetest::UseRawEngineFiles();
  const QString raw = fDir.path() + "/chart.dng";
  ASSERT_EQ(QProcess::execute("/usr/bin/python3", {DNG_FIXTURE_SCRIPT, "cfa", raw, "--size", "60x40", "--fill",
                                                   "chart", "--neutral", "0.5,1,0.8"}),
            0);
  PCStackDocCtrlr* opened = nullptr;
  ASSERT_EQ(qvstack::OpenDocument(raw, opened), 0);
  QVRef<PCStackDocCtrlr> fromRaw(opened);
  QVRef<PCStackDocCtrlr> fromJpeg = Open(fDir.path(), "photo.jpg");
  const struct {
    PCStackDocCtrlr* controller;
    const char* name;
    bool kept;
  } cases[] = {{fromRaw.get(), "raw-saved.dng", true}, {fromJpeg.get(), "jpeg-saved.dng", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.controller, nullptr);
    QString written;
    ASSERT_EQ(HMQuickExport::writeDocument(c.controller, fDir.path() + "/" + c.name, 9, 90, nullptr, true, &written),
              0);
    QProcess tool;
    tool.start("exiftool", {"-s", "-s", "-CalibrationIlluminant1", "-AsShotNeutral", written});
    tool.waitForFinished();
    const QString tags = QString::fromUtf8(tool.readAllStandardOutput());
    EXPECT_EQ(tags.contains("CalibrationIlluminant1: D65") && tags.contains("AsShotNeutral: 1 1 1"), c.kept)
        << tags.toStdString();
  }
}

TEST(QuickExportProfile, TheDocumentsOwnProfileElseOneThatDescribesThePixels) {
  QVColorProfileRef chosen = nullptr;
  ASSERT_EQ(HMQuickExport::createSaveColorProfile(nullptr, &chosen), 0);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(QVColorProfileGetStandard(chosen), kQVColorProfileStandardSRGB) << "pixels without a profile are sRGB";
  QVColorProfileRelease(chosen);

  QVColorProfileRef adobe = QVColorProfileCreateStandard(kQVColorProfileStandardAdobeRGB1998);
  ASSERT_TRUE(adobe);
  ASSERT_EQ(HMQuickExport::createSaveColorProfile(adobe, &chosen), 0);
  EXPECT_EQ(chosen, adobe) << "the document's own, which the working space converts to";
  QVColorProfileRelease(chosen);
  QVColorProfileRelease(adobe);
}

}  // namespace
