// The export runner until the per-photo pipeline is built: the destination folder, the render
// through the edit documents' saver with the resize and watermark steps, the per-photo script
// and the loop of a run.
#include "HMExportRunner.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <mutex>

#include "HMExportMgr.h"
#include "HMImageDataProvider.h"
#include "HMStackDocBuilder.h"
#include "HMWatermarkPreset2.h"
#include "PCStackDocCtrlr.h"
#include "QVColorProfile.h"
#include "QVCoreStackDocSave.h"
#include "QVDoc.h"
#include "QVFileMgr.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVBlitter.h"
#include "QVPreviewSvc.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {
// One file name, legal on every volume: no separator, no "." or ".." (empty when none is left).
QString RunnerLegalName(const QString& name) {
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(name));
  QVQtCF::Ref<CFStringRef> legal(text ? QVFileMgrCreateLegalFileName(text.get()) : nullptr);
  return legal ? QVQtCF::toQString(legal.get()) : QString();
}

QVRef<QVCoreStackDocCtrlr> RunnerOpenForExport(HMExportPhoto* photo) {
  if (QVCoreStackDocCtrlr* open = photo->stackDocCtrlr()) return QVRef<QVCoreStackDocCtrlr>::Retain(open);
  if (!photo->exploreKey().isValid()) return {};
  HMStackDocBuilder builder;
  if (builder.loadDocLrMigration(photo->exploreKey(), nullptr, false) != 0) return {};
  PCStackDocCtrlr* made = nullptr;
  if (int err = builder.createDocCtrlr(made)) {
    QV_LOG_EVENT(err);
    return {};
  }
  QVRef<QVCoreStackDocCtrlr> doc(made);
  if (photo->ndeSettings() && doc->loadArchive(photo->ndeSettings()) != 0) return {};
  return doc;
}

// The written file carries no metadata: the preset embeds none, or its filter keeps no block.
// (A filter that keeps some blocks keeps all of the photo's metadata until the metadata writer
// can take blocks out one by one.)
bool RunnerStripsMetadata(HMExportParams2* params) {
  HMExportMetadata* metadata = params->metadataParams();
  return !params->embedMetadata() || (metadata->enabled() && metadata->filter().count() == 0);
}

bool RunnerNeedsPixelSteps(HMExportParams2* params) {
  return params->resizeParams()->enabled() || RunnerStripsMetadata(params) ||
         (params->watermarkParams()->enabled() && params->watermarkParams()->entryCount() > 0);
}

