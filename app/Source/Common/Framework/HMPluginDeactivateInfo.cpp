// The deactivation record's references.
#include "HMPluginDeactivateInfo.h"

#include "KTZPreset.h"
#include "KTZRefs.h"
#include "QVCoreStackDocCtrlr.h"

// Copies go through the setters, so every record holds references of its own and the destructor
// gives back just those. Both pointers start as null, so copying into a new record releases
// nothing.
HMPluginDeactivateInfo::HMPluginDeactivateInfo(const HMPluginDeactivateInfo& other) { copy(other); }

HMPluginDeactivateInfo& HMPluginDeactivateInfo::operator=(const HMPluginDeactivateInfo& other) {
  copy(other);
  return *this;
}

HMPluginDeactivateInfo::~HMPluginDeactivateInfo() {
  // The type is spelled out because it cannot be deduced from nullptr.
  KTZReplaceRef<KTZPreset>(preset, nullptr);
  KTZReplaceRef<QVCoreStackDocCtrlr>(fDocCtrlr, nullptr);
}

void HMPluginDeactivateInfo::copy(const HMPluginDeactivateInfo& other) {
  if (this == &other) return;
  exitMode = other.exitMode;
  pluginID = other.pluginID;
  setPreset(other.preset);
  setDocCtrlr(other.fDocCtrlr);
}

void HMPluginDeactivateInfo::setPreset(KTZPreset* newPreset) { KTZReplaceRef(preset, newPreset); }

void HMPluginDeactivateInfo::setDocCtrlr(QVCoreStackDocCtrlr* controller) { KTZReplaceRef(fDocCtrlr, controller); }
