// The batch's walk: the tree gathered, the destination folders made as the source's are met,
// the names' turns handed out in walk order, and the files rendered side by side by as many
// workers as the threads and the memory budget allow.
#include "HMBatchFolderProcessor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <condition_variable>
#include <thread>
#include <vector>

#include "HMBatchFileLoader.h"
#include "HMBatchParams.h"
#include "HMBatchSource.h"
#include "HMBatchStep.h"
#include "HMConstants.h"
#include "HMUtils.h"
#include "KTZPreset.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVQtCF.h"

namespace {

QString FolderProcessorTr(const char* text) { return QCoreApplication::translate("HMBatchFolderProcessor", text); }

}  // namespace

HMBatchFolderProcessor::HMBatchFolderProcessor() : fThreads(std::max(1, int(QVProcessGetNumProcessors()))) {
  // The batch's outputs are new photos of the catalogue, as an export's are.
  fRunner.catalogueOutput = true;
}

HMBatchFolderProcessor::~HMBatchFolderProcessor() { setFileToSkip(nullptr); }

void HMBatchFolderProcessor::setFileToSkip(HMBatchEntry* entry) {
  if (entry) entry->AddRef();
  if (fFileToSkip) fFileToSkip->Release();
  fFileToSkip = entry;
}

QString HMBatchFolderProcessor::progressTitle(const QString& name, int current, int total) {
  return FolderProcessorTr("(%2 of %3) %1").arg(name).arg(current).arg(total);
}

HMBatchStep* HMBatchFolderProcessor::processPluginPresent(HMBatchParams* params) {
  return params ? params->getStep(HMConstants::kQVKTZPluginIDProcess) : nullptr;
}

int HMBatchFolderProcessor::prepare(HMBatchParams* params, HMBatchEntry*& outRoot, int& outCount) {
  outRoot = nullptr;
  outCount = 0;
  if (!params) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  HMBatchFileLoader loader;
  // The batch never reads its own output: a destination inside the source tree is not listed.
  const QVQtPath destination = params->makeDestPath();
  if (!destination.isEmpty()) loader.setExcludedFolders({QFileInfo(destination.path()).absoluteFilePath()});
  int err = 0;
  HMBatchSource* source = params->source();
  if (source && source->pluginInterface()) {
    // The module's shown photo, unless several files were handed over with it.
    if (source->fileList().size() < 2) err = loader.loadFileFromPlugin(source->pluginInterface());
    if (err == 0 && loader.fileCount() == 0)
      err = loader.loadFilesFolders(source->fileList(), params->includeSubfolders());
  } else if (source && source->sourceDoc()) {
    err = loader.loadFileFromDoc(source->sourceDoc());
  } else if (source && !source->fileList().isEmpty()) {
    err = loader.loadFilesFolders(source->fileList(), params->includeSubfolders());
  } else {
    err = loader.load(params->sourcePath(), params->includeSubfolders());
  }
  if (err != 0) return err;
  fNotProcessed += loader.filesLeftOut();
  if (loader.root()) {
    loader.root()->AddRef();
    outRoot = loader.root();
  }
  outCount = loader.fileCount();
  return 0;
}

int HMBatchFolderProcessor::planFolder(HMBatchParams* params, HMBatchEntry* folder, const QString& destination,
                                       QList<Task>& tasks) {
  bool hasFiles = false;
  for (HMBatchEntry* child : folder->children())
    if (child->kind() == HMBatchEntry::kFile) hasFiles = true;
  // An empty folder makes no destination folder; one level is made, under a parent that is there.
  if (hasFiles && !destination.isEmpty() && !QFileInfo(destination).isDir() && !QDir().mkdir(destination)) {
    QVLogUTF8("Batch: the folder %s cannot be made.\n", destination.toUtf8().constData());
    QV_LOG_EVENT(-1);
    return -1;
  }
  for (HMBatchEntry* child : folder->children()) {
    if (child->kind() == HMBatchEntry::kFolder) {
      QString into = destination;
      if (params->matchSourceFolders() && !destination.isEmpty()) {
        // A folder's name is checked as a file's is: one legal name, inside the destination.
        const QString name = HMRenameEngine::normalizeFilename(child->name());
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.toUtf8().size() > 255)
          continue;
        into = QDir(destination).filePath(name);
      }
      if (int err = planFolder(params, child, into, tasks)) return err;
    } else if (child->kind() == HMBatchEntry::kFile) {
      tasks.append(Task{child, destination, int(tasks.size())});
    }
  }
  return 0;
}

