// The publish job: render through the export runner, upload through the transport.
#include "BRPublishJob.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BRPublishController.h"
#include "HMExportJobData.h"
#include "HMExportMetadata.h"
#include "HMExportPhoto.h"
#include "HMExportPhotoList.h"
#include "HMExportResizeParams.h"
#include "HMExportRunner.h"
#include "HMShareImage.h"
#include "HMUtils.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVHttp.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVQtCF.h"

namespace {

QString PublishJobText(const char* text) { return QCoreApplication::translate("BRPublishJob", text); }

// The types of the catalogue's items the job sends: photos and versions as rendered JPEGs,
// videos as their files.
constexpr int32_t kPublishPhotoType = 2;
constexpr int32_t kPublishVersionType = 6;
constexpr int32_t kPublishVideoType = 7;

// The suffix is lowercased before the comparison, so CLIP.MOV gives "mov" and video/quicktime. A
// suffix not listed, or none at all, ends as the generic binary type.
QString VideoContentType(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("mov")) return QStringLiteral("video/quicktime");
  if (suffix == QLatin1String("mp4") || suffix == QLatin1String("m4v")) return QStringLiteral("video/mp4");
  return QStringLiteral("application/octet-stream");
}

}  // namespace

// Retain takes a reference of the job's own, so the request stays alive while the job holds it and
// the caller's reference is left as it was.
void BRPublishJob::setParams(BRPublishParams* params) { fParams = QVRef<BRPublishParams>::Retain(params); }

// Only raises a flag. run() reads it before each item, so raising it does not interrupt the item
// under way, and items already sent stay sent.
void BRPublishJob::cancel() { fCancel.exchange(1); }

int BRPublishJob::estimatedSize() { return fParams ? int(fParams->mKeys.size()) : 0; }

// Returns a copy made under the lock, so another thread can ask for the records while run() is
// still appending to them.
QList<QVBackgroundTaskProgressError> BRPublishJob::errors() const {
  std::lock_guard<std::mutex> hold(fErrorLock);
  return fErrors;
}

QVRef<HMExportParams2> BRPublishJob::renderPreset(const BRPublishParams& params, const QString& folder) {
  QVRef<HMExportParams2> preset(new HMExportParams2());
  preset->setFileType(2);
  preset->setQuality(80);
  preset->setColorProfileName(QString());
  preset->setDest(HMExportParams2::kOtherFolder);
  preset->setDestFolder(QVQtPath(folder, true), true);
  preset->setCollisionAction(HMExportParams2::kKeepBoth);
  HMExportResizeParams* resize = preset->resizeParams();
  // Full size and no choice both give 0, which switches resizing off. Medium gives 2000, so
  // resizing is on and the long edge is fitted to 2000 pixels.
  const int longSide = BRPublishParams::longSide(params.mPhotoSize);
  resize->setEnabled(longSide > 0);
  resize->setType(HMExportResizeParams::kLongEdge);
  resize->setResizeByLongEdge(longSide > 0 ? longSide : 0);
  resize->setResizeByLongEdgeUnits(HMExportResizeParams::kPixels);
  resize->setDontEnlarge(true);
  resize->setResolution(72.0);
  resize->setResUnits(HMExportResizeParams::kPixelsPerInch);
  HMExportMetadata* metadata = preset->metadataParams();
  metadata->setEnabled(true);
  // This assignment replaces the whole filter, so the GPS block must be cleared after it; in the
  // other order the location choice would be overwritten. The metadata section stays enabled
  // either way, and the filter carries what was asked for.
  metadata->filter() = QVExploreMetadataBlocks::all(params.mAutoPopulateMetadata);
  if (!params.mIncludeLocation) metadata->filter().EXIF_GPS = false;
  return preset;
}

