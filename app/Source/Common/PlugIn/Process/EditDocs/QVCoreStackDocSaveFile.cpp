// The document saver's file road: the destination beside the photo, the document built for the
// format, the write through the image-format writer (a temporary name with the destination's
// permissions, then the swap into place), and the catalogue entry of the written file.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "HMConstants.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZBrowseServices.h"
#include "KTZHost.h"
#include "PCEditDocsLog.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImageUtils.h"
#include "QVCoreStackDocSave.h"
#include "QVCoreStackLayer.h"
#include "QVDoc.h"
#include "QVDocRawData.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "QVImageFormatDesc.h"
#include "QVImageFormatOptions.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPreviewSvc.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVStackRawLayer.h"

namespace {

// A name in folder that neither exists nor has a twin differing only in case (a camera's
// "IMG_1.JPG" beside the "IMG_1.jpg" a save would write): "<stem>.<ext>", "<stem> 1.<ext>" ...
QString StackDocSaveUniqueName(const QString& folder, const QString& name) {
  QVQtCF::Ref<CFURLRef> folderURL(QVQtPathUtils::createURL(QVQtPath(folder, true)));
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(name));
  QVQtCF::Ref<CFMutableArrayRef> avoid(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  const QStringList present = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
  for (int tries = 0; tries < 10000; ++tries) {
    QVQtCF::Ref<CFURLRef> url(QVFileMgrCreateUniquePathName(folderURL.get(), text.get(), true, nullptr, avoid.get()));
    if (!url) return QString();
    const QString candidate = QVQtPathUtils::pathFromURL(url.get());
    const QString file = QFileInfo(candidate).fileName();
    bool twin = false;
    for (const QString& entry : present) twin = twin || entry.compare(file, Qt::CaseInsensitive) == 0;
    if (!twin) return candidate;
    CFArrayAppendValue(avoid.get(), url.get());
  }
  return QString();
}

// Whether a file of that name, in any case, is in the folder.
bool StackDocSaveNameTaken(const QString& folder, const QString& name) {
  for (const QString& entry : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System))
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The format to write: the one asked for, else the one the path's extension names.
int StackDocSaveFormat(int asked, const QVQtPath& path) {
  if (asked != 0) return asked;
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(path));
  return int(QVImageFormatGetTypeFromPath(url.get()));
}

bool StackDocSaveKnownFormat(int format) {
  return format == 2 || format == 3 || format == 4 || format == 7 || format == 8 || format == 9 || format == 10 ||
         format == 11;
}

// A settings record an earlier settings-only save left for a layered file would be applied over
// the layers written now: a baked layer's edit a second time, a raw layer's older settings over
// the ones it carries. The file holds the edit whole, so the record goes. Logged, never fatal.
void StackDocSaveDropSettingsRecord(const QVQtPath& path, const QString& context) {
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  QVExploreBaseItem* found = nullptr;
  bool added = false;
  if (!catalogue || catalogue->discoverPhoto(path, &found, &added) != 0 || !found) return;
  QVRef<QVExploreBaseItem> item(found);
  QString guid;
  {
    QVExploreItemLocker lock(item.get());
    guid = item->guid();
  }
  if (guid.isEmpty()) return;
  QVNDPresetWrapper* stored = nullptr;
  QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false, stored);
  if (!stored) return;
  stored->Release();
  PC_LOG_FAILURE(
      QVNDService::sharedInstance()->removeSettingForPhoto(guid, HMConstants::currentNDESettingsKey(), context));
}

// The written document's metadata says upright: its pixels were rendered so.
void StackDocSaveUpright(QVDocRef doc) {
  QVMetaDataRef metaData = QVDocGetMetaData(doc);
  if (!metaData) return;
  QVMetaDataRef copy = nullptr;
  if (QVMetaDataCreateCopy(metaData, &copy) != 0 || !copy) return;
  QVMetaDataSetOrientation(copy, QVMetaDataOrientation(1));
  const _QVRect bounds = QVDocGetBounds(doc);
  QVMetaDataSetDimensions(copy, _QVSize{bounds.width, bounds.height});
  QVDocSetMetaData(doc, copy);
  QVMetaDataRelease(copy);
}

