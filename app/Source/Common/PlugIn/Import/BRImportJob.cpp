// The import job's set-up, per-item loop, download wait, errors, eject and clean-up.
#include "BRImportJob.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <cerrno>
#include <chrono>
#include <memory>
#include <vector>

#include "BRImportItem.h"
#include "BRImportJobItem.h"
#include "BRImportParams.h"
#include "BRImportSource.h"
#include "HMRenameRules.h"
#include "HMUtils.h"
#include "IBRImportSourceManager.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVFileMgr.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("BRImportJob", text); }

// The system's answer of a folder this user may not write in (or a read-only file system).
bool WriteRefused(int code) { return code == EACCES || code == EPERM || code == EROFS; }

}  // namespace

// ---- the listener ----

void BRImportJob::ImportListener::importerListenerCallback(const BRImporterItemContext& context) {
  if (context.kind != BRImporterItemContext::kTransferResult) return;
  std::lock_guard<std::mutex> hold(fLock);
  // An answer no one waits for any more (its wait ran out) is dropped.
  if (!fExpected.remove(context.key)) return;
  fArrived.insert(context.key, context);
  fDone.notify_all();
}

void BRImportJob::ImportListener::expect(const QVExploreKey& key) {
  std::lock_guard<std::mutex> hold(fLock);
  fArrived.remove(key);
  fExpected.insert(key);
}

void BRImportJob::ImportListener::forget(const QVExploreKey& key) {
  std::lock_guard<std::mutex> hold(fLock);
  fExpected.remove(key);
  fArrived.remove(key);
}

bool BRImportJob::ImportListener::take(const QVExploreKey& key, int ms, BRImporterItemContext* out) {
  std::unique_lock<std::mutex> hold(fLock);
  if (!fDone.wait_for(hold, std::chrono::milliseconds(ms), [&] { return fArrived.contains(key); })) {
    fExpected.remove(key);
    return false;
  }
  *out = fArrived.take(key);
  return true;
}

void BRImportJob::ImportListener::settle(int ms) {
  std::unique_lock<std::mutex> hold(fLock);
  fDone.wait_for(hold, std::chrono::milliseconds(ms), [this] { return fExpected.isEmpty(); });
  fExpected.clear();
  fArrived.clear();
}

// ---- the job ----

BRImportJob::BRImportJob() = default;

BRImportJob::~BRImportJob() {
  for (BRImportJobItem* item : fItems) item->Release();
  if (fListener) fListener->Release();
  if (fCatalogue) fCatalogue->Release();
  if (fParams) fParams->Release();
  if (fSourceManager) fSourceManager->Release();
}

void BRImportJob::setSourcesManager(IBRImportSourceManager* manager) {
  if (manager) manager->AddRef();
  if (fSourceManager) fSourceManager->Release();
  fSourceManager = manager;
}

void BRImportJob::setParams(BRImportParams* params) {
  if (params) params->AddRef();
  if (fParams) fParams->Release();
  fParams = params;
}

int BRImportJob::estimatedSize() { return fParams ? int(fParams->keysToImport.size()) : 0; }

QString BRImportJob::formatError(const QString& format, const BRImportJobItem* item) {
  return item ? format.arg(item->name) : QString();
}

QList<QVBackgroundTaskProgressError> BRImportJob::errors() const {
  QMutexLocker hold(&fErrorLock);
  return fErrors;
}

void BRImportJob::addError(const QString& message, int code, int severity) {
  {
    QMutexLocker hold(&fErrorLock);
    fErrors << QVBackgroundTaskProgressError{message, code, severity};
  }
  QVLogUTF8("Import: %s (%d)\n", message.toUtf8().constData(), code);
}

bool BRImportJob::cancelled() const { return progress() && QVProgressGetCancel(progress()); }

void BRImportJob::trace(const QString& line) const {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(line);
}

