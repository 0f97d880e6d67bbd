// The browse controller's share of full-screen preview and the quick slideshow: the commands the
// Window menu calls, whether they can run, and the two stored slideshow choices.
#include "BRController.h"

#include "BRFullscreenPreviewController.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMSettings.h"

void BRController::startupSlideshow() { BRFullscreenPreviewController::sharedInstance()->initialize(this); }

void BRController::shutdownSlideshow() {
  if (!BRFullscreenPreviewController::exists()) return;
  BRFullscreenPreviewController* fullscreen = BRFullscreenPreviewController::sharedInstance();
  if (fullscreen->browseController() != this) return;
  if (fullscreen->isBrowsePath()) {
    fullscreen->stopSlideshow();
    fullscreen->stopFullScreenPreview();
  }
  fullscreen->initialize(nullptr);
}

void BRController::startStopSlideshow() {
  BRFullscreenPreviewController* fullscreen = BRFullscreenPreviewController::sharedInstance();
  // Nothing to show: the command refuses (a running slideshow can always be stopped).
  if (!fullscreen->slideshowRunning() && !canDoSlideshow()) return;
  fullscreen->startStopSlideshow();
}

bool BRController::isSlideshowFeatureAvailable() const {
  HMPluginMgr* manager = HMPluginMgr::sharedInstance();
  HMPlugin* active = manager ? manager->curPlugin() : nullptr;
  return active && active->runInfo().slideshowAvailable;
}

bool BRController::canDoSlideshow() {
  if (!isSlideshowFeatureAvailable()) return false;
  MenuSelectionContext context;
  createMenuContext(context, {});
  return context.photoCount >= 1;
}

void BRController::setSlideshowSlideDuration(int seconds) {
  if (HMSettings* settings = HMSettings::sharedInstance()) settings->setSlideshowDurationInSeconds(seconds);
}

void BRController::setSlideshowTransition(int transition) {
  if (HMSettings* settings = HMSettings::sharedInstance()) settings->setSlideshowTransition(transition);
}