// Whether every layer of the edit holds its pixels: then the document written is rendered from
// the model, else (a placeholder still loading) the document's layers go as they were read.
bool StackDocSaveEveryLayerLoaded(PCStackDocCtrlr& controller) {
  if (controller.numLayers() == 0) return false;
  for (int i = 0; i < controller.numLayers(); ++i) {
    PCStackCtrlr* stack = controller.localImageStackCtrlr(i);
    if (!stack || !stack->imageLoaded()) return false;
  }
  return true;
}

}  // namespace

int QVCoreStackDocSave::saveFile(KTZHost* host, const QVQtPath& path, QVCoreStackDocCtrlr* controller,
                                 QVProgressRef progress) {
  return saveFileTo(host, path, controller, progress, [&](QVQtPath& destination) {
    return createSavePath(QVQtPath(QFileInfo(path.path()).absoluteFilePath()), controller->key(), destination);
  });
}

namespace {
// An export's file: the destination itself when it is free or may be replaced, else a free name
// beside it. 0; 1002 when no name is free.
int StackDocSaveExportTarget(const QVQtPath& destination, bool replace, QVQtPath& target) {
  const QFileInfo asked(destination.path());
  const QString name = !replace && asked.exists() ? StackDocSaveUniqueName(asked.absolutePath(), asked.fileName())
                                                  : asked.absoluteFilePath();
  if (name.isEmpty()) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  target = QVQtPath(name);
  return 0;
}
}  // namespace

int QVCoreStackDocSave::exportFile(KTZHost* host, const QVQtPath& destination, QVCoreStackDocCtrlr* controller,
                                   bool replace, QVProgressRef progress) {
  fExactProfile = true;
  fExporting = true;
  fReplace = replace;
  return saveFileTo(host, destination, controller, progress, [&](QVQtPath& target) {
    return StackDocSaveExportTarget(destination, replace, target);
  });
}

bool QVCoreStackDocSave::shouldBePSB(int format, int64_t width, int64_t height, int64_t estimatedBytes,
                                     int64_t pixelBytes) {
  if (format == 4) return std::max(width, height) > kPSDMaxSide || estimatedBytes > kPSDMaxBytes;
  if (format == 3) return pixelBytes > kTIFFMaxBytes;
  return false;
}

bool QVCoreStackDocSave::shouldBePSB(int format, QVDocRef doc) {
  if (!doc || (format != 3 && format != 4)) return false;
  const _QVRect bounds = QVDocGetBounds(doc);
  const int64_t width = bounds.width, height = bounds.height;
  QVImageRef pixels = QVDocGetCompositeOrFirstLayerImage(doc);
  const int64_t planes = pixels ? QVImageGetNumPlanes(pixels) : QVDocGetImagePlanes(doc);
  const int64_t sampleBytes = pixels ? QVImageGetPlaneBytes(pixels) : QVDocGetPlaneBytes(doc);
  return shouldBePSB(format, width, height, format == 4 ? QVDocGetUncompressedSize(doc) : 0,
                     planes * sampleBytes * width * height);
}

QVQtPath QVCoreStackDocSave::psbPathFor(const QVQtPath& destination, bool replace) {
  const QFileInfo asked(destination.path());
  const QString name = asked.completeBaseName() + QStringLiteral(".psb");
  const QString folder = asked.absolutePath();
  if (replace || !StackDocSaveNameTaken(folder, name)) return QVQtPath(QDir(folder).filePath(name));
  const QString free = StackDocSaveUniqueName(folder, name);
  return free.isEmpty() ? QVQtPath() : QVQtPath(free);
}

