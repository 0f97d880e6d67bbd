// A worker thread for merging layers under a modal progress: apply() shows the progress on the
// active main window and waits in its loop until the thread body has ended it.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <QThread>

#include <cstdint>

#include "QVDocumentTypes.h"

class HMDoc;

class HMDocMergeThread : public QThread {
  Q_OBJECT

 public:
  // Takes a reference on each array; the document is not retained.
  HMDocMergeThread(HMDoc* doc, CFArrayRef layers, CFArrayRef others, bool flag, QVLayerRef& outLayer);
  ~HMDocMergeThread() override;

  // Runs the thread under the progress and returns its result status.
  int apply();

 protected:
  // Ends the progress; the merge itself does nothing yet: status 0, no layer written.
  void run() override;

 private:
  HMDoc* fDoc;
  CFArrayRef fLayers;
  CFArrayRef fOthers;
  bool fFlag;
  QVLayerRef& fOutLayer;
  QVLayerRef fMergedLayer = nullptr;
  int fStatus = 0;
  int fProgress = 0;
};
