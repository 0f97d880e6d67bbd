// The resize module's menu validation: which entry is enabled in which state.
#include "GDMenuView.h"

// Decides whether a menu entry is enabled, working from the key and the state passed in. Two
// switches run in a fixed order: the first settles the Help entries, the modal check then refuses
// everything else, and the second weighs the remaining keys against the open photo, selection,
// presets and export flags. A key that neither switch lists comes out disabled.
bool GDMenuView::enabledFor(int key, const State& s) {
  switch (key) {
    case kHelpOnlineHelp:
    case kHelpImprove:
    case kHelpShowLog:
    case kHelpAbout:
    case kHelpTestCrashReport:
      return true;
    case kHelpCheckForUpdates:
      return s.autoUpdate;
    default:
      break;
  }
  // A tool or dialog holding the edit leaves only Help; the preset entries too.
  if (s.modal != 0) return false;
  // Reached only when modal is 0. Importing presets and the filmstrip need no open photo. Pasting
  // settings works without one too, as long as canPaste and othersSelected are both set.
  switch (key) {
    case kFileApply:
    case kFileCancel:
      return s.open;
    case kFileQuickExport:
    case kFileExport:
      return s.open && s.exportAllowed;
    case kFileExportWithPrevious:
      return s.open && s.exportAllowed && s.hasPreviousExport;
    case kEditUndo:
      return s.canUndo;
    case kEditRedo:
      return s.canRedo;
    case kEditCopySettings:
    case kPhotoRotateCW:
    case kPhotoRotateCCW:
    case kPhotoResetSize:
    case kPhotoResetAll:
      return s.open;
    case kEditPasteSettings:
      return s.canPaste && (s.open || s.othersSelected);
    case kPhotoPastePrevious:
      return s.hasPrevious && s.open;
    case kPhotoSyncSettings:
      return s.open && s.othersSelected;
    case kViewZoomIn:
    case kViewZoomOut:
    case kViewFit:
    case kViewActualPixels:
    case kViewCompare:
    case kViewBackgroundBlack:
    case kViewBackgroundGrey:
    case kViewBackgroundWhite:
    case kViewSoftProof:
    case kViewGamutWarning:
    case kViewSimulatePaper:
    case kViewImportProfile:
    case kViewProofEntry:
      return s.open;
    case kSettingsSavePreset:
      return s.open;
    case kSettingsImportPresets:
      return true;
    case kSettingsPresetEntry:
      return s.hasPresets && s.open;
    case kWindowFilmstrip:
      return true;
    default:
      return false;
  }
}
