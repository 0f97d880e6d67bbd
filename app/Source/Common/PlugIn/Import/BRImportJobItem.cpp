// The job item's paths and catalogue items.
#include "BRImportJobItem.h"

#include <QFileInfo>

#include "QVExploreBaseItem.h"

namespace {
void Replace(QVExploreBaseItem*& field, QVExploreBaseItem* value) {
  // Referenced before the old item is released: setting the item already held would otherwise let
  // its last reference go between the two calls.
  if (value) value->AddRef();
  if (field) field->Release();
  field = value;
}
}  // namespace

BRImportJobItem::~BRImportJobItem() {
  Replace(fDestinationPhoto, nullptr);
  Replace(fBackupPhoto, nullptr);
}

qint64 BRImportJobItem::getSize() const {
  if (sourcePath.isEmpty()) return 0;
  const QFileInfo info(sourcePath.path());
  // Read from the disk at each call; 0 stands for an empty file as well as a missing one.
  return info.exists() ? info.size() : 0;
}

int BRImportJobItem::makeDestinationPath(QVQtPath& path) const {
  path = QVQtPath(destinationFolder.path() + QLatin1Char('/') + (destinationName.isEmpty() ? name : destinationName));
  return 0;
}

int BRImportJobItem::makeBackupPath(QVQtPath& path) const {
  // The 0 returned here tells the caller nothing about a backup: it must look at backupFolder or
  // at path itself.
  if (backupFolder.isEmpty()) return 0;
  path = QVQtPath(backupFolder.path() + QLatin1Char('/') + (backupName.isEmpty() ? name : backupName));
  return 0;
}

void BRImportJobItem::setDestinationPhoto(QVExploreBaseItem* photo) { Replace(fDestinationPhoto, photo); }
void BRImportJobItem::setBackupPhoto(QVExploreBaseItem* photo) { Replace(fBackupPhoto, photo); }
