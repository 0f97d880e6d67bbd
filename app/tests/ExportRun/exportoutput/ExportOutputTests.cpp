// Export output files: names from the preset's template, the collision policies with their
// numbers, fixed and generated subfolders, destinations that are no folder, the catalogue's
// entry of each written file, and the reference record the file carries.
#include "ExportFolderSuite.h"
#include "ExportPhotoSupport.h"
#include "GDBundleDocumentSize.h"
#include "GDStackBundleGalleryWrap.h"
#include "GDStackBundleTiling.h"
#include "GDStackCtrlr.h"
#include "GDStackSettings.h"
#include "HMConstants.h"
#include "HMExportMgr.h"
#include "HMExportRunner.h"
#include "HMExportSizeSample.h"
#include "HMImageDataProvider.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLayer.h"
#include "QVNDService.h"
#include "QVProgress.h"
#include "QVQtCF.h"
#include "ZelkTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

class ExportOutput : public ExportFolderSuite {
 protected:
  QVRef<HMExportPhoto> Photo(const QString& name) {
    return exporttest::CataloguedPhoto(fSource + "/" + name, 64, 48, QColor(20, 140, 90));
  }
  // A preset writing JPEGs named by the template into the output folder.
  QVRef<HMExportParams2> Named(const QString& pattern) {
    QVRef<HMExportParams2> params(new HMExportParams2());
    params->setName("Named");
    params->setDest(HMExportParams2::kOtherFolder);
    params->setDestFolder(QVQtPath(fOut, true), true);
    params->renameRules()->setEnabled(!pattern.isEmpty());
    params->renameRules()->setRename(pattern);
    return params;
  }
  void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
  }
  QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
};

