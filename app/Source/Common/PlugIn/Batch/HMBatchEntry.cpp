// A node of the batch's file tree: children, names and paths.
#include "HMBatchEntry.h"

// Gives back the references taken by addChild and setInfo. fParent is borrowed and not released,
// so a parent and its child do not keep each other alive.
HMBatchEntry::~HMBatchEntry() {
  for (HMBatchEntry* child : fChildren) child->Release();
  if (fLocation) fLocation->Release();
}

void HMBatchEntry::setInfo(QVPhotoLocation* location) {
  // Retained before the old one is released, so that setting the location already held cannot free
  // it in between.
  if (location) location->AddRef();
  if (fLocation) fLocation->Release();
  fLocation = location;
}

void HMBatchEntry::addChild(HMBatchEntry* child) {
  if (!child) return;
  child->AddRef();
  child->fParent = this;
  fChildren.append(child);
}

QString HMBatchEntry::fullName() const {
  if (fExtension.isEmpty() || fName.endsWith(fExtension)) return fName;
  return fName + QLatin1Char('.') + fExtension;
}

QVQtPath HMBatchEntry::fullPath() const {
  QString folder = fPath.path();
  // A file entry normally has no path of its own: "IMG_1" with extension "jpg" under /in gives
  // /in/IMG_1.jpg.
  if (folder.isEmpty() && fParent) folder = fParent->path().path();
  if (fKind == kFolder || fKind == kListRoot) return fPath;
  return QVQtPath(folder + QLatin1Char('/') + fullName(), false);
}

HMBatchEntry* HMBatchEntry::firstFile() const {
  for (HMBatchEntry* child : fChildren) {
    if (child->kind() == kFile) return child;
    if (child->kind() == kFolder)
      if (HMBatchEntry* found = child->firstFile()) return found;
  }
  return nullptr;
}

HMBatchEntry* HMBatchEntry::entryWithName(const QString& name) const {
  for (HMBatchEntry* child : fChildren)
    if (child->fullName() == name) return child;
  return nullptr;
}
