// Saving a tiled resize document as tiles: the names beside the chosen file, every tile written
// and the chosen file never, one question before replacing tiles already there (No writes
// nothing), a folder that refuses told once before any tile, and a cancel.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <vector>

#include "GDBundleDocumentSize.h"
#include "GDStackBundleTiling.h"
#include "GDStackCtrlr.h"
#include "GDStackDocBuilder.h"
#include "GDStackDocCtrlr.h"
#include "GDStackSettings.h"
#include "GDTilingQuickExport.h"
#include "HMFormatOptions.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "SettingsTestSupport.h"
#include "UnprivilegedSupport.h"
#include "ZarvoMessageBox.h"
#include "ZelkTestSupport.h"

namespace {

// Runs the tile save end to end without a user: responders stand in for the message box, the
// format options and the file dialog, and the results are read back from a temporary folder. A
// test sets fAnswer and fButton before it calls save, because the responders read them at the
// moment they are asked. What the save showed or proposed lands in fBoxes and fProposed, while the
// folder listing and the readers show what reached the disk. The 60 x 40 document at 100 percent
// makes the expected 2 x 2 tiles 30 x 20.
class TileSave : public ::testing::Test {
 protected:
  // One home serves the whole suite, so it is held by a static pointer and not rebuilt per test.
  static void SetUpTestSuite() { sHome = new zelktest::TempHome("zelk-tilesave"); }
  static void TearDownTestSuite() {
    delete sHome;
    sHome = nullptr;
  }
  void SetUp() override {
    apptest::ConfigureEdition();
    // A fatal failure here ends SetUp before the responders are installed, and the test body does
    // not run.
    ASSERT_TRUE(fDir.isValid());
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    HMSettings::sharedInstance()->setLastQuickExportFileType(0);
    // The responder captures this, so it must be cleared in TearDown before the fixture is
    // destroyed. With fButton empty the box gets its own default button.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      fBoxes.push_back(box);
      return fButton.isEmpty() ? box.defaultButton : fButton;
    });
    HMFormatOptions::setResponderForTesting([](int) { return 90; });
    HMQuickExport::setDialogForTesting([this](const QString& proposed, const QString&) {
      fProposed = proposed;
      return fAnswer;
    });
  }
  void TearDown() override {
    HMQuickExport::setDialogForTesting({});
    HMFormatOptions::setResponderForTesting({});
    ZarvoMessageBox::setResponder({});
  }
  // A 60 x 40 resize document "Sunset.tif" in the folder, cut into 2 x 2 tiles (or not).
  QVRef<GDStackDocCtrlr> Doc(bool tiles) {
    QVImageRef pixels = nullptr;
    // EXPECT rather than ASSERT, here and below, because a fatal assertion can only return from a
    // void function.
    EXPECT_EQ(QVImageCreateWithParams2({0, 0, 60, 40}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &pixels),
              0);
    GDBundleDocumentSize bundle;
    // 100 percent keeps the output at 60 x 40, so the tile sizes follow from the counts alone.
    bundle.setResizeData({kGDResizePercentage, kDimPercent, 100, 100});
    bundle.setCropEnabled(true);
    QVQtCF::Ref<CFDataRef> archive(GDStackSettings::createArchive(bundle, [tiles](GDStackCtrlr& stack) {
      stack.tilingBundle()->setEnabled(tiles);
      stack.tilingBundle()->setUseTileCount(true);
      stack.tilingBundle()->setTileCols(2);
      stack.tilingBundle()->setTileRows(2);
    }));
    GDStackDocCtrlr* doc = nullptr;
    EXPECT_EQ(GDStackDocBuilder::makeDocCtrlr(pixels, nullptr, archive.get(), &doc), 0);
    QVImageRelease(pixels);
    // The proposed name is built from this path: "Sunset.tif" with the suffix "-Resize" gives
    // "Sunset-Resize.tif" in the same folder.
    if (doc) doc->setPath(fDir.filePath("Sunset.tif"));
    return QVRef<GDStackDocCtrlr>(doc);
  }
  // A written file's size in pixels as the readers see it.
  static QSize Size(const QString& path) {
    QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path)));
    QVDocRef doc = nullptr;
    // An unreadable file gives a default QSize, which is -1 x -1 and so can never match an
    // expected tile size.
    if (QVImageFormatCreateDocFromFile(url.get(), nullptr, nullptr, &doc) != 0 || !doc) return {};
    const _QVRect bounds = QVDocGetBounds(doc);
    QVDocRelease(doc);
    return {bounds.width, bounds.height};
  }
  // A written file's profile.
  static int Standard(const QString& path) {
    QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path)));
    QVDocRef doc = nullptr;
    if (QVImageFormatCreateDocFromFile(url.get(), nullptr, nullptr, &doc) != 0 || !doc) return 0;
    QVColorProfileRef profile = QVDocGetColorProfile(doc);
    // The profile is read while the document still holds it; 0 covers both an unreadable file and
    // one without a profile.
    const int standard = profile ? int(QVColorProfileGetStandard(profile)) : 0;
    QVDocRelease(doc);
    return standard;
  }
  QStringList Files(const QString& folder) const {
    // Hidden files are listed too, so a leftover dot file would fail the exact comparisons.
    // Sorting by name gives the tiles in row, then column order.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
  static zelktest::TempHome* sHome;
  apptest::SettingsWritesDrained fDrained;
  QTemporaryDir fDir;
  std::vector<ZarvoMessageBoxRecord> fBoxes;
  QString fButton;
  HMQuickExport::Answer fAnswer;
  QString fProposed;
};

zelktest::TempHome* TileSave::sHome = nullptr;

