// The share job: its sources made into an export of one preset into the scratch folder, run
// under the threaded progress command, its files handed out and deleted afterwards.
#include "HMShareJob.h"

#include <CoreFoundation/CFURL.h>

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <utility>

#include "HMEmitter.h"
#include "HMExportJobData.h"
#include "HMExportParams2.h"
#include "HMExportPhoto.h"
#include "HMExportPhotoList.h"
#include "HMExportRunner.h"
#include "HMShareImage.h"
#include "HMThreadedProgressCmd.h"
#include "IHMShareSource.h"
#include "KTZPluginInterface.h"
#include "HMUtils.h"
#include "KTZShareManager.h"
#include "KTZShareService.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVProcess.h"
#include "QVProgress.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "QVQtPathUtils.h"
#include "ZarvoMainWindow.h"

namespace {
std::atomic<int> gShareJobsAlive{0};
std::atomic<bool> gShareHold{false};

std::function<void(HMShareJob*)>& ActiveContentMaker() {
  static std::function<void(HMShareJob*)> maker;
  return maker;
}

// What a share writes: the photo at full size as a JPEG of the quality in sRGB with its
// metadata, into the folder, a name of its own where one is taken.
QVRef<HMExportParams2> SharePreset(const QString& folder, int quality) {
  QVRef<HMExportParams2> preset(new HMExportParams2());
  preset->setFileType(2);
  preset->setQuality(quality);
  preset->setColorProfileName(QString());
  preset->setDest(HMExportParams2::kOtherFolder);
  preset->setDestFolder(QVQtPath(folder, true), true);
  preset->setCollisionAction(HMExportParams2::kKeepBoth);
  preset->resizeParams()->setEnabled(false);
  return preset;
}
}  // namespace

HMShareJob::HMShareJob(QObject* parent) : QObject(parent) { ++gShareJobsAlive; }

HMShareJob::~HMShareJob() {
  const bool keep = fService && fService->keepsFiles();
  for (const __CFURL* file : fImages) {
    if (!file) continue;
    const QString path = QVQtPathUtils::pathFromURL(file);
    if (!keep && !path.isEmpty() && QFileInfo(path).isFile()) QFile::remove(path);
    CFRelease(file);
  }
  if (fService) fService->release();
  for (QVPhotoLocation* location : fLocations) location->Release();
  --gShareJobsAlive;
}

int HMShareJob::liveCount() { return gShareJobsAlive.load(); }

void HMShareJob::setActiveContentMaker(std::function<void(HMShareJob*)> maker) {
  ActiveContentMaker() = std::move(maker);
}

void HMShareJob::setHoldRenderingForTesting(bool hold) { gShareHold.store(hold); }

QList<const __CFURL*> HMShareJob::getImagesToShare() const { return fReady ? fImages : QList<const __CFURL*>(); }

void HMShareJob::startShare(KTZShareService* service) {
  if (service) service->retain();
  if (fService) fService->release();
  fService = service;
  // Without its scratch folder the job renders nothing.
  const QString folder = HMShareImage::createShareTempFolderPath();
  if (folder.isEmpty()) return;
  if (ActiveContentMaker()) ActiveContentMaker()(this);
  if (imageSourceCount() == 0) return;
  fRendering = true;
  if (gShareHold.load()) return;
  QStringList failed;
  processImages(folder, failed);
  imagesDone();
  if (!failed.isEmpty()) {
    QString text = tr("Unable to share the following image(s): ");
    for (const QString& name : failed) text += name + QLatin1Char('\n');
    KTZShareManager::sharedInstance()->reportFailure(text);
  }
}

void HMShareJob::processImages(const QString& folder, QStringList& failed) {
  QVRef<HMExportPhotoList> photos(new HMExportPhotoList());
  for (QVPhotoLocation* location : fLocations) {
    QVRef<HMExportPhoto> photo(new HMExportPhoto());
    photo->setExploreKey(location->exploreKey());
    photos->addPhoto(photo.get());
  }
  // A module's open photo as it stands there; one it cannot hand over is named as not shared.
  QList<bool> modulePhotos;
  for (KTZPluginInterface* module : fModules) {
    HMExportPhoto* made = nullptr;
    auto* source = dynamic_cast<IHMShareSource*>(module);
    const int err = source ? source->createSharePhoto(made) : 1026;
    QVRef<HMExportPhoto> open(made);
    if (err != 0 && err != 1007) QV_LOG_EVENT(err);
    modulePhotos.append(open && err == 0);
    if (open && err == 0) photos->addPhoto(open.get());
  }
  QVRef<HMExportJobData> job(new HMExportJobData());
  job->setPhotoList(photos.get());
  // The selection's photos at quality 80, an open photo (which has no file of its own yet) at 100.
  job->addExportParam(SharePreset(folder, fLocations.isEmpty() ? 100 : 80).get());
  // Scratch files are handed over and deleted: the catalogue never hears of them.
  job->setCataloguesOutput(false);
  HMExportRunner::RunCounts counts;
  if (photos->count() > 0) {
    HMThreadedProgressCmd command;
    command.setCancelEnabled(false);
    const int steps = int(photos->count());
    command.execute(
        tr("Share"), false,
        [&](QVProgressRef progress) {
          if (progress) {
            QVQtCF::Ref<CFStringRef> stage(QVQtCF::createString(tr("Rendering image...")));
            QVProgressDoProgressBeginStage(progress, 0, stage.get(), steps);
          }
          return HMExportRunner::runJob(job.get(), QVProcessGetNumProcessors(), progress, nullptr, counts);
        },
        ZarvoMainWindow::activeWindow());
  }
  // One preset: the results are the photos', in their order.
  for (int i = 0; i < fLocations.size(); ++i) {
    const HMExportResult* result = size_t(i) < counts.results.size() ? &counts.results[size_t(i)] : nullptr;
    if (result && result->errorCode == 0 && !result->outputFiles.isEmpty()) {
      fImages.append(QVQtPathUtils::createURL(QVQtPath(result->outputFiles.first(), false)));
    } else {
      if (result && result->errorCode != 0 && result->errorCode != 1007) QV_LOG_EVENT(result->errorCode);
      fImages.append(nullptr);
      failed << QFileInfo(fLocations[i]->path().path()).fileName();
    }
  }
  size_t next = size_t(fLocations.size());
  for (bool handed : modulePhotos) {
    const HMExportResult* result = handed && next < counts.results.size() ? &counts.results[next] : nullptr;
    if (handed) ++next;
    if (result && result->errorCode == 0 && !result->outputFiles.isEmpty()) {
      fImages.append(QVQtPathUtils::createURL(QVQtPath(result->outputFiles.first(), false)));
    } else {
      if (result && result->errorCode != 0 && result->errorCode != 1007) QV_LOG_EVENT(result->errorCode);
      fImages.append(nullptr);
      failed << tr("the open photo");
    }
  }
}

void HMShareJob::imagesDone() {
  fRendering = false;
  fReady = true;
  int made = 0;
  for (const __CFURL* file : fImages)
    if (file) ++made;
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("share: ready %1 files").arg(made));
  HMEmitter::getSharedInstance()->emitImagesReady();
}

void HMShareJob::addImageSource(QVPhotoLocation* location) {
  if (!location) return;
  location->AddRef();
  fLocations.append(location);
}

void HMShareJob::addImageSource(KTZPluginInterface* module) {
  if (module) fModules.append(module);
}

void HMShareJob::finishRenderingForTesting(const QList<const __CFURL*>& files) {
  for (const __CFURL* file : files)
    if (file) CFRetain(file);
  fImages.append(files);
  imagesDone();
}