TEST_F(ExportOutput, TheTemplateAndTheCollisionPolicyNameTheFile) {
  QVRef<HMExportPhoto> photo = Photo("IMG_0012.jpg");
  const struct {
    const char* what;
    const char* pattern;
    int policy;
    QStringList present;
    const char* expected;  // null: skipped
  } cases[] = {
      {"template", "{filename}-web", HMExportParams2::kKeepBoth, {}, "IMG_0012-web.jpg"},
      {"no template", "", HMExportParams2::kKeepBoth, {}, "IMG_0012.jpg"},
      {"keep both", "", HMExportParams2::kKeepBoth, {"IMG_0012.jpg", "IMG_0012 1.jpg"}, "IMG_0012 2.jpg"},
      {"skip", "", HMExportParams2::kSkip, {"IMG_0012.jpg"}, nullptr},
      {"replace", "", HMExportParams2::kReplace, {"IMG_0012.jpg"}, "IMG_0012.jpg"},
      // A template that would leave the folder stays one legal name inside it.
      {"slashes", "../{filename}/x", HMExportParams2::kKeepBoth, {}, nullptr},
      {"only dots", "..", HMExportParams2::kKeepBoth, {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HMExportRunner::Shared shared;
    QVRef<HMExportParams2> params = Named(c.pattern);
    params->setCollisionAction(c.policy);
    QTemporaryDir folder;
    for (const QString& name : c.present) Touch(folder.path() + "/" + name);
    QString name;
    HMExportResult result;
    const int err = HMExportRunner::createFileName(params.get(), photo.get(), folder.path(), shared, name, result);
    if (QString(c.what) == "slashes") {
      EXPECT_EQ(err, 0);
      EXPECT_FALSE(name.contains('/')) << name.toStdString();
      EXPECT_TRUE(name.endsWith(".jpg"));
    } else if (QString(c.what) == "only dots") {
      EXPECT_EQ(err, 1005);
    } else {
      EXPECT_EQ(err, 0);
      EXPECT_EQ(result.skipped, c.expected == nullptr);
      if (c.expected) EXPECT_EQ(name, c.expected);
    }
  }
  // Rejected "keep both" attempts use up the template's numbers, which count across the export.
  HMExportRunner::Shared shared;
  QVRef<HMExportParams2> numbered = Named("trip-{seq_nn}");
  Touch(fOut + "/trip-01.jpg");
  QString name;
  HMExportResult result;
  ASSERT_EQ(HMExportRunner::createFileName(numbered.get(), photo.get(), fOut, shared, name, result), 0);
  EXPECT_EQ(name, "trip-02 1.jpg");
  ASSERT_EQ(HMExportRunner::createFileName(numbered.get(), photo.get(), fOut, shared, name, result), 0);
  EXPECT_EQ(name, "trip-03.jpg");
}

TEST_F(ExportOutput, SubfoldersAndDestinationsThatAreNoFolder) {
  QVRef<HMExportPhoto> photo = Photo("IMG_0044.jpg");
  HMExportRunner::Shared shared;
  QVQtPath folder;
  // The same folder with a fixed subfolder: one level below the source.
  QVRef<HMExportParams2> same = Named("");
  same->setDest(HMExportParams2::kSameFolder);
  same->setSubfolderEnabled(true);
  same->setSubfolder("Web");
  ASSERT_EQ(HMExportRunner::createExportPath(same.get(), photo.get(), shared, folder), 0);
  EXPECT_EQ(folder.path(), fSource + "/Web");
  EXPECT_TRUE(QFileInfo(fSource + "/Web").isDir());
  // Generated subfolders: every level made, below the destination.
  QVRef<HMExportParams2> generated = Named("");
  generated->generateSubfolders()->setEnabled(true);
  generated->generateSubfolders()->setRename("{foldername} .. {seq_nn}");
  ASSERT_EQ(HMExportRunner::createExportPath(generated.get(), photo.get(), shared, folder), 0);
  EXPECT_EQ(folder.path(), fOut + "/Trip/01") << folder.path().toStdString();
  EXPECT_TRUE(QFileInfo(folder.path()).isDir());
  // A destination that is a file, or a link to a folder elsewhere, is refused before writing.
  Touch(fDir.path() + "/afile");
  ASSERT_TRUE(QFile::link(fSource, fOut + "/link"));
  QVRef<HMExportParams2> file = Named("");
  file->setDestFolder(QVQtPath(fDir.path() + "/afile", true), true);
  EXPECT_EQ(HMExportRunner::createExportPath(file.get(), photo.get(), shared, folder), 1113);
  QVRef<HMExportParams2> linked = Named("");
  linked->setSubfolderEnabled(true);
  linked->setSubfolder("link");
  EXPECT_EQ(HMExportRunner::createExportPath(linked.get(), photo.get(), shared, folder), 1113);
  QVRef<HMExportParams2> none = Named("");
  none->setDestFolder(QVQtPath(), true);
  EXPECT_EQ(HMExportRunner::createExportPath(none.get(), photo.get(), shared, folder), 1034);
}

TEST_F(ExportOutput, AWrittenFileIsCataloguedAndCarriesItsReference) {
  ASSERT_FALSE(QStandardPaths::findExecutable("exiftool").isEmpty())
      << "exiftool is not installed (scripts/install-packages.sh)";
  QVRef<HMExportPhoto> photo = Photo("IMG_0077.jpg");
  QString sourceGuid;
  ASSERT_EQ(QVExploreService::sharedInstance()->guidForKey(photo->exploreKey(), &sourceGuid), 0);
  const auto reference = [](const QString& file) {
    QProcess tool;
    tool.start("exiftool", {"-s3", "-XMP-zelk:ZelkExportData", "-XMP:ZelkExportData", file});
    tool.waitForFinished();
    const QByteArray text = tool.readAllStandardOutput().trimmed().split('\n').first();
    return QJsonDocument::fromJson(QByteArray::fromBase64(text)).object();
  };
  const struct {
    const char* what;
    bool embed;
    bool guid;
  } cases[] = {{"metadata kept", true, true}, {"no metadata", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QVRef<HMExportParams2> params = Named(QString("{filename}-") + (c.embed ? "kept" : "none"));
    params->setEmbedMetadata(c.embed);
    HMExportRunner::Shared shared;
    HMExportResult result;
    // The run's own progress object: the work stays on this thread.
    QVProgressRef progress = QVProgressCreate();
    const int err = HMExportRunner::exportPhoto(params.get(), photo.get(), shared, nullptr, progress, result);
    QVProgressRelease(progress);
    ASSERT_EQ(err, 0);
    const QString file = fOut + (c.embed ? "/IMG_0077-kept.jpg" : "/IMG_0077-none.jpg");
    ASSERT_EQ(result.outputFiles, QStringList{file});
    EXPECT_TRUE(result.catalogued);
    EXPECT_FALSE(result.catalogGuid.isEmpty());
    QVExploreKey key;
    ASSERT_EQ(QVExploreService::sharedInstance()->keyForGuid(result.catalogGuid, &key), 0);
    QVQtPath there;
    ASSERT_EQ(QVExploreService::sharedInstance()->makePhotoPath(key, 0, &there), 0);
    EXPECT_EQ(there.path(), file);
    const QJsonObject record = reference(file);
    EXPECT_FALSE(record.value("build").toString().isEmpty());
    EXPECT_TRUE(record.value("timestamp").toString().endsWith('Z'));
    EXPECT_EQ(record.value("guid").toString(), c.guid ? sourceGuid : QString());
  }
  // The catalogue's keywords and title of the photo go into the file; a preset that keeps only
  // the keywords block leaves the title as the file had it (none).
  const QString tagged = fSource + "/IMG_0078.jpg";
  ASSERT_TRUE(QImage(fSource + "/IMG_0077.jpg").save(tagged, "JPEG"));
  ASSERT_EQ(QProcess::execute("exiftool", {"-q", "-overwrite_original", "-XMP-dc:Subject=harbour",
                                           "-XMP-dc:Subject=boats", "-XMP-dc:Title=Quay", tagged}),
            0);
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(tagged), &key), 0);
  QVRef<HMExportPhoto> photo2(new HMExportPhoto());
  photo2->setExploreKey(key);
  const auto tag = [](const QString& file, const char* name) {
    QProcess tool;
    tool.start("exiftool", {"-s3", QString("-XMP-dc:") + name, file});
    tool.waitForFinished();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
  };
  const struct {
    const char* suffix;
    bool filter;
    const char* title;
  } blocks[] = {{"all", false, "Quay"}, {"keywords", true, ""}};
  for (const auto& b : blocks) {
    SCOPED_TRACE(b.suffix);
    QVRef<HMExportParams2> params = Named(QString("{filename}-") + b.suffix);
    params->setEmbedMetadata(true);
    if (b.filter) {
      params->metadataParams()->setEnabled(true);
      params->metadataParams()->filter() = QVExploreMetadataBlocks::all(false);
      params->metadataParams()->filter().keywords = true;
    }
    // The source's own title is taken away first: what the file gets comes from the catalogue.
    ASSERT_EQ(QProcess::execute("exiftool", {"-q", "-overwrite_original", "-XMP-dc:Title=", tagged}), 0);
    HMExportRunner::Shared shared;
    HMExportResult result;
    QVProgressRef progress = QVProgressCreate();
    const int err = HMExportRunner::exportPhoto(params.get(), photo2.get(), shared, nullptr, progress, result);
    QVProgressRelease(progress);
    ASSERT_EQ(err, 0);
    const QString file = fOut + "/IMG_0078-" + b.suffix + ".jpg";
    EXPECT_EQ(tag(file, "Subject"), "harbour, boats");
    EXPECT_EQ(tag(file, "Title"), b.title);
  }
  // No temporary name is left beside the files.
  for (const QString& entry : Entries(fOut)) EXPECT_FALSE(entry.startsWith('.')) << entry.toStdString();
}

TEST_F(ExportOutput, TheFileIsWrittenInThePresetsProfileAndSRGBWithoutOne) {
  ASSERT_FALSE(QStandardPaths::findExecutable("exiftool").isEmpty())
      << "exiftool is not installed (scripts/install-packages.sh)";
  QVRef<HMExportPhoto> photo = Photo("IMG_0090.jpg");
  const auto description = [](const QString& file) {
    QProcess tool;
    tool.start("exiftool", {"-s3", "-ICC_Profile:ProfileDescription", file});
    tool.waitForFinished();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
  };
  const struct {
    const char* profile;
    int code;
    const char* described;  // null: no file
  } cases[] = {{"", 0, "sRGB"}, {"Adobe RGB (1998)", 0, "Adobe RGB"}, {"No Such Profile", 1005, nullptr}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    QVRef<HMExportParams2> params = Named(QString("{filename}-p%1").arg(++n));
    params->setColorProfileName(c.profile);
    HMExportRunner::Shared shared;
    HMExportResult result;
    QVProgressRef progress = QVProgressCreate();
    const int err = HMExportRunner::exportPhoto(params.get(), photo.get(), shared, nullptr, progress, result);
    QVProgressRelease(progress);
    EXPECT_EQ(err, c.code);
    const QString file = fOut + QString("/IMG_0090-p%1.jpg").arg(n);
    EXPECT_EQ(QFile::exists(file), c.described != nullptr);
    if (c.described) EXPECT_TRUE(description(file).contains(c.described)) << description(file).toStdString();
  }
  // The pixels are converted, not only tagged: the same green has other numbers in Adobe RGB.
  const QColor srgb = QImage(fOut + "/IMG_0090-p1.jpg").pixelColor(32, 24);
  const QColor adobe = QImage(fOut + "/IMG_0090-p2.jpg").pixelColor(32, 24);
  EXPECT_NEAR(srgb.green(), 140, 3);
  // A dark channel of a saturated colour too (its JPEG reads 19 before the export).
  EXPECT_NEAR(srgb.red(), 19, 2);
  EXPECT_GT(std::abs(srgb.red() - adobe.red()) + std::abs(srgb.green() - adobe.green()), 8)
      << srgb.name().toStdString() << " " << adobe.name().toStdString();
}

TEST_F(ExportOutput, TheFileHasTheBitsPerChannelThePresetAsks) {
  ASSERT_FALSE(QStandardPaths::findExecutable("exiftool").isEmpty())
      << "exiftool is not installed (scripts/install-packages.sh)";
  QVRef<HMExportPhoto> photo = Photo("IMG_0091.jpg");
  const auto bits = [](const QString& file) {
    QProcess tool;
    tool.start("exiftool", {"-s3", "-n", "-BitsPerSample", "-BitDepth", file});
    tool.waitForFinished();
    // The first channel's (every channel has the same).
    return QString::fromUtf8(tool.readAllStandardOutput()).simplified().section(' ', 0, 0);
  };
  // TIFF (3) and PNG (8) in 8 or 16 bits as asked; JPEG (2) is 8 bits whatever is asked.
  const struct {
    int type;
    bool sixteen;
    const char* extension;
    const char* bits;
  } cases[] = {{3, false, "tif", "8"}, {3, true, "tif", "16"}, {8, false, "png", "8"}, {8, true, "png", "16"},
               {4, false, "psd", "8"}, {4, true, "psd", "16"}, {2, true, "jpg", "8"}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << (c.sixteen ? " 16" : " 8"));
    QVRef<HMExportParams2> params = Named(QString("{filename}-d%1").arg(++n));
    params->setFileType(c.type);
    params->setSaveTo16Bit(c.sixteen);
    HMExportRunner::Shared shared;
    HMExportResult result;
    QVProgressRef progress = QVProgressCreate();
    EXPECT_EQ(HMExportRunner::exportPhoto(params.get(), photo.get(), shared, nullptr, progress, result), 0);
    QVProgressRelease(progress);
    const QString file = fOut + QString("/IMG_0091-d%1.%2").arg(n).arg(c.extension);
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    EXPECT_EQ(bits(file).toStdString(), c.bits);
    // The colour survives the change of depth (in the files this Qt reads).
    if (c.type == 3 || c.type == 4) continue;
    const QColor colour = QImage(file).pixelColor(32, 24);
    EXPECT_NEAR(colour.green(), 140, 3);
    EXPECT_NEAR(colour.red(), 19, 2);
  }
  // DNG (9): a raw file of the render, as the format's readers know it.
  QVRef<HMExportParams2> dng = Named("{filename}-dng");
  dng->setFileType(9);
  HMExportRunner::Shared shared;
  HMExportResult result;
  QVProgressRef progress = QVProgressCreate();
  EXPECT_EQ(HMExportRunner::exportPhoto(dng.get(), photo.get(), shared, nullptr, progress, result), 0);
  QVProgressRelease(progress);
  const QString file = fOut + "/IMG_0091-dng.dng";
  ASSERT_TRUE(QFile::exists(file));
  QProcess tool;
  tool.start("exiftool", {"-s3", "-FileType", "-ImageWidth", file});
  tool.waitForFinished();
  EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()).simplified().toStdString(), "DNG 64");
}

