// The placeholder open information's references.
#include "HMOpenInfo.h"

#include "KTZDocContextMap.h"
#include "KTZRefs.h"
#include "QVPhotoLocation.h"

// Manages the references behind copying, assigning and destroying an open information. Each object
// holds its own reference on every non-null location and on the context map, taken through
// addPhoto and setDocContexts and given back in releaseAll.
HMOpenInfo::HMOpenInfo(const HMOpenInfo& other) { copyFrom(other); }

HMOpenInfo& HMOpenInfo::operator=(const HMOpenInfo& other) {
  if (this != &other) {
    // The temporary takes its references before the old ones are released, so a shared location
    // stays alive in between.
    HMOpenInfo copy(other);
    releaseAll();
    copyFrom(copy);
  }
  return *this;
}

HMOpenInfo::~HMOpenInfo() { releaseAll(); }

void HMOpenInfo::copyFrom(const HMOpenInfo& other) {
  // Appends, so the list must be empty on entry, as in a new object or after releaseAll.
  for (const _KTZRunInfoPhoto& photo : other.fPhotos) addPhoto(photo);
  setDocContexts(other.fDocContexts);
  pluginID = other.pluginID;
  homePluginID = other.homePluginID;
  browseToResize = other.browseToResize;
  editToResize = other.editToResize;
  editAction = other.editAction;
  smartCopy = other.smartCopy;
  askEditOptions = other.askEditOptions;
  askAlreadyOpen = other.askAlreadyOpen;
  hostOpenMode = other.hostOpenMode;
}

void HMOpenInfo::releaseAll() {
  for (const _KTZRunInfoPhoto& photo : fPhotos)
    if (photo.location) photo.location->Release();
  fPhotos.clear();
  KTZReplaceRef<KTZDocContextMap>(fDocContexts, nullptr);
}

void HMOpenInfo::addPhoto(const _KTZRunInfoPhoto& photo) {
  if (photo.location) photo.location->AddRef();
  fPhotos.append(photo);
}

void HMOpenInfo::setDocContexts(KTZDocContextMap* contexts) { KTZReplaceRef(fDocContexts, contexts); }
