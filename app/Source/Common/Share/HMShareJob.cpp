// Stand-in of a share job.
#include "HMShareJob.h"

#include <CoreFoundation/CFURL.h>

#include <atomic>
#include <utility>

#include "HMEmitter.h"
#include "HMShareImage.h"
#include "KTZShareService.h"
#include "QVPhotoLocation.h"

namespace {
std::atomic<int> gShareJobsAlive{0};
}

HMShareJob::HMShareJob(QObject* parent) : QObject(parent) { ++gShareJobsAlive; }

HMShareJob::~HMShareJob() {
  if (fService) fService->release();
  for (QVPhotoLocation* location : fLocations) location->Release();
  for (const __CFURL* file : fImages)
    if (file) CFRelease(file);
  --gShareJobsAlive;
}

int HMShareJob::liveCount() { return gShareJobsAlive.load(); }

namespace {
std::function<void(HMShareJob*)>& ActiveContentMaker() {
  static std::function<void(HMShareJob*)> maker;
  return maker;
}
}  // namespace

void HMShareJob::setActiveContentMaker(std::function<void(HMShareJob*)> maker) {
  ActiveContentMaker() = std::move(maker);
}

void HMShareJob::startShare(KTZShareService* service) {
  if (service) service->retain();
  if (fService) fService->release();
  fService = service;
  // Without its scratch folder the job renders nothing.
  if (HMShareImage::createShareTempFolderPath().isEmpty()) return;
  if (ActiveContentMaker()) ActiveContentMaker()(this);
  fRendering = imageSourceCount() > 0;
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
  fRendering = false;
  HMEmitter::getSharedInstance()->emitImagesReady();
}
