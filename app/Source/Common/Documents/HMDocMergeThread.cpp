// A worker thread for merging layers under a modal progress.
#include "HMDocMergeThread.h"

#include <QApplication>
#include <QWidget>

#include "HMTreeItem.h"
#include "QVLayer.h"
#include "ZarvoProgressMgr.h"

// The last argument is kept as a reference and read again by the destructor, so the caller's
// variable must outlive this object.
HMDocMergeThread::HMDocMergeThread(HMDoc* doc, CFArrayRef layers, CFArrayRef others, bool flag, QVLayerRef& outLayer)
    : fDoc(doc),
      fLayers(layers ? static_cast<CFArrayRef>(CFRetain(layers)) : nullptr),
      fOthers(others ? static_cast<CFArrayRef>(CFRetain(others)) : nullptr),
      fFlag(flag),
      fOutLayer(outLayer) {}

HMDocMergeThread::~HMDocMergeThread() {
  // The thread must have finished before the members it could use are released.
  wait();
  if (fLayers) CFRelease(fLayers);
  if (fOthers) CFRelease(fOthers);
  if (fOutLayer && fMergedLayer) QVLayerRelease(fMergedLayer);
}

int HMDocMergeThread::apply() {
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  fProgress = progress->beginProgress(QApplication::activeWindow(), 0);
  progress->setCancelEnabled(false);
  if (fLayers && CFArrayGetCount(fLayers) > 0) {
    const auto* first = static_cast<const HMTreeItem*>(CFArrayGetValueAtIndex(fLayers, 0));
    if (first) progress->setTitle(first->displayName());
  }
  // Started before the progress loop, which blocks here until run() ends the progress from the
  // worker.
  start(QThread::InheritPriority);
  progress->runProgress(fProgress);
  progress->endProgress(fProgress);
  // Ending the progress does not mean the thread has returned, so its end is awaited before the
  // status is read.
  wait();
  return fStatus;
}

void HMDocMergeThread::run() { ZarvoProgressMgr::sharedInstance()->endProgress(fProgress); }