// A photo too wide for a PSD goes as a PSB of the same name, decided for that file alone: the
// preset still writes PSD, a file already there of the PSB's name is kept beside unless the
// preset replaces, and a TIFF of the same photo stays a TIFF.
TEST_F(ExportOutput, APhotoTooLargeForAPSDIsWrittenAsAPSB) {
  QVRef<HMExportPhoto> wide = exporttest::CataloguedPhoto(fSource + "/Pano.jpg", 30001, 2, QColor(20, 140, 90));
  const auto run = [&](HMExportParams2* params, HMExportResult& result) {
    HMExportRunner::Shared shared;
    QVProgressRef progress = QVProgressCreate();
    const int err = HMExportRunner::exportPhoto(params, wide.get(), shared, nullptr, progress, result);
    QVProgressRelease(progress);
    return err;
  };
  QVRef<HMExportParams2> psd = Named("{filename}");
  psd->setFileType(4);
  HMExportResult first;
  ASSERT_EQ(run(psd.get(), first), 0);
  EXPECT_EQ(first.outputFiles, QStringList{fOut + "/Pano.psb"});
  EXPECT_EQ(Entries(fOut), QStringList{"Pano.psb"});
  EXPECT_EQ(psd->fileType(), 4);
  QFile written(fOut + "/Pano.psb");
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // The large document's signature and version 2.
  EXPECT_EQ(written.read(6), QByteArray("8BPS\x00\x02", 6));
  written.close();
  // Kept beside the one there.
  HMExportResult second;
  ASSERT_EQ(run(psd.get(), second), 0);
  ASSERT_EQ(second.outputFiles.size(), 1);
  EXPECT_TRUE(second.outputFiles.first().endsWith(".psb"));
  EXPECT_NE(second.outputFiles.first(), fOut + "/Pano.psb");
  EXPECT_EQ(Entries(fOut).size(), 2);
  // Replaced when the preset says so.
  psd->setCollisionAction(HMExportParams2::kReplace);
  HMExportResult third;
  ASSERT_EQ(run(psd.get(), third), 0);
  EXPECT_EQ(third.outputFiles, QStringList{fOut + "/Pano.psb"});
  EXPECT_EQ(Entries(fOut).size(), 2);
  QVRef<HMExportParams2> tiff = Named("{filename}");
  tiff->setFileType(3);
  HMExportResult fourth;
  ASSERT_EQ(run(tiff.get(), fourth), 0);
  EXPECT_EQ(fourth.outputFiles, QStringList{fOut + "/Pano.tif"});
}

