// The export runner's road of one photo (the folder and name, the render through the edit
// documents' saver with the pixel steps and the reference record, the catalogue's entry, the
// per-photo script) and the loop of a run with its log and trace lines.
#include "HMExportRunner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStandardPaths>
#include <QStorageInfo>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "HMConstants.h"
#include "HMExportMetadata.h"
#include "HMExportMgr.h"
#include "HMExportRunnerAdmission.h"
#include "HMExportRunnerTiles.h"
#include "HMExportWatermarkEntry.h"
#include "HMExportWatermarkParams.h"
#include "HMImageDataProvider.h"
#include "HMMetadataBlocksWriter.h"
#include "HMStackDocBuilder.h"
#include "HMUtils.h"
#include "PCStackDocCtrlr.h"
#include "QVColorProfile.h"
#include "QVCoreDocExporter.h"
#include "QVCoreStackDocSave.h"
#include "QVDoc.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVFileMgr.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVPreviewSvc.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVQtSaveFile.h"

namespace {

// A text watermark's family that is not installed, logged once an export (the system's family
// draws it, as it draws a record that names none).
void NoteWatermarkFont(const QString& family, HMExportRunner::Shared& shared) {
  if (family.isEmpty() || QFontDatabase::hasFamily(family) || shared.loggedWatermarkFont.exchange(true)) return;
  QVLogUTF8("Export: The watermark font \"%s\" is not installed; the default family draws the text.\n",
            family.toUtf8().constData());
}
bool RunnerSameProfile(QVColorProfileRef a, QVColorProfileRef b) {
  if (a == b) return true;
  if (!a || !b) return false;
  QVQtCF::Ref<CFDataRef> first(QVColorProfileCreateICCData(a)), second(QVColorProfileCreateICCData(b));
  return first && second && CFEqual(first.get(), second.get());
}

// Whether the file is there but this process may not read it.
// A file whose reader decodes reduced for a smaller box (a JPEG).
bool RunnerDecodesReduced(const QVQtPath& path) {
  const QString suffix = QFileInfo(path.path()).suffix().toLower();
  return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("jpe");
}

bool RunnerMayNotRead(const QString& path) {
  if (path.isEmpty() || !QFileInfo::exists(path)) return false;
  if (::access(QFile::encodeName(path).constData(), R_OK) == 0) return false;
  return errno == EACCES || errno == EPERM;
}

// The photo's document for the preset: the controller of its edit (outCtrlr), or, when the
// edit cache's picture of the photo or the photo's own decoded pixels already are the file,
// those (outPixels, one reference; outCached says which) and no controller. 0; the load's or the
// build's code (neither made).
int RunnerOpenForExport(HMExportPhoto* photo, HMExportParams2* params, QVColorProfileRef profile, _QVSize box,
                        QVProgressRef progress, QVRef<QVCoreStackDocCtrlr>& outCtrlr, QVDocRef& outPixels,
                        bool& outCached) {
  outPixels = nullptr;
  outCached = false;
  if (QVCoreStackDocCtrlr* open = photo->stackDocCtrlr()) {
    outCtrlr = QVRef<QVCoreStackDocCtrlr>::Retain(open);
    return 0;
  }
  if (!photo->exploreKey().isValid()) return 1026;
  // A picture of the edit already made (the edit module's, at its size) spares the load and the
  // render; a cache that cannot answer leaves the render to do it.
  if (HMExportRunner::loadFileFromCache(params, photo, profile, progress, outPixels) == 0 && outPixels) {
    outCached = true;
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("export: edit cache %1").arg(photo->name()));
    return 0;
  }
  HMStackDocBuilder builder;
  // The preset's 16-bit processing goes to the photo's builder (the edit stack renders at 16 bits
  // a channel whatever it asks).
  builder.load16Bit = params->processIn16Bit();
  // A layered file opens with its layers, as the edit module opens it: the layers' own settings
  // apply to their layers, and a layered file written from it keeps them. (A file of one layer
  // opens as before.)
  builder.loadAllLayers = true;
  // An unedited photo developed into a smaller box needs no more of its pixels than the box: a
  // JPEG decodes reduced (a quarter of the pixels, or less, to convert and develop). Settings
  // found with the file (the catalogue's, its own) may place things by its pixels: it is read
  // again at full size for them.
  const bool unedited =
      !photo->containsEdit(params->fileType()) && !photo->containsResize() && !photo->developSettings();
  if (unedited && box.width > 0 && box.height > 0) builder.setReducedDecodeBox(box);
  if (int err = builder.loadDocLrMigration(photo->exploreKey(), nullptr, false)) return err;
  if (builder.reducedDecodeBox().width > 0 && builder.photoSettings()) {
    builder.setReducedDecodeBox({0, 0});
    builder.setPhotoSettings(nullptr);
    if (int err = builder.loadDocLrMigration(photo->exploreKey(), nullptr, false)) return err;
  }
  if (!builder.doc()) {
    QVLogUTF8("Export: Doc builder did not create a doc for %s.\n", photo->name().toUtf8().constData());
    QV_LOG_EVENT(1002);
    return 1002;
  }
  const bool edited = photo->containsEdit(params->fileType()) || photo->containsResize() || builder.photoSettings();
  if (HMExportRunner::writesSourcePixels(params, edited, builder.doc(), profile)) {
    QVDocRetain(builder.doc());
    outPixels = builder.doc();
    // The file is tagged with the preset's profile, the one the photo's pixels are in.
    QVDocSetColorProfile(outPixels, profile);
    return 0;
  }
  PCStackDocCtrlr* made = nullptr;
  if (int err = builder.createDocCtrlr(made)) {
    QV_LOG_EVENT(err);
    return err;
  }
  QVRef<QVCoreStackDocCtrlr> doc(made);
  if (CFDataRef settings = photo->developSettings(); settings && doc->loadArchive(settings) != 0) return 1002;
  outCtrlr = doc;
  return 0;
}

// The written file carries no metadata: the preset embeds none, or its filter keeps no block.
// (A filter that keeps some blocks keeps all of the photo's metadata until the metadata writer
// can take blocks out one by one.)

// The preset resizes, stamps or sharpens the pixels.
bool RunnerChangesPixels(HMExportParams2* params) {
  return params->resizeParams()->enabled() ||
         (params->watermarkParams()->enabled() && params->watermarkParams()->entryCount() > 0) ||
         params->sharpeningParams()->enabled();
}

bool RunnerNeedsPixelSteps(HMExportParams2* params) {
  return RunnerChangesPixels(params) || HMExportRunner::keepsNoMetadata(params);
}

