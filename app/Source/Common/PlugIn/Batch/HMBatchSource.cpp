// The batch source's list of locations, each held with a reference.
#include "HMBatchSource.h"

HMBatchSource::~HMBatchSource() {
  for (QVPhotoLocation* location : fFiles) location->Release();
}

void HMBatchSource::setFileList(const QList<QVPhotoLocation*>& files) {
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
  if (fType != -1) return fType;
  return fFiles.isEmpty() ? -1 : 1;
}
