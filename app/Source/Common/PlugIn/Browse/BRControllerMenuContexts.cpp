// The browse controller's side of the settings menus: the two menu contexts it keeps, and the
// one set of rules for when each settings item can act on the grid's selection.
#include <QApplication>
#include <QLineEdit>

#include "BRController.h"
#include "BRGridController.h"
#include "BRNDMenuContext.h"
#include "BRPlugin.h"
#include "BRPresetBrowserContextMenuContext.h"
#include "HMConstants.h"
#include "IQVNDPluginMenuContext.h"
#include "KTZHost.h"
#include "QVExploreService.h"
#include "QVNDService.h"
#include "ZarvoPresetBrowserFacade.h"

// The preset browser is reached by a dynamic_cast on what the host offers: with no host, or one
// whose browser is of another class, the facade is null and the second context is built with a
// null browser. The plug-in is looked up at each command, not kept from the time of creation.
void BRController::createMenuContexts() {
  mNDMenuContext = new BRNDMenuContext(this);
  auto* facade = dynamic_cast<ZarvoPresetBrowserFacade*>(mHost ? mHost->presetBrowser() : nullptr);
  mPresetBrowserMenuContext =
      new BRPresetBrowserContextMenuContext(this, facade ? facade->browser() : nullptr, [](QUndoCommand* command) {
        if (BRPlugin* plugin = BRPlugin::sharedInstance()) plugin->pushUndoAction(command);
      });
}

// Each pointer is nulled after its Release, so a second call does nothing.
void BRController::releaseMenuContexts() {
  if (mNDMenuContext) mNDMenuContext->Release();
  mNDMenuContext = nullptr;
  if (mPresetBrowserMenuContext) mPresetBrowserMenuContext->Release();
  mPresetBrowserMenuContext = nullptr;
}

bool BRController::typingInTextField() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }

// The selection, the idle state and the chosen preset are read once before the loop, so every item
// of one menu is judged by the same state. The answers go out through the status pointers the map
// holds.
void BRController::ndeMenuItemEnabledState(KTZMenuItemStateMap& items) {
  MenuSelectionContext context;
  createMenuContext(context, {});
  // Settings belong to photos: a selection with a folder in it, or typing, offers none.
  const bool photos = context.photoCount > 0 && context.noContainers && !typingInTextField();
  const bool idle = canDoFileOp();
  // With one photo selected both sync items stay off; with two they come on, provided the other
  // tests hold.
  const bool several = context.photoCount >= 2;
  const bool preset = !selectedPreset().isEmpty();
  for (auto it = items.begin(); it != items.end(); ++it) {
    KTZMenuItemStatus* status = it.value();
    if (!status) continue;
    switch (it.key()) {
      case kQVNDMenuItemCopySettings:
        // Copying, like updating a preset further down, leaves out the idle test that paste, sync
        // and the resets make.
        status->enabled = photos && context.selectionCount >= 1;
        break;
      case kQVNDMenuItemPasteSettings:
        status->enabled = photos && idle && canPastePhotoSettings();
        break;
      case kQVNDMenuItemSyncSettings:
      case kQVNDMenuItemSyncAllSettings:
        status->enabled = photos && idle && several;
        break;
      case kQVNDMenuItemResetAll:
      case kQVNDMenuItemResetEffects:
      case kQVNDMenuItemResetDevelop:
      case kQVNDMenuItemResetSky:
      case kQVNDMenuItemResetRetouch:
      case kQVNDMenuItemResetLocalAdjustments:
      case kQVNDMenuItemResetPortrait:
      case kQVNDMenuItemResetCrop:
      case kQVNDMenuItemResetLiquify:
      case kQVNDMenuItemResetText:
      case kQVNDMenuItemCreateVersion:
      case kQVNDMenuItemApplyPreset:
        status->enabled = photos && idle;
        break;
      case kQVNDMenuItemImportPresets:
        // Importing needs neither a selection nor an idle controller, and stays on while a text
        // field has the focus.
        status->enabled = true;
        break;
      // The browser's selected preset: updated from the selection's settings, or deleted.
      case kQVNDMenuItemUpdatePreset:
        // The settings lookup stands last, so it runs only when a preset is chosen and the
        // selection qualifies. Of three selected photos only the most selected one counts: if it
        // has no settings the item is off, whatever the others have.
        status->enabled = preset && photos && mostSelectedPhotoHasSettings();
        break;
      case kQVNDMenuItemDeletePreset:
        status->enabled = preset;
        break;
      // Nothing stands behind the others here yet.
      default:
        // Written out as false, so a state the caller left in the map does not survive.
        status->enabled = false;
        break;
    }
  }
}

// The grid gives a key but the preset service is asked by GUID, so the catalogue translates
// between them. A missing service, an invalid key, a failed lookup or an empty GUID all answer
// false.
bool BRController::mostSelectedPhotoHasSettings() const {
  QVNDService* service = QVNDService::sharedInstance();
  const QVExploreKey key = mGridController ? mGridController->mostSelectedKey() : QVExploreKey();
  if (!service || !mExploreService || !key.isValid()) return false;
  QString guid;
  if (mExploreService->guidForKey(key, &guid) != 0 || guid.isEmpty()) return false;
  return service->hasPhotoSettings(guid, HMConstants::currentNDESettingsKey());
}
