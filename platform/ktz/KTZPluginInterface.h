// A module as the module manager reaches it: the operations the manager calls, in the
// framework's slot order. Later operations are appended at the end, never inserted.
#pragma once

#include <QList>
#include <QMap>

#include "KTZTypes.h"
#include "QVColorProfile.h"
#include "QVCoreTypes.h"
#include "QVExploreKey.h"
#include "QVImage.h"
#include "QVProgress.h"
#include "QVQtPath.h"

class KTZDocContextMap;
class QVPhotoLocation;
struct KTZBatchInfo;

// A menu item's state as a module reports it.
struct KTZMenuItemStatus {
  bool enabled = false;
};
// Menu item ids (15 paste settings from the previous edit, 16 sync settings, 17 sync all) and
// the records a module fills.
using KTZMenuItemStateMap = QMap<int, KTZMenuItemStatus*>;
class KTZDocSaveMsg;
class KTZHost;
class KTZRunInfo;
class KTZSettings;
struct KTZPluginInfo;

// Integer results: 0 success, 1007 cancelled by the user, other codes failures.
class KTZPluginInterface {
 public:
  virtual ~KTZPluginInterface() = default;

  // Fills the module's description.
  virtual int info(KTZPluginInfo& info) = 0;
  // Starts the module with its host and its product settings (null for a browser).
  virtual int startup(KTZHost* host, KTZSettings* settings) = 0;
  virtual int shutdown() = 0;
  virtual int activate(KTZRunInfo& runInfo) = 0;
  // Leaves the module; 1007 when the user cancelled.
  virtual int deactivate(KTZRunInfo& runInfo, KTZExitMode mode) = 0;
  // False keeps the module active.
  virtual bool shouldDeactivate(KTZRunInfo& runInfo, KTZExitMode mode) = 0;
  // 0 with allowed true lets the personality change.
  virtual int canSwitchPersonality(bool& allowed) = 0;
  virtual int switchPersonality(KTZRunInfo& runInfo) = 0;
  // Saves the module's work; 1007 when cancelled.
  virtual int save() = 0;
  // The module's selection and, optionally, document contexts (one reference, the caller's).
  virtual int filesToOpenOnSwitch(QList<QVExploreKey>& keys, KTZDocContextMap*& contexts) = 0;
  virtual int handleFiles(const QList<QVQtPath>& paths) = 0;
  virtual void docDidSave(const KTZDocSaveMsg& msg) = 0;
  virtual int importPresets(const QList<QVQtPath>& paths) = 0;
  // The current document is about to be saved.
  virtual void docWillSave() {}
  // The host changed how the preview is drawn: the before/after view, the mask display, soft
  // proofing.
  virtual void didChangePreviewMode() {}
  virtual void didChangeMaskPreviewMode() {}
  virtual void didChangeSoftProofMode() {}
  // The bottom bar's buttons: reset the photo's settings, reset all, sync the selection's
  // settings, sync all, paste the settings of the previous edit.
  virtual void resetPhotoSettings() {}
  virtual void resetAll() {}
  virtual void syncPhotoSettings() {}
  virtual void syncAllPhotoSettings() {}
  virtual void pastePhotoSettingsFromPrevious() {}
  // The strip menu's settings commands on the photo being edited: reset one part of its settings
  // (develop, effects, sky, portrait, retouching, local adjustments, liquify, crop, text), copy
  // and paste its settings, make a version of it; a module without them ignores them.
  virtual void resetDevelopPhotoSettings() {}
  virtual void resetEffectsPhotoSettings() {}
  virtual void resetSkyPhotoSettings() {}
  virtual void resetPortraitPhotoSettings() {}
  virtual void resetRetouchingPhotoSettings() {}
  virtual void resetLocalAdjustments() {}
  virtual void resetLiquify() {}
  virtual void resetCrop() {}
  virtual void resetText() {}
  virtual void copyPhotoSettings() {}
  virtual void pastePhotoSettings() {}
  virtual void createPhotoVersion() {}
  // The strip's rotate commands: the module turns its selected photos a quarter turn clockwise or
  // anticlockwise; a module that turns nothing ignores them.
  virtual void rotate90CW() {}
  virtual void rotate90CCW() {}
  // The strip's Delete entry: the module hands the strip's selected photos to the trash; a module
  // that deletes nothing ignores it.
  virtual void deletePhotos() {}
  // Sets the enabled state of each menu item of the map (by menu item id) the module knows.
  virtual void menuItemEnabledState(KTZMenuItemStateMap& items) { (void)items; }
  // Shows or hides the module's clipping view (the navigator's clipping switch).
  virtual void showClippingView(bool show) { (void)show; }

  // ---- batch runs and the documents of the active module ----
  // A module that does not take part answers 1025 (not supported).
  // Runs the module's settings over the batch document.
  virtual int apply(KTZBatchInfo& batchInfo) {
    (void)batchInfo;
    return 1025;
  }
  // Makes the module's resized image of the batch document.
  virtual int createResizeImage(KTZBatchInfo& batchInfo) {
    (void)batchInfo;
    return 1025;
  }
  // Opens the photo as the module's document (null: opens nothing).
  virtual int openDoc2(QVPhotoLocation* location, KTZRunInfo& runInfo) {
    (void)location;
    (void)runInfo;
    return 1025;
  }
  // Closes the module's document with the exit mode (the manager's closeDoc passes 3, apply;
  // closeDoc2 the module's own).
  virtual int closeDoc(KTZRunInfo& runInfo, KTZExitMode exitMode) {
    (void)runInfo;
    (void)exitMode;
    return 1025;
  }
  virtual int closeDoc2(KTZRunInfo& runInfo, KTZExitMode exitMode) {
    (void)runInfo;
    (void)exitMode;
    return 1025;
  }

  // ---- a batch over the module's photo ----
  // The photo the module shows: its catalogue key and path; a module without one leaves both
  // empty. 0 or a code.
  virtual int inputFilePath(QVExploreKey& key, QVQtPath& path) {
    (void)key;
    (void)path;
    return 0;
  }
  // The module's photo as it stands, as one flat picture (at 100 %, or fitted for a preview),
  // with its profile and size; the image and profile carry one reference for the caller.
  // 1025 for a module that has none to give.
  virtual int createCompositeImage(bool preview, QVImageRef* outImage, QVColorProfileRef* outProfile, _QVSize& outSize,
                                   QVProgressRef progress) {
    (void)preview;
    (void)progress;
    if (outImage) *outImage = nullptr;
    if (outProfile) *outProfile = nullptr;
    outSize = _QVSize{0, 0};
    return 1025;
  }
};
