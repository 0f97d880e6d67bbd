// Placeholder for the simple batch manager until batch processing lands: applies preset data to
// copies of queued files by writing each through the edit-stack saver where the host wants it
// (the settings are kept, not applied), and records its calls.
#pragma once

#include <CoreFoundation/CFData.h>
#include <QString>
#include <QStringList>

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
  // How the wizard writes a result: the photo's controller, the file read, the write path's text
  // (empty: back over the file), the HDR output path, the host's file options and the host; the
  // path written. 0 or the failing code.
  using ResultWriter = std::function<int(QVCoreStackDocCtrlr* controller, const QVQtPath& readPath,
                                         const QString& writePathText, const QVQtPath& hdrOutputPath,
                                         const HMConduitFileOptions& options, KTZHost* host, QVQtPath& outWritten)>;
  explicit HMSimpleBatchMgr(ResultWriter write) : fWrite(std::move(write)) {}

  // Prepares the manager with a parent window (may be null). 0, or the result a test set.
  int initialize(QWidget* parent);
  // One copy per queued file, written as the wizard writes a result (a refused write path or a
  // file that does not open is logged and skipped); the written paths go into the result (made
  // when null; the caller releases it). 0, or the result a test set.
  int applyPresetCopy(HMPluginWizardFileDescs& files, const QString& personality, CFDataRef presetData,
                      HMConduitFileOptions& fileOptions, HMSimpleBatchResult*& result);

  // Tests: the calls ("initialize", "applyPresetCopy <files> <personality> <preset bytes>") and
  // forced answers.
  static inline QStringList sCalls;
  static inline int sInitializeResult = 0;
  static inline int sApplyResult = 0;

 private:
  ResultWriter fWrite;
};