// A 16-bit RGB image's pixels as a 16-bit RGBX picture (1002 for one past the pictures' limit).
int RunnerPicture16(QVImageRef image, QImage& out) {
  if (!image) return 1005;
  const _QVRect bounds = QVImageGetBounds(image);
  if (bounds.width <= 0 || bounds.height <= 0) return 1005;
  if (QVImageGetPlaneBytes(image) != 2 || QVImageGetNumPlanes(image) < 3) return 1025;
  QImage picture(bounds.width, bounds.height, QImage::Format_RGBX64);
  if (picture.isNull()) return 1002;
  std::vector<uint16_t> row(size_t(bounds.width) * 3);
  for (int32_t y = 0; y < bounds.height; ++y) {
    if (int err = QVImageRead(image, _QVRect{bounds.x, bounds.y + y, bounds.width, 1}, 0, 2, row.data(),
                              int64_t(row.size() * 2)))
      return err;
    auto* line = reinterpret_cast<uint16_t*>(picture.scanLine(y));
    for (int32_t x = 0; x < bounds.width; ++x) {
      for (int c = 0; c < 3; ++c) line[size_t(x) * 4 + size_t(c)] = row[size_t(x) * 3 + size_t(c)];
      line[size_t(x) * 4 + 3] = 0xFFFF;
    }
  }
  out = picture;
  return 0;
}

// A 16-bit RGBX picture as a 16-bit RGB image (one reference; null when it cannot be made).
QVImageRef RunnerImage16(const QImage& picture) {
  if (picture.format() != QImage::Format_RGBX64) return nullptr;
  QVImageRef image = nullptr;
  const _QVRect bounds{0, 0, picture.width(), picture.height()};
  int err = QVImageCreateWithParams2(bounds, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image);
  std::vector<uint16_t> row(size_t(picture.width()) * 3);
  for (int y = 0; err == 0 && y < picture.height(); ++y) {
    const auto* line = reinterpret_cast<const uint16_t*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x)
      for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + size_t(c)] = line[size_t(x) * 4 + size_t(c)];
    err = QVImageWrite(image, _QVRect{0, y, picture.width(), 1}, 0, 2, row.data(), int64_t(row.size() * 2));
  }
  if (err != 0) {
    QV_LOG_EVENT(err);
    if (image) QVImageRelease(image);
    return nullptr;
  }
  return image;
}

// Whether the picture road below gives an image's pixels back unchanged: RGB of three planes at 8
// or 16 bits from the origin (grey becomes RGB there, an alpha plane is dropped).
bool RunnerKeepsPixelsAsTheyAre(QVImageRef image) {
  if (!image || QVImageGetColorSpaceType(image) != kQVColorSpaceRGB || QVImageGetNumPlanes(image) != 3 ||
      QVImageGetTransparency(image) != 0)
    return false;
  const int32_t bytes = QVImageGetPlaneBytes(image);
  const _QVRect bounds = QVImageGetBounds(image);
  return (bytes == 1 || bytes == 2) && bounds.x == 0 && bounds.y == 0 && bounds.width > 0 && bounds.height > 0;
}

// The flat document's pixels through the resize, watermark and sharpening steps, as a new
// document of its depth (16 bits a channel stay 16, anything else is written at 8).
int RunnerStepDocument(HMExportParams2* params, QVDocRef& doc, const HMExportRunner::TextExpander& expand,
                       HMExportRunnerCache* cache, HMExportResult::Times& times) {
  QVImageRef source = QVDocGetCompositeOrFirstLayerImage(doc);
  const bool sixteen = source && QVImageGetPlaneBytes(source) == 2 && QVImageGetNumPlanes(source) >= 3 &&
                       QVImageGetColorSpaceType(source) == kQVColorSpaceRGB;
  QVImageRef pixels = nullptr;
  if (!RunnerChangesPixels(params) && RunnerKeepsPixelsAsTheyAre(source)) {
    // Only the metadata is left out: the new document takes these pixels as they are, without the
    // picture made of them and the image read back from it (two more copies of the whole photo,
    // which came back the same).
    QVImageRetain(source);
    pixels = source;
  } else {
    QImage picture;
    if (int err = sixteen ? RunnerPicture16(source, picture) : QVPreviewSvc::pictureOfImage(source, &picture))
      return err;
    CFURLRef url = QVDocGetPath(doc);
    const QString name = url ? QFileInfo(QVQtPathUtils::pathFromURL(url)).fileName() : QString();
    QElapsedTimer step;
    step.start();
    if (int err = HMExportRunner::resize(params, picture, name)) return err;
    times.resize = step.restart();
    if (int err = HMExportRunner::watermark(params, picture, expand, cache)) return err;
    times.watermark = step.restart();
    if (int err = HMExportRunner::sharpen(params, picture)) return err;
    times.sharpen = step.elapsed();
    pixels = sixteen ? RunnerImage16(picture.convertToFormat(QImage::Format_RGBX64))
                     : HMImageDataProvider::createImageFromPicture(picture);
  }
  if (!pixels) return 1002;
  const _QVRect bounds{0, 0, QVImageGetWidth(pixels), QVImageGetHeight(pixels)};
  QVDocRef made = QVDocCreateWithParams(bounds, kQVColorSpaceRGB, sixteen ? 16 : 8, 3, QVDocGetDensityUnit(doc),
                                        QVDocGetDensityX(doc), QVDocGetDensityY(doc));
  QVLayerRef layer = made ? QVDocAddLayerParams(made, CFSTR("Background"), bounds, true, 0, 0, -1) : nullptr;
  if (!layer) {
    if (made) QVDocRelease(made);
    QVImageRelease(pixels);
    return 1002;
  }
  QVLayerSetImage(layer, pixels);
  QVDocSetCompositeImage(made, pixels);
  QVDocSetColorProfile(made, QVDocGetColorProfile(doc));
  if (HMExportRunner::keepsNoMetadata(params)) {
    QVMetaDataRef none = QVMetaDataCreate();
    QVDocSetMetaData(made, none);
    QVMetaDataRelease(none);
  } else {
    QVDocSetMetaData(made, QVDocGetMetaData(doc));
  }
  QVImageRelease(pixels);
  QVDocRelease(doc);
  doc = made;
  return 0;
}
}  // namespace

bool HMExportRunner::needsPixelSteps(HMExportParams2* params) { return RunnerNeedsPixelSteps(params); }

bool HMExportRunner::writesSourcePixelsFor(HMExportParams2* params) {
  const int type = params->fileType();
  return !params->exportOriginal() && !RunnerNeedsPixelSteps(params) && (type == 2 || type == 3 || type == 8);
}

