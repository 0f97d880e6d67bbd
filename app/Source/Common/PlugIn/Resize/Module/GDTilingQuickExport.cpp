// The tile saving: names beside the chosen file, the one question before replacing, and the tiles
// cut and written one at a time.
#include "GDTilingQuickExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>

#include <cerrno>
#include <cmath>
#include <functional>
#include <future>

#include "GDStackBundleTiling.h"
#include "GDStackCtrlr.h"
#include "GDStackDocCtrlr.h"
#include "GDStackStreamRender.h"
#include "HMConduitFileOptions.h"
#include "HMHostConfig.h"
#include "HMUtils.h"
#include "QVCoreDocExporter.h"
#include "QVExploreKey.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"

// Saves a resize document either as a grid of tile files or as one whole file, with writeChosen()
// picking the route. Other documents go to the base class, and those without tiling to
// writeWhole(). For tiles it checks the folder, asks once about files that would be replaced and
// then runs saveImpl(). Both writers take their colour profile from createExportColorProfile() and
// work on a pool thread under runUnderProgress(), which returns only when the work is done. The
// check and the writing build names with the same tileFileName(), so the question covers the files
// that get written.
QString GDTilingQuickExport::tileFileName(const QString& path, int row, int column) {
  const QFileInfo info(path);
  // "photo.v2.tif" with row 0 and column 2 becomes "photo.v2 R0C2.tif" in the same folder: only
  // the last suffix is split off, and the numbers are used as passed, counting from zero.
  return info.dir().filePath(
      QStringLiteral("%1 R%2C%3.%4").arg(info.completeBaseName()).arg(row).arg(column).arg(info.suffix()));
}

QStringList GDTilingQuickExport::tileFileNames(GDStackDocCtrlr* doc, const QString& path) {
  QStringList names;
  GDStackCtrlr* stack = doc ? doc->cropStackCtrlr() : nullptr;
  GDStackBundleTiling* tiling = stack ? stack->tilingBundle() : nullptr;
  if (!tiling) return names;
  const _QVRectF picture = stack->croppedImageRectAt100();
  const int rows = tiling->tileRows(), columns = tiling->tileCols();
  // Multiplied in 64 bits, since two large int counts could overflow before the comparison. Beyond
  // the limit the list is empty.
  if (int64_t(rows) * columns > GDStackBundleTiling::kMaxTiles) return names;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      // Starts and picture size are both rounded before comparing: a tile starting at 999.6 in a
      // picture 1000.2 wide rounds to 1000 against 1000 and gets no name.
      const _QVRectF r = tiling->rectForTile(row, column);
      // The tiles the cut makes: those that reach into the picture.
      if (std::llround(r.x) < std::llround(picture.width) && std::llround(r.y) < std::llround(picture.height))
        names << tileFileName(path, row, column);
    }
  return names;
}

int GDTilingQuickExport::saveImpl(GDStackDocCtrlr* doc, const QString& path, int type, int quality,
                                  QVProgressRef progress, QStringList* written) {
  if (written) written->clear();
  if (!doc) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVColorProfileRef profile = createExportColorProfile(doc);
  // Whichever call supplies the profile, this method holds one reference and releases it after the
  // cut.
  if (!profile) profile = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetJpegQuality(options, std::clamp(quality, 0, 100));
  QVImageFormatOptionsSetThreadCount(options, QVProcessGetNumProcessors());
  const int err = doc->cutTiles(profile, nullptr, progress, [&](int32_t row, int32_t column, QVDocRef tile) {
    const QString name = tileFileName(path, row, column);
    QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(name)));
    // Through the save writer: a temporary file beside the name, renamed over it when whole.
    if (int failed = QVImageFormatSaveDoc(url.get(), QVImageFormatType(type), options, tile, progress)) return failed;
    // Added only after the save succeeded, so after a failure or a cancel the list holds just the
    // finished tiles.
    if (written) written->append(name);
    if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("resize: wrote ") + name);
    return 0;
  });
  QVImageFormatOptionsRelease(options);
  if (profile) QVColorProfileRelease(profile);
  return err;
}