void BRPublishJob::run() {
  if (!fParams) return;
  const BRPublishController::Service service = BRPublishController::service();
  QVRemotePublish publisher(service.url);
  publisher.setAuth(fParams->auth());
  const QList<QVExploreKey> keys = fParams->mKeys;
  QVProgressRef overall = progress();
  if (overall) {
    QVQtCF::Ref<CFStringRef> stage(QVQtCF::createString(QString()));
    QVProgressDoProgressBeginStage(overall, 0, stage.get(), int32_t(keys.size()));
  }
  // The rendered photos wait in a private folder of the share scratch folder until sent.
  const QString scratch = HMShareImage::createShareTempFolderPath();
  // Qt turns XXXXXX into a unique suffix and deletes the folder with its contents when this object
  // is destroyed, so it has to outlive the loop. Given an empty template Qt picks a default place
  // instead of failing, which is why the scratch path is tested on its own below.
  QTemporaryDir folder(scratch.isEmpty() ? QString() : scratch + QStringLiteral("/publish-XXXXXX"));
  int result = 0;
  bool stop = !publisher.isUsable() || scratch.isEmpty() || !folder.isValid();
  if (stop) result = publisher.isUsable() ? 1003 : 1005;
  int failed = 0;
  for (qsizetype i = 0; i < keys.size() && !stop; ++i) {
    // A cancel can arrive through cancel() or through the progress object, and either one ends the
    // loop. Cancelling adds no error record, and the same holds when publish() itself returns
    // 1007.
    if (fCancel.load() || (overall && QVProgressGetCancel(overall))) {
      result = 1007;
      break;
    }
    QString name;
    int code = publish(keys.at(i), publisher, folder.path(), name);
    if (code == 1007) {
      result = 1007;
      break;
    }
    if (code != 0) {
      ++failed;
      QVBackgroundTaskProgressError error;
      error.message = PublishJobText("Error uploading photo %1").arg(name);
      if (code == QVHttp::kUnreachable) {
        // The service is gone: the items after this one are not tried.
        error.message = PublishJobText("%1 is no longer reachable.").arg(service.name);
        code = 1098;
        stop = true;
      }
      error.code = code;
      error.severity = 2;
      std::lock_guard<std::mutex> hold(fErrorLock);
      fErrors.append(error);
      // Keeps the code of the latest failure; a later item that succeeds does not reset it.
      result = code;
    } else
      fDone.fetch_add(1);
    if (overall) QVProgressDoProgressUpdateStage(overall, int32_t(i));
  }
  if (overall) QVProgressDoProgressEndStage(overall);
  // An unreachable service has already left its record in the loop. This covers a stop decided
  // before the loop, when no item was tried and the list would otherwise be empty.
  if (stop && fErrors.isEmpty() && result != 0) {
    std::lock_guard<std::mutex> hold(fErrorLock);
    fErrors.append({PublishJobText("%1 is not set up.").arg(service.name), result, 3});
    ++failed;
  }
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("publish: job done %1 failed %2 result %3").arg(fDone.load()).arg(failed).arg(result));
}

int BRPublishJob::publish(const QVExploreKey& key, QVRemotePublish& publisher, const QString& folder, QString& name) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return 1006;
  QVExploreBaseItem* read = nullptr;
  int code = catalogue->readCopy(key, 0, &read);
  // Holds the item before the code is looked at, so each return from here on releases it.
  QVRef<QVExploreBaseItem> item(read);
  if (code != 0) {
    if (code != 1007) QV_LOG_EVENT(code);
    return code;
  }
  if (!item) return 0;
  name = item->name();
  const QString path = item->path().path();
  // Taken from the original's path, since the upload is named after the original and not after the
  // rendered file. Only the last suffix is dropped: beach.v2.dng is sent as beach.v2.jpg.
  const QString base = QFileInfo(path).completeBaseName();
  QVRemotePublish::UploadResult uploaded;
  if (item->type() == kPublishVideoType) {
    // Streamed from the file; one that cannot be read fails here, never as an empty upload.
    code = publisher.uploadFile(path, QFileInfo(path).fileName(), VideoContentType(path), fParams->album(), uploaded);
    if (code != 0 && code != 1007) QV_LOG_EVENT(code);
    return code;
  }
  // Any other type returns 0 with nothing sent, so run() counts it as done and not as failed.
  if (item->type() != kPublishPhotoType && item->type() != kPublishVersionType) return 0;

  QVRef<HMExportPhotoList> photos(new HMExportPhotoList());
  QVRef<HMExportPhoto> photo(new HMExportPhoto());
  photo->setExploreKey(key);
  photos->addPhoto(photo.get());
  QVRef<HMExportJobData> job(new HMExportJobData());
  job->setPhotoList(photos.get());
  job->addExportParam(renderPreset(*fParams.get(), folder).get());
  job->setCataloguesOutput(false);
  HMExportRunner::RunCounts counts;
  code = HMExportRunner::runJob(job.get(), QVProcessGetNumProcessors(), nullptr, nullptr, counts);
  // Points into counts, which must therefore stay in scope for as long as the result is read.
  const HMExportResult* rendered = counts.results.empty() ? nullptr : &counts.results.front();
  // The run as a whole can return 0 while its single photo failed, so the photo's own code is
  // checked next. A run that reports no error but has no output file becomes 1002.
  if (code == 0 && rendered) code = rendered->errorCode;
  if (code == 0 && (!rendered || rendered->outputFiles.isEmpty())) code = 1002;
  if (code != 0) {
    if (code != 1007) QV_LOG_EVENT(code);
    return code;
  }
  const QString file = rendered->outputFiles.first();
  code = publisher.uploadFile(file, base + QStringLiteral(".jpg"), QStringLiteral("image/jpeg"), fParams->album(),
                              uploaded);
  // Removed whether or not the upload worked, so rendered photos do not pile up in the folder
  // during a long job.
  QFile::remove(file);
  if (code != 0 && code != 1007) QV_LOG_EVENT(code);
  return code;
}
