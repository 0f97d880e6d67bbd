// One batch file: its bytes checked as the format its extension names, catalogued, named by the
// rules, its develop step turned into its settings, then rendered, converted and written by the
// export runner (its render, profile and writers) under the existing-files choice.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "HMBatchFolderProcessor.h"
#include "HMBatchNameRule.h"
#include "HMBatchParams.h"
#include "HMBatchSource.h"
#include "HMBatchStep.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMExportParams2.h"
#include "HMExportPhoto.h"
#include "HMExportResizeParams.h"
#include "HMRenameEngine.h"
#include "HMWatermark.h"
#include "KTZPreset.h"
#include "PCScratchDoc.h"
#include "QVCoreDocExporter.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

QString BatchSaveSourceOf(HMBatchEntry* file) {
  return file->info() ? file->info()->path().path() : file->fullPath().path();
}

// Whether the file's first bytes are those of the format its extension names (formats without a
// fixed signature, raw files among them, are left to their decoders).
bool BatchSaveLooksLikeItsFormat(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = file.read(8);
  if (suffix == "jpg" || suffix == "jpeg" || suffix == "jpe") {
    if (!head.startsWith("\xFF\xD8\xFF")) return false;
    // A JPEG cut short ends without its end marker: its decoder would fill the rest with grey.
    // Some writers leave bytes after the marker; it is looked for in the last 64 KiB.
    const qint64 size = file.size();
    const qint64 tail = std::min<qint64>(size, 64 << 10);
    if (!file.seek(size - tail)) return false;
    return file.read(tail).contains("\xFF\xD9");
  }
  if (suffix == "png") return head.startsWith("\x89PNG\r\n\x1A\n");
  if (suffix == "tif" || suffix == "tiff")
    return head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)) ||
           head.startsWith(QByteArray("II+\0", 4)) || head.startsWith(QByteArray("MM\0+", 4));
  if (suffix == "psd" || suffix == "psb") return head.startsWith("8BPS");
  return true;
}

// The photo's settings with the preset (when there is one) merged over them: the step's own
// settings for the photo when it holds some, else the photo's stored ones, else an empty stack of
// its frame. 0 and the record's bytes, or the first code.
int BatchSaveSettingsWithPreset(const QString& guid, QVNDPresetWrapper* given, const QByteArray& preset,
                                QByteArray& outBytes) {
  outBytes.clear();
  QVRef<QVNDPresetWrapper> held = QVRef<QVNDPresetWrapper>::Retain(given);
  if (!given || given->data().isEmpty()) {
    QVNDService* service = QVNDService::sharedInstance();
    QVNDPresetWrapper* own = nullptr;
    if (service) service->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false, own);
    held = QVRef<QVNDPresetWrapper>(own);
  }
  if (!held || held->data().isEmpty()) return PCPhotoSettingsFromPreset(guid, preset, outBytes);
  if (preset.isEmpty()) {
    outBytes = held->data();
    return 0;
  }
  QVRef<PCStackDocCtrlr> scratch;
  int err = PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, held->data(), scratch);
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(preset));
  if (err == 0) err = scratch->mergeArchive(0, data.get());
  if (err == 0) err = PCScratchDocBytes(scratch.get(), outBytes);
  if (err == 0 && outBytes.isEmpty()) err = 1002;
  return err;
}

// Whether the batch file is the photo the source's module shows: the same catalogue key when
// it named one, else the same path or file name (letter case ignored).
bool BatchSaveIsHostsFile(HMBatchSource* source, HMBatchEntry* file, const QString& path) {
  if (!source->pluginInterface()) return false;
  if (source->hostKey().isValid())
    return file->info() && file->info()->exploreKey().isValid() && file->info()->exploreKey() == source->hostKey();
  const QString shown = source->hostPath().path();
  if (shown.isEmpty()) return false;
  return shown.compare(path, Qt::CaseInsensitive) == 0 ||
         shown.compare(QFileInfo(path).fileName(), Qt::CaseInsensitive) == 0;
}

}  // namespace

int HMBatchFolderProcessor::stampWatermark(KTZPreset* preset, QVDocRef& flat) {
  if (!preset || !flat) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVRef<HMDoc> doc(new HMDoc());
  if (int err = doc->loadNativeDoc(flat, kHMDocLoadNew, -1, kKTZPreviewerNone, false)) return err;
  if (int err = HMWatermark::create(doc.get(), preset, nullptr)) return err;
  QVImageRef composite = nullptr;
  if (int err = doc->CreateCompositeImage(nullptr, composite)) return err;
  QVDocRef stamped = nullptr;
  const int err =
      QVCoreDocExporter::createQVDoc(composite, QVDocGetColorProfile(flat), QVDocGetMetaData(flat), stamped);
  QVImageRelease(composite);
  if (err) return err;
  QVDocSetDensityX(stamped, QVDocGetDensityX(flat));
  QVDocSetDensityY(stamped, QVDocGetDensityY(flat));
  QVDocRelease(flat);
  flat = stamped;
  return 0;
}