namespace {
// The standard profile of a colour space code (Adobe RGB (1998), ProPhoto, sRGB; a new reference),
// null for any other.
QVColorProfileRef TileStandardProfile(int32_t space) {
  switch (QVColorProfileStandardProfile(space)) {
    case kQVColorProfileStandardAdobeRGB1998:
    case kQVColorProfileStandardProPhoto:
    case kQVColorProfileStandardSRGB:
      return QVColorProfileCreateStandard(QVColorProfileStandardProfile(space));
    default:
      return nullptr;
  }
}
}  // namespace

QVColorProfileRef GDTilingQuickExport::createColorProfileForKey(const QVExploreKey& key) {
  if (!key.isValid()) return nullptr;
  QVMetaDataRef meta = nullptr;
  if (QVCoreDocExporter::loadMetadataFromDatabase(key, meta) != 0 || !meta) return nullptr;
  int32_t space = 0;
  // The value is copied out before the metadata is released; a failed read leaves the profile
  // null.
  const bool known = QVMetaDataGetColorSpace(meta, &space);
  QVMetaDataRelease(meta);
  return known ? TileStandardProfile(space) : nullptr;
}

// Tries the document's own profile, unless it is the working space tested below, then the colour
// space in its metadata, then the metadata stored under its key, and last the file options'
// profile. The result may be null; otherwise the caller owns a reference and must release it.
QVColorProfileRef GDTilingQuickExport::createExportColorProfile(GDStackDocCtrlr* doc) {
  if (!doc) return nullptr;
  QVColorProfileRef own = doc->colorProfile();
  if (own && QVColorProfileGetStandard(own) != kQVColorProfileStandardProPhoto22) {
    // The document keeps its own reference, so the caller's later release needs this one to
    // balance it.
    QVColorProfileRetain(own);
    return own;
  }
  // The working space: the photo's own colour space.
  QVColorProfileRef made = nullptr;
  int32_t space = 0;
  if (QVMetaDataRef meta = doc->metaData(); meta && QVMetaDataGetColorSpace(meta, &space))
    made = TileStandardProfile(space);
  if (!made) made = createColorProfileForKey(doc->key());
  if (!made) {
    HMConduitFileOptions options;
    options.loadFromFileSettings();
    // The options object ends with this block, so the profile needs its own reference to outlive
    // it.
    if ((made = options.colorProfile())) QVColorProfileRetain(made);
  }
  return made;
}

// The work runs on a pool thread while the calling thread stays in runProgress(), so it must not
// touch widgets. The progress object it receives may be null.
int GDTilingQuickExport::runUnderProgress(QWidget* parent, const QString& saving, bool cancel,
                                          const std::function<int(QVProgressRef)>& work) {
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  progress->setTitle(saving);
  const int handle = progress->beginProgress(parent, 0);
  progress->setCancelEnabled(cancel);
  progress->setCancelVisible(cancel);
  QVProgressRef run = progress->copyCurrentProgress();
  if (run) {
    QVQtCF::Ref<CFStringRef> title(QVQtCF::createString(saving));
    QVProgressSetTitle(run, title.get());
  }
  std::promise<int> done;
  std::future<int> result = done.get_future();
  QThreadPool::globalInstance()->start([&done, &work, run, progress, handle] {
    const int code = work(run);
    progress->endProgress(handle);
    done.set_value(code);
  });
  progress->runProgress(handle);
  progress->endProgress(handle);
  // Waits for the worker, whose lambda borrows done and work from this frame; returning earlier
  // would leave it with dangling references. The progress object is released only afterwards
  // because the work uses it.
  const int err = result.get();
  if (run) QVProgressRelease(run);
  return err;
}

namespace {
// Work on a thread of the pool under the "Saving" progress, whose Cancel marks the progress
// object the work polls.
int GDTilingQuickExportUnderProgress(QWidget* parent, const std::function<int(QVProgressRef)>& work) {
  return GDTilingQuickExport::runUnderProgress(
      parent, QCoreApplication::translate("GDTilingQuickExport", "Saving"), true, work);
}

// A free name beside path ("name 1.tif", "name 2.tif" …) when path is taken and replacing was not asked.
QString GDTilingQuickExportFreeName(const QString& path) {
  const QFileInfo info(path);
  // Tries 1 to 9999 and takes the first name not in use. If all are taken the result is empty,
  // which writeWhole() answers with 1003.
  for (int i = 1; i < 10000; ++i) {
    const QString name =
        info.dir().filePath(QStringLiteral("%1 %2.%3").arg(info.completeBaseName()).arg(i).arg(info.suffix()));
    if (!QFileInfo::exists(name)) return name;
  }
  return QString();
}
}  // namespace

