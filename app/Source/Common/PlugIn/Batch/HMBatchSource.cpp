// The batch source's list of locations, its document and its pixels, each held with a reference.
#include "HMBatchSource.h"

#include "HMDoc.h"

HMBatchSource::~HMBatchSource() {
  for (QVPhotoLocation* location : fFiles) location->Release();
  // Passing null to the setters releases whichever documents are still held.
  setSourceDoc(nullptr);
  setNativeDoc(nullptr);
  setHostDoc(nullptr, QVExploreKey(), QVQtPath());
}

void HMBatchSource::setSourceDoc(HMDoc* doc) {
  if (doc) doc->AddRef();
  if (fDoc) fDoc->Release();
  fDoc = doc;
}

void HMBatchSource::setNativeDoc(QVDocRef doc) {
  if (doc) QVDocRetain(doc);
  if (fNativeDoc) QVDocRelease(fNativeDoc);
  fNativeDoc = doc;
}

void HMBatchSource::setHostDoc(QVDocRef doc, const QVExploreKey& key, const QVQtPath& path, int code) {
  // Retaining before releasing lets the same document be set again with a new key, path or code
  // without being freed in between.
  if (doc) QVDocRetain(doc);
  if (fHostDoc) QVDocRelease(fHostDoc);
  fHostDoc = doc;
  fHostKey = key;
  fHostPath = path;
  fHostCode = code;
}

void HMBatchSource::setFileList(const QList<QVPhotoLocation*>& files) {
  // New locations are retained before the old ones are released, so one that is in both lists
  // survives.
  for (QVPhotoLocation* location : files)
    if (location) location->AddRef();
  for (QVPhotoLocation* location : fFiles) location->Release();
  fFiles.clear();
  for (QVPhotoLocation* location : files)
    if (location) fFiles.append(location);
}

void HMBatchSource::addFile(QVPhotoLocation* location) {
  if (!location) return;
  location->AddRef();
  fFiles.append(location);
}

int HMBatchSource::sourceType() const {
  // A type set explicitly wins. Otherwise a document gives 2, even when files are listed too, and
  // files alone give 1.
  if (fType != -1) return fType;
  if (fDoc) return 2;
  return fFiles.isEmpty() ? -1 : 1;
}
