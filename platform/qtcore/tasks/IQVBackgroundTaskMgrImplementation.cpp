// The job base: it holds one reference to the progress object the manager gave it, and the
// job's display text under a lock of its own.
#include "IQVBackgroundTaskMgrImplementation.h"

IQVBackgroundTaskMgrImplementation::~IQVBackgroundTaskMgrImplementation() {
  if (fProgress) QVProgressRelease(fProgress);
}

void IQVBackgroundTaskMgrImplementation::setDisplayText(const QString& text) {
  {
    std::lock_guard<std::mutex> hold(fTextLock);
    if (fDisplayText == text) return;
    fDisplayText = text;
  }
  // The current stage announced again carries the new text to the list (outside the lock: the
  // manager reads the text while it reports).
  if (fProgress) QVProgressDoProgressUpdateStage(fProgress, QVProgressGetStageValue(fProgress));
}

QString IQVBackgroundTaskMgrImplementation::displayText() const {
  std::lock_guard<std::mutex> hold(fTextLock);
  return fDisplayText;
}