bool HMExportRunner::writesSourcePixels(HMExportParams2* params, bool edited, QVDocRef decoded,
                                        QVColorProfileRef profile) {
  if (edited || !decoded || !profile || !writesSourcePixelsFor(params)) return false;
  CFURLRef url = QVDocGetPath(decoded);
  if (QVDocIsRaw(decoded) || (url && QVQtPath(QVQtPathUtils::pathFromURL(url)).isRawPhoto())) return false;
  if (QVDocGetLayerCount(decoded) != 1) return false;
  QVLayerRef layer = QVDocGetLayerAtIndex(decoded, 0);
  QVImageRef image = QVLayerGetImage(layer);
  const _QVRect bounds = QVDocGetBounds(decoded);
  if (!image || QVImageGetColorSpaceType(image) != kQVColorSpaceRGB || QVImageGetNumPlanes(image) != 3) return false;
  const _QVRect pixels = QVImageGetBounds(image), placed = QVLayerGetBounds(layer);
  if (bounds.x != 0 || bounds.y != 0 || pixels.x != 0 || pixels.y != 0 || pixels.width != bounds.width ||
      pixels.height != bounds.height || placed.x != 0 || placed.y != 0 || placed.width != bounds.width ||
      placed.height != bounds.height)
    return false;
  // The file's depth: a JPEG has 8 bits, the others what the preset asks.
  const int depth = params->fileType() == 2 ? 8 : (params->saveTo16Bit() ? 16 : 8);
  if (QVImageGetPlaneBytes(image) * 8 != depth) return false;
  // Upright as stored: a turned photo is turned by its render.
  QVMetaDataOrientation orientation = 0;
  if (QVMetaDataRef metadata = QVDocGetMetaData(decoded);
      metadata && QVMetaDataGetOrientation(metadata, &orientation) && orientation > 1)
    return false;
  // The file's profile is the photo's own (a photo tagged with none is sRGB).
  QVColorProfileRef own = QVDocGetColorProfile(decoded);
  if (own) return RunnerSameProfile(own, profile);
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  const bool same = RunnerSameProfile(srgb, profile);
  if (srgb) QVColorProfileRelease(srgb);
  return same;
}

namespace {
// The bytes of the regular file from into the file to (made empty by the save writer): 0 or the
// system error number (ENOSPC for a full volume).
int RunnerCopyBytes(const QString& from, const QString& to) {
  int in = -1, out = -1;
  int err = QVFileMgrOpenRegularFile(QFile::encodeName(from).constData(), O_RDONLY, 0, &in);
  if (!err) err = QVFileMgrOpenRegularFile(QFile::encodeName(to).constData(), O_WRONLY | O_NOFOLLOW, 0, &out);
  std::vector<char> buffer(err ? 0 : size_t(1) << 20);
  while (!err) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) err = errno;
    if (got <= 0) break;
    for (ssize_t done = 0; !err && done < got;) {
      const ssize_t put = ::write(out, buffer.data() + done, size_t(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0)
        err = put < 0 ? errno : EIO;
      else
        done += put;
    }
  }
  if (in >= 0) ::close(in);
  if (out >= 0 && ::close(out) != 0 && !err) err = errno;
  return err;
}
}  // namespace

void HMExportRunner::log(QFile* file, const QString& line) {
  static std::mutex lock;
  if (!file) return;
  std::lock_guard<std::mutex> hold(lock);
  file->write(line.toUtf8());
  file->flush();
}

int HMExportRunner::applyColorProfile(HMExportParams2* params, QVColorProfileRef& outProfile) {
  outProfile = nullptr;
  if (params->colorProfileName().isEmpty()) {
    outProfile = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
    return outProfile ? 0 : 1002;
  }
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(params->colorProfileName()));
  // The program's own profiles (sRGB, Adobe RGB, ProPhoto) by their names, else an installed one.
  const QVColorProfileStandardProfile standard = name ? QVColorProfileGetStandardFromName(name.get()) : 0;
  if (standard > 1) outProfile = QVColorProfileCreateStandard(standard);
  if (!outProfile && name) QVColorProfileCreateWithName(name.get(), &outProfile);
  if (outProfile) return 0;
  QV_LOG_EVENT(1005);
  return 1005;
}

int HMExportRunner::nameOutput(HMExportParams2* params, HMExportPhoto* photo, Shared& shared, HMExportResult& result) {
  result = HMExportResult();
  const QVQtPath source = HMExportMgr::sourcePath(photo);
  if (!photo->stackDocCtrlr() && (source.isEmpty() || !QFileInfo::exists(source.path())))
    return result.errorCode = 1059;
  const int type = params->fileType();
  // The formats the document saver writes from a render: JPEG, Photoshop, TIFF, PNG and DNG.
  if (!params->exportOriginal() && type != 2 && type != 3 && type != 4 && type != 8 && type != 9)
    return result.errorCode = 1025;
  QVQtPath folder;
  if (int err = createExportPath(params, photo, shared, folder)) return result.errorCode = err;
  result.outputFolder = folder.path();
  QString name;
  if (int err = createFileName(params, photo, folder.path(), shared, name, result)) return result.errorCode = err;
  result.fileName = name;
  shared.cache.claim(QDir(folder.path()).filePath(name));
  if (HMExportMgr::loggingLevel() > 0 && params->dest() != HMExportParams2::kHostFolder)
    QVLogUTF8("Export: Computed output file path:  %s.\n", QDir(folder.path()).filePath(name).toUtf8().constData());
  // The watermark's fields now, while the engine's numbers are this photo's.
  HMExportWatermarkParams* watermarks = params->watermarkParams();
  for (size_t i = 0; i < watermarks->entryCount(); ++i)
    if (HMExportWatermarkEntry* entry = watermarks->entryAt(i); entry->type() == HMExportWatermarkEntry::kText) {
      result.watermarkTexts.insert(entry->text(), watermarkText(entry->text(), photo, shared));
      NoteWatermarkFont(entry->fontFamily(), shared);
    }
  return 0;
}

int HMExportRunner::exportPhoto(HMExportParams2* params, HMExportPhoto* photo, Shared& shared, QFile* logFile,
                                QVProgressRef progress, HMExportResult& result, size_t turn, bool keepRender) {
  {
    // The name is taken in the run's order, one at a time; the render goes on beside others.
    HMExportRunnerTurns::Turn naming(shared.turns, turn);
    nameOutput(params, photo, shared, result);
  }
  return writeOutput(params, photo, shared, logFile, progress, result, keepRender);
}

