// The simple batch: one preset (the edit module's settings or the resize module's) applied to
// each file a host handed over, each file a job of its own on the manager's workers, under a
// progress titled "Processing" with Cancel when a window is given; the files written are
// listed in the host's order, a file that fails is logged and left out.
#pragma once

#include <CoreFoundation/CFData.h>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <utility>

class HMConduitFileOptions;
class HMPluginWizardFileDescs;
class HMSimpleBatchResult;
class KTZHost;
class QVCoreStackDocCtrlr;
class QVQtPath;
class QWidget;

class HMSimpleBatchMgr {
 public:
  // How a result is written: the photo's controller, the file read, the write path's text
  // (empty: back over the file, a raw's result beside it), the HDR output path, the host's file
  // options and the host; the path written. 0 or the failing code.
  using ResultWriter = std::function<int(QVCoreStackDocCtrlr* controller, const QVQtPath& readPath,
                                         const QString& writePathText, const QVQtPath& hdrOutputPath,
                                         const HMConduitFileOptions& options, KTZHost* host, QVQtPath& outWritten)>;
  explicit HMSimpleBatchMgr(ResultWriter write) : fWrite(std::move(write)) {}

  // Prepares the manager with the progress window's parent (may be null: no window). 0, or the
  // result a test set.
  int initialize(QWidget* parent);
  // Every file rendered with the preset and written (files side by side under the window, one
  // after another without one):
  // the written paths go into the result (made when null; the caller releases it). 0; 1007 when
  // cancelled (what was written stays listed); the result a test set.
  int applyPresetCopy(HMPluginWizardFileDescs& files, const QString& presetType, CFDataRef presetData,
                      HMConduitFileOptions& fileOptions, HMSimpleBatchResult*& result);
  // Stops a run: files not begun are not processed (any thread).
  void externalCancel() { fCancel.store(true); }

  // Tests: the calls ("initialize", "applyPresetCopy <files> <preset type> <preset bytes>") and
  // forced answers.
  static inline QStringList sCalls;
  static inline int sInitializeResult = 0;
  static inline int sApplyResult = 0;

 private:
  ResultWriter fWrite;
  QWidget* fParent = nullptr;
  std::atomic<bool> fCancel{false};
};
