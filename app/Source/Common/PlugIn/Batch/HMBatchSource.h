// Where a batch's photos come from: a list of photo locations (files and folders) or, without
// one, the parameters' source folder. Reference counted; each location held with a reference.
#pragma once

#include <QList>

#include "CBaseCore.h"
#include "QVPhotoLocation.h"

class HMBatchSource : public CBaseCore {
 public:
  HMBatchSource() = default;

  const QList<QVPhotoLocation*>& fileList() const { return fFiles; }
  // Replaces the list; each location retained.
  void setFileList(const QList<QVPhotoLocation*>& files);
  // Appends the location (retained); a null one is ignored.
  void addFile(QVPhotoLocation* location);
  // The kind set (-1: none), else 1 with files, else -1.
  int sourceType() const;
  void setSourceType(int type) { fType = type; }

 protected:
  ~HMBatchSource() override;

 private:
  QList<QVPhotoLocation*> fFiles;
  int fType = -1;
};