int QVCoreStackDocSave::exportDocument(KTZHost* host, const QVQtPath& destination, QVDocRef doc, bool replace,
                                       QVProgressRef progress) {
  if (!doc) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  if (destination.isEmpty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // The layered photo document and the smart photo are made from a stack, never from pixels.
  if (saveFormat == 10 || smartPhoto || StackDocSaveFormat(saveFormat, destination) == 10) {
    QV_LOG_EVENT(1025);
    return 1025;
  }
  fHost = host;
  fExactProfile = true;
  fExporting = true;
  fReplace = replace;
  QVQtPath target;
  if (const int err = StackDocSaveExportTarget(destination, replace, target)) return err;
  fFileSavePath = target;
  fGivenDoc = doc;
  int err = 0;
  if (progress) {
    if (!fWriteSidecarsGiven) fWriteSidecars = HMSettings::sharedInstance()->writeNonDestructiveSidecars();
    fProgress = progress;
    err = saveImpl(progress, target, nullptr);
    fProgress = nullptr;
  } else {
    err = saveImplUnderProgress(target, nullptr);
  }
  fGivenDoc = nullptr;
  return err;
}

int QVCoreStackDocSave::saveFileTo(KTZHost* host, const QVQtPath& path, QVCoreStackDocCtrlr* controller,
                                   QVProgressRef progress, const std::function<int(QVQtPath&)>& destinationOf) {
  if (!controller) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  if (path.isEmpty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  fHost = host;
  if (const int err = takeCopy(controller)) return err;
  CFDataRef archive = nullptr;
  int err = fDocCtrlr->createArchive(archive);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  QVQtCF::Ref<CFDataRef> heldArchive(archive);
  QVQtPath destination;
  if ((err = destinationOf(destination)) != 0) return err;
  fFileSavePath = destination;
  if (progress) {
    if (!fWriteSidecarsGiven) fWriteSidecars = HMSettings::sharedInstance()->writeNonDestructiveSidecars();
    fProgress = progress;
    err = saveImpl(progress, destination, archive);
    fProgress = nullptr;
    return err;
  }
  return saveImplUnderProgress(destination, archive);
}

int QVCoreStackDocSave::saveFileProxy(KTZHost* host, QVCoreStackDocCtrlr* controller, QVProgressRef /*progress*/) {
  if (!controller) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  fHost = host;
  const QString start = QStringLiteral("%1/%2").arg(HMSettings::sharedInstance()->browseDefaultPhotoLocation().path(),
                                                    QFileInfo(controller->path()).completeBaseName());
  const QString chosen = askSavePath(host ? host->hostWindow() : nullptr, start);
  if (chosen.isEmpty()) return 1007;
  if (const int err = takeCopy(controller)) return err;
  CFDataRef archive = nullptr;
  if (const int err = fDocCtrlr->createArchive(archive)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  QVQtCF::Ref<CFDataRef> heldArchive(archive);
  const QVQtPath destination(QFileInfo(chosen).absoluteFilePath());
  return saveImplUnderProgress(destination, archive);
}

int QVCoreStackDocSave::saveImplUnderProgress(const QVQtPath& destination, CFDataRef archive) {
  // The settings store is the main thread's: what the save needs of it is read here.
  fWriteSidecars = HMSettings::sharedInstance()->writeNonDestructiveSidecars();
  return runUnderProgress(QCoreApplication::translate("QVCoreStackDocSave", "Saving"), true, false,
                          [&](QVProgressRef running) {
                            fProgress = running;
                            const int code = saveImpl(running, destination, archive);
                            fProgress = nullptr;
                            return code;
                          });
}

bool QVCoreStackDocSave::isQVPhotoVersion(const QVQtPath& path, const QVExploreKey& key) const {
  if (!path.isQVPhoto() || !key.isValid()) return false;
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  return catalogue && catalogue->isVersion(key);
}

int QVCoreStackDocSave::createSavePath(const QVQtPath& source, const QVExploreKey& key, QVQtPath& outPath) {
  outPath = QVQtPath();
  const int format = StackDocSaveFormat(saveFormat, source);
  const QString folder = QFileInfo(source.path()).absolutePath();
  QString destination = source.path();
  if (format == 10) {
    if (source.isQVPhoto()) {
      if (isQVPhotoVersion(source, key)) destination = StackDocSaveUniqueName(folder, source.filename());
    } else {
      const QString name = QStringLiteral("%1.%2").arg(source.baseName(), QStringLiteral("qvphoto"));
      destination =
          StackDocSaveNameTaken(folder, name) ? StackDocSaveUniqueName(folder, name) : folder + QLatin1Char('/') + name;
    }
  } else if (source.isRawPhoto() && source.suffix().compare(QLatin1String("dng"), Qt::CaseInsensitive) != 0) {
    // A raw photo is never written over: its base name with the format's first extension; a
    // file of that name already there (the camera's own JPEG) is never replaced either.
    CFArrayRef extensions = QVImageFormatDescGetExtensionsByType(QVImageFormatType(format));
    const QString extension = extensions && CFArrayGetCount(extensions) > 0
                                  ? QVQtCF::toQString(CFArrayGetValueAtIndex(extensions, 0))
                                  : QString();
    if (extension.isEmpty()) {
      QV_LOG_EVENT(1025);
      return 1025;
    }
    const QString name = QStringLiteral("%1.%2").arg(source.baseName(), extension);
    destination =
        StackDocSaveNameTaken(folder, name) ? StackDocSaveUniqueName(folder, name) : folder + QLatin1Char('/') + name;
  }
  if (destination.isEmpty()) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  outPath = QVQtPath(destination);
  return 0;
}

int QVCoreStackDocSave::saveImpl(QVProgressRef progress, const QVQtPath& asked, CFDataRef settingsArchive) {
  QVQtPath path = asked;
  int format = StackDocSaveFormat(saveFormat, path);
  if (!StackDocSaveKnownFormat(format)) {
    QV_LOG_EVENT(1025);
    return 1025;
  }
  // The previews and the folder watchers wait while the file changes under them.
  QVRef<QVPreviewSvc> previews(QVPreviewSvc::sharedInstanceAddRef());
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  if (previews) previews->pause();
  if (catalogue) catalogue->pauseWatchers();
  fWriteFormat = format;
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(path));
  QVImageFormatOptionsRef options = nullptr;
  const bool existed = QFileInfo::exists(path.path());
  bool swapped = false;
  int err = 0;
  {
    QVDocRef doc = nullptr;
    err = createSaveDoc(settingsArchive, progress, doc);
    if (err == 0) {
      QVDocSetPath(doc, url.get());
      if (fExportDocStep && format != 10) err = fExportDocStep(doc);
      if (err == 0) setSaveDoc(doc);
      QVDocRelease(doc);
    }
  }
  // The render a flat file was made from is read no more once the file's document is there (a
  // smart photo's took it inside; a layered photo's catalogue picture is rendered anew): it goes
  // before the file is encoded and catalogued, not after (a whole photo at the render's depth).
  if (!smartPhoto && format != 10) setCompositePixels(nullptr);
  // An export too large for a PSD or TIFF is written as a PSB of the same name, decided for this
  // file alone (the caller's format stays).
  if (err == 0 && fExporting && shouldBePSB(format, fSaveDoc)) {
    const QVQtPath large = psbPathFor(path, fReplace);
    if (large.isEmpty()) {
      err = 1002;
      QV_LOG_EVENT(err);
    } else {
      QVLogUTF8("Writing %s as a large document %s", path.path().toUtf8().constData(),
                large.path().toUtf8().constData());
      path = large;
      format = 7;
      fWriteFormat = format;
      fFileSavePath = path;
      url.reset(QVQtPathUtils::createURL(path));
      QVDocSetPath(fSaveDoc, url.get());
    }
  }
  // The image-format writer puts the new file beside the destination with the destination's
  // permissions and renames it over it once whole; it refuses a destination that is no regular
  // file (EINVAL, EISDIR) or that the user may not write (EACCES, EROFS), before a byte is written.
  if (err == 0) {
    options = QVImageFormatOptionsCreate();
    QVImageFormatOptionsSetJpegQuality(options, saveQuality);
    QVImageFormatOptionsSetCompressType(options, QVImageFormatCompressType(saveCompressType));
    QVImageFormatOptionsSetThreadCount(options, QVProcessGetNumProcessors());
    err = QVImageFormatSaveDoc(url.get(), QVImageFormatType(format), options, fSaveDoc, progress);
    PC_LOG_FAILURE(err);
    swapped = err == 0;
  }
  if (err == 0 && fHost) {
    if (smartPhoto) {
      QVDocRef child = QVDocGetChildDoc(fSaveDoc);
      err = updateBrowse(path, child, child ? QVDocGetCompositeImage(child) : nullptr, nullptr, fSaveKey);
    } else if (format == 10) {
      QVImageRef cached = nullptr;
      err = createCachedPixels(cached);
      // The written layers carry the edit already: the file's entry takes no settings record, so
      // the next open does not apply the edit a second time.
      if (err == 0) err = updateBrowse(path, fSaveDoc, cached, nullptr, fSaveKey);
      if (err == 0 && fSaveKey.isValid()) StackDocSaveDropSettingsRecord(path, kChangeContext);
    }
    if (err == 0 && fSaveKey.isValid()) err = updateExploreService(fSaveKey, fDocCtrlr);
  }
  // A file written whole is the person's edit: it stays whatever a later catalogue or thumbnail
  // step answers, and savePath names it so the caller can point its document at it.
  if (swapped) fSavePath = path;
  if (swapped && err != 0)
    QVLogUTF8("Kept the saved file %s (%s before this save); a later step failed with %d",
              path.path().toUtf8().constData(), existed ? "there" : "new", err);
  if (options) QVImageFormatOptionsRelease(options);
  if (catalogue) catalogue->resumeWatchers();
  if (previews) previews->resume();
  return err;
}

int QVCoreStackDocSave::createSaveDoc(CFDataRef settingsArchive, QVProgressRef progress, QVDocRef& outDoc) {
  outDoc = nullptr;
  if (smartPhoto) return createSaveDocSmartPhoto(settingsArchive, outDoc);
  if (fWriteFormat == 10) return createSaveDocQVPhoto(outDoc);
  return createSaveDocExporter(progress, outDoc);
}

int QVCoreStackDocSave::createSaveDocQVPhoto(QVDocRef& outDoc) {
  outDoc = nullptr;
  auto* controller = dynamic_cast<PCStackDocCtrlr*>(fDocCtrlr);
  QVDocRef doc = nullptr;
  int err = 0;
  if (controller && (controller->imageLoaded() || StackDocSaveEveryLayerLoaded(*controller))) {
    // The edit as the model holds it: every layer rendered with its develop settings, name,
    // visibility, opacity, mode and mask.
    // An export's box: the developed size it needs (a layered photo document is written whole).
    err = controller->createNativeDoc(doc, fWriteFormat == 10 ? _QVSize{0, 0} : fRenderFitBox);
    if (err == 0 && !doc) err = 1002;
    if (err == 0 && fReleaseDecodes) controller->releaseDecodes();
    if (err == 0) {
      // A one-layer document's layer is the stack at full size: it is the composite too, one
      // render for both. Layers are composited from the document's own layers, as the file
      // shows them (never with a mask view over them).
      QVLayerRef first = QVDocGetLayerCount(doc) == 1 ? QVDocGetLayerAtIndex(doc, 0) : nullptr;
      QVImageRef single = first && controller->imageLoaded() ? QVLayerGetImage(first) : nullptr;
      QVImageRef composite = nullptr;
      if (single) {
        setCompositePixels(single);
        QVDocSetCompositeImage(doc, single);
      } else if ((err = QVCoreImageUtils::createCompositePixels(doc, QVProcessGetNumProcessors(), fProgress,
                                                                &composite)) == 0 &&
                 composite) {
        QVDocSetCompositeImage(doc, composite);
        setCompositePixels(composite);
        QVImageRelease(composite);
      }
    }
    // With the composite made, each raw layer goes into a layered photo as its raw with its
    // settings, so that it opens raw again (the model counts from the bottom, the file from the
    // top). An export writes the developed pixels, cropped as the edit says, never the raw's.
    const int layers = controller->numLayers();
    if (err == 0 && fWriteFormat == 10 && QVDocGetLayerCount(doc) == layers)
      for (int i = 0; i < layers && err == 0; ++i)
        if (const QVCoreStackLayer* layer = controller->layerAtIndex(i))
          err = QVStackRawLayer::store(*layer, QVDocGetLayerAtIndex(doc, layers - 1 - i), fProgress);
  } else {
    // A controller without pixels of its own: its document's layers as they are.
    QVDocRef source = fDocCtrlr ? fDocCtrlr->doc() : nullptr;
    err = source ? QVDocCreateShallowCopy(source, &doc) : 1026;
    QVImageRef composite = nullptr;
    if (err == 0)
      err = QVCoreImageUtils::createCompositePixels(doc, QVProcessGetNumProcessors(), fProgress, &composite);
    if (err == 0 && composite) {
      QVDocSetCompositeImage(doc, composite);
      setCompositePixels(composite);
      QVImageRelease(composite);
    }
  }
  if (err == 0 && fWriteFormat != 10) err = addExportText(doc);
  if (err == 0 && fWriteFormat == 10 && fDocCtrlr) {
    // The layers carry the edit; its text areas stay text, opened again as the edit's.
    CFDataRef text = nullptr;
    err = fDocCtrlr->createTextArchive(text);
    if (err == 0 && text) {
      QVDocPhotoSettingsRef settings = createPhotoSettings(text);
      QVDocSetPhotoSettings(doc, settings);
      QVDocPhotoSettingsRelease(settings);
    }
    if (text) CFRelease(text);
  }
  if (err != 0) {
    if (doc) QVDocRelease(doc);
    PC_LOG_FAILURE(err);
    return err;
  }
  StackDocSaveUpright(doc);
  outDoc = doc;
  return 0;
}

int QVCoreStackDocSave::updateBrowse(const QVQtPath& path, QVDocRef doc, QVImageRef image, CFDataRef settingsArchive,
                                     QVExploreKey& inOutKey) {
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  if (!catalogue) {
    QV_LOG_EVENT(1063);
    return 1063;
  }
  QVExploreBaseItem* found = nullptr;
  bool added = false;
  int err = catalogue->discoverPhoto(path, &found, &added);
  QVRef<QVExploreBaseItem> item(found);
  if (err == 0 && !item) err = 1002;
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  QString guid;
  {
    QVExploreItemLocker lock(item.get());
    inOutKey = item->key();
    guid = item->guid();
  }
  if (doc) {
    setItemMetadataFromDoc(item.get(), doc);
    const int32_t flags = fWriteSidecars ? 1024 : 0;
    err = catalogue->update(item.get(), flags, kChangeContext);
    // The record is stored; a kind of file whose marks cannot be rewritten in place (1025: a PSD,
    // a TIFF) keeps them in the catalogue alone, and the file just saved stands.
    if (err == 1025 && flags != 0) err = 0;
    if (err != 0) {
      PC_LOG_FAILURE(err);
      return err;
    }
  }
  if (settingsArchive) {
    QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(QVQtCF::toByteArray(settingsArchive), guid));
    record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
    record->setPluginIDs({HMConstants::currentNDESettingsKey()});
    QVNDPresetWrapper* current = nullptr;
    QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false, current);
    if (current) {
      record->setUuid(current->uuid());
      current->Release();
    }
    err = QVNDService::sharedInstance()->setSettingForPhoto(guid, HMConstants::currentNDESettingsKey(), record.get(),
                                                            true, HMUtils::canWriteSidecar(guid), kChangeContext);
    if (err != 0) {
      PC_LOG_FAILURE(err);
      return err;
    }
  }
  if (image) {
    KTZBrowseServices* services = fHost ? fHost->getBrowseServices() : nullptr;
    QVColorProfileRef pp22 = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
    if (services)
      err = services->saveCachedImage(guid, image, pp22, doc ? QVDocGetBounds(doc) : QVImageGetBounds(image));
    if (pp22) QVColorProfileRelease(pp22);
    PC_LOG_FAILURE(err);
  }
  return err;
}

