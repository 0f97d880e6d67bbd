// Where a batch's photos come from: a list of photo locations (files and folders), the photo a
// module shows, an open document, or, without any, the parameters' source folder. Reference
// counted; each location and the document held with a reference.
#pragma once

#include <QList>

#include "CBaseCore.h"
#include "QVDoc.h"
#include "QVExploreKey.h"
#include "QVPhotoLocation.h"
#include "QVQtPath.h"

class HMDoc;
class KTZPluginInterface;

class HMBatchSource : public CBaseCore {
 public:
  HMBatchSource() = default;

  const QList<QVPhotoLocation*>& fileList() const { return fFiles; }
  // Replaces the list; each location retained.
  void setFileList(const QList<QVPhotoLocation*>& files);
  // Appends the location (retained); a null one is ignored.
  void addFile(QVPhotoLocation* location);

  // The module whose shown photo is the batch's input (borrowed: the module outlives the run).
  KTZPluginInterface* pluginInterface() const { return fPlugin; }
  void setPluginInterface(KTZPluginInterface* plugin) { fPlugin = plugin; }
  // An open document whose content is the batch's input (retained).
  HMDoc* sourceDoc() const { return fDoc; }
  void setSourceDoc(HMDoc* doc);
  // The pixels every file of the batch is rendered from in place of its own (retained, may be
  // null): the source document's copy, made when the batch is prepared.
  QVDocRef nativeDoc() const { return fNativeDoc; }
  void setNativeDoc(QVDocRef doc);
  // The module's shown photo as it stands (retained, may be null), taken when the batch is
  // prepared, which photo that is (the file of that key or path renders from it) and the code
  // taking it answered (the file fails with it).
  QVDocRef hostDoc() const { return fHostDoc; }
  void setHostDoc(QVDocRef doc, const QVExploreKey& key, const QVQtPath& path, int code = 0);
  int hostCode() const { return fHostCode; }
  const QVExploreKey& hostKey() const { return fHostKey; }
  const QVQtPath& hostPath() const { return fHostPath; }

  // The kind set (-1: none), else 2 with a document, else 1 with files, else -1.
  int sourceType() const;
  void setSourceType(int type) { fType = type; }

 protected:
  ~HMBatchSource() override;

 private:
  QList<QVPhotoLocation*> fFiles;
  KTZPluginInterface* fPlugin = nullptr;
  HMDoc* fDoc = nullptr;
  QVDocRef fNativeDoc = nullptr;
  QVDocRef fHostDoc = nullptr;
  QVExploreKey fHostKey;
  QVQtPath fHostPath;
  int fHostCode = 0;
  int fType = -1;
};
