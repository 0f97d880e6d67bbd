// The host-driven module wizard: runs a module over the files a host application hands over,
// saves each result where the host wants it and reports the written paths at the end.
#pragma once

#include <CoreFoundation/CFData.h>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <cstdint>

#include "HMConduitFileOptions.h"
#include "HMConduitMgr.h"
#include "HMPluginWizardFileDescs.h"
#include "QVQtPath.h"

class HMPluginDeactivateInfo;
class HMPluginSwitchInfo;
class KTZHost;
class KTZPreset;
class QVCoreStackDocCtrlr;

// One process-wide object on the main thread; the split over several sources follows its
// concerns: run state here and in HMPluginWizard.cpp, the starts, deactivation and the next
// file, saving, and the portrait run each in a file of their own.
class HMPluginWizard : public QObject {
  Q_OBJECT

 public:
  enum Operation : int32_t {
    kOperationNone = 0,
    kOperationOpenAsLayers = 1,
    kOperationEditHDR = 2,
    kOperationEditSingleImage = 3,
    kOperationBatchPauseOnFirstFile = 4,
    kOperationBatchPauseOnEveryFile = 5,
    kOperationBatchUseAIAuto = 6
  };

  static HMPluginWizard* sharedInstance();
  ~HMPluginWizard() override;

  // ---- run state (HMPluginWizard.cpp) ----
  void init(Operation operation, const QString& module, const QString& personality);
  void stop(bool now);
  bool isRunning() const { return running; }
  const QList<QVQtPath>& completedFiles() const { return fCompletedFiles; }
  // The files of the run that did not open or whose result could not be written, in order.
  const QList<QVQtPath>& failedFiles() const { return fFailedFiles; }
  void setPreset(KTZPreset* preset);
  void setDocCtrlr(QVCoreStackDocCtrlr* controller);
  KTZPreset* preset() const { return fPreset; }
  QVCoreStackDocCtrlr* docCtrlr() const { return fDocCtrlr; }
  Operation operation() const { return fOperation; }
  const QString& pluginID() const { return fPluginID; }
  const QString& personalityID() const { return fPersonalityID; }
  const QString& previousPluginID() const { return fPreviousPluginID; }
  const HMPluginWizardFileDescs& fileDescs() const { return fFileDescs; }
  int fileIndex() const { return fFileIndex; }
  bool stopRequested() const { return fStopRequested; }
  const QVQtPath& hdrTempPath() const { return fHdrTempPath; }
  const QVQtPath& hdrOutputPath() const { return fHdrOutputPath; }

  // ---- starts (HMPluginWizardStarts.cpp) ----
  // Each refuses a second run while one is in progress (1003). A start that fails once its run
  // has begun ends the run (one pluginWizardComplete).
  // Several files first ask whether they become layers of one photo or photos of their own
  // (each then opens in turn, as startBatchPauseOnEveryFile does); 1007 when the user cancels,
  // and nothing runs.
  int startOpenAsLayers(HMPluginWizardFileDescs& files);
  int startEditHDR(HMPluginWizardFileDescs& files, const QString& module, const QString& personality,
                   const QVQtPath& outputPath);
  int startEditSingleImage(HMPluginWizardFileDescs& files, const QString& module, const QString& personality);
  int startBatchPauseOnFirstFile(HMPluginWizardFileDescs& files, const QString& module, const QString& personality);
  int startBatchPauseOnEveryFile(HMPluginWizardFileDescs& files, const QString& module, const QString& personality);
  // ---- the portrait run (HMPluginWizardPortrait.cpp) ----
  int startBatchUseAIAutoForAllFoundFaces(HMPluginWizardFileDescs& files, QList<QVQtPath>& paths);

  // ---- saving (HMPluginWizardSaving.cpp) ----
  // Writes the controller's document for the host: to the HDR output path when there is one,
  // else to the write path (the host's options), else over the read path in its own format (a
  // raw file gets a new file beside it in the host's format). A write path that is relative,
  // holds "..", names a folder or is not a regular file's is refused (1005, logged, nothing
  // written). 0 and the written path, or the code.
  static int writeResult(QVCoreStackDocCtrlr* controller, const QVQtPath& readPath, const QString& writePathText,
                         const QVQtPath& hdrOutputPath, const HMConduitFileOptions& options, KTZHost* host,
                         QVQtPath& outWritten);
  // True when the peer's write path may be written (the checks of writeResult).
  static bool writePathAllowed(const QString& text);

  // Set by the conduit manager from each request.
  QVProductConduitHost host = 0;
  HMConduitFileOptions fileOptions;
  KTZHost* hostInterface = nullptr;
  // Handed to every open request: 2 once a run began (a copy a host catalogue handed over).
  int sourceKind = 1;

  // Tests: as if a run were in progress (or not), without starting one.
  void setRunningForTesting(bool on) { running = on; }

 signals:
  void pluginWizardComplete();

 public slots:
  void pluginDeactivatedSlot(const HMPluginDeactivateInfo& info);
  void pluginFinishedWithImage();
  void doneProcessingSlot();

 private:
  HMPluginWizard();
  bool refuseSecondStart(const char* where) const;
  void connectDeactivation();
  void postFinishedWithImage();
  // ---- HMPluginWizardStarts.cpp ----
  int getsDocsForSwitch(HMPluginSwitchInfo& info, HMPluginWizardFileDescs& files);
  int switchWithRun(HMPluginSwitchInfo& info);
  // The add-as-layer question for two or more files; outAsLayers false for new photos. 0, 1007
  // when cancelled, or the code of a file that is not a photo.
  int askLayersOrNewPhotos(HMPluginWizardFileDescs& files, bool& outAsLayers);
  // ---- HMPluginWizardNext.cpp ----
  void runPluginOnNextFile();
  int closeImage();
  void completeBatchPauseOnFirstImage();
  // ---- HMPluginWizardSaving.cpp ----
  int saveImage(QVCoreStackDocCtrlr* controller);
  // ---- HMPluginWizardPortrait.cpp ----
  int portraitAIAutoCreateFirstSettingsCtrlr(const QVQtPath& path, CFDataRef& outData);
  static int portraitAIAutoCreateFirstSettings(const QVQtPath& path, CFDataRef& outData);

  HMPluginWizardFileDescs fFileDescs;
  QList<QVQtPath> fCompletedFiles;
  QList<QVQtPath> fFailedFiles;
  QVQtPath fHdrOutputPath;
  QVQtPath fHdrTempPath;
  QString fPluginID;
  QString fPersonalityID;
  QString fPreviousPluginID;
  int fFileIndex = 0;
  bool fStopRequested = false;
  bool running = false;
  KTZPreset* fPreset = nullptr;
  Operation fOperation = kOperationNone;
  QVCoreStackDocCtrlr* fDocCtrlr = nullptr;
  QMetaObject::Connection fDeactivation;

  friend class HMPluginWizardTestAccess;
};
