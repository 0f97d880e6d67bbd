// The batch manager: one current job, its preparation, the steps edited by hand in their
// modules, its run under the progress window and its end.
#include "HMBatchMgr.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

#include "HMBatchStep.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMPluginDeactivateInfo.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "HMThreadedProgressCmd.h"
#include "KTZPreset.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVStandInJournal.h"

// Drives one current job from its preparation to the batchComplete signal. runJob gathers the
// files, then either runs at once or, when a step carries an edit flag, opens the steps' modules
// in turn. Each matching deactivation stores that step's preset and opens the next module; after
// the last one exec does the run. Both ways end in signalBatchComplete, which puts the modules
// back and drops the job. fCurrent keeps a reference to the job in between, and fStep is the index
// of the step being edited.
const QString HMBatchMgr::kQueueName = QStringLiteral("BatchMgr");

HMBatchMgr* HMBatchMgr::sharedInstance() {
  static HMBatchMgr* sManager = new HMBatchMgr();
  return sManager;
}

int HMBatchMgr::initialize() {
  stopWaiting();
  fStep = 0;
  fCloseDocWhenDone = false;
  fSwitched = false;
  fParent = nullptr;
  setCurJob(nullptr);
  return QVStandInJournal::started(QStringLiteral("HMBatchMgr"), QStringLiteral("HMBatchMgr::initialize"));
}

void HMBatchMgr::setCurJob(HMBatchJob* job) {
  // Retained before the old one is released, so setting the current job again cannot destroy it.
  if (job) job->AddRef();
  if (fCurrent) fCurrent->Release();
  fCurrent = job;
}

int HMBatchMgr::runJob(HMBatchJob* job, QWidget* parent) {
  if (!job) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Takes over the caller's reference, so the job is released on every return below; setCurJob
  // adds the manager's own.
  QVRef<HMBatchJob> held(job);
  if (isRunning()) {
    QVLogUTF8("Batch: a batch is running; another one is not started.\n");
    return kBusy;
  }
  if (int err = job->prepare()) return err;
  if (job->fileCount() == 0) {
    // Nothing to do: the result still tells what was found.
    job->run(nullptr);
    return 0;
  }
  setCurJob(job);
  fParent = parent;
  fStep = 0;
  fCloseDocWhenDone = false;
  fSwitched = false;
  // editStep is the largest flag: with flags 0 and 2 both modules open, though only the second
  // step's preset is updated.
  if (job->editStep() == 0) return exec();

  // Steps edited by hand: the first photo opens in the first step's module; the module buttons
  // stay off until the run has ended.
  HMPluginMgr* modules = HMPluginMgr::sharedInstance();
  fWaiting = true;
  fSwitched = true;
  job->setModuleID(modules->curPluginID());
  // Queued, so the next module is opened from the event loop and not from inside the deactivation
  // that leads to it.
  fDeactivation = connect(modules, &HMPluginMgr::pluginDeactivated, this, &HMBatchMgr::pluginDeactivated,
                          Qt::QueuedConnection);
  modules->setPluginsEnabled(false, -1);
  if (job->runStep(0)) {
    fCloseDocWhenDone = true;
  } else {
    QVLogUTF8("Batch: the first photo could not be opened for the steps edited by hand.\n");
    stopWaiting();
    signalBatchComplete(true);
  }
  return 0;
}

int HMBatchMgr::exec() {
  HMBatchJob* job = fCurrent;
  int err = 0;
  if (fParent) {
    HMThreadedProgressCmd command;
    command.setObjectName(kQueueName);
    command.setCancelEnabled(true);
    err = command.execute(
        QCoreApplication::translate("HMBatchMgr", "Batch"), false,
        [job](QVProgressRef progress) { return job->run(progress); }, fParent);
  } else {
    err = job->run(nullptr);
  }
  // Only 1007 counts as the user's cancel; other codes stay in the batch result. cancelOverride
  // reads fCurrent, so it must be evaluated before the job is dropped.
  signalBatchComplete(cancelOverride(err == 1007));
  return err;
}

void HMBatchMgr::stopWaiting() {
  fWaiting = false;
  if (fDeactivation) disconnect(fDeactivation);
  fDeactivation = QMetaObject::Connection();
}