// A preset asking for 16 bits keeps them through its pixel steps (resize, sharpening, a file
// without the photo's metadata) and when its stored form leaves keys out: the file has 16 bits a
// channel and levels between the 8-bit ones.
TEST_F(ExportOutput, SixteenBitsSurviveThePixelSteps) {
  ASSERT_FALSE(QStandardPaths::findExecutable("exiftool").isEmpty())
      << "exiftool is not installed (scripts/install-packages.sh)";
  // A horizontal ramp, so that a reduced copy has levels of its own.
  const QString path = fSource + "/IMG_0093.jpg";
  QImage ramp(128, 96, QImage::Format_RGB32);
  for (int y = 0; y < ramp.height(); ++y)
    for (int x = 0; x < ramp.width(); ++x) ramp.setPixel(x, y, qRgb(40 + x, 200 - x, 90));
  ASSERT_TRUE(ramp.save(path, "JPEG", 95));
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0);
  QVRef<HMExportPhoto> photo(new HMExportPhoto());
  photo->setExploreKey(key);
  const struct {
    const char* what;
    int type;
    bool sixteen;
    bool resize, sharpen, noMetadata, stored;
    const char* extension;
    const char* bits;
  } cases[] = {
      {"tiff resized", 3, true, true, false, false, false, "tif", "16"},
      {"png resized", 8, true, true, false, false, false, "png", "16"},
      {"png sharpened", 8, true, false, true, false, false, "png", "16"},
      {"png without metadata", 8, true, false, false, true, false, "png", "16"},
      {"tiff stored without the depth keys", 3, true, true, true, false, true, "tif", "16"},
      {"png at 8 resized", 8, false, true, false, false, false, "png", "8"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QVRef<HMExportParams2> params = Named(QString("{filename}-s%1").arg(++n));
    params->setFileType(c.type);
    params->setSaveTo16Bit(c.sixteen);
    params->setEmbedMetadata(!c.noMetadata);
    if (c.resize) {
      params->resizeParams()->setEnabled(true);
      params->resizeParams()->setType(HMExportResizeParams::kLongEdge);
      params->resizeParams()->setResizeByLongEdgeUnits(HMExportResizeParams::kPixels);
      params->resizeParams()->setResizeByLongEdge(64);
    }
    if (c.sharpen) {
      params->sharpeningParams()->setEnabled(true);
      params->sharpeningParams()->setAmount(100);
      params->sharpeningParams()->setRadius(1.0);
      params->sharpeningParams()->setThreshold(0);
    }
    if (c.stored) {
      // An older or hand-written preset: no "processIn16Bit" (read as off) and no "embedMetadata".
      QJsonObject json = params->toJson();
      json.remove("processIn16Bit");
      json.remove("embedMetadata");
      params = QVRef<HMExportParams2>(new HMExportParams2());
      ASSERT_EQ(params->fromJson(json), 0);
      ASSERT_FALSE(params->processIn16Bit());
    }
    HMExportRunner::Shared shared;
    HMExportResult result;
    QVProgressRef progress = QVProgressCreate();
    EXPECT_EQ(HMExportRunner::exportPhoto(params.get(), photo.get(), shared, nullptr, progress, result), 0);
    QVProgressRelease(progress);
    const QString file = fOut + QString("/IMG_0093-s%1.%2").arg(n).arg(c.extension);
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    QProcess tool;
    tool.start("exiftool", {"-s3", "-n", "-BitsPerSample", "-BitDepth", "-ImageWidth", file});
    tool.waitForFinished();
    const QStringList fields = QString::fromUtf8(tool.readAllStandardOutput()).simplified().split(' ');
    ASSERT_GE(fields.size(), 2);
    EXPECT_EQ(fields.front().toStdString(), c.bits);
    EXPECT_EQ(fields.back().toInt(), c.resize ? 64 : 128);
    if (c.type != 8) continue;
    // The ramp's colours, and (at 16 bits) levels an 8-bit picture cannot hold.
    const QImage written(file);
    ASSERT_FALSE(written.isNull());
    const QColor middle = written.pixelColor(written.width() / 2, written.height() / 2);
    EXPECT_NEAR(middle.red(), 104, 6);
    EXPECT_NEAR(middle.green(), 136, 6);
    if (!c.sixteen) continue;
    const QImage wide = written.convertToFormat(QImage::Format_RGBX64);
    int between = 0;
    for (int y = 0; y < wide.height(); ++y) {
      const auto* line = reinterpret_cast<const uint16_t*>(wide.constScanLine(y));
      for (int x = 0; x < wide.width() * 4; ++x) between += line[x] % 257 != 0;
    }
    EXPECT_GT(between, wide.width() * wide.height() / 4);
  }
}

// A TIFF is written with the compression its preset names, at either depth.
TEST_F(ExportOutput, TheTiffHasTheCompressionThePresetAsks) {
  ASSERT_FALSE(QStandardPaths::findExecutable("exiftool").isEmpty())
      << "exiftool is not installed (scripts/install-packages.sh)";
  QVRef<HMExportPhoto> photo = Photo("IMG_0092.jpg");
  // The preset's "compressionType" and the file's TIFF compression tag: 1 none, 5 LZW, 8 Deflate.
  const struct {
    int compression;
    bool sixteen;
    const char* tag;
  } cases[] = {{0, false, "1"}, {1, false, "5"}, {2, false, "8"}, {1, true, "5"}, {2, true, "8"}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.compression << (c.sixteen ? " 16" : " 8"));
    QVRef<HMExportParams2> params = Named(QString("{filename}-c%1").arg(++n));
    params->setFileType(3);
    params->setCompressionType(c.compression);
    params->setSaveTo16Bit(c.sixteen);
    HMExportRunner::Shared shared;
    HMExportResult result;
    QVProgressRef progress = QVProgressCreate();
    EXPECT_EQ(HMExportRunner::exportPhoto(params.get(), photo.get(), shared, nullptr, progress, result), 0);
    QVProgressRelease(progress);
    const QString file = fOut + QString("/IMG_0092-c%1.tif").arg(n);
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    QProcess tool;
    tool.start("exiftool", {"-s3", "-n", "-Compression", "-BitsPerSample", file});
    tool.waitForFinished();
    const QStringList fields = QString::fromUtf8(tool.readAllStandardOutput()).simplified().split(' ');
    ASSERT_GE(fields.size(), 2);
    EXPECT_EQ(fields[0].toStdString(), c.tag);
    EXPECT_EQ(fields[1].toStdString(), c.sixteen ? "16" : "8");
  }
}