bool BRImportJob::preflight(QWidget* parent, QString& message) {
  message.clear();
  if (!fParams || fParams->keysToImport.isEmpty()) {
    message = Tr("No items to import are selected.");
    return false;
  }
  if (!QFileInfo(fParams->destinationPath.path()).isDir()) {
    message = Tr("The destination does not exist.");
    return false;
  }
  // Names that can never be folders are refused before anything is made: the new subfolder, and
  // each level the subfolder template gives (a photo of now stands in for the photos).
  QString subfolder;
  const int named = newSubfolderName(fParams->destinationNewSubfolder, &subfolder);
  if (named == 36) {
    message = Tr("The new subfolder's name is longer than 255 bytes.");
    return false;
  }
  if (named != 0) {
    message = Tr("\"%1\" cannot be the name of a folder.").arg(fParams->destinationNewSubfolder.trimmed());
    return false;
  }
  if (HMRenameRules* folders = fParams->generateSubfolders(); folders && folders->enabled()) {
    QVRef<BRImportJobItem> sample(new BRImportJobItem());
    sample->sourceName = QStringLiteral("IMG_0001.JPG");
    sample->sourceDate = QDateTime::currentDateTime();
    HMRenameEngine engine;
    HMRenameEngine::RenameEngineContext context;
    createRenameContext(sample.get(), context, QDateTime());
    QVQtPath relative;
    engine.processPath(folders->rename(), relative, context);
    for (const QString& level : relative.split()) {
      if (QFile::encodeName(level).size() > 255) {
        message = Tr("A folder the subfolder template makes has a name longer than 255 bytes.");
        return false;
      }
    }
  }
  if (fParams->backupEnable && !fParams->backupPath.isEmpty() && !QFileInfo(fParams->backupPath.path()).isDir()) {
    const QString text = Tr("The backup location %1 is not available. Do you want to continue?")
                             .arg(QFileInfo(fParams->backupPath.path()).fileName());
    if (ZarvoMessageBox::question(parent, Tr("Import Backup"), text) != ZarvoMessageBox::Yes) return false;
    fParams->backupEnable = false;
  }
  return true;
}

int BRImportJob::setup() {
  if (!fParams) return 1005;
  fListener = new ImportListener();
  if (fSourceManager && fParams->sourceFolder.isEmpty()) {
    if (fParams->deviceId.isEmpty()) return 1005;
    int rc = fSourceManager->openImportSession(fParams->deviceId);
    if (rc != 0) return rc;
    fSessionOpen = true;
    rc = fSourceManager->addImporterListener(fParams->deviceId, fListener);
    if (rc != 0) return rc;
    fListenerAdded = true;
    QList<QVExploreKey> keys;
    rc = fSourceManager->getAvailableItemsForImport(fParams->deviceId, keys);
    if (rc != 0) return rc;
    // Only what the dialog chose, in the session's order.
    QList<QVExploreKey> chosen;
    for (const QVExploreKey& key : keys)
      if (fParams->keysToImport.isEmpty() || fParams->keysToImport.contains(key)) chosen << key;
    fParams->keysToImport = chosen;
    QList<BRImportSource*> sources;
    fSourceManager->getImportSources(sources);
    for (BRImportSource* source : sources) {
      if (source->id == fParams->deviceId) fSourceRoot = source->path;
      source->Release();
    }
  }
  fCatalogue = QVExploreService::sharedInstanceAddRef();
  QString name;
  if (const int named = newSubfolderName(fParams->destinationNewSubfolder, &name); named != 0) return named;
  if (!name.isEmpty()) {
    QVQtPath destination(fParams->destinationPath.path() + QLatin1Char('/') + name, true);
    int rc = QVQtPathUtils::createFolder(destination);
    if (rc != 0) return rc;
    fParams->destinationPath = destination;
    if (fParams->backupEnable && !fParams->backupPath.isEmpty()) {
      QVQtPath backup(fParams->backupPath.path() + QLatin1Char('/') + name, true);
      rc = QVQtPathUtils::createFolder(backup);
      if (rc != 0) return rc;
      fParams->backupPath = backup;
    }
  }
  for (const QVExploreKey& key : fParams->keysToImport) {
    auto* item = new BRImportJobItem();
    item->key = key;
    item->destinationRoot = fParams->destinationPath;
    item->backupRoot = fParams->backupEnable ? fParams->backupPath : QVQtPath();
    if (fSourceManager) {
      if (BRImportItem* source = fSourceManager->getImportItemGivenKey(fParams->deviceId, key)) {
        item->sourceDate = source->creationDate;
        source->Release();
      }
    }
    fItems << item;
  }
  return 0;
}

