// The modules' progress provider over the progress manager.
#include "PCNDProgressProvider.h"

#include "ZarvoProgressMgr.h"

// Wraps one manager run at a time, known by its handle, and holds one reference to its progress,
// released on the next makeProgress or here. The returned progress is therefore only borrowed.
PCNDProgressProvider::~PCNDProgressProvider() {
  if (fProgress) QVProgressRelease(fProgress);
}

QVProgressRef PCNDProgressProvider::makeProgress(const QString& title, bool cancelEnabled) {
  ZarvoProgressMgr* manager = ZarvoProgressMgr::sharedInstance();
  manager->setTitle(title);
  fHandle.store(manager->beginProgress(fWindow.data(), 0));
  manager->setCancelEnabled(cancelEnabled);
  if (fProgress) QVProgressRelease(fProgress);
  fProgress = manager->copyCurrentProgress();
  return fProgress;
}

void PCNDProgressProvider::runProgress() {
  if (const int handle = fHandle.load()) ZarvoProgressMgr::sharedInstance()->runProgress(handle);
}

// The handle is atomic because this may come from the worker's thread; 0 is skipped.
void PCNDProgressProvider::endProgress() {
  if (const int handle = fHandle.load()) ZarvoProgressMgr::sharedInstance()->endProgress(handle);
}
