// The background job that builds the full edit-stack document of one photo: its document loaded
// (unless given), its controller filled (the placeholder's), built or kept, on a worker of the
// background task manager; the document manager reads the result in its completion.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QDateTime>

#include "IQVBackgroundTaskMgrImplementation.h"
#include "QVDocumentTypes.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

class PCDocViewInfos;
class PCStackDocCtrlr;

class PCDocLoadJob : public IQVBackgroundTaskMgrImplementation {
 public:
  PCDocLoadJob();

  // Each retains the new value and releases the old.
  void setSettings(CFDataRef settings);
  void setDoc(QVDocRef doc);
  void setDocCtrlr(PCStackDocCtrlr* controller);
  void setFakeDocCtrlr(PCStackDocCtrlr* controller);
  void setViewInfos(PCDocViewInfos* infos);

  // Builds the document (on a worker): the result goes to result.
  void run() override;
  int estimatedSize() override { return 100; }

  // A Photoshop document (PSD or PSB).
  static bool isPhotoshop(QVDocRef doc);
  // A Photoshop document with layers whose first layer does not cover the composite: it opens
  // as a layered photo document.
  static bool forcePSDToQVPhoto(QVDocRef doc);

  QVDocRef doc() const { return fDoc; }
  CFDataRef settings() const { return fSettings; }
  PCStackDocCtrlr* docCtrlr() const { return fDocCtrlr; }
  PCStackDocCtrlr* fakeDocCtrlr() const { return fFakeDocCtrlr; }
  PCDocViewInfos* viewInfos() const { return fViewInfos; }

  // Written by the manager before the job is added.
  QVExploreKey key;
  QString guid;
  bool applyLensCorrection = false;
  // Whether the placeholder's canvas is the photo's size (the catalogue knew it when the
  // placeholder was made); else the built document takes the photo's own.
  bool fakeCanvasIsPhotos = true;
  QVQtPath backupPath;
  // The preview-first load's size (not read by run).
  int32_t previewWidth = 0;
  int32_t previewHeight = 0;
  // Left by run.
  int32_t result = 0;
  bool resetAll = false;
  bool lrMigrated = false;
  const QDateTime jobCreated;

 protected:
  ~PCDocLoadJob() override;

 private:
  QVDocRef fDoc = nullptr;
  CFDataRef fSettings = nullptr;
  PCStackDocCtrlr* fDocCtrlr = nullptr;
  PCStackDocCtrlr* fFakeDocCtrlr = nullptr;
  PCDocViewInfos* fViewInfos = nullptr;
};