// The size estimate against the files the export writes: a photograph's detail and a flat
// picture in each format the estimate measures, each within a quarter of what was written.
TEST_F(ExportOutput, TheEstimateFollowsWhatTheExportWrites) {
  HMExportSizeSample::clear();
  // Gradients under fine detail and noise, as a photograph has; and the gradients alone.
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0, 5);
  const auto picture = [&](const QString& name, bool detailed) {
    QImage image(900, 600, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const double fine = detailed ? 8 * std::sin(x / 2.5) * std::cos(y / 4.0) + noise(random) : 0.0;
        const auto level = [&](double base) { return std::clamp(int(base + fine), 0, 255); };
        image.setPixel(x, y,
                       qRgb(level(120 + 80 * std::sin(x / 150.0)), level(110 + 60 * std::cos(y / 90.0)),
                            level(90 + 50 * std::sin((x + y) / 200.0))));
      }
    EXPECT_TRUE(image.save(fSource + "/" + name, "JPEG", 95));
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(fSource + "/" + name), &key), 0);
    QVRef<HMExportPhoto> photo(new HMExportPhoto());
    photo->setExploreKey(key);
    return photo;
  };
  QVRef<HMExportPhoto> detailed = picture("detail.jpg", true);
  QVRef<HMExportPhoto> flat = picture("flat.jpg", false);

  const struct {
    const char* what;
    int type, quality, compression;
    bool sixteen;
    int longEdge;  // 0: full size
    const char* extension;
  } presets[] = {
      {"JPEG 90", 2, 90, 1, false, 0, "jpg"},          {"JPEG 60 long edge 400", 2, 60, 1, false, 400, "jpg"},
      {"PNG 8-bit half", 8, 90, 1, false, 450, "png"}, {"PNG 16-bit", 8, 90, 1, true, 0, "png"},
      {"TIFF LZW 16-bit", 3, 90, 1, true, 0, "tif"},   {"TIFF ZIP 8-bit", 3, 90, 2, false, 0, "tif"}};
  int n = 0;
  for (const auto& p : presets) {
    double estimates[2] = {0, 0};
    int i = 0;
    for (HMExportPhoto* photo : {detailed.get(), flat.get()}) {
      SCOPED_TRACE(::testing::Message() << p.what << (photo == flat.get() ? ", flat" : ", detail"));
      QVRef<HMExportParams2> params = Named(QString("{filename}-e%1").arg(++n));
      params->setFileType(p.type);
      params->setQuality(p.quality);
      params->setCompressionType(p.compression);
      params->setSaveTo16Bit(p.sixteen);
      params->setPreserveTransparency(false);
      params->setColorProfileName("sRGB IEC61966-2.1");
      if (p.longEdge) {
        params->resizeParams()->setEnabled(true);
        params->resizeParams()->setType(2);
        params->resizeParams()->setResizeByLongEdge(p.longEdge);
      }
      const double estimate = HMExportMgr::estimateFileSize(params.get(), photo);
      // Measured once: asking again encodes nothing.
      const int encodes = HMExportSizeSample::exportCount();
      EXPECT_EQ(HMExportMgr::estimateFileSize(params.get(), photo), estimate);
      EXPECT_EQ(HMExportSizeSample::exportCount(), encodes);
      HMExportRunner::Shared shared;
      HMExportResult result;
      QVProgressRef progress = QVProgressCreate();
      EXPECT_EQ(HMExportRunner::exportPhoto(params.get(), photo, shared, nullptr, progress, result), 0);
      QVProgressRelease(progress);
      const QString stem = photo == flat.get() ? "flat" : "detail";
      const QFileInfo file(fOut + QString("/%1-e%2.%3").arg(stem).arg(n).arg(p.extension));
      ASSERT_TRUE(file.exists()) << file.filePath().toStdString();
      const double written = double(file.size()) / 1e6;
      EXPECT_GT(estimate, 0.75 * written) << estimate << " MB estimated, " << written << " MB written";
      EXPECT_LT(estimate, 1.25 * written) << estimate << " MB estimated, " << written << " MB written";
      estimates[i++] = estimate;
    }
    // At full size and 8 bits the detail takes more room (the 16-bit coders find little to gain
    // in either, and a reduced copy keeps little of the detail).
    if (!p.sixteen && !p.longEdge)
      EXPECT_GT(estimates[0], 1.5 * estimates[1])
          << p.what << ": the detailed picture needs more room than the smooth one";
  }

  // A source that cannot be read is estimated by the format's fixed ratio of its pixels.
  QVRef<HMExportParams2> jpeg = Named("{filename}-gone");
  ASSERT_TRUE(QFile::remove(fSource + "/flat.jpg"));
  const double q = 0.9;
  EXPECT_NEAR(HMExportMgr::estimateFileSize(jpeg.get(), flat.get()),
              3.0 * 900 * 600 / (56.1 - 4.57 * q - 46.3 * q * q) / 1e6, 1e-3);
}