int QVCoreStackDocSave::updateExploreService(const QVExploreKey& key, QVCoreStackDocCtrlr* controller) {
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  if (!catalogue) {
    QV_LOG_EVENT(1063);
    return 1063;
  }
  CBaseCore* read = nullptr;
  int err = catalogue->readPhotoCopy(key, &read);
  QVRef<CBaseCore> held(read);
  auto* photo = dynamic_cast<QVExplorePhoto*>(read);
  if (err != 0 || !photo) return err == 1016 ? 0 : err;
  {
    QVExploreItemLocker lock(photo);
    photo->setLayerCount(controller ? controller->numLayers() : 0);
  }
  err = catalogue->update(photo, 0, kChangeContext);
  PC_LOG_FAILURE(err);
  return err;
}

void QVCoreStackDocSave::setItemMetadataFromDoc(QVExploreBaseItem* item, QVDocRef doc) {
  auto* media = dynamic_cast<QVExploreMediaItem*>(item);
  if (!media || !doc || !QVDocGetMetaData(doc)) return;
  QVRef<QVExploreMetadataProperties> properties(new QVExploreMetadataProperties());
  properties->fromQVMetadata(QVDocGetMetaData(doc));
  const _QVRect bounds = QVDocGetBounds(doc);
  properties->setWidth(bounds.width);
  properties->setHeight(bounds.height);
  QVExploreItemLocker lock(media);
  media->setMetadata(properties->toJson(true));
  media->setSize(bounds.width, bounds.height);
}
