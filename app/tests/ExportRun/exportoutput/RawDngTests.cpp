// A raw photo exported with a DNG preset keeps its raw data (the camera's colour tags on
// camera-linear samples), also when the preset keeps no metadata (the file then names no camera);
// a preset that sharpens, stamps or resizes the pixels writes the developed photo.
#include "ExportFolderSuite.h"
#include "HMExportMetadata.h"
#include "HMExportParams2.h"
#include "HMExportPhoto.h"
#include "HMExportResizeParams.h"
#include "HMExportRunner.h"
#include "HMExportSharpeningParams.h"
#include "QVExploreService.h"
#include "QVProgress.h"
#include "RawEngineTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Writes a small synthetic raw, catalogues it, exports it as DNG once per preset and judges each
// result by the tags exiftool reads back. Raw() supplies the photo the exports share, and Tags()
// turns an exported file into text that the test searches. The suite's setup has to run first,
// since it prepares the raw engine's files.
class RawDng : public ExportFolderSuite {
 protected:
  // This hides the base class's static function of the same name, so the base setup runs only
  // because it is called here.
  static void SetUpTestSuite() {
    ExportFolderSuite::SetUpTestSuite();
    rawenginetest::UseRawEngineFiles();
  }
  // A catalogued raw of the fixture script's chart.
  QVRef<HMExportPhoto> Raw(const QString& name) {
    const QString path = fSource + "/" + name;
    // EXPECT rather than ASSERT, because a function that returns a value cannot use the fatal
    // macros.
    EXPECT_EQ(QProcess::execute("/usr/bin/python3", {DNG_FIXTURE_SCRIPT, "cfa", path, "--size", "120x80", "--fill",
                                                     "chart", "--neutral", "0.5,1,0.8"}),
              0);
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0);
    QVRef<HMExportPhoto> photo(new HMExportPhoto());
    photo->setExploreKey(key);
    return photo;
  }
  // The doubled -s prints bare "Name: value" lines, the form the test searches for. A tag the file
  // lacks prints no line.
  static QString Tags(const QString& file) {
    QProcess tool;
    tool.start("exiftool", {"-s", "-s", "-CalibrationIlluminant1", "-AsShotNeutral", "-Make", "-SubIFD:ImageWidth",
                            file});
    tool.waitForFinished();
    return QString::fromUtf8(tool.readAllStandardOutput());
  }
};

TEST_F(RawDng, TheRawIsKeptUnlessThePresetChangesThePixels) {
  ASSERT_FALSE(QStandardPaths::findExecutable("exiftool").isEmpty())
      << "exiftool is not installed (scripts/install-packages.sh)";
  QVRef<HMExportPhoto> photo = Raw("chart.dng");
  const struct {
    const char* name;
    std::function<void(HMExportParams2&)> preset;
    bool kept, camera;
  } cases[] = {
      {"plain", [](HMExportParams2&) {}, true, true},
      {"no metadata", [](HMExportParams2& p) { p.setEmbedMetadata(false); }, true, false},
      {"sharpened", [](HMExportParams2& p) { p.sharpeningParams()->setEnabled(true); }, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QVRef<HMExportParams2> params(new HMExportParams2());
    params->setName("Raw DNG");
    params->setFileType(9);
    params->setEmbedMetadata(true);
    params->metadataParams()->setEnabled(false);  // no filter: every block kept
    params->setDest(HMExportParams2::kOtherFolder);
    params->setDestFolder(QVQtPath(fOut, true), true);
    params->renameRules()->setEnabled(true);
    // The case name keeps the outputs apart in one folder: "no metadata" gives
    // chart-no_metadata.dng.
    params->renameRules()->setRename(QString("{filename}-%1").arg(QString(c.name).replace(' ', '_')));
    // Runs after the common settings so that a case can override them, as "no metadata" does with
    // setEmbedMetadata.
    c.preset(*params.get());
    HMExportRunner::Shared shared;
    HMExportResult result;
    QVProgressRef progress = QVProgressCreate();
    EXPECT_EQ(HMExportRunner::exportPhoto(params.get(), photo.get(), shared, nullptr, progress, result), 0);
    QVProgressRelease(progress);
    const QString file = fOut + QString("/chart-%1.dng").arg(QString(c.name).replace(' ', '_'));
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    const QString tags = Tags(file);
    // Both tags must be present to count as kept, so the sharpened case passes when either is
    // missing. The neutral expected is 1 1 1, not the 0.5,1,0.8 given to the fixture script.
    EXPECT_EQ(tags.contains("CalibrationIlluminant1: D65") && tags.contains("AsShotNeutral: 1 1 1"), c.kept)
        << tags.toStdString();
    EXPECT_EQ(tags.contains("Make: Zelktest"), c.camera) << tags.toStdString();
    EXPECT_TRUE(tags.contains("ImageWidth: 120")) << tags.toStdString();
  }
}

}  // namespace