// The photo's presets of one profile, depth and size share one document: the first export keeps
// a copy on the photo, the next ones start from it instead of rendering (a document put there is
// what they write); presets that make other documents do not share it.
TEST_F(ExportOutput, ThePhotosPresetsShareOneRender) {
  QVRef<HMExportPhoto> photo = Photo("IMG_0092.jpg");
  const auto run = [&](const QString& pattern, int type) {
    QVRef<HMExportParams2> params = Named(pattern);
    params->setFileType(type);
    params->setSaveTo16Bit(false);
    HMExportRunner::Shared shared;
    HMExportResult result;
    QVProgressRef progress = QVProgressCreate();
    const int err = HMExportRunner::exportPhoto(params.get(), photo.get(), shared, nullptr, progress, result,
                                                HMExportRunnerTurns::kAnyTurn, true);
    QVProgressRelease(progress);
    return err;
  };
  ASSERT_EQ(*photo->renderSlot(), nullptr);
  ASSERT_EQ(run("{filename}-r1", 2), 0);
  ASSERT_NE(*photo->renderSlot(), nullptr);
  EXPECT_EQ(QVDocGetBounds(*photo->renderSlot()).width, 64);
  ASSERT_EQ(run("{filename}-r2", 8), 0);
  EXPECT_NEAR(QImage(fOut + "/IMG_0092-r2.png").pixelColor(32, 24).green(), 140, 3);
  // A red picture in the photo's place: the next preset writes it, not a render of the photo.
  QImage red(40, 30, QImage::Format_RGB888);
  red.fill(QColor(220, 20, 20));
  QVImageRef pixels = HMImageDataProvider::createImageFromPicture(red);
  ASSERT_NE(pixels, nullptr);
  const _QVRect bounds{0, 0, 40, 30};
  QVDocRef doc = QVDocCreateWithParams(bounds, kQVColorSpaceRGB, 8, 3, 1, 72, 72);
  QVLayerRef layer = QVDocAddLayerParams(doc, CFSTR("Background"), bounds, true, 0, 0, -1);
  QVLayerSetImage(layer, pixels);
  QVDocSetCompositeImage(doc, pixels);
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  QVDocSetColorProfile(doc, srgb);
  QVColorProfileRelease(srgb);
  QVImageRelease(pixels);
  photo->dropRender();
  *photo->renderSlot() = doc;
  ASSERT_EQ(run("{filename}-r3", 8), 0);
  const QImage written(fOut + "/IMG_0092-r3.png");
  EXPECT_EQ(written.size(), QSize(40, 30));
  EXPECT_NEAR(written.pixelColor(20, 15).red(), 220, 3);
  photo->dropRender();
  EXPECT_EQ(*photo->renderSlot(), nullptr);
  // What a preset makes before its own steps: the same for a JPEG and an 8-bit PNG, another
  // document for a 16-bit one, another profile or another developed size.
  QVRef<HMExportParams2> jpeg = Named("a"), png8 = Named("b"), png16 = Named("c"), adobe = Named("d"),
                         edge = Named("e");
  png8->setFileType(8);
  png8->setSaveTo16Bit(false);
  png16->setFileType(8);
  adobe->setColorProfileName("Adobe RGB (1998)");
  edge->resizeParams()->setEnabled(true);
  edge->resizeParams()->setType(HMExportResizeParams::kLongEdge);
  edge->resizeParams()->setResizeByLongEdge(100);
  EXPECT_EQ(HMExportRunner::exportDocKey(jpeg.get()), HMExportRunner::exportDocKey(png8.get()));
  for (HMExportParams2* other : {png16.get(), adobe.get(), edge.get()})
    EXPECT_NE(HMExportRunner::exportDocKey(jpeg.get()), HMExportRunner::exportDocKey(other));
}

// A preset that resizes to a long edge, a width or a height develops the photo at that size (the
// render kept for the photo's other presets shows it); other resizes develop it whole.
TEST_F(ExportOutput, APhotoIsDevelopedNoLargerThanThePresetNeeds) {
  const struct {
    int type;
    int value;
    bool enabled;
    int boxWidth, boxHeight;  // 0: full size
    int rendered, written;    // widths of the 64 x 48 photo
  } cases[] = {{HMExportResizeParams::kLongEdge, 32, true, 32, 32, 32, 32},
               {HMExportResizeParams::kWidth, 16, true, 16, 1 << 20, 16, 16},
               {HMExportResizeParams::kHeight, 24, true, 1 << 20, 24, 32, 32},
               {HMExportResizeParams::kLongEdge, 200, true, 200, 200, 64, 200},  // never enlarged: 64 first
               {HMExportResizeParams::kPercentage, 50, true, 0, 0, 64, 32},
               {HMExportResizeParams::kShortEdge, 24, true, 0, 0, 64, 32},
               {HMExportResizeParams::kLongEdge, 32, false, 0, 0, 64, 64}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " value " << c.value << (c.enabled ? "" : " off"));
    QVRef<HMExportPhoto> photo = Photo(QString("IMG_01%1.jpg").arg(++n));
    QVRef<HMExportParams2> params = Named(QString("{filename}-b"));
    HMExportResizeParams* resize = params->resizeParams();
    resize->setEnabled(c.enabled);
    resize->setType(c.type);
    resize->setDontEnlarge(false);
    resize->setResizeByLongEdge(c.value);
    resize->setResizeByShortEdge(c.value);
    resize->setWidth(c.value);
    resize->setHeight(c.value);
    resize->setPercentage(c.value);
    const _QVSize box = HMExportRunner::renderBox(params.get());
    EXPECT_EQ(box.width, c.boxWidth);
    EXPECT_EQ(box.height, c.boxHeight);
    HMExportRunner::Shared shared;
    HMExportResult result;
    QVProgressRef progress = QVProgressCreate();
    ASSERT_EQ(HMExportRunner::exportPhoto(params.get(), photo.get(), shared, nullptr, progress, result,
                                          HMExportRunnerTurns::kAnyTurn, true),
              0);
    QVProgressRelease(progress);
    ASSERT_NE(*photo->renderSlot(), nullptr);
    EXPECT_EQ(QVDocGetBounds(*photo->renderSlot()).width, c.rendered);
    const QImage written(fOut + QString("/IMG_01%1-b.jpg").arg(n));
    EXPECT_EQ(written.width(), c.written);
    EXPECT_EQ(written.height(), c.written * 48 / 64);
    EXPECT_NEAR(written.pixelColor(written.width() / 2, written.height() / 2).green(), 140, 3);
  }
}