int HMExportRunner::writeOutput(HMExportParams2* params, HMExportPhoto* photo, Shared& shared, QFile* logFile,
                                QVProgressRef progress, HMExportResult& result, bool keepRender) {
  // The whole run's time, however it ends.
  struct Total {
    HMExportResult& result;
    QElapsedTimer clock;
    explicit Total(HMExportResult& r) : result(r) { clock.start(); }
    ~Total() { result.times.total = clock.elapsed(); }
  } total(result);
  const QVQtPath source = HMExportMgr::sourcePath(photo);
  if (result.errorCode == 1059) log(logFile, QStringLiteral("File is missing %1\n").arg(source.path()));
  if (result.errorCode) return result.errorCode;
  const int type = params->fileType();
  const QVQtPath folder(result.outputFolder, true);
  const QString name = result.fileName;
  const QString target = QDir(folder.path()).filePath(name);
  const bool logging = HMExportMgr::loggingLevel() > 0;
  const QByteArray shown = photo->name().toUtf8();
  if (logging) QVLogUTF8("Export: Starting export of %s.\n", shown.constData());
  if (result.skipped) {
    // An original is copied, a rendered file written: their lines differ by a word and a stop.
    if (params->exportOriginal()) {
      if (logging) QVLogUTF8("Export: By policy, skipping export of file %s.\n", shown.constData());
      log(logFile, QCoreApplication::translate("QObject", "Skipping export of %1\n").arg(source.path()));
    } else {
      if (logging) QVLogUTF8("Export: By policy, skipping export of file to %s.\n", shown.constData());
      log(logFile, QCoreApplication::translate("QObject", "Skipping export of %1.\n").arg(source.path()));
    }
    return 0;
  }
  // A round trip's file takes the place of the one its caller named.
  const bool replace =
      params->collisionAction() == HMExportParams2::kReplace || params->dest() == HMExportParams2::kHostFolder;
  // Nothing of the photo's own metadata: the reference record names no photo either.
  QVRef<QVExploreBaseItem> record = photoRecord(photo);
  QVRef<QVExploreMetadataProperties> metadata;
  QString guid;
  if (record) {
    QVExploreItemLocker lock(record.get());
    if (!photo->containsResize())
      if (CFDataRef resize = createResizeSettings(record->guid())) {
        photo->setNDESettings(HMConstants::kQVKTZPluginIDResize, resize);
        CFRelease(resize);
      }
    if (!HMExportRunner::keepsNoMetadata(params)) guid = record->guid();
    if (auto* media = dynamic_cast<QVExploreMediaItem*>(record.get()); media && media->hasMetadata())
      metadata = QVRef<QVExploreMetadataProperties>(media->markedMetadataCopy());
  }
  // The keywords the catalogue links the photo with are the ones the exported file carries.
  if (dynamic_cast<QVExploreMediaItem*>(record.get())) {
    if (!metadata) metadata = QVRef<QVExploreMetadataProperties>(new QVExploreMetadataProperties());
    if (const int carried = HMMetadataBlocksWriter::takeCatalogueKeywords(QVExploreService::sharedInstance(),
                                                                          photo->exploreKey(), metadata.get()))
      return result.errorCode = carried;
  }
  // The preset's metadata template over what the catalogue says of the photo.
  QElapsedTimer clock;
  clock.start();
  const int shaped = computeMetadata(params, metadata);
  result.times.metadata = clock.restart();
  if (shaped) return result.errorCode = shaped;
  const QString reference = exportReference(guid);
  QString written;
  if (params->exportOriginal()) {
    // The original's bytes, through the save writer's temporary file beside the target, renamed
    // into place: a link there is replaced as a name, a FIFO, device or folder refused before a byte.
    clock.restart();
    if (QFileInfo::exists(target) && !replace) return result.errorCode = 1002;
    QVQtSaveFile save;
    if (int err = save.begin(target)) {
      log(logFile, QStringLiteral("Could not write %1 (%2)\n").arg(QDir::toNativeSeparators(target)).arg(err));
      return result.errorCode = err == ENOSPC ? 1079 : err;
    }
    if (logging) {
      QVLogUTF8("Export: Using temporary path %s.\n", save.tempPath().toUtf8().constData());
      QVLogUTF8("Export: Copying file from %s to %s.\n", source.path().toUtf8().constData(),
                save.tempPath().toUtf8().constData());
    }
    int copied = RunnerCopyBytes(source.path(), save.tempPath());
    if (copied == 0) copied = save.commit();
    if (copied != 0) {
      save.discard();
      const bool full = copied == ENOSPC || copied == EDQUOT;
      if (full)
        log(logFile, QStringLiteral("Out of space writing to %1\n").arg(QDir::toNativeSeparators(folder.path())));
      else
        log(logFile, QStringLiteral("Could not write %1 (%2)\n").arg(QDir::toNativeSeparators(target)).arg(copied));
      return result.errorCode = full ? 1079 : 1003;
    }
    written = target;
    result.times.save = clock.restart();
    // The catalogue's texts of the blocks the preset keeps go into the copy (a raw's into its
    // sidecar); the original's own metadata stays as it was. A kind no writer takes (PNG, HEIC)
    // is copied as it is.
    if (metadata && !keepsNoMetadata(params)) {
      HMExportMetadata* part = params->metadataParams();
      // A raw copy (a DNG excepted) takes the texts in a sidecar beside it: said before it is
      // written, so that a failure below follows the line naming it.
      const QFileInfo copied(target);
      if (logging && QVQtPath(target).isRawPhoto() &&
          copied.suffix().compare(QLatin1String("dng"), Qt::CaseInsensitive) != 0)
        QVLogUTF8("Export: Writing xmp sidecar %s.\n",
                  copied.dir().filePath(copied.completeBaseName() + QStringLiteral(".xmp")).toUtf8().constData());
      const int err = HMExportMgr::sharedInstance()->embedMetadata(
          target, metadata.get(), part->enabled() ? part->filter() : QVExploreMetadataBlocks::all());
      if (err == 1025 && logging) {
        QVLogUTF8("Export: No metadata writer for %s; the copy keeps its own.\n", target.toUtf8().constData());
      } else if (err != 0 && err != 1025) {
        QV_LOG_EVENT(err);
        return result.errorCode = err;
      }
    }
  } else {
    QVColorProfileRef profile = nullptr;
    clock.restart();
    const int profiled = applyColorProfile(params, profile);
    result.times.colorProfile = clock.restart();
    if (int err = profiled) {
      log(logFile, QStringLiteral("Export: The color profile %1 is not installed.\n").arg(params->colorProfileName()));
      return result.errorCode = err;
    }
    // A photo's later presets start from the controller its first one opened, or from the
    // photo's own pixels it wrote (kept without a controller).
    QVRef<QVCoreStackDocCtrlr> doc;
    QVDocRef pixels = nullptr;
    int opened = 0;
    // (The photo's memory cache is its render slot and controller, kept while the run's presets
    // that make the same document write it.)
    if (keepRender && photo->exportCtrlr()) {
      doc = QVRef<QVCoreStackDocCtrlr>::Retain(photo->exportCtrlr());
      // The saver copies the earlier preset's render when there is one, else renders again.
      if (logging && *photo->renderSlot())
        QVLogUTF8("Export: Rendered photo found in memory cache %s.\n", shown.constData());
      else if (logging)
        QVLogUTF8("Export: Found photo in memory cache %s.\n", shown.constData());
    } else if (keepRender && *photo->renderSlot()) {
      pixels = *photo->renderSlot();
      QVDocRetain(pixels);
      if (logging) QVLogUTF8("Export: Found photo in memory cache %s.\n", shown.constData());
    } else {
      if (logging && keepRender) QVLogUTF8("Export: Photo not found in memory cache %s.\n", shown.constData());
      bool cached = false;
      clock.restart();
      // The box the photo is developed to fit into (set on the saver below).
      const _QVSize box = photo->containsResize()      ? _QVSize{0, 0}
                          : shared.sampleBox.width > 0 ? shared.sampleBox
                                                       : renderBox(params);
      opened = RunnerOpenForExport(photo, params, profile, box, progress, doc, pixels, cached);
      result.times.load = clock.restart();
      if (doc && keepRender) photo->keepExportCtrlr(doc.get());
      // The edit cache's picture is as large as this file needs, maybe not as the next one.
      if (pixels && keepRender && !cached) {
        QVDocRetain(pixels);
        *photo->renderSlot() = pixels;
      }
    }
    if (!doc && !pixels) {
      QVColorProfileRelease(profile);
      // A source this process may not read: the readers only say they found no format in it.
      if (opened != 0 && opened != 1007 && RunnerMayNotRead(source.path())) {
        log(logFile, QCoreApplication::translate("QObject", "Do not have permissions to load %1\n").arg(source.path()));
        QV_LOG_EVENT(1);
        return result.errorCode = 1;
      }
      log(logFile, QStringLiteral("Failed to render %1\n").arg(source.path()));
      return result.errorCode = opened == 1007 ? 1007 : 1002;
    }
    // A photo its resize settings cut into tiles is written tile by tile, each a save of its own
    // under its own name; the photo is cut once, at the first.
    // (The file's profile, given to every save of the photo, released however they end.)
    struct ProfileHold {
      QVColorProfileRef profile;
      ~ProfileHold() {
        if (profile) QVColorProfileRelease(profile);
      }
    } heldProfile{profile};
    std::unique_ptr<HMExportRunnerTiles> tiles;
    if (doc && photo->containsResize() && HMExportRunnerTiles::cutsTiles(photo->resizeSettings()))
      tiles = std::make_unique<HMExportRunnerTiles>();
    for (int tile = 0; tile < (tiles ? tiles->count() : 1); ++tile) {
      QString into = target;
      bool skippedTile = false;
      if (tiles) {
        into = HMExportRunnerTiles::tileName(folder.path(), name, tiles->row(tile), tiles->column(tile),
                                             params->collisionAction(), skippedTile);
        if (into.isEmpty()) return result.errorCode = 1002;
        // A tile already there that the policy keeps: the first skips the photo, as its one file would.
        if (skippedTile && tile == 0) {
          if (pixels) QVDocRelease(pixels);
          result.skipped = true;
          log(logFile, QCoreApplication::translate("QObject", "Skipping export of %1.\n").arg(source.path()));
          return 0;
        }
        if (skippedTile) continue;
      }
      QVCoreStackDocSave saver;
      // The runner works off the main thread: the sidecar is the preset's to ask for.
      saver.setWriteSidecars(params->createZelkSidecar());
      // The photo's other presets start from this render (the run keeps it while they are written).
      // (Not for tiles: each save takes its own tile.)
      if (keepRender && doc && !tiles) saver.setRenderCache(photo->renderSlot());
      // A controller opened for this one file lets its decoded raw go once rendered (an open
      // edit's stays with it; the photo's later presets and tiles render from it again).
      saver.setReleaseDecodesAfterRender(doc && !keepRender && !tiles && doc.get() != photo->stackDocCtrlr());
      // Developed no larger than the preset needs (the photo's own resize settings need it whole).
      if (!photo->containsResize())
        saver.setRenderFitBox(shared.sampleBox.width > 0 ? shared.sampleBox : renderBox(params));
      saver.setFileFormat(type);
      saver.setSaveQuality(std::clamp(params->quality(), 0, 100));
      saver.setBitDepth(type == 2 ? 8 : (params->saveTo16Bit() ? 16 : 8));
      if (type == 3) saver.setSaveCompressType(params->tiffWriterCompression());
      saver.setSaveColorProfile(profile);
      if (params->resizeParams()->enabled())
        saver.setResolution(HMExportMgr::convertResizeFromToResolutionUnits(params->resizeParams()->resUnits(),
                                                                            params->resizeParams()->resolution(), 1));
      // The photo's resize settings: its size before the file's profile is applied.
      // (The step runs inside the save below, while the photo holds its record.)
      if (photo->containsResize()) {
        const QString from = source.path();
        const int threads = params->threads();
        // The first tile's save develops the photo and composes the picture; the later ones take
        // their tile from it without a develop of their own.
        if (tiles && tile > 0)
          saver.setRenderedDocSource(
              [&tiles, tile, progress](QVDocRef& rendered) { return tiles->laterTile(tile, rendered, progress); });
        else if (tiles)
          saver.setRenderedDocStep([photo, logFile, from, progress, threads, &tiles, tile](QVDocRef& rendered) {
            return tiles->tileDocument(photo->resizeSettings(), rendered, tile, logFile, from, progress, threads);
          });
        else
          saver.setRenderedDocStep([photo, logFile, from, progress, threads](QVDocRef& rendered) {
            return resizeDocument(photo->resizeSettings(), rendered, logFile, from, progress, threads);
          });
      }
      const bool steps = RunnerNeedsPixelSteps(params);
      // The texts were expanded when the file was named (photos side by side share the engine).
      const QHash<QString, QString> texts = result.watermarkTexts;
      const TextExpander expand = [texts](const QString& text) { return texts.value(text, text); };
      HMExportRunnerCache* cache = &shared.cache;
      // A DNG of a raw photo keeps the raw's linear data where nothing of the preset or the photo's
      // own resize changes the pixels and the edit allows it (the file's preview shows the edit);
      // a preset that keeps no metadata keeps none in it either.
      QVCoreStackDocCtrlr* edit =
          type == 9 && !RunnerChangesPixels(params) && !photo->containsResize() ? doc.get() : nullptr;
      const QVQtPath destination(into);
      // The saver renders, calls the step below, then writes: the times either side of it are the
      // render's and the write's.
      HMExportResult::Times* times = &result.times;
      QElapsedTimer saving;
      int64_t stepBegan = -1, stepEnded = -1;
      const std::function<int(QVDocRef&)> callerStep = shared.documentStep;
      saver.setExportDocStep([params, steps, reference, metadata, expand, cache, edit, destination, progress, times,
                              callerStep, &saving, &stepBegan, &stepEnded](QVDocRef& flat) {
        stepBegan = saving.elapsed();
        // (The step's end is taken however it returns.)
        struct Ended {
          QElapsedTimer& clock;
          int64_t& at;
          ~Ended() { at = clock.elapsed(); }
        } ended{saving, stepEnded};
        if (steps)
          if (int err = RunnerStepDocument(params, flat, expand, cache, *times)) return err;
        if (callerStep)
          if (int err = callerStep(flat)) return err;
        if (edit) {
          QVCoreDocExportParams dng;
          dng.formatType = 9;
          dng.destPath = destination;
          bool kept = false;
          if (int err = QVCoreDocExporter::keepRawLayerZeroDNG(edit, dng, flat, progress, kept)) return err;
          if (kept && HMUtils::startupTraceEnabled())
            HMUtils::extraLoggingForStartupCrash(QStringLiteral("export: raw kept %1").arg(destination.path()));
        }
        QElapsedTimer described;
        described.start();
        const int made = createMetadata(params, metadata.get(), reference, flat);
        times->metadata += described.elapsed();
        return made;
      });
      saving.start();
      int err = pixels ? saver.exportDocument(nullptr, QVQtPath(into), pixels, replace, progress)
                       : saver.exportFile(nullptr, QVQtPath(into), doc.get(), replace, progress);
      const int64_t saved = saving.elapsed();
      result.times.render = stepBegan >= 0 ? stepBegan : saved;
      result.times.save = stepEnded >= 0 ? saved - stepEnded : 0;
      if (err == 2 || err == 512 || err == ENOSPC) {
        log(logFile, QStringLiteral("Out of space writing to %1\n").arg(QDir::toNativeSeparators(folder.path())));
        err = 1079;
      }
      if (err) {
        if (pixels) QVDocRelease(pixels);
        return result.errorCode = err;
      }
      written = saver.writtenPath().path();
      if (tiles) {
        result.outputFiles << written;
        if (HMUtils::startupTraceEnabled())
          HMUtils::extraLoggingForStartupCrash(QStringLiteral("export: wrote %1").arg(written));
      }
    }
    if (pixels) QVDocRelease(pixels);
    if (tiles) {
      result.fileName = QFileInfo(result.outputFiles.front()).fileName();
      result.size = 0;
      if (int err = shared.catalogueOutput ? updateBrowse(params, photo, result) : 0) {
        log(logFile, QStringLiteral("Error %1 exporting %2\n").arg(err).arg(source.path()));
        return result.errorCode = err;
      }
      log(logFile,
          QStringLiteral("Export: Exported %1 as %2 tiles\n").arg(source.path()).arg(result.outputFiles.size()));
      return 0;
    }
  }
  result.outputFiles << written;
  result.fileName = QFileInfo(written).fileName();
  result.size = uint64_t(QFileInfo(written).size());
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("export: wrote %1").arg(written));
  if (int err = shared.catalogueOutput ? updateBrowse(params, photo, result) : 0) {
    log(logFile, QStringLiteral("Error %1 exporting %2\n").arg(err).arg(source.path()));
    return result.errorCode = err;
  }
  log(logFile, QStringLiteral("Export: Exported %1 to %2\n").arg(source.path(), written));
  // One file's size in decimal megabytes (a photo cut into tiles tells none).
  if (result.outputFiles.size() == 1)
    log(logFile, QCoreApplication::translate("QObject", "%1 is %2 MB.\n")
                     .arg(QDir::toNativeSeparators(result.outputFiles.front()))
                     .arg(double(result.size) / 1000000.0, 0, 'f', 2));
  return 0;
}