void HMBatchFolderProcessor::finishFile(HMBatchEntry* file, const FileOutcome& outcome) {
  {
    std::lock_guard<std::mutex> hold(fLock);
    if (outcome.code == 1007) {
      ++fNotProcessed;
    } else if (outcome.code != 0) {
      ++fFailed;
      fFailures.append(outcome);
      // The log keeps every failed file with its code, for the summary's Show Log.
      QVLogUTF8("Batch: %s failed with error %d.\n", outcome.source.toUtf8().constData(), outcome.code);
    } else {
      ++fCompleted;
      if (outcome.skipped) ++fSkipped;
      if (!outcome.written.isEmpty()) fWritten.append(QVQtPath(outcome.written));
    }
  }
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        outcome.code == 0 ? QStringLiteral("batch: file %1 -> %2").arg(outcome.source, outcome.written)
                          : QStringLiteral("batch: file %1 -> failed %2").arg(outcome.source).arg(outcome.code));
  if (fDone) fDone(file, outcome);
}

int HMBatchFolderProcessor::processFolder(HMBatchParams* params, HMBatchEntry* folder, const QVQtPath& destination,
                                          QVProgressRef progress) {
  if (!params || !folder) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QList<Task> tasks;
  if (int err = planFolder(params, folder, destination.path(), tasks)) return err;
  // The older watermark module's step: its logo stamped on each flat render before the write.
  if (HMBatchStep* watermark = params->getStep(HMConstants::kQVKTZPluginIDDovraWatermark);
      watermark && watermark->preset() && !watermark->preset()->info().isEmpty()) {
    QVRef<KTZPreset> preset = QVRef<KTZPreset>::Retain(watermark->preset());
    fRunner.documentStep = [preset](QVDocRef& flat) { return stampWatermark(preset.get(), flat); };
  }
  if (fTotal <= 0) fTotal = int(tasks.size());
  if (progress) {
    QVQtCF::Ref<CFStringRef> stage(QVQtCF::createString(FolderProcessorTr("Processing")));
    QVProgressDoProgressBeginStage(progress, 0, stage.get(), int32_t(tasks.size()));
  }
  // Workers take the files in walk order; a file starts once its estimated peak fits beside
  // those in flight (the first always starts), so memory stays within the runner's budget.
  const int64_t budget = HMExportRunner::memoryBudget();
  const _QVSize box = params->longEdge() > 0 ? _QVSize{params->longEdge(), params->longEdge()} : _QVSize{0, 0};
  std::mutex queueLock;
  std::condition_variable room;
  int next = 0, done = 0;
  int64_t inFlight = 0;
  bool cancelled = false;
  auto worker = [&]() {
    for (;;) {
      int index = -1;
      int64_t cost = 0;
      {
        std::unique_lock<std::mutex> hold(queueLock);
        if (next >= tasks.size() || cancelled) return;
        index = next++;
        const QFileInfo source(tasks[index].file->fullPath().path());
        // A JPEG's pixels are about a tenth of its bytes' count times three; other files are
        // taken at their size as pixels (a raw's are about that).
        const int64_t pixels =
            std::max<int64_t>(1, source.size() * (source.suffix().compare("jpg", Qt::CaseInsensitive) == 0 ? 4 : 1));
        cost = HMExportRunner::estimatedPeakBytes(pixels, box);
        room.wait(hold, [&] { return cancelled || inFlight == 0 || budget < 0 || inFlight + cost <= budget; });
        if (cancelled) {
          --next;
          return;
        }
        inFlight += cost;
      }
      const Task& task = tasks[index];
      FileOutcome outcome;
      if (fFileToSkip && task.file == fFileToSkip) {
        outcome.source = task.file->fullPath().path();
        outcome.skipped = true;
      } else {
        outcome = processFile(params, task.file, task.folder, task.turn, progress);
      }
      finishFile(task.file, outcome);
      std::lock_guard<std::mutex> hold(queueLock);
      inFlight -= cost;
      ++done;
      if (progress) {
        QVQtCF::Ref<CFStringRef> title(
            QVQtCF::createString(progressTitle(task.file->fullName(), std::min(done + 1, int(tasks.size())), fTotal)));
        QVProgressSetTitle(progress, title.get());
        if (QVProgressDoProgressUpdateStage(progress, done) == 1007 || QVProgressGetCancel(progress)) cancelled = true;
      }
      room.notify_all();
    }
  };
  const int workers = std::max(1, std::min(fThreads, int(tasks.size())));
  std::vector<std::thread> pool;
  for (int i = 1; i < workers; ++i) pool.emplace_back(worker);
  worker();
  for (std::thread& thread : pool) thread.join();
  // Files never started are told as not processed.
  for (int i = next; i < tasks.size(); ++i) {
    FileOutcome outcome;
    outcome.source = tasks[i].file->fullPath().path();
    outcome.code = 1007;
    finishFile(tasks[i].file, outcome);
  }
  return cancelled ? 1007 : 0;
}
