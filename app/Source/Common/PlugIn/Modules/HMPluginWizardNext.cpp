// The wizard between files: how the user left the module, closing (and saving) the finished
// image, opening the next file, and the batch over the rest after the first file's edit.
#include <CoreFoundation/CFData.h>
#include <QTimer>

#include "CBaseCore.h"
#include "HMConstants.h"
#include "HMDocMgr.h"
#include "HMOpenInfo.h"
#include "HMPluginDeactivateInfo.h"
#include "HMPluginMgr.h"
#include "HMPluginMgrInternal.h"
#include "HMPluginSwitchInfo.h"
#include "HMPluginWizard.h"
#include "HMPluginWizardFileDesc.h"
#include "HMSettings.h"
#include "HMSimpleBatchMgr.h"
#include "HMSimpleBatchResult.h"
#include "KTZHost.h"
#include "KTZPreset.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVQtCF.h"

void HMPluginWizard::pluginDeactivatedSlot(const HMPluginDeactivateInfo& info) {
  if (!running) return;
  if (info.exitMode == kKTZExitModeCancel) {
    fStopRequested = true;
    postFinishedWithImage();
    return;
  }
  if (info.pluginID == fPluginID && !fPreset) setPreset(info.preset);
  // Done in a non-destructive module (the edit module) counts as apply does.
  if (info.exitMode != kKTZExitModeApply && info.exitMode != kKTZExitModeNonDestructive) return;
  // The module's own controller is the document as edited, every layer of it; a non-destructive
  // module that hands none leaves the current document as the work.
  if (info.docCtrlr() || info.exitMode == kKTZExitModeApply) setDocCtrlr(info.docCtrlr());
  if (fOperation != kOperationBatchPauseOnFirstFile) {
    postFinishedWithImage();
    return;
  }
  // The first file's edit, as the user left it (the stored settings are those it was opened
  // with), becomes the preset of the rest; a module that hands no controller leaves no edit to
  // take, and the rest are written as they are.
  CFDataRef archive = nullptr;
  const int archived = fDocCtrlr ? fDocCtrlr->createArchive(archive) : 1005;
  QVQtCF::Ref<CFDataRef> data(archive);
  if (archived != 0 || !archive) {
    HMPluginMgrLog(archived != 0 ? archived : 1005,
                   QStringLiteral("HMPluginWizard::pluginDeactivatedSlot() no settings of the first file"));
    data.reset(CFDataCreate(nullptr, nullptr, 0));
  }
  auto* preset = new KTZPreset;
  preset->setInfo(data.get());
  setPreset(preset);
  preset->Release();
  QTimer::singleShot(0, this, &HMPluginWizard::completeBatchPauseOnFirstImage);
}

void HMPluginWizard::pluginFinishedWithImage() {
  if (!running) return;
  closeImage();
  if (fOperation == kOperationBatchPauseOnEveryFile) {
    ++fFileIndex;
    runPluginOnNextFile();
  } else {
    stop(false);
  }
}

int HMPluginWizard::closeImage() {
  int result = 0;
  if (!fStopRequested) {
    result = saveImage(fDocCtrlr);
    if (result != 0 && result != 1007) HMPluginMgrLog(result, QStringLiteral("HMPluginWizard::closeImage() "));
  }
  setDocCtrlr(nullptr);
  HMDocMgr::sharedInstance()->close(0);
  return result;
}

void HMPluginWizard::runPluginOnNextFile() {
  HMPluginSwitchInfo info(fPluginID);
  info.personalityID = fPersonalityID;
  if (!running || fPluginID == HMConstants::kQVKTZPluginIDHDR || fStopRequested || fFileIndex >= fFileDescs.size()) {
    stop(false);
    return;
  }
  HMOpenInfo open(fFileDescs.at(fFileIndex)->path);
  open.sourceKind = sourceKind;
  info.smartFilter = false;
  info.automation = false;
  info.setPreset(fPreset);
  HMDocEditOptions options = HMSettings::sharedInstance()->docEditOptions();
  options.action = 1;
  options.smart = false;
  options.offerDontAsk = false;
  open.askEditOptions = false;
  open.useSavedEditOptions = false;
  open.editOptions = options;
  open.pluginID = fPluginID;
  if (fPluginID == HMConstants::kQVKTZPluginIDProcess && host == HMConduitMgr::kHostCaptureOne)
    open.builderLoadFlag = true;
  if (sourceKind == 2 && !fPersonalityID.isEmpty()) open.keepComposite = true;

  HMPluginMgr* manager = HMPluginMgr::sharedInstance();
  if (!manager->pluginForID(fPluginID)) {
    // An unknown module: nothing to open the file in.
    HMPluginMgrLog(-1, QStringLiteral("HMPluginWizard::runPluginOnNextFile() no module %1").arg(fPluginID));
    fStopRequested = true;
    stop(false);
    return;
  }
  if (HMDocMgr::sharedInstance()->loadDocs(open) > 0) {
    if (!manager->switchToPluginID(info)) {
      fStopRequested = true;
      postFinishedWithImage();
    }
    return;
  }
  // The question before the open was cancelled: the run ends.
  if (open.askEditOptions) {
    fStopRequested = true;
    stop(false);
    return;
  }
  // Nothing opened (the file is gone or unreadable; the document manager said why): the file is
  // counted as failed and skipped. A run over every file goes on with the next one; any other
  // run, which has that one file, ends without saving.
  const QVQtPath failed = fFileDescs.at(fFileIndex)->path;
  fFailedFiles.append(failed);
  HMPluginMgrLog(1003,
                 QStringLiteral("HMPluginWizard::runPluginOnNextFile() %1 did not open; skipped").arg(failed.path()));
  if (fOperation == kOperationBatchPauseOnEveryFile) {
    ++fFileIndex;
    QTimer::singleShot(0, this, &HMPluginWizard::runPluginOnNextFile);
    return;
  }
  fStopRequested = true;
  postFinishedWithImage();
}

void HMPluginWizard::completeBatchPauseOnFirstImage() {
  if (!running) return;
  auto* result = new HMSimpleBatchResult;
  HMPluginWizardFileDescs rest(fFileDescs);
  closeImage();
  rest.pop_front();
  HMSimpleBatchMgr batch(&HMPluginWizard::writeResult);
  HMPluginMgr* manager = HMPluginMgr::sharedInstance();
  KTZHost* window = hostInterface ? hostInterface : manager->host();
  int err = batch.initialize(window ? window->hostWindow() : nullptr);
  if (err != 0) {
    if (err != 1007) HMPluginMgrLog(err, QStringLiteral("HMPluginWizard::completeBatchPauseOnFirstImage() "));
  } else {
    const QByteArray settings = fPreset ? fPreset->info() : QByteArray();
    QVQtCF::Ref<CFDataRef> data(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(settings.constData()), CFIndex(settings.size())));
    err = batch.applyPresetCopy(rest, fPersonalityID, data.get(), fileOptions, result);
    if (err != 0 && err != 1007)
      HMPluginMgrLog(err, QStringLiteral("HMPluginWizard::completeBatchPauseOnFirstImage() "));
    else if (err == 0 && result)
      fCompletedFiles.append(result->outputFiles());
  }
  stop(false);
  if (result) result->Release();
}