QString HMBatchFolderProcessor::createName(HMBatchParams* params, HMBatchEntry* file, int turn) {
  QList<QVRef<HMBatchNameRule>> copies;
  QList<HMBatchNameRule*> rules;
  for (HMBatchNameRule* rule : params->nameRules()) {
    QVRef<HMBatchNameRule> copy(rule->makeCopy());
    // Each file's number is the first one plus its turn in the walk, whichever thread names it.
    if (copy->type() == HMBatchNameRule::kSerialNumber) copy->setSerialNumber(rule->serialNumber() + turn);
    rules.append(copy.get());
    copies.append(std::move(copy));
  }
  QVExploreKey key;
  if (file->info()) key = file->info()->exploreKey();
  const QString built = HMBatchNameRule::createNameFromRules(file->name(), key, rules, false, false);
  const QString name = HMRenameEngine::normalizeFilename(built);
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.toUtf8().size() > 255)
    return QString();
  return name;
}

HMBatchFolderProcessor::FileOutcome HMBatchFolderProcessor::processFile(HMBatchParams* params, HMBatchEntry* file,
                                                                        const QString& folder, int turn,
                                                                        QVProgressRef progress) {
  FileOutcome outcome;
  if (!params || !file) {
    QV_LOG_EVENT(1005);
    outcome.code = 1005;
    return outcome;
  }
  outcome.source = BatchSaveSourceOf(file);
  const QString into = folder.isEmpty() ? QFileInfo(outcome.source).absolutePath() : folder;
  if (progress && QVProgressGetCancel(progress)) {
    outcome.code = 1007;
    return outcome;
  }
  // The pixels of an open document or of the photo a module shows take the file's place.
  QVDocRef from = nullptr;
  if (HMBatchSource* source = params->source()) {
    from = source->nativeDoc();
    if (!from && BatchSaveIsHostsFile(source, file, outcome.source)) {
      if (source->hostCode() != 0) {
        outcome.code = source->hostCode();
        return outcome;
      }
      from = source->hostDoc();
    }
  }
  if (from) {
    // No file to read or check: the document renders as it is (its develop step is in it). A
    // document of no file has no folder of its own to write beside.
    if (folder.isEmpty() && !QFileInfo(outcome.source).isAbsolute()) {
      QVLogUTF8("Batch: %s has no folder; the batch needs a destination folder for it.\n",
                outcome.source.toUtf8().constData());
      QV_LOG_EVENT(1002);
      outcome.code = 1002;
      return outcome;
    }
    QVExploreKey key = file->info() ? file->info()->exploreKey() : QVExploreKey();
    QVDocRef copy = nullptr;
    if (int err = QVDocCreateCopy(from, &copy); err != 0 || !copy) {
      outcome.code = err != 0 ? err : 1026;
      QV_LOG_EVENT(outcome.code);
      return outcome;
    }
    const bool layered = QVDocGetLayers(copy) && CFArrayGetCount(QVDocGetLayers(copy)) > 1;
    QVCoreStackDocCtrlr* made = nullptr;
    const int err = QVCoreStackDocBuilder::makeDocCtrlr(copy, nullptr, key, 1, layered, false, true, nullptr, made);
    QVDocRelease(copy);
    QVRef<QVCoreStackDocCtrlr> controller(made);
    if (err != 0 || !controller) {
      outcome.code = err != 0 ? err : 1002;
      QV_LOG_EVENT(outcome.code);
      return outcome;
    }
    QVRef<HMExportPhoto> photo(new HMExportPhoto());
    photo->setExploreKey(key);
    photo->setStackDocCtrlr(controller.get());
    photo->setFromOpenDocument(true);
    photo->setUsesCallerSettings(true);
    return writePhoto(params, file, into, turn, photo.get(), progress, outcome);
  }
  // The bytes first: a file is handed to a decoder only as the format it says it is.
  if (!BatchSaveLooksLikeItsFormat(outcome.source)) {
    QVLogUTF8("Batch: The file %s is not the format its name says.\n", outcome.source.toUtf8().constData());
    QV_LOG_EVENT(kNotThatFormat);
    outcome.code = kNotThatFormat;
    return outcome;
  }
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue || !QVExploreService::sRunning.load()) {
    QV_LOG_EVENT(1063);
    outcome.code = 1063;
    return outcome;
  }
  QVExploreKey key;
  if (int err = catalogue->catalogFileSync(QVQtPath(outcome.source), &key); err != 0 || !key.isValid()) {
    outcome.code = err != 0 ? err : 1002;
    if (outcome.code != 1007) QV_LOG_EVENT(outcome.code);
    return outcome;
  }
  if (file->info()) {
    QVRef<QVPhotoLocation> located(new QVPhotoLocation(key, file->info()->path(), false));
    file->setInfo(located.get());
  }
  QString guid;
  {
    QVExploreBaseItem* item = nullptr;
    catalogue->readCopy(key, 0, &item);
    QVRef<QVExploreBaseItem> held(item);
    if (item) guid = item->guid();
  }

  QVRef<HMExportPhoto> photo(new HMExportPhoto());
  photo->setExploreKey(key);
  // The develop step: the step's settings for this photo (when it holds some), then its preset.
  HMBatchStep* develop = processPluginPresent(params);
  QVNDPresetWrapper* own = develop ? develop->settingForPhoto(file->info()) : nullptr;
  const QByteArray preset = develop && develop->preset() ? develop->preset()->info() : QByteArray();
  if (own || !preset.isEmpty()) {
    QByteArray settings;
    if (int err = BatchSaveSettingsWithPreset(guid, own, preset, settings)) {
      outcome.code = err;
      if (err != 1007) QV_LOG_EVENT(err);
      return outcome;
    }
    QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(settings));
    photo->setNDESettings(HMConstants::currentNDESettingsKey(), data.get());
    photo->setUsesCallerSettings(true);
  }

  return writePhoto(params, file, into, turn, photo.get(), progress, outcome);
}