// The flat document's pixels through the resize and watermark steps, as a new 8-bit document.
int RunnerStepDocument(HMExportParams2* params, QVDocRef& doc) {
  QImage picture;
  if (int err = QVPreviewSvc::pictureOfImage(QVDocGetCompositeOrFirstLayerImage(doc), &picture)) return err;
  if (int err = HMExportRunner::resize(params, picture)) return err;
  if (int err = HMExportRunner::watermark(params, picture)) return err;
  QVImageRef pixels = HMImageDataProvider::createImageFromPicture(picture);
  if (!pixels) return 1002;
  const _QVRect bounds{0, 0, QVImageGetWidth(pixels), QVImageGetHeight(pixels)};
  QVDocRef made = QVDocCreateWithParams(bounds, kQVColorSpaceRGB, 8, 3, QVDocGetDensityUnit(doc), QVDocGetDensityX(doc),
                                        QVDocGetDensityY(doc));
  QVLayerRef layer = made ? QVDocAddLayerParams(made, CFSTR("Background"), bounds, true, 0, 0, -1) : nullptr;
  if (!layer) {
    if (made) QVDocRelease(made);
    QVImageRelease(pixels);
    return 1002;
  }
  QVLayerSetImage(layer, pixels);
  QVDocSetCompositeImage(made, pixels);
  QVDocSetColorProfile(made, QVDocGetColorProfile(doc));
  if (RunnerStripsMetadata(params)) {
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

void HMExportRunner::log(QFile* file, const QString& line) {
  static std::mutex lock;
  if (!file) return;
  std::lock_guard<std::mutex> hold(lock);
  file->write(line.toUtf8());
  file->flush();
}

int HMExportRunner::createExportPath(HMExportParams2* params, HMExportPhoto* photo, QVQtPath& outFolder) {
  QString folder;
  switch (params->dest()) {
    case HMExportParams2::kSameFolder: folder = HMExportMgr::sourcePath(photo).pathOnly().path(); break;
    case HMExportParams2::kOtherFolder:
    case HMExportParams2::kHostFolder:
      folder = params->destFolder().path();
      if (folder.isEmpty()) return 1034;
      break;
    case HMExportParams2::kDesktop: folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); break;
    default: return 1025;
  }
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return 1113;
  if (params->subfolderEnabled() && !params->subfolder().isEmpty()) {
    QString name = params->subfolder();
    HMExportMgr::computeTemplatedString(photo, params, HMExportResult(), name);
    // One folder inside the destination, whatever the preset's text holds.
    name = RunnerLegalName(name);
    if (!name.isEmpty()) {
      folder = QDir(folder).filePath(name);
      if (!QDir().mkpath(folder)) return 1113;
    }
  }
  outFolder = QVQtPath(folder, true);
  return 0;
}

int HMExportRunner::resize(HMExportParams2* params, QImage& picture) {
  HMExportResizeParams* settings = params->resizeParams();
  if (!settings->enabled()) return 0;
  // "Rotate to Match Photo": a box of the other orientation than the photo's is turned.
  QVRef<HMExportResizeParams> turned;
  const bool landscape = picture.width() > picture.height();
  if (settings->rotateToMatch() && settings->type() == HMExportResizeParams::kDimensions &&
      settings->width() != settings->height() && (settings->width() > settings->height()) != landscape &&
      picture.width() != picture.height()) {
    turned = QVRef<HMExportResizeParams>(settings->copy());
    turned->setWidth(settings->height());
    turned->setHeight(settings->width());
    settings = turned.get();
  }
  _QVRect size{0, 0, picture.width(), picture.height()};
  const int err = settings->calculate(_QVRect{0, 0, picture.width(), picture.height()}, size);
  if (err == 1025) return 0;  // no resize asked
  if (err != 0) return err;
  if (size.width == picture.width() && size.height == picture.height()) return 0;
  // The core's Lanczos-3 filter over 8-bit RGB.
  if (picture.format() != QImage::Format_RGB888) picture = picture.convertToFormat(QImage::Format_RGB888);
  const _QVRect from{0, 0, picture.width(), picture.height()};
  const _QVRect to{0, 0, size.width, size.height};
  QVBlitterRef blitter = nullptr;
  if (int err = QVBlitterCreate(from, to, 3, 8, kQVAccelerateBlitModeLanczos3, &blitter)) return err;
  QImage fitted(size.width, size.height, QImage::Format_RGB888);
  if (fitted.isNull()) {
    QVBlitterRelease(blitter);
    return 1002;
  }
  _QVRect core{}, filter{};
  int blit = QVBlitterGetSourceROI(blitter, to, &core, &filter);
  if (!blit) {
    const uint8_t* origin = picture.constScanLine(filter.y) + size_t(filter.x) * 3;
    blit = QVBlitterBlit(blitter, origin, uint32_t(picture.bytesPerLine()), core, filter, fitted.scanLine(0),
                         uint32_t(fitted.bytesPerLine()), to);
  }
  QVBlitterRelease(blitter);
  if (blit) return blit;
  picture = fitted;
  return 0;
}

int HMExportRunner::watermark(HMExportParams2* params, QImage& picture) {
  HMExportWatermarkParams* marks = params->watermarkParams();
  if (!marks->enabled()) return 0;
  if (picture.format() != QImage::Format_RGB888) picture = picture.convertToFormat(QImage::Format_RGB888);
  for (size_t i = 0; i < marks->entryCount(); ++i) {
    const HMExportWatermarkEntry* entry = marks->entryAt(i);
    HMWatermarkPreset2 preset;
    preset.setLogging(HMExportMgr::loggingLevel() > 0 ? 1 : 0);
    preset.setOpacity(entry->opacity());
    preset.setInset(entry->inset());
    preset.setLocation(entry->location());
    preset.setSize(entry->size());
    const float opacity = float(entry->opacity()) / 100.0f;
    if (entry->type() == HMExportWatermarkEntry::kImage) {
      preset.setRepeat(entry->repeat());
      const QImage logo(entry->logoFullPath().path());
      if (logo.isNull()) return 1122;
      const _QVRect frame = preset.createWatermarkFrame(_QVRect{0, 0, picture.width(), picture.height()}, false,
                                                        _QVRect{0, 0, logo.width(), logo.height()});
      if (int err = preset.createImage(picture, logo, frame, opacity)) return err;
    } else {
      preset.setText(entry->text());
      preset.setFontFamily(entry->fontFamily());
      preset.setTextColor(entry->textColor());
      if (entry->fillColor().isValid()) preset.setTextFillColor(entry->fillColor());
      preset.setTextAlignment(entry->alignment());
      preset.setTextStyle(entry->style());
      if (int err = preset.createTextWatermark(picture, opacity)) return err;
    }
  }
  return 0;
}

int HMExportRunner::exportPhoto(HMExportParams2* params, HMExportPhoto* photo, QFile* logFile, QVProgressRef progress,
                                HMExportResult& result) {
  result = HMExportResult();
  const QVQtPath source = HMExportMgr::sourcePath(photo);
  QVQtPath folder;
  if (int err = createExportPath(params, photo, folder)) return result.errorCode = err;
  result.outputFolder = folder.path();
  const QString extension = params->exportOriginal() ? source.suffix() : HMExportMgr::extensionFromFileType(params->fileType());
  const int type = params->fileType();
  if (!params->exportOriginal() && type != 2 && type != 3 && type != 8) return result.errorCode = 1025;
  QString base = !params->destFileName().isEmpty() && !params->renameRules()->enabled() ? params->destFileName()
                                                                                       : source.baseName();
  base = RunnerLegalName(base);
  if (base.isEmpty()) base = QStringLiteral("Photo");
  const QString name = extension.isEmpty() ? base : base + QLatin1Char('.') + extension;
  const QString target = QDir(folder.path()).filePath(name);
  const bool exists = QFileInfo::exists(target);
  if (exists && params->collisionAction() == HMExportParams2::kSkip) {
    result.skipped = true;
    log(logFile, QStringLiteral("Export: Skipped %1: %2 exists.\n").arg(source.path(), target));
    return 0;
  }
  const bool replace = params->collisionAction() == HMExportParams2::kReplace;
  QString written;
  if (params->exportOriginal()) {
    // The original's bytes, through a temporary name beside the target.
    QString destination = target;
    if (exists && !replace) {
      QVQtCF::Ref<CFURLRef> folderURL(QVQtPathUtils::createURL(folder));
      QVQtCF::Ref<CFStringRef> file(QVQtCF::createString(name));
      QVQtCF::Ref<CFURLRef> unique(QVFileMgrCreateUniquePathName(folderURL.get(), file.get(), true, nullptr, nullptr));
      destination = unique ? QVQtPathUtils::pathFromURL(unique.get()) : QString();
      if (destination.isEmpty()) return result.errorCode = 1002;
    }
    const QString temporary = destination + QStringLiteral(".part");
    QFile::remove(temporary);
    if (!QFile::copy(source.path(), temporary)) return result.errorCode = 1003;
    QFile::remove(destination);
    if (!QFile::rename(temporary, destination)) {
      QFile::remove(temporary);
      return result.errorCode = 1003;
    }
    written = destination;
  } else {
    QVRef<QVCoreStackDocCtrlr> doc = RunnerOpenForExport(photo);
    if (!doc) return result.errorCode = 1002;
    QVCoreStackDocSave saver;
    // The runner works off the main thread: the sidecar is the preset's to ask for.
    saver.setWriteSidecars(params->createZelkSidecar());
    saver.setFileFormat(type);
    saver.setSaveQuality(std::clamp(params->quality(), 0, 100));
    saver.setBitDepth(type == 2 ? 8 : (params->saveTo16Bit() ? 16 : 8));
    QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
    saver.setSaveColorProfile(srgb);
    if (srgb) QVColorProfileRelease(srgb);
    if (params->resizeParams()->enabled()) saver.setResolution(HMExportMgr::convertResizeFromToResolutionUnits(
        params->resizeParams()->resUnits(), params->resizeParams()->resolution(), 1));
    if (RunnerNeedsPixelSteps(params)) saver.setExportDocStep([params](QVDocRef& flat) { return RunnerStepDocument(params, flat); });
    if (int err = saver.exportFile(nullptr, QVQtPath(target), doc.get(), replace, progress)) return result.errorCode = err;
    written = saver.writtenPath().path();
  }
  result.outputFiles << written;
  result.fileName = QFileInfo(written).fileName();
  result.size = uint64_t(QFileInfo(written).size());
  log(logFile, QStringLiteral("Export: Exported %1 to %2\n").arg(source.path(), written));
  return 0;
}

int HMExportRunner::runScript(HMExportParams2* params, HMExportAction* action, HMExportPhoto* photo,
                              const HMExportResult& result, QFile* logFile) {
  const QStringList line = HMExportMgr::splitCommandLine(action->data1(), photo, params, result);
  if (line.isEmpty() || line.front().isEmpty()) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  if (HMExportMgr::loggingLevel() >= 1) log(logFile, QStringLiteral("Export: Running script: %1\n").arg(line.join(QLatin1Char(' '))));
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(line.front(), line.mid(1));
  if (!process.waitForStarted(30000)) {
    log(logFile, QStringLiteral("Export: Could not launch script %1\n").arg(line.front()));
    return 0;
  }
  process.waitForFinished(30000);
  const QByteArray output = process.readAll();
  if (!output.isEmpty()) log(logFile, QStringLiteral("Export Script: %1\n").arg(QString::fromUtf8(output)));
  if (process.exitStatus() == QProcess::CrashExit)
    log(logFile, QStringLiteral("Export: Script may have crashed %1\n").arg(line.front()));
  return 0;
}

int HMExportRunner::runJob(HMExportJobData* job, int threads, QVProgressRef progress, QFile* logFile, RunCounts& counts) {
  HMExportPhotoList* photos = job->photoList();
  std::map<HMExportParams2*, std::vector<HMExportResult>> results;
  log(logFile, QStringLiteral("Export: Started %1 with %2 photos and %3 presets.\n")
                   .arg(QDateTime::currentDateTime().toString(Qt::ISODate))
                   .arg(photos->count())
                   .arg(job->exportParamsCount()));
  int status = 0;
  for (size_t s = 0; s < job->exportParamsCount() && status == 0; ++s) {
    HMExportParams2* params = job->paramsAt(s);
    params->setThreads(std::max(threads, 1));
    std::vector<HMExportResult>& done = results[params];
    for (size_t p = 0; p < photos->count(); ++p) {
      if (progress && QVProgressDoProgressUpdateStage(progress, int32_t(s * photos->count() + p + 1)) == 1007) {
        status = 1007;
        break;
      }
      HMExportPhoto* photo = photos->photoAt(p);
      HMExportResult result;
      const int err = exportPhoto(params, photo, logFile, progress, result);
      result.mostSelected = photos->isMostSelected(p);
      if (err == 1007) {
        status = 1007;
        break;
      }
      if (err != 0) {
        result.errorCode = err;
        ++counts.failed;
        log(logFile, QStringLiteral("Export: Could not export %1 (%2).\n").arg(HMExportMgr::sourcePath(photo).path()).arg(err));
      } else if (!result.skipped) {
        ++counts.exported;
        for (HMExportAction* action : params->finishActions())
          if (action->type() == HMExportAction::kRunScript && action->basis() == HMExportAction::kPerPhoto)
            runScript(params, action, photo, result, logFile);
      }
      done.push_back(result);
      counts.results.push_back(result);
      // A volume that ran full ends the whole run; what was written stays.
      if (err == 1079 || err == ENOSPC) {
        log(logFile, QStringLiteral("Export: Fatal error detected. Ending export.\n"));
        status = err;
        break;
      }
    }
  }
  if (status == 1007) return status;
  const int finish = HMExportMgr::sharedInstance()->runFinishActions(job, results, progress);
  if (finish != 0 && finish != 1007) log(logFile, QStringLiteral("Export: Finish actions answered %1.\n").arg(finish));
  return status;
}
