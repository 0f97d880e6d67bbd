// The host tests' module.
#include "HostTestModule.h"

#include "ModuleJournal.h"
#include "PlaceholderModules.h"

namespace moduletest {

// Gives the host real module objects whose calls can be read back from the shared journal. Most
// overrides only add an entry with their own name and id; startup and menuItemEnabledState also
// let a test step in, through atStartup and menuStates. HostTestModules puts its three members
// into the built-in table as factories, so it must exist before a manager loads its modules and
// outlive that manager.
HostTestModule::HostTestModule(Variant variant)
    : PlaceholderModule(variant == Variant::Browse ? BrowseDescription() : EditDescription()) {
  // The browse flag for the one, the non-destructive flag for the other.
  description.isBrowser = variant == Variant::Browse;
  description.nonDestructive = variant == Variant::Document;
  description.showResetAll = variant == Variant::Document;
}

void HostTestModule::didChangePreviewMode() {
  ModuleJournal::shared().add(QStringLiteral("didChangePreviewMode"), id());
}

void HostTestModule::didChangeMaskPreviewMode() {
  ModuleJournal::shared().add(QStringLiteral("didChangeMaskPreviewMode"), id());
}

void HostTestModule::didChangeSoftProofMode() {
  ModuleJournal::shared().add(QStringLiteral("didChangeSoftProofMode"), id());
}

void HostTestModule::resetPhotoSettings() { ModuleJournal::shared().add(QStringLiteral("resetPhotoSettings"), id()); }

void HostTestModule::resetAll() { ModuleJournal::shared().add(QStringLiteral("resetAll"), id()); }

void HostTestModule::syncPhotoSettings() { ModuleJournal::shared().add(QStringLiteral("syncPhotoSettings"), id()); }

void HostTestModule::syncAllPhotoSettings() {
  ModuleJournal::shared().add(QStringLiteral("syncAllPhotoSettings"), id());
}

void HostTestModule::pastePhotoSettingsFromPrevious() {
  ModuleJournal::shared().add(QStringLiteral("pastePhotoSettingsFromPrevious"), id());
}

int HostTestModule::startup(KTZHost* startHost, KTZSettings* startSettings) {
  const int result = PlaceholderModule::startup(startHost, startSettings);
  // The hook runs whatever the placeholder's start-up returned, and it cannot alter that result.
  if (atStartup) atStartup(startHost);
  return result;
}

void HostTestModule::menuItemEnabledState(KTZMenuItemStateMap& items) {
  QStringList asked;
  for (auto it = items.begin(); it != items.end(); ++it) {
    asked << QString::number(it.key());
    // Each id is logged, even one with a null state or no entry in menuStates. With ids 5 and 9
    // asked and menuStates holding 9 as false, only 9 is switched off, but the journal's detail
    // names both.
    if (it.value() && menuStates.contains(it.key())) it.value()->enabled = menuStates.value(it.key());
  }
  // The -1 is the journal's value for "no exit mode"; it is spelled out only to reach the detail
  // argument.
  ModuleJournal::shared().add(QStringLiteral("menuItemEnabledState"), id(), -1, asked.join(','));
}

HostTestModules::HostTestModules() : resize(ResizeDescription()) {
  // The factories return addresses of this set's own members, so repeated requests give the same
  // object and the receiver must not delete it.
  HMBuiltInModules::setFactory(HMBuiltInModules::Kind::Browse, [this] { return &browse; });
  HMBuiltInModules::setFactory(HMBuiltInModules::Kind::Edit, [this] { return &document; });
  HMBuiltInModules::setFactory(HMBuiltInModules::Kind::Resize, [this] { return &resize; });
}

HostTestModules::~HostTestModules() {
  // The factories captured this set, so they are emptied while its members still exist.
  HMBuiltInModules::setFactory(HMBuiltInModules::Kind::Browse, {});
  HMBuiltInModules::setFactory(HMBuiltInModules::Kind::Edit, {});
  HMBuiltInModules::setFactory(HMBuiltInModules::Kind::Resize, {});
}

}  // namespace moduletest
