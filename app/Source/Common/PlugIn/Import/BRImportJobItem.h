// One file of an import as the job carries it: its names on the source and at the destination,
// its folders, the working copy, its key, the source's creation date and the catalogue items
// it became.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

class QVExploreBaseItem;

class BRImportJobItem : public CBaseCore {
 public:
  BRImportJobItem() = default;

  // The size of the file at the source path (0 when unknown).
  qint64 getSize() const;
  // Destination folder + (destination name, or name when empty). 0.
  int makeDestinationPath(QVQtPath& path) const;
  // Backup folder + (backup name, or name) when there is a backup folder, else path unchanged. 0.
  int makeBackupPath(QVQtPath& path) const;
  // Take a reference to the new item, let go of the old one.
  void setDestinationPhoto(QVExploreBaseItem* photo);
  void setBackupPhoto(QVExploreBaseItem* photo);
  QVExploreBaseItem* destinationPhoto() const { return fDestinationPhoto; }
  QVExploreBaseItem* backupPhoto() const { return fBackupPhoto; }

  QString name;
  QString destinationName;
  QString sourceName;
  QVQtPath destinationFolder;
  QVQtPath sourcePath;
  // sourcePath is the source manager's private transfer of the item (BRImporterItemContext).
  bool sourceIsPrivateCopy = false;
  QVQtPath destinationRoot;
  QVQtPath backupFolder;
  QString backupName;
  QVQtPath backupRoot;
  QVQtPath workingPath;
  QVExploreKey key;
  QDateTime sourceDate;
  // The file's metadata as the cataloguer reads it from the working copy.
  QJsonObject metadata;
  // Whether the import changed it (the catalogue then stores it as the photo's).
  bool metadataAssigned = false;
  // Where the file really went (empty until it did) and what the item ended with.
  QVQtPath destination;
  int result = -1;

 protected:
  ~BRImportJobItem() override;

 private:
  QVExploreBaseItem* fDestinationPhoto = nullptr;  // one reference
  QVExploreBaseItem* fBackupPhoto = nullptr;       // one reference
};