int BRImportJob::cleanup() {
  int first = 0;
  removeWorkingFolders();
  if (fSourceManager && fParams) {
    if (fSessionOpen) {
      const int rc = fSourceManager->closeImportSession(fParams->deviceId);
      if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      if (first == 0) first = rc;
      fSessionOpen = false;
    }
    if (fListenerAdded) {
      const int rc = fSourceManager->removeImporterListener(fParams->deviceId);
      if (first == 0) first = rc;
      fListenerAdded = false;
    }
  }
  return first;
}

void BRImportJob::requestAhead(BRImportJobItem* item) {
  if (!fSourceManager || fAskedAhead.contains(item->key)) return;
  fListener->expect(item->key);
  const int rc = fSourceManager->requestImportItemAsynch(fParams->deviceId, item->key);
  if (rc != 0) fListener->forget(item->key);
  fAskedAhead.insert(item->key, rc);
}

int BRImportJob::downloadItem(BRImportJobItem* item) {
  if (!fSourceManager) return 0;
  int rc = 0;
  if (const auto asked = fAskedAhead.constFind(item->key); asked != fAskedAhead.cend()) {
    rc = asked.value();
    fAskedAhead.erase(asked);
  } else {
    fListener->expect(item->key);
    rc = fSourceManager->requestImportItemAsynch(fParams->deviceId, item->key);
    if (rc != 0) fListener->forget(item->key);
  }
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  BRImporterItemContext got;
  if (!fListener->take(item->key, fDownloadWaitLimit, &got)) return 1081;
  item->name = got.name;
  item->sourceName = got.name;
  if (got.error != 0) return got.error;
  item->sourcePath = got.path;
  item->sourceIsPrivateCopy = got.privateCopy;
  if (!item->sourcePath.isEmpty() && !fSourceRoot.isEmpty()) fEjectVolume = fSourceRoot;
  return 0;
}

int BRImportJob::newSubfolderName(const QString& given, QString* name) {
  name->clear();
  const QString subfolder = given.trimmed();
  if (subfolder.isEmpty()) return 0;
  // One folder level of a legal name, never a path.
  QVQtCF::Ref<CFStringRef> raw(QVQtCF::createString(subfolder));
  QVQtCF::Ref<CFStringRef> legal(QVFileMgrCreateLegalFileName(raw.get()));
  const QString legalName = QVQtCF::toQString(legal.get());
  if (legalName.isEmpty() || legalName == QLatin1String(".") || legalName == QLatin1String("..")) return 1001;
  if (QFile::encodeName(legalName).size() > 255) return 36;
  *name = legalName;
  return 0;
}

bool BRImportJob::sourceOnline() const {
  return fSourceRoot.isEmpty() || QFileInfo(fSourceRoot.path()).isDir();
}

bool BRImportJob::sourceLost(const QVQtPath& from) const {
  if (!sourceOnline()) return true;
  if (from.isEmpty() || QFileInfo::exists(from.path())) return false;
  return !QFileInfo(QFileInfo(from.path()).path()).isDir();
}

void BRImportJob::sourceLostError(const QVQtPath& from) {
  if (fSourceLostSaid) return;
  fSourceLostSaid = true;
  if (!sourceOnline() || from.isEmpty())
    addError(Tr("The volume %1 has gone offline.").arg(fSourceRoot.path()), 1050, 3);
  else
    addError(Tr("The folder %1 of the import source has gone.").arg(QFileInfo(from.path()).path()), 1050, 3);
}

int BRImportJob::itemFailed(BRImportJobItem* item, int code, const char* message, int severity) {
  item->result = code;
  addError(formatError(Tr(message), item), code, severity);
  return kNextItem;
}

bool BRImportJob::sourceIsDevice() const {
  return fParams && fSourceRoot.isEmpty() && fParams->sourceFolder.isEmpty() && !fParams->deviceName.isEmpty();
}