// Rows and columns count from 0, and the extension is carried over even when it is an unfamiliar
// one such as "xyz".
TEST(TileNames, BesideTheChosenFileByRowThenColumn) {
  const struct {
    const char* path;
    int row, column;
    const char* name;
  } cases[] = {{"/Photos/Sunset-Resize.tif", 0, 0, "/Photos/Sunset-Resize R0C0.tif"},
               {"/Photos/Sunset-Resize.tif", 1, 0, "/Photos/Sunset-Resize R1C0.tif"},
               {"/Photos/Sunset-Resize.tif", 0, 1, "/Photos/Sunset-Resize R0C1.tif"},
               {"/Photos/Photo.xyz", 2, 3, "/Photos/Photo R2C3.xyz"}};
  for (const auto& c : cases)
    EXPECT_EQ(GDTilingQuickExport::tileFileName(c.path, c.row, c.column), QString(c.name)) << c.path;
}

TEST_F(TileSave, EveryTileIsWrittenBesideTheChosenNameAndTheChosenFileNever) {
  QVRef<GDStackDocCtrlr> doc = Doc(true);
  ASSERT_TRUE(doc);
  GDTilingQuickExport saver;
  saver.setFileNameSuffix("-Resize");
  fAnswer = {fDir.filePath("Sunset-Resize.tif"), HMQuickExport::filterStr(3)};
  ASSERT_EQ(saver.save(nullptr, doc.get()), 0);
  EXPECT_EQ(fProposed, fDir.filePath("Sunset-Resize.tif"));
  EXPECT_TRUE(fBoxes.empty());
  // The exact list also proves that the chosen name itself was not written.
  EXPECT_EQ(Files(fDir.path()), (QStringList{"Sunset-Resize R0C0.tif", "Sunset-Resize R0C1.tif",
                                             "Sunset-Resize R1C0.tif", "Sunset-Resize R1C1.tif"}));
  for (const QString& name : Files(fDir.path())) {
    EXPECT_EQ(Size(fDir.filePath(name)), QSize(30, 20)) << name.toStdString();
    // A document of the working space without a photo behind it: the edit-a-copy options' sRGB.
    EXPECT_EQ(Standard(fDir.filePath(name)), kQVColorProfileStandardSRGB) << name.toStdString();
  }
}

TEST_F(TileSave, TilesAlreadyThereAreAskedAboutOnce) {
  QVRef<GDStackDocCtrlr> doc = Doc(true);
  const QString there = fDir.filePath("Sunset-Resize R0C1.tif");
  {
    // The inner scope closes the file, so its three bytes are on disk before the save looks at the
    // folder.
    QFile old(there);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  GDTilingQuickExport saver;
  fAnswer = {fDir.filePath("Sunset-Resize.tif"), HMQuickExport::filterStr(3)};
  fButton = "No";
  // Answering No gives 1007, the same code as a cancelled progress.
  EXPECT_EQ(saver.save(nullptr, doc.get()), 1007);
  ASSERT_EQ(fBoxes.size(), 1u);
  EXPECT_EQ(fBoxes[0].text, QString("1 of the tile files already exist. Replace them?"));
  EXPECT_EQ(Files(fDir.path()), QStringList{"Sunset-Resize R0C1.tif"});
  // Still the three bytes of "old", so the refusal left the existing tile untouched.
  EXPECT_EQ(QFileInfo(there).size(), 3);
  // Emptied so that the count below belongs to the second save alone.
  fBoxes.clear();
  fButton = "Yes";
  ASSERT_EQ(saver.save(nullptr, doc.get()), 0);
  EXPECT_EQ(fBoxes.size(), 1u);
  EXPECT_EQ(Files(fDir.path()).size(), 4);
  // The text "old" was no picture, so a 30 x 20 reading shows the file was really replaced.
  EXPECT_EQ(Size(there), QSize(30, 20));
}

TEST_F(TileSave, AFolderThatRefusesIsToldBeforeAnyTile) {
  QVRef<GDStackDocCtrlr> doc = Doc(true);
  const QString locked = fDir.filePath("locked");
  ASSERT_TRUE(apptest::MakeReadOnlyFolder(locked));
  // Some accounts, such as root, can write to a read-only folder, which leaves no refusal to test.
  if (!apptest::ReadOnlyFolderRefuses(locked)) {
    apptest::MakeWritable(locked);
    GTEST_SKIP() << apptest::kWritesEverywhere;
  }
  GDTilingQuickExport saver;
  fAnswer = {locked + "/Sunset-Resize.tif", HMQuickExport::filterStr(3)};
  const int code = saver.save(nullptr, doc.get());
  EXPECT_NE(code, 0);
  // The failure must not pass for a cancel, which would be 1007.
  EXPECT_NE(code, 1007);
  // One box although four tiles were due; the assertion also guards the index below.
  ASSERT_EQ(fBoxes.size(), 1u);
  EXPECT_TRUE(fBoxes[0].text.contains(QString("because of error %1").arg(code))) << fBoxes[0].text.toStdString();
  EXPECT_TRUE(Files(locked).isEmpty());
  // Write permission is given back so that the temporary folder can be removed with its contents.
  apptest::MakeWritable(locked);
}

TEST_F(TileSave, ACancelWritesNothing) {
  QVRef<GDStackDocCtrlr> doc = Doc(true);
  QVProgressRef progress = QVProgressCreate();
  // Cancelled before the work starts, so not even the first tile may appear.
  QVProgressSetCancel(progress, true);
  // The path is passed in directly, so this test needs no fAnswer.
  EXPECT_EQ(GDTilingQuickExport::saveImpl(doc.get(), fDir.filePath("Cut.tif"), 3, 90, progress), 1007);
  QVProgressRelease(progress);
  EXPECT_TRUE(Files(fDir.path()).isEmpty());
}

}  // namespace