int GDTilingQuickExport::writeWhole(QWidget* parent, GDStackDocCtrlr* doc, const QString& path, int type,
                                    int quality, bool asked, QString* written) {
  // The base's writer draws no resize document: the whole photo is rendered at its output size.
  QString target = path;
  // When asked is true the given name is kept even if the file exists; otherwise an existing file
  // is left alone and a numbered name beside it is used.
  if (!asked && QFileInfo::exists(path)) target = GDTilingQuickExportFreeName(path);
  if (target.isEmpty()) return 1003;
  const QString folder = QFileInfo(target).absolutePath();
  // Tested before the render, so a folder that refuses costs no rendering time.
  if (!QFileInfo(folder).isWritable()) {
    QVLogUTF8("Resize: the folder %s cannot be written", folder.toUtf8().constData());
    return EACCES;
  }
  QVColorProfileRef fileProfile = createExportColorProfile(doc);
  const int err = GDTilingQuickExportUnderProgress(parent, [&](QVProgressRef) {
    QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
    QVImageFormatOptionsSetJpegQuality(options, quality);
    QVImageFormatOptionsSetThreadCount(options, QVProcessGetNumProcessors());
    QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(target)));
    GDStackStreamRender::Result made;
    doc->AddRef();  // the render takes a reference of its own
    const int code = GDStackStreamRender::renderWhole(doc, fileProfile, url.get(), QVImageFormatType(type), options, made);
    QVImageFormatOptionsRelease(options);
    return code;
  });
  if (fileProfile) QVColorProfileRelease(fileProfile);
  // Reported only on success, and it can differ from path when a free name was chosen.
  if (err == 0 && written) *written = target;
  return err;
}

int GDTilingQuickExport::writeChosen(QWidget* parent, QVCoreStackDocCtrlr* controller, const QString& path, int type,
                                     int quality, QVColorProfileRef profile, bool asked, QString* written) {
  // Null for any other kind of document, which then takes the base route. Only that route uses the
  // profile argument; resize documents work out their own.
  auto* doc = dynamic_cast<GDStackDocCtrlr*>(controller);
  if (!doc) return HMQuickExport::writeChosen(parent, controller, path, type, quality, profile, asked, written);
  if (!doc->tilingEnabled()) return writeWhole(parent, doc, path, type, quality, asked, written);
  const QString product = HMHostConfig::sharedInstance() ? HMHostConfig::sharedInstance()->productName() : QString();
  // A half-written grid is worse than one failed file: a folder that refuses is told first.
  const QString folder = QFileInfo(path).absolutePath();
  if (!QFileInfo(folder).isWritable()) {
    QVLogUTF8("Resize: the tiles' folder %s cannot be written", folder.toUtf8().constData());
    return EACCES;
  }
  const QStringList names = tileFileNames(doc, path);
  int there = 0;
  // Having been asked about the chosen file says nothing about the tiles, whose names differ from
  // it, so they are counted whatever asked holds.
  for (const QString& name : names) there += QFileInfo::exists(name) ? 1 : 0;
  if (there > 0) {
    const auto answer = ZarvoMessageBox::question(
        parent, product,
        QCoreApplication::translate("GDTilingQuickExport", "%1 of the tile files already exist. Replace them?")
            .arg(there),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // Anything but Yes ends here with 1007, before any tile is written.
    if (answer != QMessageBox::Yes) return 1007;
  }
  // The tiles are cut and written on a thread of the pool; the window's Cancel stops the cut
  // between tiles.
  QStringList made;
  const int err = GDTilingQuickExportUnderProgress(
      parent, [&](QVProgressRef run) { return saveImpl(doc, path, type, quality, run, &made); });
  // Set even when the cut failed or was stopped: the first finished tile, or an empty string if
  // there was none.
  if (written) *written = made.isEmpty() ? QString() : made.front();
  return err;
}
