// The image cache purge command.
#include "HMImageCachePurgeCmd.h"

#include "QVImageCache.h"
#include "QVProgress.h"
#include "ZarvoProgressMgr.h"

// Empties a referenced image cache, either on the calling thread or on a worker behind a progress
// window. purge sets the progress handle before start, because run reads it to find its progress
// object, and it waits for the thread before reading the result that run stored.
HMImageCachePurgeCmd::HMImageCachePurgeCmd(const QString& title) : fTitle(title) {}

HMImageCachePurgeCmd::~HMImageCachePurgeCmd() {
  if (fCache) fCache->Release();
}

void HMImageCachePurgeCmd::setCache(QVImageCache* cache) {
  // The new reference is taken before the old one is dropped, so setting the same cache again
  // cannot free it in between.
  if (cache) cache->AddRef();
  if (fCache) fCache->Release();
  fCache = cache;
}

int HMImageCachePurgeCmd::purge(bool sameThread, QWidget* parent) {
  if (sameThread || !fProgress) {
    run();
    return fResult;
  }
  fHandle = fProgress->beginProgress(parent, 0);
  fProgress->setCancelEnabled(false);
  fProgress->setTitle(fTitle);
  start(QThread::InheritPriority);
  fProgress->runProgress(fHandle);
  fProgress->endProgress(fHandle);
  wait();
  return fResult;
}

void HMImageCachePurgeCmd::run() {
  QVProgressRef progress = fProgress && fHandle != 0 ? fProgress->copyCurrentProgress() : nullptr;
  fResult = fCache ? fCache->purge(progress) : 1005;
  if (progress) QVProgressRelease(progress);
  if (fProgress && fHandle != 0) fProgress->endProgress(fHandle);
}
