// The edit module object's photo-settings commands: each reaches the edit controller while a
// photo is open.
#include "PCController.h"
#include "PCDocMgr.h"
#include "PCPlugin.h"

// Forwards photo-settings commands to fController and keeps no record of the outcome: while
// fActiveDoc is unset, a guarded command returns silently, so its caller can't tell that nothing
// happened. Rotation adds checks of its own. The clipping view and the export query skip the
// fActiveDoc test, so both need fController to exist whenever they are called.
void PCPlugin::syncPhotoSettings() {
  if (fActiveDoc) fController->syncPhotoSettingsImpl(false);
}
// Differs from syncPhotoSettings only in the flag, true here.
void PCPlugin::syncAllPhotoSettings() {
  if (fActiveDoc) fController->syncPhotoSettingsImpl(true);
}
void PCPlugin::pastePhotoSettingsFromPrevious() {
  if (fActiveDoc) fController->pastePhotoSettingsFromPrevious();
}
void PCPlugin::rotate(const QList<QVExploreKey>& keys, bool clockwise) {
  if (!fActiveDoc || !canRotate()) return;
  // One loading photo stops the whole command: with three keys and the second still loading,
  // nothing turns. An empty list passes.
  for (const QVExploreKey& key : keys)
    if (fDocMgr->docIsLoading(key)) return;
  // The keys only gate the command; the controller is told the direction, not which photos to
  // turn.
  if (clockwise)
    fController->rotate90CW();
  else
    fController->rotate90CCW();
}
// Passing the open photo's key as a one-item list applies the same loading check.
void PCPlugin::rotate90CW() { rotate({fDocKey}, true); }
void PCPlugin::rotate90CCW() { rotate({fDocKey}, false); }
void PCPlugin::showClippingView(bool show) { fController->showClippingView2(show); }
void PCPlugin::copyPhotoSettings() {
  if (fActiveDoc) fController->copyPhotoSettings();
}
void PCPlugin::pastePhotoSettings() {
  if (fActiveDoc) fController->pastePhotoSettings();
}
void PCPlugin::createPhotoVersion() {
  if (fActiveDoc) fController->createPhotoVersion();
}
void PCPlugin::resetAllPhotoSettings() {
  if (fActiveDoc) fController->resetAll();
}
void PCPlugin::resetDevelopPhotoSettings() {
  if (fActiveDoc) fController->resetDevelop();
}
void PCPlugin::resetEffectsPhotoSettings() {
  if (fActiveDoc) fController->resetEffects();
}
void PCPlugin::resetSkyPhotoSettings() {
  if (fActiveDoc) fController->resetSky();
}
void PCPlugin::resetPortraitPhotoSettings() {
  if (fActiveDoc) fController->resetPortrait();
}
void PCPlugin::resetRetouchingPhotoSettings() {
  if (fActiveDoc) fController->resetRetouch();
}
void PCPlugin::resetLocalAdjustments() {
  if (fActiveDoc) fController->resetLocalAdjustments();
}
void PCPlugin::resetLiquify() {
  if (fActiveDoc) fController->resetLiquify();
}
void PCPlugin::resetCrop() {
  if (fActiveDoc) fController->resetCrop();
}
void PCPlugin::resetText() {
  if (fActiveDoc) fController->resetText();
}
bool PCPlugin::canBackgroundExport() { return fController->canBackgroundExport(); }