int BRImportJob::fetchItem(BRImportJobItem* item, qint64 pending) {
  int rc = downloadItem(item);
  const bool device = sourceIsDevice();
  if (rc == 1080) {
    addError(device ? Tr("The device %1 was disconnected.").arg(fParams->deviceName)
                    : Tr("It appears the Import source has gone offline."),
             1080, 3);
    return 1080;
  }
  if (rc == 1081 && device) {
    addError(Tr("The device %1 is not responding.").arg(fParams->deviceName), 1081, 3);
    return 1081;
  }
  if (rc != 0) {
    if (++fDownloadFailures <= fDownloadFailureLimit) return itemFailed(item, rc, "Error downloading item %1.", 2);
    addError(Tr("It appears the Smart Import source has gone offline."), 1080, 3);
    return 1080;
  }
  fDownloadFailures = 0;
  if (item->sourcePath.isEmpty()) return itemFailed(item, 1005, "Error copying %1 to temp location.", 2);
  rc = sourceLost(item->sourcePath)
           ? 1050
           : reserveWorkingFile(item->sourcePath, item->destinationRoot, item->getSize(), pending, item->workingPath);
  if (rc == 1050) sourceLostError(item->sourcePath);
  if (rc == 1079) addError(Tr("Destination %1 is out of space.").arg(item->destinationRoot.path()), 1079, 3);
  if (rc == 1050 || rc == 1079) return rc;
  if (rc != 0) return itemFailed(item, rc, "Error copying %1 to temp location.", 2);
  return 0;
}

int BRImportJob::describeItem(BRImportJobItem* item) {
  int rc = 0;
  if ((rc = extractMetadata(item)) != 0)
    rc = itemFailed(item, rc, "Error extracting metadata for item %1.", 2);
  else if ((rc = assignMetadata(item)) != 0)
    rc = itemFailed(item, rc, "Error assigning metadata for item %1.", 2);
  else if ((rc = generateDestinationPath(item)) != 0)
    rc = itemFailed(item, rc, "Error generating destination path for item %1.", 2);
  else if ((rc = generateName(item)) != 0)
    rc = itemFailed(item, rc, "Error generating name for item %1.", 2);
  if (rc != 0) {
    // Only the working file goes: its folder serves the items after it.
    QFile::remove(item->workingPath.path());
    return kNextItem;
  }
  return 0;
}

int BRImportJob::finishItem(BRImportJobItem* item) {
  // Out of space (1079) the step has recorded its own error. A folder that refuses this user
  // refuses every photo after this one too: the import stops with one message that says why.
  int rc = saveToDestination(item);
  if (rc == 1079) return rc;
  if (WriteRefused(rc)) {
    addError(Tr("The import destination %1 is not writeable.").arg(item->destinationRoot.path()), rc, 3);
    return rc;
  }
  if (rc != 0) return itemFailed(item, rc, "Error saving %1 to destination.", 3);
  if ((rc = saveToBackup(item)) == 1079) return rc;
  if (WriteRefused(rc)) {
    addError(Tr("The backup folder %1 is not writeable.").arg(item->backupRoot.path()), rc, 3);
    return rc;
  }
  if (rc != 0) return itemFailed(item, rc, "Error saving %1 to backup.", 3);
  item->result = 0;
  ++fImportedCount;
  trace(QStringLiteral("import: item 0 %1").arg(item->destination.path()));
  if (fSourceManager && !item->sourceName.isEmpty() && item->sourceDate.isValid())
    fSourceManager->setAlreadyImported(item->sourceName, item->sourceDate);
  return 0;
}

int BRImportJob::placeBatch(const QList<BRImportJobItem*>& items, const std::vector<int>& codes) {
  // First every item's metadata, folders and name, then the renames: the batch's folders are all
  // there before its first file arrives in one (a browse that lists the destination then sees
  // them together).
  int stop = 0;
  QList<BRImportJobItem*> described;
  for (int i = 0; i < items.size() && stop == 0; ++i) {
    BRImportJobItem* item = items[i];
    const int copied = codes[size_t(i)];
    if (copied == 1050 || copied == 1079) {
      if (copied == 1050) sourceLostError(item->sourcePath);
      if (copied == 1079) addError(Tr("Destination %1 is out of space.").arg(item->destinationRoot.path()), 1079, 3);
      item->result = copied;
      stop = copied;
    } else if (copied != 0) {
      item->workingPath = QVQtPath();
      // A copy the cancel stopped is no failure of its item.
      if (copied == 1007)
        item->result = copied;
      else
        itemFailed(item, copied, "Error copying %1 to temp location.", 2);
    } else if (describeItem(item) == 0) {
      described << item;
    }
  }
  for (BRImportJobItem* item : std::as_const(described)) {
    const int done = finishItem(item);
    if (done > 0) {
      item->result = done;
      return done;
    }
  }
  return stop;
}