void HMExportRunner::finishLogging(const QString& name, const HMExportResult& result, QFile* logFile) {
  const HMExportResult::Times& t = result.times;
  QString block;
  if (result.errorCode != 0)
    block += QStringLiteral("Export: Error %1 for %2:\n").arg(QString::number(result.errorCode), name);
  block += QStringLiteral("Export: Benchmarks for %1:\n").arg(name);
  const std::pair<const char*, int64_t> steps[] = {{"Load", t.load},
                                                   {"Render", t.render},
                                                   {"Metadata", t.metadata},
                                                   {"Resize", t.resize},
                                                   {"Apply Color Profile", t.colorProfile},
                                                   {"Watermarks", t.watermark},
                                                   {"Sharpen", t.sharpen},
                                                   {"Save", t.save},
                                                   {"Finish Action", t.finishAction},
                                                   {"Total", t.total}};
  for (const auto& [step, ms] : steps) block += QStringLiteral(" %1: %2 ms\n").arg(QLatin1String(step)).arg(ms);
  // The program's log, and the run's own log beside the files (one write: photos run side by side
  // do not mix their lines there).
  for (const QString& line : block.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    QVLogUTF8("%s\n", line.toUtf8().constData());
  log(logFile, block);
}

namespace {
// The runners' own progress object answers the run's cancel: their stages never replace the
// run's (the photo under way and the steps done).
int RunnerProgressAnswer(QVProgressRef inner, QVProgressCmdType) {
  auto* run = static_cast<QVProgressRef>(QVProgressGetContext(inner));
  return run && QVProgressGetCancel(run) ? 1007 : 0;
}
}  // namespace

_QVSize HMExportRunner::renderBox(HMExportParams2* params) {
  HMExportResizeParams* settings = params->resizeParams();
  const int type = settings->type();
  if (!settings->enabled() || (type != HMExportResizeParams::kLongEdge && type != HMExportResizeParams::kWidth &&
                               type != HMExportResizeParams::kHeight))
    return {0, 0};
  // The size asked of a square larger than any photo: the edge in pixels, whatever its units.
  constexpr int32_t kLarge = 1 << 20;
  _QVRect size{0, 0, 0, 0};
  if (settings->calculate({0, 0, kLarge, kLarge}, size) != 0 || size.width <= 0 || size.height <= 0 ||
      size.width >= kLarge || size.height >= kLarge)
    return {0, 0};
  if (type == HMExportResizeParams::kWidth) return {size.width, kLarge};
  if (type == HMExportResizeParams::kHeight) return {kLarge, size.height};
  return {size.width, size.height};
}

QString HMExportRunner::exportDocKey(HMExportParams2* params) {
  const _QVSize box = renderBox(params);
  const int type = params->fileType();
  const int depth = type == 2 ? 8 : (params->saveTo16Bit() ? 16 : 8);
  const bool layered = type == 4 || type == 7;
  // Presets that may write an unedited photo's own pixels share them only with each other.
  return QStringLiteral("%1x%2|%3|%4|%5|%6|%7")
      .arg(box.width)
      .arg(box.height)
      .arg(params->colorProfileName())
      .arg(depth)
      .arg(layered ? 1 : 0)
      .arg(params->exportOriginal() ? 1 : 0)
      .arg(writesSourcePixelsFor(params) ? 1 : 0);
}

int HMExportRunner::parallelPhotos(int threads, size_t photos, int64_t pixels, int64_t available) {
  int64_t fit = available > 0 && pixels > 0 ? available / (pixels * kPeakBytesPerPixel) : 1;
  fit = std::clamp<int64_t>(fit, 1, std::max(threads, 1));
  return int(std::clamp<int64_t>(fit, 1, int64_t(std::max<size_t>(photos, 1))));
}

int64_t HMExportRunner::estimatedPeakBytes(int64_t pixels, _QVSize box) {
  if (pixels <= 0) return 0;
  if (box.width > 0 && box.height > 0) {
    // The reduced decode's sides stay below twice the box's: under four times its pixels.
    const int64_t boxPixels = int64_t(std::min(box.width, 1 << 16)) * std::min(box.height, 1 << 16);
    pixels = std::min(pixels, 4 * boxPixels);
  }
  return pixels * kPeakBytesPerPixel;
}

namespace {
std::atomic<int64_t> sRunnerBudgetForTesting{0};
}  // namespace

void HMExportRunner::setMemoryBudgetForTesting(int64_t bytes) { sRunnerBudgetForTesting = bytes; }

int64_t HMExportRunner::memoryBudget() {
  if (const int64_t given = sRunnerBudgetForTesting.load(); given > 0) return given;
  // A quarter of the machine, no more than it has free and the process may still map.
  int64_t budget = QVProcessGetPhysicalMem();
  budget = budget > 0 ? budget / 4 : -1;
  for (const int64_t limit : {QVProcessGetReclaimableMem(), QVProcessGetAddressSpaceLeft()})
    if (limit >= 0) budget = budget < 0 ? limit : std::min(budget, limit);
  return budget;
}

int HMExportRunner::runJob(HMExportJobData* job, int threads, QVProgressRef progress, QFile* logFile, RunCounts& counts,
                           const StepWatch& watch, bool background) {
  HMExportPhotoList* photos = job->photoList();
  std::map<HMExportParams2*, std::vector<HMExportResult>> results;
  QElapsedTimer clock;
  clock.start();
  const bool trace = HMUtils::startupTraceEnabled();
  if (trace)
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("export: started %1 photos %2 presets").arg(photos->count()).arg(job->exportParamsCount()));
  log(logFile, (background ? QStringLiteral("Starting Background Export %1\n") : QStringLiteral("Starting Export %1\n"))
                   .arg(QDateTime::currentDateTime().toString()));
  log(logFile,
      QStringLiteral("Exporting %1 photos with %2 presets\n").arg(photos->count()).arg(job->exportParamsCount()));
  // One naming engine and cache for the whole export: numbers count across its photos and presets.
  Shared shared;
  shared.engine.mTotal = int(photos->count());
  shared.catalogueOutput = job->cataloguesOutput();
  shared.cache.setLogLevel(HMExportMgr::loggingLevel());
  QVProgressRef runners = progress ? QVProgressCreate() : nullptr;
  if (runners) QVProgressSetCB(runners, RunnerProgressAnswer, progress);
  const size_t presets = job->exportParamsCount();
  for (size_t s = 0; s < presets; ++s) {
    HMExportParams2* params = job->paramsAt(s);
    params->setThreads(std::max(threads, 1));
    // Each section is made on first use: made here, the photos side by side only read them.
    params->generateSubfolders();
    params->renameRules();
    params->resizeParams();
    params->watermarkParams();
    params->metadataParams();
    params->sharpeningParams();
  }
  // Each photo's estimated peak (the largest of its presets'): a photo its resize settings
  // enlarge by its output, an unedited JPEG developed into a smaller box by its reduced decode.
  std::vector<int64_t> peaks(photos->count(), 0);
  int64_t smallest = 0;
  for (size_t p = 0; p < photos->count(); ++p) {
    HMExportPhoto* photo = photos->photoAt(p);
    int64_t pixels = 0;
    if (QVRef<QVExploreBaseItem> record = photoRecord(photo)) {
      QVExploreItemLocker lock(record.get());
      if (auto* media = dynamic_cast<QVExploreMediaItem*>(record.get()))
        pixels = int64_t(media->width()) * media->height();
    }
    // Unknown sizes count as a 24 MP photo.
    if (pixels <= 0) pixels = 24'000'000;
    if (photo && photo->containsResize()) pixels = std::max(pixels, photo->peakPixels());
    const bool reducible = photo && !photo->containsResize() && !photo->developSettings() &&
                           RunnerDecodesReduced(HMExportMgr::sourcePath(photo));
    for (size_t s = 0; s < presets; ++s) {
      HMExportParams2* params = job->paramsAt(s);
      const bool reduced = reducible && !photo->containsEdit(params->fileType());
      peaks[p] = std::max(peaks[p], estimatedPeakBytes(pixels, reduced ? renderBox(params) : _QVSize{0, 0}));
    }
    smallest = p == 0 ? peaks[p] : std::min(smallest, peaks[p]);
  }
  // Photos start in the run's order as their peaks fit the budget beside those in flight; no
  // more workers than could ever be in flight at once.
  HMExportRunnerAdmission admission(memoryBudget());
  int workers = parallelPhotos(threads, photos->count(), (smallest + kPeakBytesPerPixel - 1) / kPeakBytesPerPixel,
                               admission.budget());
  // A per-photo script runs once per photo in the run's order, never beside another run of it
  // (scripts written for one file at a time stay right): such an export takes its photos in turn.
  for (size_t s = 0; s < presets; ++s)
    for (HMExportAction* action : job->paramsAt(s)->finishActions())
      if (action->type() == HMExportAction::kRunScript && action->basis() == HMExportAction::kPerPhoto) workers = 1;
  // The presets share a photo's document when they make the same one.
  bool shareRender = presets > 1;
  for (size_t s = 1; s < presets; ++s)
    if (exportDocKey(job->paramsAt(s)) != exportDocKey(job->paramsAt(0))) shareRender = false;
  std::vector<HMExportResult> stepResults(photos->count() * presets);
  // One byte a step (a vector of bool packs them into shared words, which threads must not share).
  std::vector<char> stepRan(stepResults.size(), 0);
  std::atomic<int> status{0};
  std::atomic<size_t> nextPhoto{0};
  std::atomic<int> exported{0}, failed{0};
  // The watcher and the progress object hear one step at a time.
  std::mutex heard;
  size_t stagesBegun = 0;
  QString stopMessage;  // under heard
  const auto work = [&] {
    for (size_t p = nextPhoto++; p < photos->count() && status.load() == 0; p = nextPhoto++) {
      HMExportPhoto* photo = photos->photoAt(p);
      HMExportRunnerAdmission::Admit admitted(admission, p, peaks[p]);
      if (status.load() != 0) break;
      // One render serves every preset of the photo; it goes once they are written.
      struct DropRender {
        HMExportPhoto* photo;
        ~DropRender() { photo->dropRender(); }
      } dropRender{photo};
      // The photo's files are named in its turn, all its presets at once, in the run's order.
      std::vector<HMExportResult> named(presets);
      {
        HMExportRunnerTurns::Turn naming(shared.turns, p);
        for (size_t s = 0; s < presets; ++s) nameOutput(job->paramsAt(s), photo, shared, named[s]);
      }
      for (size_t s = 0; s < presets && status.load() == 0; ++s) {
        HMExportParams2* params = job->paramsAt(s);
        const size_t index = p * presets + s;
        Step step;
        step.photo = p;
        step.preset = s;
        step.photos = photos->count();
        step.presets = presets;
        step.name = HMExportMgr::sourcePath(photo).filename();
        {
          std::lock_guard<std::mutex> hold(heard);
          if (watch) watch(step);
          // The stage counts the steps begun, never going back for a photo side by side.
          stagesBegun = std::max(stagesBegun, index + 1);
          if (progress && QVProgressDoProgressUpdateStage(progress, int32_t(stagesBegun)) == 1007) {
            status = 1007;
            log(logFile, QCoreApplication::translate("QObject", "Export cancelled.\n"));
            shared.turns.open();
            admission.open();
            break;
          }
        }
        log(logFile, QStringLiteral("Exporting %1\n").arg(HMExportMgr::sourcePath(photo).path()));
        HMExportResult& result = named[s];
        QElapsedTimer stepClock;
        stepClock.start();
        const int err = writeOutput(params, photo, shared, logFile, runners, result, shareRender);
        result.mostSelected = photos->isMostSelected(p);
        if (watch) {
          step.done = true;
          step.ms = stepClock.elapsed();
          step.code = err;
          std::lock_guard<std::mutex> hold(heard);
          watch(step);
        }
        if (err == 1007) {
          status = 1007;
          log(logFile, QCoreApplication::translate("QObject", "Export cancelled.\n"));
          shared.turns.open();
          admission.open();
          break;
        }
        if (err != 0) {
          result.errorCode = err;
          ++failed;
          const QString source = HMExportMgr::sourcePath(photo).path();
          log(logFile, err == 1059 ? QCoreApplication::translate("QObject", "Source file %1 is missing.\n").arg(source)
                                   : QStringLiteral("Error %1 exporting %2\n").arg(err).arg(source));
        } else if (!result.skipped) {
          ++exported;
          QElapsedTimer scripts;
          scripts.start();
          for (HMExportAction* action : params->finishActions())
            if (action->type() == HMExportAction::kRunScript && action->basis() == HMExportAction::kPerPhoto)
              runScript(params, action, photo, result, logFile);
          result.times.finishAction = scripts.elapsed();
          result.times.total += result.times.finishAction;
        }
        if (HMExportMgr::loggingLevel() > 0) finishLogging(photo->name(), result, logFile);
        stepResults[index] = result;
        stepRan[index] = 1;
        // A volume that ran full ends the whole export after this photo; what was written stays.
        // Photos side by side may meet it too: the stop is told once.
        if (err == 1079) {
          int none = 0;
          if (status.compare_exchange_strong(none, err)) {
            QVLogUTF8("Export: Fatal error detected. Ending export.\n");
            log(logFile, QStringLiteral("Export: Fatal error detected. Ending export.\n"));
            std::lock_guard<std::mutex> hold(heard);
            stopMessage = QCoreApplication::translate("QObject", "The volume of %1 is full. The export stopped.")
                              .arg(QDir::toNativeSeparators(result.outputFolder));
          }
          shared.turns.open();
          admission.open();
          break;
        }
      }
    }
  };
  if (workers <= 1) {
    work();
  } else {
    std::vector<std::thread> pool;
    pool.reserve(size_t(workers));
    for (int w = 0; w < workers; ++w) pool.emplace_back(work);
    for (std::thread& worker : pool) worker.join();
  }
  // No photo of the run is left to reuse the blocks its photos gave back: they go now, on
  // several threads, rather than one by one after their wait (or at the process's exit).
  QVImageReleaseWaitingMemory();
  counts.exported += exported.load();
  counts.failed += failed.load();
  // The results in the run's order, photo by photo and preset by preset; a step a cancel or a
  // stop left is told as cancelled.
  int notRun = 0;
  for (size_t index = 0; index < stepResults.size(); ++index)
    if (stepRan[index]) {
      results[job->paramsAt(index % presets)].push_back(stepResults[index]);
      counts.results.push_back(stepResults[index]);
    } else {
      HMExportResult left;
      left.errorCode = 1007;
      counts.results.push_back(left);
      ++notRun;
    }
  counts.cancelled += notRun;
  if (notRun > 0) log(logFile, QCoreApplication::translate("QObject", "%1 photos were not exported.\n").arg(notRun));
  if (runners) QVProgressRelease(runners);
  int answer = status.load();
  if (answer != 0 && answer != 1007) {
    counts.stop = answer;
    counts.stopMessage = stopMessage;
  }
  // A cancel runs no finish action; a full volume still runs them over what was written. One that
  // fails makes the run fail with its message.
  if (answer != 1007) {
    QString said;
    const int finish = HMExportMgr::sharedInstance()->runFinishActions(job, results, progress, &said);
    if (finish != 0 && finish != 1007) {
      log(logFile, QStringLiteral("Export: Finish actions answered %1.\n").arg(finish));
      if (!said.isEmpty()) log(logFile, said + QLatin1Char('\n'));
      if (answer == 0) {
        answer = counts.stop = finish;
        counts.stopMessage = said;
      }
    }
  }
  log(logFile, QStringLiteral("Ending Export %1\n").arg(QDateTime::currentDateTime().toString()));
  if (trace)
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("export: ended %1 %2 ms").arg(answer).arg(clock.elapsed()));
  return answer;
}
