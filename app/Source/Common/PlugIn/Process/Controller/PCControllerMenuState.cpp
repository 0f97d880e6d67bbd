// The edit controller's menu states: undo and redo refused while a document loads, and the shared
// settings menu's items enabled by what the target layer's settings hold.
#include <QCoreApplication>

#include "HMCropToolCtrlr2.h"
#include "IQVNDPluginMenuContext.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "QVCoreStackSettingsFlags.h"
#include "QVMenuText.h"

// Answers whether the editor's undo, redo, zoom and settings-menu commands can be used right now.
// The undo and redo slots ask the same tests again before acting, so a command that arrives while
// a document loads does nothing even if its menu item still looked enabled. The settings menu is
// handled in one pass over the caller's map, with each status rewritten in place from the settings
// bits of the target layer, the selected preset and the number of photos.
bool PCController::canUndo() {
  KTZUndoStack* stack = undoStack();
  return stack && stack->canUndo() && !fLoadingDoc;
}

bool PCController::canRedo() {
  KTZUndoStack* stack = undoStack();
  return stack && stack->canRedo() && !fLoadingDoc;
}

// The order of the tests decides the answer: without a tool controller zooming is allowed even
// during a load, while with one a load refuses it. A crop tool that has no controller yet does not
// block the zoom.
bool PCController::canZoom() const {
  if (!fToolController) return true;
  if (fLoadingDoc) return false;
  // The crop tool says when its drag would not survive a zoom.
  if (fToolController->currentTool() != IQVModuleToolCtrlr::kToolCrop) return true;
  const HMCropToolCtrlr2* crop = fToolController->cropToolController();
  return !crop || crop->SupportsZoom();
}

void PCController::onUndoMenuSlot() {
  // canUndo() is true only with a non-null stack, which is what lets undoStack() be dereferenced
  // here.
  if (canUndo()) undoStack()->undo();
}

void PCController::onRedoMenuSlot() {
  if (canRedo()) undoStack()->redo();
}

void PCController::menuItemEnabledState(QMap<int, NDMenuItemStatus*>& items) const {
  // Without a target layer the items keep whatever state and text they came with; they are not
  // disabled.
  if (!fDocCtrlr || !fDocCtrlr->targetLayer()) return;
  // One bit per kind of setting. If only kQVSettingsCrop is set, edited is true, so Reset All,
  // Copy and Reset Crop are enabled while Reset Develop is not.
  const int32_t parts = fDocCtrlr->availableSettings(fDocCtrlr->targetLayerIndex());
  const bool edited = parts != 0;
  const bool layered = fDocCtrlr->numLayers() >= 2;
  for (auto it = items.begin(); it != items.end(); ++it) {
    NDMenuItemStatus* status = it.value();
    if (!status) continue;
    // Comes before the rules, so it also turns off items that have no rule, and it leaves the
    // Reset All text alone.
    if (!fMenusEnabled) {
      status->state = 0;
      continue;
    }
    int enabled = -1;  // no rule: the state stays
    switch (it.key()) {
      case kQVNDMenuItemResetAll:
        enabled = edited;
        // The text is written on every pass, so it follows the layer count both ways: "Reset
        // Layer" from two layers up, the plain reset-all text with one.
        status->text = layered ? QCoreApplication::translate("PCController", "Reset Layer")
                               : QVMenuText::kSettingsMenuResetAllSettings;
        break;
      case kQVNDMenuItemResetDevelop:
        enabled = (parts & kQVSettingsDevelop) != 0;
        break;
      case kQVNDMenuItemResetEffects:
        enabled = (parts & kQVSettingsEffects) != 0;
        break;
      case kQVNDMenuItemResetSky:
        enabled = (parts & kQVSettingsSky) != 0;
        break;
      case kQVNDMenuItemResetPortrait:
        enabled = (parts & kQVSettingsPortrait) != 0;
        break;
      case kQVNDMenuItemResetRetouch:
        enabled = (parts & kQVSettingsRetouch) != 0;
        break;
      case kQVNDMenuItemResetLocalAdjustments:
        enabled = (parts & kQVSettingsLocal) != 0;
        break;
      case kQVNDMenuItemResetCrop:
        enabled = (parts & kQVSettingsCrop) != 0;
        break;
      case kQVNDMenuItemResetLiquify:
      case kQVNDMenuItemResetText:
        enabled = 0;
        break;
      case kQVNDMenuItemCopySettings:
      case kQVNDMenuItemSaveAsPreset:
        enabled = edited;
        break;
      case kQVNDMenuItemPasteSettings:
        enabled = canPastePhotoSettings();
        break;
      case kQVNDMenuItemPastePrevious:
        enabled = canPastePreviousPhotoSettings();
        break;
      case kQVNDMenuItemCreateVersion:
        enabled = canCreatePhotoVersion();
        break;
      case kQVNDMenuItemSyncSettings:
      case kQVNDMenuItemSyncAllSettings:
        enabled = fMoreThanOnePhoto && edited;
        break;
      // The commands on the preset selected in the window's preset browser; exporting one is not
      // offered here.
      case kQVNDMenuItemApplyPreset:
        enabled = canApplyPreset() && !selectedPreset().isEmpty();
        break;
      case kQVNDMenuItemUpdatePreset:
        enabled = fDocCtrlr && !selectedPreset().isEmpty();
        break;
      case kQVNDMenuItemDeletePreset:
      case kQVNDMenuItemRenamePreset:
        enabled = !selectedPreset().isEmpty();
        break;
      case kQVNDMenuItemExportPreset:
        enabled = 0;
        break;
      default:
        break;
    }
    // Zero is a real answer (disabled), so the test must be >= 0; only -1, left by the default
    // case, skips the write.
    if (enabled >= 0) status->state = enabled;
  }
}