HMBatchFolderProcessor::FileOutcome HMBatchFolderProcessor::writePhoto(HMBatchParams* params, HMBatchEntry* file,
                                                                       const QString& into, int turn,
                                                                       HMExportPhoto* photo, QVProgressRef progress,
                                                                       FileOutcome outcome) {
  // The export record this file is written by: the format, quality, profile and size of the batch.
  QVRef<HMExportParams2> export_(new HMExportParams2());
  int type = params->fileType();
  if (type == 0) {
    const QString suffix = QFileInfo(outcome.source).suffix().toLower();
    type = suffix == "png"                         ? 8
           : (suffix == "tif" || suffix == "tiff") ? 3
           : suffix == "psd"                       ? 4
           : suffix == "jpg" || suffix == "jpeg"   ? 2
                                                   : 4;
  }
  export_->setFileType(type);
  export_->setQuality(std::clamp(params->quality(), 0, 100));
  export_->setColorProfileName(params->colorProfileName());
  export_->setDest(HMExportParams2::kOtherFolder);
  export_->setDestFolder(QVQtPath(into, true), false);
  export_->setThreads(1);
  export_->setUseGPU(false);
  export_->setSaveTo16Bit(false);
  if (params->longEdge() > 0) {
    HMExportResizeParams* resize = export_->resizeParams();
    resize->setEnabled(true);
    resize->setType(HMExportResizeParams::kLongEdge);
    resize->setResizeByLongEdge(params->longEdge());
    resize->setResizeByLongEdgeUnits(HMExportResizeParams::kPixels);
    resize->setDontEnlarge(true);
  }
  const QString base = createName(params, file, turn);
  if (base.isEmpty()) {
    QVLogUTF8("Batch: The rules build no file name for %s.\n", outcome.source.toUtf8().constData());
    QV_LOG_EVENT(kRefusedName);
    outcome.code = kRefusedName;
    return outcome;
  }
  export_->setDestFileName(base);

  // The name and what stands there: a name this run took is always numbered; another file of
  // that name is kept (Skip), put into the Trash (Replace; never the source itself) or kept
  // beside a numbered name (Keep Both).
  HMExportResult result;
  {
    std::lock_guard<std::mutex> hold(fLock);
    const QString extension = HMExportRunner::createExtension(export_.get(), photo);
    const QString target = QDir(into).filePath(extension.isEmpty() ? base : base + '.' + extension);
    const bool ours = fClaimed.contains(target);
    const QFileInfo there(target);
    if (!ours && (there.exists() || there.isSymLink())) {
      if (params->existingFiles() == HMBatchParams::kSkip) {
        outcome.skipped = true;
        return outcome;
      }
      if (params->existingFiles() == HMBatchParams::kReplace) {
        if (QFileInfo(target).canonicalFilePath() == QFileInfo(outcome.source).canonicalFilePath()) {
          QVLogUTF8("Batch: %s would be written over its source; it is left alone.\n",
                    outcome.source.toUtf8().constData());
          QV_LOG_EVENT(kRefusedName);
          outcome.code = kRefusedName;
          return outcome;
        }
        if (int err = QVQtPathUtils::recycleItem(QVQtPath(target))) {
          QV_LOG_EVENT(err);
          outcome.code = err;
          return outcome;
        }
      }
    }
    export_->setCollisionAction(HMExportParams2::kKeepBoth);
    HMExportRunner::nameOutput(export_.get(), photo, fRunner, result);
    if (result.errorCode != 0) {
      outcome.code = result.errorCode;
      return outcome;
    }
    fClaimed.append(QDir(result.outputFolder).filePath(result.fileName));
    fClaimed.append(target);
  }
  const int err = HMExportRunner::writeOutput(export_.get(), photo, fRunner, nullptr, progress, result, false);
  if (err != 0 || result.errorCode != 0) {
    outcome.code = err != 0 ? err : result.errorCode;
    return outcome;
  }
  if (!result.outputFiles.isEmpty()) outcome.written = result.outputFiles.first();
  return outcome;
}
