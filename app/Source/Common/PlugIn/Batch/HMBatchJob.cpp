// A batch run: the tree prepared, then processed into the destination with its counts kept.
#include "HMBatchJob.h"

#include <QElapsedTimer>

#include "HMBatchFolderProcessor.h"
#include "HMBatchResult.h"
#include "HMBatchSource.h"
#include "HMBatchStep.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMOpenInfo.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "HMUtils.h"
#include "KTZPluginInterface.h"
#include "QVCoreDocExporter.h"
#include "QVLog.h"

HMBatchJob::~HMBatchJob() {
  setBatchParams(nullptr);
  if (fRoot) fRoot->Release();
}

void HMBatchJob::setBatchParams(HMBatchParams* params) {
  if (params) params->AddRef();
  if (fParams) fParams->Release();
  fParams = params;
}

int HMBatchJob::prepare() {
  if (!fParams) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  HMBatchFolderProcessor processor;
  HMBatchEntry* root = nullptr;
  int count = 0;
  const int err = processor.prepare(fParams, root, count);
  if (fRoot) fRoot->Release();
  fRoot = root;
  fFileCount = count;
  fNotListed = processor.notProcessed();
  if (err == 0) takeSourcePixels();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("batch: found %1 files").arg(count));
  return err;
}

void HMBatchJob::takeSourcePixels() {
  HMBatchSource* source = fParams->source();
  if (!source) return;
  // An open document: a copy of its content now, so that the batch's threads never touch it.
  if (HMDoc* doc = source->sourceDoc(); doc && !source->nativeDoc()) {
    if (QVDocRef copy = doc->deepCopy()) {
      source->setNativeDoc(copy);
      QVDocRelease(copy);
    } else {
      QVLogUTF8("Batch: the open document could not be copied.\n");
      QV_LOG_EVENT(1026);
    }
  }
  // The photo a module shows: its picture as it stands (unsaved edits too) for that file.
  KTZPluginInterface* plugin = source->pluginInterface();
  if (!plugin || source->nativeDoc()) return;
  QVExploreKey key;
  QVQtPath path;
  if (plugin->inputFilePath(key, path) != 0 || (!key.isValid() && path.isEmpty())) return;
  QVImageRef image = nullptr;
  QVColorProfileRef profile = nullptr;
  _QVSize size{0, 0};
  int err = plugin->createCompositeImage(false, &image, &profile, size, nullptr);
  QVDocRef flat = nullptr;
  if (err == 0 && image) {
    HMDoc* shown = HMDocMgr::sharedInstance()->current();
    err = QVCoreDocExporter::createQVDoc(image, profile, shown && shown->nativeDoc() ? QVDocGetMetaData(shown->nativeDoc())
                                                                                    : nullptr,
                                         flat);
  }
  if (image) QVImageRelease(image);
  if (profile) QVColorProfileRelease(profile);
  // A module that gives no picture leaves its file to be read from the disk.
  if (err == 1025) return;
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  source->setHostDoc(flat, key, path, err);
  if (flat) QVDocRelease(flat);
}

int HMBatchJob::editStep() const {
  int most = 0;
  for (size_t i = 0; fParams && i < fParams->stepCount(); ++i) most = std::max(most, fParams->stepAt(i)->editStep());
  return most;
}

bool HMBatchJob::runStep(int index) {
  HMBatchStep* step = fParams ? fParams->stepAt(size_t(index)) : nullptr;
  if (!step) return false;
  HMPluginSwitchInfo info(step->pluginID());
  info.setPreset(step->preset());
  bool opened = true;
  if (index == 0) {
    if (HMBatchEntry* first = fRoot ? fRoot->firstFile() : nullptr) {
      HMOpenInfo open(first->info() ? first->info()->path() : first->fullPath());
      open.setActionNoUI(1);
      open.pluginID = step->pluginID();
      opened = HMDocMgr::sharedInstance()->loadDocs(open) > 0;
    }
  }
  // Without its photo the module has nothing to edit: the run ends where it was.
  if (opened) HMPluginMgr::sharedInstance()->switchToPluginID(info);
  return opened;
}

namespace {
// The job's cancel request as the progress's cancel answer.
int BatchJobProgress(QVProgressRef progress, QVProgressCmdType /*command*/) {
  auto* job = static_cast<HMBatchJob*>(QVProgressGetContext(progress));
  if (job && job->cancelRequested()) QVProgressSetCancel(progress, true);
  return job && job->cancelRequested() ? 1007 : 0;
}
}  // namespace

int HMBatchJob::run(QVProgressRef progress) {
  if (!fParams || !fRoot) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QElapsedTimer clock;
  clock.start();
  // Without a window's progress the job's own carries its cancel request.
  QVProgressRef own = nullptr;
  if (!progress) {
    own = QVProgressCreate();
    QVProgressSetCB(own, &BatchJobProgress, this);
    progress = own;
  }
  HMBatchFolderProcessor processor;
  processor.setTotal(fFileCount);
  if (fParams->threads() > 0) processor.setThreads(fParams->threads());
  // Into the destination folder, or beside each source file (an empty destination).
  const QVQtPath destination = fParams->dest() == HMBatchParams::kDestFolder ? fParams->makeDestPath() : QVQtPath();
  int err = processor.processFolder(fParams, fRoot, destination, progress);
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  if (own) QVProgressRelease(own);
  if (!fParams->batchResult()) {
    QVRef<HMBatchResult> made(new HMBatchResult());
    fParams->setBatchResult(made.get());
  }
  HMBatchResult* result = fParams->batchResult();
  result->outputFiles = processor.writtenFiles();
  result->result = err;
  result->failedCount = processor.failed();
  result->failures.clear();
  for (const HMBatchFolderProcessor::FileOutcome& failure : processor.failures())
    result->failures.append({failure.source, failure.code});
  result->found = fFileCount + fNotListed;
  result->completed = processor.completed();
  result->skipped = processor.skipped();
  result->notProcessed = processor.notProcessed() + fNotListed;
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("batch: done %1 %2 %3 %4 ms")
                                             .arg(result->found)
                                             .arg(processor.completed())
                                             .arg(processor.failed())
                                             .arg(clock.elapsed()));
  return err;
}
