// A preview request and the photo's disk-cache key.
#include "QVPreviewSvcParams.h"

#include <utility>

#include "QVExploreService.h"
#include "QVImageCacheCollection.h"

// Manages what a request owns, copies requests, and looks up a photo's disk-cache key in the
// catalogue.
QVPreviewSvcParams::QVPreviewSvcParams(const QVQtPath& path) : fPath(path) {}

QVPreviewSvcParams::~QVPreviewSvcParams() {
  if (fCacheCollection) fCacheCollection->Release();
}

// The job number and the started mark are left at their defaults, so the copy can be queued as a
// fresh request. Fields are copied one by one, so a new field has to be added here too.
QVPreviewSvcParams* QVPreviewSvcParams::copy() const {
  auto* out = new QVPreviewSvcParams(fPath);
  out->fKey = fKey;
  out->fGuid = fGuid;
  out->fSize = fSize;
  out->fKinds = fKinds;
  out->fPriority = fPriority;
  out->fClientID = fClientID;
  out->fClientName = fClientName;
  out->fJobLabel = fJobLabel;
  out->fDisplayProfile = fDisplayProfile;
  out->fSettingsUuid = fSettingsUuid;
  out->fSettings = fSettings;
  out->fPhotoSettings = fPhotoSettings;
  out->fStateMachine = fStateMachine;
  out->fStartState = fStartState;
  out->fFlags = fFlags;
  out->fUserRequestID = fUserRequestID;
  out->fRenderThreads = fRenderThreads;
  out->fSerial = fSerial;
  out->fBrowseRequest = fBrowseRequest;
  out->fBrowseFollowsFSM = fBrowseFollowsFSM;
  out->fComputeSteps = fComputeSteps;
  out->fCompletion = fCompletion;
  // Goes through the setter so that the copy holds its own reference, which its destructor
  // releases.
  out->setCacheCollection(fCacheCollection);
  return out;
}

void QVPreviewSvcParams::addComputeStep(int32_t when, bool required, ComputeStep step) {
  // An empty function would throw when called, so it is not stored.
  if (!step) return;
  fComputeSteps.push_back(ComputeStepEntry{when, required, std::move(step)});
}

bool QVPreviewSvcParams::hasStepsBeforeRender() const {
  for (const ComputeStepEntry& entry : fComputeSteps)
    if (runsBeforeRender(entry.when)) return true;
  return false;
}

void QVPreviewSvcParams::setCacheCollection(QVImageCacheCollection* collection) {
  // The new reference is taken before the old one is dropped, so setting the same collection again
  // cannot free it.
  if (collection) collection->AddRef();
  if (fCacheCollection) fCacheCollection->Release();
  fCacheCollection = collection;
}

QString QVPreviewSvcParams::makeDiskCachePKFromExploreKey(const QVExploreKey& key) {
  if (!key.isValid()) return QString();
  QString guid;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  // No catalogue and a failed lookup both give the empty key.
  if (!catalogue || catalogue->guidForKey(key, &guid) != 0) return QString();
  return guid;
}
