// Placeholder document manager: one process-wide object, made on first use.
#include "HMDocMgr.h"

#include "HMDoc.h"
#include "QVPhotoLocation.h"

// Records loads, closes and saves in lists and answers with preset values; it opens or writes no
// document itself. One object, made on the first sharedInstance call, holds that state for the
// whole process, so records carry over between callers until cleared.
HMDocMgr* HMDocMgr::sharedInstance() {
  static HMDocMgr sManager;
  return &sManager;
}

int HMDocMgr::loadDocs(const HMOpenInfo& info) {
  loaded.append(info);
  return testLoadCount;
}

HMDoc* HMDocMgr::docWithInfo(const _KTZRunInfoPhoto& photo) const {
  if (!photo.location) return nullptr;
  for (HMDoc* doc : testOpenDocs)
    if (doc && doc->originalPath().path() == photo.location->path().path()) return doc;
  return nullptr;
}

int HMDocMgr::close(HMDoc* doc, int option) {
  closed.append({doc, option});
  // Closing the current document leaves none current, so a repeated closeMarkedDoc does nothing.
  if (doc == testCurrent) testCurrent = nullptr;
  return 0;
}

void HMDocMgr::closeMarkedDoc() {
  if (testCurrent && testCurrent->markedForClosing) close(testCurrent, 0);
}

int HMDocMgr::save(HMDoc* doc) {
  saved.append(doc);
  return testSaveResult;
}