TEST_F(ExportOutput, APhotosResizeSettingsGiveTheFileTheirSize) {
  QVRef<HMExportPhoto> photo = Photo("IMG_0120.jpg");
  QString guid;
  ASSERT_EQ(QVExploreService::sharedInstance()->guidForKey(photo->exploreKey(), &guid), 0);
  // The colour of the photo exported without resize settings.
  QColor source;
  {
    QVRef<HMExportParams2> params = Named("{filename}-plain");
    HMExportRunner::Shared shared;
    HMExportResult result;
    QVProgressRef progress = QVProgressCreate();
    ASSERT_EQ(HMExportRunner::exportPhoto(params.get(), photo.get(), shared, nullptr, progress, result), 0);
    QVProgressRelease(progress);
    source = QImage(fOut + "/IMG_0120-plain.jpg").pixelColor(32, 24);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    GDResizeType type;
    double v1, v2;
    ResizeAlgorithm algorithm;
    int code, width, height;  // the file's size (0: no file)
  } cases[] = {
      {"Percentage 200", kGDResizePercentage, 200, 200, kGDAlgorithmFractal, 0, 128, 96},
      {"Long Edge 160", kGDResizeLongEdge, 160, 160, kGDAlgorithmFractal, 0, 160, 120},
      {"Width 80, bicubic", kGDResizeWidth, 80, 80, kGDAlgorithmBicubic, 0, 80, 60},
      {"Percentage 150, AI", kGDResizePercentage, 150, 150, kGDAlgorithmAIFirst, 0, 96, 72},
      {"not finite", kGDResizePercentage, nan, nan, kGDAlgorithmFractal, 1029, 0, 0},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GDBundleDocumentSize bundle;
    bundle.setCropEnabled(true);
    bundle.setResizeData({c.type, c.type == kGDResizePercentage ? kDimPercent : kDimPixels, c.v1, c.v2});
    GDAlgorithmSettings settings = bundle.algorithmSettings();
    settings.algorithm = c.algorithm;
    bundle.setAlgorithmSettings(settings);
    QVQtCF::Ref<CFDataRef> archive(GDStackSettings::createArchive(bundle));
    QVNDService::storeSettingForTesting(guid, HMConstants::kQVKTZPluginIDResize, QVQtCF::toByteArray(archive.get()),
                                        {HMConstants::kQVKTZPluginIDResize});
    // A new export photo each time: it takes the record when it is exported.
    QVRef<HMExportPhoto> fresh(new HMExportPhoto());
    fresh->setExploreKey(photo->exploreKey());
    QVRef<HMExportParams2> params = Named(QString("{filename}-r%1").arg(++n));
    HMExportRunner::Shared shared;
    HMExportResult result;
    QVProgressRef progress = QVProgressCreate();
    const int err = HMExportRunner::exportPhoto(params.get(), fresh.get(), shared, nullptr, progress, result);
    QVProgressRelease(progress);
    EXPECT_EQ(err, c.code);
    const QString file = fOut + QString("/IMG_0120-r%1.jpg").arg(n);
    ASSERT_EQ(QFile::exists(file), c.width > 0);
    if (!c.width) continue;
    const QImage written(file);
    EXPECT_EQ(written.width(), c.width);
    EXPECT_EQ(written.height(), c.height);
    // The resize changes the size, not the colour.
    const QColor middle = written.pixelColor(c.width / 2, c.height / 2);
    EXPECT_NEAR(middle.red(), source.red(), 3);
    EXPECT_NEAR(middle.green(), source.green(), 3);
    EXPECT_NEAR(middle.blue(), source.blue(), 3);
  }
  QVNDService::sharedInstance()->removeSettingForPhoto(guid, HMConstants::kQVKTZPluginIDResize, QString());
}

