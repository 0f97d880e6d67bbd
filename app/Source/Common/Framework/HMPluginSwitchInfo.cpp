// The switch request's references.
#include "HMPluginSwitchInfo.h"

#include "KTZDocContextMap.h"
#include "KTZPreset.h"
#include "KTZRefs.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVPhotoLocation.h"

// Copying and destruction keep the request's references balanced. Copies go through the same
// setters and addDoc() that callers use, and the destructor gives the references back through
// releaseAll(). A new copy starts with null pointers and no photos, so copy() finds nothing to
// release.
HMPluginSwitchInfo::HMPluginSwitchInfo(const HMPluginSwitchInfo& other) { copy(other); }

HMPluginSwitchInfo& HMPluginSwitchInfo::operator=(const HMPluginSwitchInfo& other) {
  if (this != &other) copy(other);
  return *this;
}

HMPluginSwitchInfo::~HMPluginSwitchInfo() { releaseAll(); }

void HMPluginSwitchInfo::releaseAll() {
  KTZReplaceRef<KTZPreset>(preset, nullptr);
  KTZReplaceRef<KTZDocContextMap>(docContexts, nullptr);
  // Releases once per entry, as addDoc() retained: a location listed twice is released twice.
  for (const _KTZRunInfoPhoto& photo : photos)
    if (photo.location) photo.location->Release();
  photos.clear();
  KTZReplaceRef<QVCoreStackDocCtrlr>(docCtrlr, nullptr);
}

void HMPluginSwitchInfo::copy(const HMPluginSwitchInfo& other) {
  // Without this test, the swap below would empty other.photos as well and the photos would be
  // lost.
  if (this == &other) return;
  pluginID = other.pluginID;
  personalityID = other.personalityID;
  homePluginID = other.homePluginID;
  stackPath = other.stackPath;
  plugin = other.plugin;
  setPreset(other.preset);
  smartFilter = other.smartFilter;
  automation = other.automation;
  // The new locations are retained before the old ones go, so a shared location survives.
  QList<_KTZRunInfoPhoto> old;
  // addDoc() appends, so the list must start empty.
  old.swap(photos);
  for (const _KTZRunInfoPhoto& photo : other.photos) addDoc(photo);
  for (const _KTZRunInfoPhoto& photo : old)
    if (photo.location) photo.location->Release();
  files = other.files;
  setDocContexts(other.docContexts);
  personalityOnly = other.personalityOnly;
  activationReason = other.activationReason;
  setDocCtrlr(other.docCtrlr);
}

void HMPluginSwitchInfo::setPreset(KTZPreset* newPreset) { KTZReplaceRef(preset, newPreset); }

void HMPluginSwitchInfo::setDocContexts(KTZDocContextMap* contexts) { KTZReplaceRef(docContexts, contexts); }

void HMPluginSwitchInfo::setDocCtrlr(QVCoreStackDocCtrlr* controller) { KTZReplaceRef(docCtrlr, controller); }

void HMPluginSwitchInfo::addDoc(QVPhotoLocation* location, bool target, bool asLayer) {
  // The entry takes the two flags first, target before asLayer; both are bool, so exchanging them
  // would still compile.
  addDoc(_KTZRunInfoPhoto{target, asLayer, location});
}

void HMPluginSwitchInfo::addDoc(const _KTZRunInfoPhoto& photo) {
  if (photo.location) photo.location->AddRef();
  photos.append(photo);
}