void HMBatchMgr::pluginDeactivated(const HMPluginDeactivateInfo& info) {
  if (!fWaiting || !fCurrent || !fCurrent->batchParams()) return;
  HMBatchParams* params = fCurrent->batchParams();
  HMBatchStep* step = params->stepAt(size_t(fStep));
  // Checked before the module's ID: a cancel from whichever module is left ends the batch.
  if (info.exitMode == kKTZExitModeCancel) {
    stopWaiting();
    signalBatchComplete(true);
    return;
  }
  // Another module left meanwhile (the one the photo was opened from) is none of the steps'.
  if (!step || info.pluginID != step->pluginID()) return;
  if (step->editStep() != 0) {
    // The preset the person ended with; the edit module's is its photo's settings as left.
    QVRef<KTZPreset> ended = QVRef<KTZPreset>::Retain(info.preset);
    // When the archive cannot be made, the preset handed over with the deactivation is kept.
    if (QVCoreStackDocCtrlr* controller = info.docCtrlr()) {
      CFDataRef archive = nullptr;
      if (controller->createArchive(archive) == 0 && archive) {
        QVQtCF::Ref<CFDataRef> data(archive);
        ended = QVRef<KTZPreset>(new KTZPreset());
        if (step->preset()) {
          ended->setName(step->preset()->name());
          ended->setCategory(step->preset()->category());
        }
        ended->setInfo(data.get());
      }
    }
    if (ended) step->setPreset(ended.get());
  }
  ++fStep;
  // With two steps, fStep 0 becomes 1 and the second module opens; then 1 becomes 2 and the run
  // starts.
  if (size_t(fStep) < params->stepCount()) {
    fCurrent->runStep(fStep);
    return;
  }
  // Waiting ends before the run, so later module switches are not taken for a finished step.
  stopWaiting();
  exec();
}

void HMBatchMgr::signalBatchComplete(bool cancelled) {
  HMPluginMgr* modules = fSwitched ? HMPluginMgr::sharedInstance() : nullptr;
  if (modules && fCloseDocWhenDone) {
    // The photo opened for the steps goes without a question: its edits went into the presets.
    HMDocMgr* docs = HMDocMgr::sharedInstance();
    if (HMDoc* doc = docs->current()) {
      doc->setDocDirty(false);
      docs->close(0);
    }
  }
  fCloseDocWhenDone = false;
  QString back;
  if (modules) {
    // Read before setCurJob(nullptr), which may free the job holding this ID.
    back = fCurrent ? fCurrent->moduleID() : QString();
    if (back.isEmpty()) back = modules->curPluginID();
    if (back.isEmpty() && !(fCurrent && fCurrent->batchParams() && fCurrent->batchParams()->silentRun()))
      back = HMHostConfig::sharedInstance()->defaultHostPluginID();
  }
  setCurJob(nullptr);
  fParent = nullptr;
  if (modules) {
    if (!back.isEmpty() && back != modules->curPluginID()) {
      HMPluginSwitchInfo info(back);
      modules->switchToPluginID(info);
    }
    modules->setPluginsEnabled(true, -1);
  }
  fSwitched = false;
  // Emitted last, when the job is dropped and the modules are enabled again.
  emit batchComplete(cancelled);
}

void HMBatchMgr::externalCancel() {
  if (!fCurrent) return;
  fCurrent->externalCancel();
  // While a step is being edited no run is there to see the flag; leaving the module with Cancel
  // ends the batch through pluginDeactivated.
  if (fWaiting) HMPluginMgr::sharedInstance()->exitPlugin2(kKTZExitModeCancel, kSwitchPluginModeHost, false);
}

bool HMBatchMgr::cancelOverride(bool userCancelled) const {
  if (userCancelled) return true;
  HMBatchParams* params = fCurrent ? fCurrent->batchParams() : nullptr;
  // A silent run is reported as cancelled even when it finished, unless its destination is
  // kDestReplaceSource.
  return params && params->silentRun() && params->dest() != HMBatchParams::kDestReplaceSource;
}

int HMBatchMgr::openFolder(const QVQtPath& folder) {
  if (folder.isEmpty()) return 0;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(folder.path())) ? 0 : -1;
}