// A photo its resize settings cut into tiles is written as one file per tile, named by column and
// row after the preset's name; each tile is wrapped on its own when the wrap is on; a tile already
// there follows the preset's collision policy.
TEST_F(ExportOutput, APhotoCutIntoTilesIsWrittenTileByTile) {
  QVRef<HMExportPhoto> photo = Photo("IMG_0130.jpg");
  QString guid;
  ASSERT_EQ(QVExploreService::sharedInstance()->guidForKey(photo->exploreKey(), &guid), 0);
  const struct {
    const char* what;
    bool wrap;
    int collision;
    bool present;  // the first tile's file is there already
    QStringList files;
    int width, height;  // of the first tile
  } cases[] = {
      {"2 x 2 at 200 %",
       false,
       HMExportParams2::kKeepBoth,
       false,
       {"T1C0R0.jpg", "T1C0R1.jpg", "T1C1R0.jpg", "T1C1R1.jpg"},
       64,
       48},
      // The default 2 in (600 pixels at 300 ppi) held to one less than the picture's shorter side.
      {"each tile wrapped",
       true,
       HMExportParams2::kKeepBoth,
       false,
       {"T2C0R0.jpg", "T2C0R1.jpg", "T2C1R0.jpg", "T2C1R1.jpg"},
       64 + 2 * 95,
       48 + 2 * 95},
      {"keep both",
       false,
       HMExportParams2::kKeepBoth,
       true,
       {"T3C0R0 1.jpg", "T3C0R0.jpg", "T3C0R1.jpg", "T3C1R0.jpg", "T3C1R1.jpg"},
       64,
       48},
      {"skip", false, HMExportParams2::kSkip, true, {"T4C0R0.jpg"}, 0, 0},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GDBundleDocumentSize bundle;
    bundle.setCropEnabled(true);
    bundle.setResizeData({kGDResizePercentage, kDimPercent, 200, 200});
    bundle.setAlgorithm(kGDAlgorithmBicubic);
    QVQtCF::Ref<CFDataRef> archive(GDStackSettings::createArchive(bundle, [&c](GDStackCtrlr& stack) {
      stack.tilingBundle()->setEnabled(true);
      stack.tilingBundle()->setUseTileCount(true);
      stack.tilingBundle()->setTileCols(2);
      stack.tilingBundle()->setTileRows(2);
      if (c.wrap) stack.galleryWrapBundle()->setEnabled(true);
    }));
    QVNDService::storeSettingForTesting(guid, HMConstants::kQVKTZPluginIDResize, QVQtCF::toByteArray(archive.get()),
                                        {HMConstants::kQVKTZPluginIDResize});
    QVRef<HMExportPhoto> fresh(new HMExportPhoto());
    fresh->setExploreKey(photo->exploreKey());
    const QString folder = fOut + QString("/tiles%1").arg(++n);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString prefix = QString("T%1").arg(n);
    if (c.present) Touch(folder + "/" + prefix + "C0R0.jpg");
    QVRef<HMExportParams2> params = Named(prefix);
    params->setDestFolder(QVQtPath(folder, true), true);
    params->setCollisionAction(c.collision);
    HMExportRunner::Shared shared;
    HMExportResult result;
    QVProgressRef progress = QVProgressCreate();
    EXPECT_EQ(HMExportRunner::exportPhoto(params.get(), fresh.get(), shared, nullptr, progress, result), 0);
    QVProgressRelease(progress);
    EXPECT_EQ(Entries(folder), c.files);
    if (!c.width) {
      EXPECT_TRUE(result.skipped);
      continue;
    }
    EXPECT_EQ(result.outputFiles.size(), 4);
    const QImage first(result.outputFiles.front());
    EXPECT_EQ(first.width(), c.width);
    EXPECT_EQ(first.height(), c.height);
  }
  // A wrap without tiles: one file, the picture with its wings.
  GDBundleDocumentSize bundle;
  bundle.setCropEnabled(true);
  bundle.setResizeData({kGDResizePercentage, kDimPercent, 200, 200});
  bundle.setAlgorithm(kGDAlgorithmBicubic);
  QVQtCF::Ref<CFDataRef> wrapped(
      GDStackSettings::createArchive(bundle, [](GDStackCtrlr& stack) { stack.galleryWrapBundle()->setEnabled(true); }));
  QVNDService::storeSettingForTesting(guid, HMConstants::kQVKTZPluginIDResize, QVQtCF::toByteArray(wrapped.get()),
                                      {HMConstants::kQVKTZPluginIDResize});
  QVRef<HMExportPhoto> fresh(new HMExportPhoto());
  fresh->setExploreKey(photo->exploreKey());
  QVRef<HMExportParams2> params = Named("Wrapped");
  HMExportRunner::Shared shared;
  HMExportResult result;
  QVProgressRef progress = QVProgressCreate();
  EXPECT_EQ(HMExportRunner::exportPhoto(params.get(), fresh.get(), shared, nullptr, progress, result), 0);
  QVProgressRelease(progress);
  ASSERT_EQ(result.outputFiles.size(), 1);
  const QImage whole(fOut + "/Wrapped.jpg");
  EXPECT_EQ(whole.width(), 128 + 2 * 95);
  EXPECT_EQ(whole.height(), 96 + 2 * 95);
  QVNDService::sharedInstance()->removeSettingForPhoto(guid, HMConstants::kQVKTZPluginIDResize, QString());
}

}  // namespace

// A round trip writes the caller's folder and name exactly: no subfolder, no number, a file there
// replaced, a large PSD written once as its PSB; a name that would leave the folder writes nothing.
TEST_F(ExportOutput, ARoundTripWritesTheCallersFolderAndName) {
  QVRef<HMExportPhoto> photo = Photo("IMG_0070.jpg");
  QVRef<HMExportPhoto> wide = exporttest::CataloguedPhoto(fSource + "/Pano.jpg", 30001, 2, QColor(20, 140, 90));
  const struct {
    const char* what;
    const char* name;
    int type;
    bool wide;
    bool present;
    int code;
    const char* written;  // the one file the result and the folder hold
  } cases[] = {
      {"plain", "IMG_0070-edit", 2, false, false, 0, "IMG_0070-edit.jpg"},
      {"there already", "IMG_0070-edit", 2, false, true, 0, "IMG_0070-edit.jpg"},
      {"tiff", "Scan", 3, false, false, 0, "Scan.tif"},
      {"psb", "Pano-edit", 4, true, false, 0, "Pano-edit.psb"},
      {"separator", "../IMG_0070-edit", 2, false, false, 1005, nullptr},
      {"backslash", "..\\IMG_0070-edit", 2, false, false, 1005, nullptr},
      {"dots", "..", 2, false, false, 1005, nullptr},
      {"empty", "", 2, false, false, 1005, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir into(fDir.path() + "/rtXXXXXX");
    ASSERT_TRUE(into.isValid());
    QVRef<HMExportParams2> params = Named("{filename}-renamed");
    params->setDest(HMExportParams2::kHostFolder);
    params->setDestFolder(QVQtPath(into.path(), true), true);
    params->setDestFileName(c.name);
    params->setFileType(c.type);
    params->setCollisionAction(HMExportParams2::kKeepBoth);
    params->setSubfolderEnabled(true);
    params->setSubfolder("Web");
    params->generateSubfolders()->setEnabled(true);
    params->generateSubfolders()->setRename("{foldername}");
    if (c.present) Touch(into.path() + "/" + c.written);
    const QStringList outside = Entries(fDir.path());
    HMExportRunner::Shared shared;
    HMExportResult result;
    QVProgressRef progress = QVProgressCreate();
    zelktest::LogCapture captured;
    HMExportMgr::setLoggingLevel(2);
    const int err =
        HMExportRunner::exportPhoto(params.get(), (c.wide ? wide : photo).get(), shared, nullptr, progress, result);
    HMExportMgr::setLoggingLevel(0);
    QVProgressRelease(progress);
    EXPECT_EQ(err, c.code);
    EXPECT_EQ(Entries(fDir.path()), outside);
    if (!c.written) {
      EXPECT_TRUE(result.outputFiles.isEmpty());
      EXPECT_TRUE(QDir(into.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
      EXPECT_EQ(captured.Count("Export: Could not determine base file name.\n"), 1) << captured.All();
      continue;
    }
    const QString path = into.path() + "/" + c.written;
    EXPECT_EQ(result.outputFiles, QStringList{path});
    // Nor a subfolder, a numbered name or the temporary file beside it.
    EXPECT_EQ(QDir(into.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{c.written});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_NE(file.read(3), QByteArray("old"));
    const std::string asked =
        (into.path() + "/" + c.name + "." + HMExportMgr::extensionFromFileType(c.type)).toStdString();
    EXPECT_EQ(captured.Count("Export: Round trip path set to " + asked + ".\n"), 1) << captured.All();
  }
}
