// One photo of a portrait batch: opened as an edit document, its faces found and added by the
// portrait group, the result rendered and saved as a new file where the batch says, and the
// edit stored as the source photo's settings (when the batch was allowed to replace them).
#pragma once

#include <QString>

#include <functional>

#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVImageFormatDesc.h"
#include "QVProgress.h"
#include "QVQtPath.h"

class BRBatchStatus;
class QVExploreService;
class IBRBatchHost;
class PCStackDocCtrlr;
typedef struct __QVDoc* QVDocRef;

class BRPortraitBatchJob : public CBaseCore {
 public:
  BRPortraitBatchJob(const QVExploreKey& key, const QVQtPath& source, BRBatchStatus& status, IBRBatchHost* host);

  QString getPhotoName() const;
  QVQtPath source() const { return fSource; }
  // The host's first free path for the source; empty without a host.
  QVQtPath getSavePath();
  QVImageFormatType getSaveFormatType() const;
  int getSaveJpegQuality() const;
  // Whether the edit replaces the source photo's stored settings (on by default).
  void setStoreSettings(bool store) { fStoreSettings = store; }

  // The gathering's load step: nothing to load, 0.
  int loadPhotosForJob() { return 0; }
  // The whole job (progress may be null): 0 or the first failing step's code, kept as result.
  int processPortraitPhotoForJob(QVProgressRef progress);

  // The steps, in order.
  int createDocCtrlr(QVProgressRef progress, PCStackDocCtrlr*& outCtrlr);
  int applyPortraitSettings(PCStackDocCtrlr* controller);
  int createSaveDoc(QVProgressRef progress, PCStackDocCtrlr* controller, QVDocRef& outDoc);
  int saveDoc(QVProgressRef progress, QVDocRef doc);
  int saveNDESettings(PCStackDocCtrlr* controller, QVDocRef doc);

  // 1003 until the job has run, then 0 or the failing code.
  int result() const { return fResult; }
  // What the run left: the file written (empty when none) and the faces found.
  QString outputPath() const { return fOutput; }
  int faceCount() const { return fFaces; }

  // The catalogue's key of a photo: looked up when the catalogue holds it, else discovered (and
  // so catalogued). 0; 1002 when discovery makes no item; the catalogue's code.
  static int catalogueKey(QVExploreService* catalogue, const QVQtPath& path, QVExploreKey& outKey);
  // Writes the document as a new file at the first free name the callback gives (asked again
  // while a name is taken): the name is created with O_CREAT | O_EXCL, the data written to a
  // temporary file in the same folder and moved over it, so no file is ever replaced. 0 with
  // the path in outPath; 1005 when no name is given; the writer's or the system's code.
  static int writeNewFile(QVDocRef doc, QVImageFormatType type, int jpegQuality,
                          const std::function<QString()>& nextName, QString& outPath);

 protected:
  ~BRPortraitBatchJob() override;

 private:
  QVExploreKey fKey;
  QVQtPath fSource;
  BRBatchStatus& fStatus;
  IBRBatchHost* fHost;
  int fResult = 1003;
  bool fStoreSettings = true;
  QString fOutput;
  int fFaces = 0;
};