void BRImportJob::run() {
  QElapsedTimer timer;
  timer.start();
  int rc = setup();
  bool stopped = rc != 0;
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  if (rc != 0) fStopCode = rc;
  HMRenameRules* rules = fParams ? fParams->renameRules() : nullptr;
  if (!stopped) {
    if (progress()) {
      QVQtCF::Ref<CFStringRef> stage(QVQtCF::createString(Tr("Importing Items")));
      QVProgressDoProgressBeginStage(progress(), 0, stage.get(), int32_t(fItems.size()));
    }
    if (rules->enabled()) fNameEngine.mSequence.store(rules->sequenceStart());
    fNameEngine.mTotal = int(fItems.size());
  }
  // Items go in batches: each fetched and given its working name, the batch's copies made and
  // synced several at once while the batch before it is placed, then each of its items in turn
  // named, placed, catalogued and backed up. A stop ends the run after the items before it are
  // placed; what a stop left unplaced goes with the working folder at the clean-up.
  QList<BRImportJobItem*> batch;
  qint64 batchBytes = 0;
  std::unique_ptr<CopyRun> copied;  // a batch whose copies have ended, not placed yet
  const auto placeCopied = [&]() -> int {
    if (!copied) return 0;
    const int stop = placeBatch(copied->items, copied->codes);
    copied.reset();
    return stop;
  };
  // Starts the batch's copies, places the batch before it meanwhile and waits for the copies: 0
  // or the code that stopped the placing (the batch copied is then left unplaced).
  const auto copyBatch = [&]() -> int {
    std::unique_ptr<CopyRun> copying = startCopies(batch);
    batch.clear();
    batchBytes = 0;
    const int stop = placeCopied();
    finishCopies(*copying);
    if (stop == 0) copied = std::move(copying);
    return stop;
  };
  for (int i = 0; !stopped && i < fItems.size(); ++i) {
    BRImportJobItem* item = fItems[i];
    if (cancelled()) {
      stopped = true;
      break;
    }
    if (progress()) QVProgressDoProgressUpdateStage(progress(), fImportedCount);
    // The batch's earlier items are still to be written; the batches before it are on the disk.
    rc = fetchItem(item, batchBytes);
    if (rc == 0) {
      batch << item;
      batchBytes += item->getSize();
    }
    const bool last = i + 1 == fItems.size();
    int stop = rc > 0 ? rc : 0;
    if (stop != 0) item->result = stop;
    const bool ending = stop != 0 || last || cancelled();
    // A camera sends one file at a time, each only when asked: the next batch's are asked for
    // now, so that they travel while this batch is copied and the one before it placed.
    if (!ending && sourceIsDevice() && (batch.size() >= kSyncBatchItems || batchBytes >= kSyncBatchBytes))
      for (int next = i + 1; next < fItems.size() && next <= i + kSyncBatchItems; ++next) requestAhead(fItems[next]);
    if (ending || batch.size() >= kSyncBatchItems || batchBytes >= kSyncBatchBytes) {
      int placed = copyBatch();
      // At the end the batch just copied is placed too.
      if (placed == 0 && ending) placed = placeCopied();
      if (stop == 0) stop = placed;
    }
    if (stop > 0) {
      fStopCode = stop;
      stopped = true;
    }
  }
  // A cancel seen at the top of the loop: what was fetched and copied before it is placed.
  if (!batch.isEmpty()) copyBatch();
  placeCopied();
  if (cancelled()) stopped = true;
  // The card goes out when the import went to its end, whatever its last item did.
  if (!stopped && fParams && fParams->ejectWhenDone && !fEjectVolume.isEmpty() && fSourceManager) {
    if (!fSourceManager->ejectVolume(fEjectVolume))
      addError(Tr("Could not eject the device %1.").arg(fEjectVolume.path()), 0, 2);
  }
  // Transfers asked for ahead and never taken (the import stopped) end before the session closes;
  // a camera that stopped answering is not waited for again.
  if (!fAskedAhead.isEmpty()) {
    fListener->settle(fStopCode == 1081 || fStopCode == 1080 ? 0 : fDownloadWaitLimit);
    fAskedAhead.clear();
  }
  rc = cleanup();
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  if (progress()) QVProgressDoProgressEndStage(progress());
  trace(QStringLiteral("import: ended %1 %2 imported %3 errors %4 ms")
            .arg(fStopCode)
            .arg(fImportedCount)
            .arg(errors().size())
            .arg(timer.elapsed()));
}
