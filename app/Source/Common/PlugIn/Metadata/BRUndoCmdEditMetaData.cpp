// The metadata edit commands: the writes on a worker of their own under the progress window (or
// right here for one key), the old values kept per key, the grid told which cells to rebuild.
#include "BRUndoCmdEditMetaData.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSet>

#include "BRGridControllerBase.h"
#include "BRUndoCmdGetMetaData.h"
#include "HMUtils.h"
#include "IBRController.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVExploreSession.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVQtBrowseUtils.h"
#include "QVQtPath.h"
#include "ZarvoBrowserOpenParams.h"
#include "ZarvoProgressMgr.h"

const char* const BRUndoCmdEditMetaData::kRedoSource = "BRUndoCmdEditMetaDataRedo";
const char* const BRUndoCmdEditMetaData::kUndoSource = "BRUndoCmdEditMetaDataUndo";
const char* const BRUndoCmdEditMetaData::kFolderSource = "BRUndoCmdEditMetaData";

namespace {

void EditMetaDataLog(int code, int line) {
  if (code != 0 && code != 1007) QVLogEvent(code, "BRUndoCmdEditMetaData", line);
}

bool EditMetaDataIsMedia(int32_t type) {
  return QVExploreService::isPhotoAnalog(type) || QVExploreService::isVideoAnalog(type);
}

// The catalogue's label number of a label name: 1 to 5 in the order of the supported colours, 0
// for no label ("" or "None"); -1 for a name that is none of them.
int EditMetaDataLabelNumber(const QString& name) {
  if (name.isEmpty() || name == QLatin1String("None")) return 0;
  const auto colors = QVQtBrowseUtils::supportedColorList();
  for (int i = 0; i < colors.size(); ++i)
    if (colors.at(i).first == name) return i + 1;
  return -1;
}

// The size of a record's stored form.
qsizetype EditMetaDataRecordBytes(const QVExploreMetadataProperties* record) {
  if (!record) return 0;
  QVExploreMetadataLocker lock(record);
  return QJsonDocument(record->toJson(true)).toJson(QJsonDocument::Compact).size();
}

bool EditMetaDataIsMark(BREditMetaDataType type) {
  return type == BREditMetaDataTypeRating || type == BREditMetaDataTypeLabel || type == BREditMetaDataTypeUserFlag;
}

// The record's marks and capture date back onto the item (what the catalogue stores as marks),
// the record as the item's metadata. 1005 for a label name the catalogue has no number for.
int EditMetaDataGiveItemFields(QVExploreMetadataProperties* record, QVExploreMediaItem* media) {
  // The item's lock before the record's, as everywhere an item and its record are held.
  QVExploreItemLocker itemLock(media);
  QVExploreMetadataLocker lock(record);
  const int label = record->hasLabel() ? EditMetaDataLabelNumber(record->label()) : 0;
  if (label < 0) return 1005;
  if (record->hasRating()) media->setRating(record->rating());
  media->setLabel(label);
  const int flag = record->hasUserFlag() ? record->userFlag() & 6 : 0;
  media->setUserFlags((media->userFlags() & ~6) | flag);
  // The record took the item's date: a date not present is one taken away (an undo's).
  media->setCaptureDate(record->hasCaptureDate() ? record->captureDate() : QDateTime());
  media->setMetadata(record->toJson(true));
  return 0;
}

}  // namespace

BRUndoCmdEditMetaData::BRUndoCmdEditMetaData(IBRController* controller, BRGridControllerBase* grid,
                                             const QList<QVExploreKey>& keys, const BREditMetaDataMsg& change)
    : fController(controller),
      fGrid(grid),
      fService(QVExploreService::sharedInstanceAddRef()),
      fKeys(keys),
      fChange(change) {
  setText(QCoreApplication::translate("BRUndoCmdEditMetaData", "Edit Metadata"));
}

BRUndoCmdEditMetaData::BRUndoCmdEditMetaData(IBRController* controller, BRGridControllerBase* grid,
                                             const QList<QVExploreKey>& keys)
    : BRUndoCmdEditMetaData(controller, grid, keys, BREditMetaDataMsg()) {}

BRUndoCmdEditMetaData::~BRUndoCmdEditMetaData() {
  wait();
  if (fService) fService->Release();
}

int32_t BRUndoCmdEditMetaData::updateOptions() const {
  // Marks only touch the marks' columns; nothing here writes into the photo's own file.
  return EditMetaDataIsMark(fChange.metaDataType()) ? QVExploreService::kUpdateMarksOnly : 0;
}

bool BRUndoCmdEditMetaData::preflight() {
  if (!QVProcessGetSandboxed() || fKeys.isEmpty()) return true;
  for (const QVExploreKey& key : fKeys) {
    QVQtPath path;
    if (!fService || fService->pathFromKey(key, &path) != 0 || !QFileInfo::exists(path.path())) return false;
    if (HMUtils::isPathWriteable(path)) continue;
    return false;
  }
  return true;
}

void BRUndoCmdEditMetaData::runWithProgress(bool cancellable) {
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  progress->setTitle(text());
  fProgressId = progress->beginProgress(QApplication::activeWindow(), 0);
  progress->setCancelEnabled(cancellable);
  progress->beginStage(0, QCoreApplication::translate("BRUndoCmdEditMetaData", "Saving Metadata"), int(fKeys.size()));
  fProgress = progress->copyCurrentProgress();
  start(QThread::InheritPriority);
  progress->runProgress(fProgressId);
  progress->endProgress(fProgressId);
  wait();
  if (fProgress) QVProgressRelease(fProgress);
  fProgress = nullptr;
  fProgressId = 0;
}

void BRUndoCmdEditMetaData::redo() {
  if (fSkipNextRedo) {
    fSkipNextRedo = false;
    return;
  }
  fIsRedo = true;
  QElapsedTimer clock;
  clock.start();
  if (fKeys.size() < 2)
    run();
  else
    runWithProgress(true);
  if (fResult != 0) return;
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("metadata: edit done %1 %2 items %3 ms")
                                             .arg(int(fChange.metaDataType()))
                                             .arg(fKeys.size())
                                             .arg(clock.elapsed()));
  if (redoCallback) redoCallback();
  if (fController && fNeedsReinit) {
    ZarvoBrowserOpenParams_t params;
    params.scrollToMostSelected = fKeys.contains(fController->mostSelectedKey());
    fController->refreshView(params);
  } else if (fNeedsResort && fGrid) {
    fGrid->resort();
  }
  if (fController) fController->updateMetadataEditPane();
}

void BRUndoCmdEditMetaData::undo() {
  fIsRedo = false;
  if (fKeys.size() < 2)
    run();
  else
    runWithProgress(false);
  if (HMUtils::startupTraceEnabled() && fResult == 0)
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("metadata: edit undone %1 %2 items").arg(int(fChange.metaDataType())).arg(fKeys.size()));
  if (fNeedsReinit && fController)
    fController->refreshView();
  else if (fNeedsResort && fGrid)
    fGrid->resort();
  if (undoCallback) undoCallback();
  if (fController) fController->updateMetadataEditPane();
}

void BRUndoCmdEditMetaData::run() {
  ZarvoProgressMgr* progress = fProgressId ? ZarvoProgressMgr::sharedInstance() : nullptr;
  fResult = fIsRedo ? runRedo(fService, progress) : runUndo(fService, progress);
  if (fProgressId) ZarvoProgressMgr::sharedInstance()->endProgress(fProgressId);
}

int BRUndoCmdEditMetaData::writeItem(QVExploreService* service, QVExploreBaseItem* item, bool redo, void* session) {
  auto* media = static_cast<QVExploreMediaItem*>(item);
  if (!redo && !fUndoMap.contains(item->key())) return 0;
  QVExploreMetadataProperties* record = BREditMetaDataMsg::itemRecordCopy(media);
  int rc = redo ? changeMetadata(item->key(), record) : restoreMetadata(item->key(), record);
  if (rc == 0) rc = EditMetaDataGiveItemFields(record, media);
  record->Release();
  if (rc == 0 && !redo)
    if (const QJsonObject* stored = storedRecordBefore(item->key())) {
      QVExploreItemLocker itemLock(media);
      media->setMetadata(*stored);
    }
  if (rc == 0)
    rc = service->update(item, updateOptions(), session, QString::fromLatin1(redo ? kRedoSource : kUndoSource));
  return rc;
}

int BRUndoCmdEditMetaData::runKeys(QVExploreService* service, bool redo, bool* cancelled) {
  fNeedsReinit = false;
  fNeedsResort = false;
  if (!service) return 1063;
  // Several photos' writes go into one write session, committed once at the end (what was
  // written before a cancel or a failure included, as each write stood before).
  QVExploreSession* session = fKeys.size() >= 2 ? service->makeSession(true) : nullptr;
  int rc = 0;
  for (int i = 0; i < fKeys.size() && !*cancelled; ++i) {
    if (redo && beforeEachWriteForTesting) beforeEachWriteForTesting(i);
    QVExploreBaseItem* item = nullptr;
    rc = service->readCopy(fKeys.at(i), QVExploreService::kReadMetadata, &item);
    if (!item && (rc == 0 || rc == 1016)) {
      // The item is gone: the others are still edited.
      if (redo) QVLogEvent(1016, "BRUndoCmdEditMetaData", __LINE__);
      rc = 0;
      continue;
    }
    if (rc == 0) {
      const int32_t type = item->type();
      const bool container = type == kExploreItemFolder || type == kExploreItemAlbum || type == kExploreItemSmartAlbum;
      if (EditMetaDataIsMedia(type))
        rc = writeItem(service, item, redo, session);
      else if (redo && container && fChange.metaDataType() == BREditMetaDataTypeLabel)
        rc = changeFolderDisplayColor(item, fChange, false);
      else if (!redo && container && fUndoMap.contains(item->key()))
        rc = changeFolderDisplayColor(item, fUndoMap.value(item->key()), true);
    }
    if (item) item->Release();
    if (rc != 0) {
      EditMetaDataLog(rc, __LINE__);
      break;
    }
    if (redo && fProgress && QVProgressDoProgressUpdateStage(fProgress, i) == 1007) *cancelled = true;
  }
  if (session) {
    const int committed = session->commit();
    EditMetaDataLog(committed, __LINE__);
    if (rc == 0 && committed != 1005) rc = committed;
    session->Release();
  }
  if (rc == 0) {
    manageGrid();
    if (fGrid)
      for (const QVExploreKey& key : fKeys) fGrid->scheduleBrowserItemMetaDataUpdate(key);
  }
  return rc;
}

bool BRUndoCmdEditMetaData::changeTooLarge() {
  QVExploreMetadataProperties* change = fChange.metaDataCopy();
  const bool large = EditMetaDataRecordBytes(change) > QVExploreService::kMaxMetadataBytes;
  change->Release();
  return large;
}

int BRUndoCmdEditMetaData::runRedo(QVExploreService* service, ZarvoProgressMgr*) {
  // A text no photo's record could keep is refused before any photo is written.
  if (changeTooLarge()) {
    QVLogEvent(1005, "BRUndoCmdEditMetaData", __LINE__);
    return 1005;
  }
  bool cancelled = fProgress && QVProgressDoProgressUpdateStage(fProgress, 0) == 1007;
  const int rc = isKeywordChange() ? runKeywordKeys(service, true, &cancelled) : runKeys(service, true, &cancelled);
  if (cancelled) {
    runUndo(service, nullptr);
    return 1007;
  }
  return rc;
}

int BRUndoCmdEditMetaData::runUndo(QVExploreService* service, ZarvoProgressMgr*) {
  bool never = false;
  const int rc = isKeywordChange() ? runKeywordKeys(service, false, &never) : runKeys(service, false, &never);
  fUndoMap.clear();
  return rc;
}

int BRUndoCmdEditMetaData::changeMetadata(const QVExploreKey& key, QVExploreMetadataProperties* record) {
  fUndoMap.insert(key, BREditMetaDataMsg(fChange.metaDataType(), record));
  QVExploreMetadataProperties* change = fChange.metaDataCopy();
  if (fChange.metaDataType() == BREditMetaDataTypeLabel) {
    // A label is cleared as a whole; a name the catalogue has no number for is refused.
    const QString name = fChange.value().toString();
    if (EditMetaDataLabelNumber(name) < 0) {
      change->Release();
      return 1005;
    }
    QVExploreMetadataLocker lock(record);
    if (EditMetaDataLabelNumber(name) == 0)
      record->setLabelToNull();
    else
      record->setLabel(name);
  } else if (fChange.metaDataType() == BREditMetaDataTypeGPS && fChange.value().toString().trimmed().isEmpty()) {
    // An emptied GPS field takes the position away, its numbers too.
    BREditMetaDataMsg::clearField(BREditMetaDataTypeGPS, record);
  } else {
    record->mergeLocked(change, false, false);
  }
  change->Release();
  return 0;
}

int BRUndoCmdEditMetaData::restoreMetadata(const QVExploreKey& key, QVExploreMetadataProperties* record) {
  BREditMetaDataMsg saved = fUndoMap.value(key);
  QVExploreMetadataProperties* old = saved.metaDataCopy();
  if (saved.metaDataType() == BREditMetaDataTypeLabel && saved.value().toString().isEmpty()) {
    QVExploreMetadataLocker lock(record);
    record->setLabelToNull();
  } else if (saved.metaDataType() == BREditMetaDataTypeCaptureDate && !saved.value().toDateTime().isValid()) {
    QVExploreMetadataLocker lock(record);
    record->setCaptureDate(QDateTime(), false);
  } else if (!saved.value().isValid()) {
    // The photo did not hold the field: it goes again (absent, not empty).
    BREditMetaDataMsg::clearField(saved.metaDataType(), record);
  } else {
    record->mergeLocked(old, false, false);
  }
  old->Release();
  return 0;
}

int BRUndoCmdEditMetaData::changeFolderDisplayColor(QVExploreBaseItem*, const BREditMetaDataMsg&, bool) {
  // The catalogue keeps no display colour for folders and albums: they stay as they are.
  return 0;
}

void BRUndoCmdEditMetaData::manageGrid() {
  if (!fController) return;
  const BREditMetaDataType type = fChange.metaDataType();
  fNeedsResort = fController->requiresResort(type);
  fNeedsReinit = fController->requiresReinit(type);
}

// ---- the bulk form ----

BRUndoCmdEditBulkMetaData::BRUndoCmdEditBulkMetaData(IBRController* controller, BRGridControllerBase* grid,
                                                     const QList<QVExploreKey>& keys,
                                                     QVExploreMetadataProperties* record)
    : BRUndoCmdEditMetaData(controller, grid, keys) {
  if (record) {
    fBulk = new QVExploreMetadataProperties();
    fBulk->mergeLocked(record, false, false);
  }
}

BRUndoCmdEditBulkMetaData::~BRUndoCmdEditBulkMetaData() {
  wait();
  for (QVExploreMetadataProperties* saved : std::as_const(fSaved)) saved->Release();
  if (fBulk) fBulk->Release();
}

bool BRUndoCmdEditBulkMetaData::preflight() {
  const bool ok = BRUndoCmdEditMetaData::preflight();
  if (!ok || !fService) return ok;
  for (const QVExploreKey& key : fKeys) {
    QVExploreBaseItem* item = nullptr;
    const int rc = fService->readCopy(key, QVExploreService::kReadMetadata, &item);
    EditMetaDataLog(rc, __LINE__);
    if (!item) continue;
    if (EditMetaDataIsMedia(item->type())) {
      auto* media = static_cast<QVExploreMediaItem*>(item);
      QVExploreMetadataProperties* record = BREditMetaDataMsg::itemRecordCopy(media);
      if (QVExploreMetadataProperties* old = fSaved.value(item->key())) old->Release();
      fSaved.insert(item->key(), record);
      QVExploreItemLocker itemLock(media);
      if (media->hasMetadata()) fSavedStored.insert(item->key(), media->metadata());
    }
    item->Release();
  }
  return ok;
}

int BRUndoCmdEditBulkMetaData::changeMetadata(const QVExploreKey& key, QVExploreMetadataProperties* record) {
  if (!fBulk) {
    QVLogEvent(1026, "BRUndoCmdEditMetaData", __LINE__);
    return 1026;
  }
  // The key was written: its undo puts back the record saved for it (before, no key was marked
  // and an undo of a preset's stamp changed nothing).
  fUndoMap.insert(key, BREditMetaDataMsg());
  QStringList artists;
  {
    QVExploreMetadataLocker lock(record);
    artists = record->artists();
  }
  record->mergeLocked(fBulk, false, false);
  QVExploreMetadataLocker lock(record);
  QVExploreMetadataLocker bulkLock(fBulk);
  if (fBulk->hasArtists()) {
    for (const QString& name : fBulk->artists())
      if (!artists.contains(name)) artists.append(name);
    record->setArtists(artists);
  }
  return 0;
}

int BRUndoCmdEditBulkMetaData::restoreMetadata(const QVExploreKey& key, QVExploreMetadataProperties* record) {
  if (QVExploreMetadataProperties* saved = fSaved.value(key)) record->mergeLocked(saved, true, false);
  return 0;
}

const QJsonObject* BRUndoCmdEditBulkMetaData::storedRecordBefore(const QVExploreKey& key) const {
  const auto it = fSavedStored.constFind(key);
  return it == fSavedStored.constEnd() ? nullptr : &it.value();
}

int BRUndoCmdEditBulkMetaData::runRedo(QVExploreService* service, ZarvoProgressMgr* progress) {
  // The keywords first: a photo that would carry too many stops the command before any record
  // is written.
  int rc = linkKeywords(service, true);
  if (rc != 0) return rc;
  rc = BRUndoCmdEditMetaData::runRedo(service, progress);
  if (rc != 0) linkKeywords(service, false);
  return rc;
}

int BRUndoCmdEditBulkMetaData::runUndo(QVExploreService* service, ZarvoProgressMgr* progress) {
  const int linked = linkKeywords(service, false);
  const int rc = BRUndoCmdEditMetaData::runUndo(service, progress);
  return rc != 0 ? rc : linked;
}

int BRUndoCmdEditBulkMetaData::linkKeywords(QVExploreService* service, bool redo) {
  if (!service) return 1063;
  const QString source = QString::fromLatin1(redo ? kRedoSource : kUndoSource);
  if (!redo) {
    if (fLinkedBefore.isEmpty()) return 0;
    const int rc = service->restoreKeywords(fLinkedBefore, {}, {}, source);
    EditMetaDataLog(rc, __LINE__);
    if (rc == 0) fLinkedBefore.clear();
    return rc;
  }
  fLinkedBefore.clear();
  if (!fBulk) return 0;
  QStringList given;
  {
    QVExploreMetadataLocker lock(fBulk);
    const QStringList whole = fBulk->hierarchicalKeywords();
    given = whole;
    QSet<QString> levels;
    for (const QString& keyword : whole)
      for (const QString& level : keyword.split(QLatin1Char('|'), Qt::SkipEmptyParts)) levels.insert(level.trimmed());
    for (const QString& keyword : fBulk->keywords())
      if (!levels.contains(keyword.trimmed())) given.append(keyword);
  }
  const QString mixed = BRUndoCmdGetMetaData::mixedMark();
  given.removeAll(mixed);
  given = service->normalizeKeywordsToMKL(keywordValues(BREditMetaDataTypeAddKeywords, given));
  if (given.isEmpty()) return 0;
  QVExploreService::KeywordLists before, after;
  // The photos the command writes (its preflight kept their records).
  for (auto it = fSaved.constBegin(); it != fSaved.constEnd(); ++it) {
    QStringList carried;
    const int rc = service->keywordsOf(it.key(), &carried);
    if (rc != 0) {
      EditMetaDataLog(rc, __LINE__);
      return rc;
    }
    QStringList changed = carried;
    for (const QString& keyword : std::as_const(given))
      if (!changed.contains(keyword)) changed.append(keyword);
    if (changed == carried) continue;
    if (changed.size() > QVExploreService::kMaxKeywordsPerPhoto) {
      QVLogEvent(1005, "BRUndoCmdEditMetaData", __LINE__);
      return 1005;
    }
    before.insert(it.key(), carried);
    after.insert(it.key(), changed);
  }
  if (after.isEmpty()) return 0;
  const int rc = service->restoreKeywords(after, {}, {}, source);
  EditMetaDataLog(rc, __LINE__);
  if (rc == 0) fLinkedBefore = before;
  return rc;
}

bool BRUndoCmdEditBulkMetaData::changeTooLarge() {
  return EditMetaDataRecordBytes(fBulk) > QVExploreService::kMaxMetadataBytes;
}

void BRUndoCmdEditBulkMetaData::manageGrid() {
  fNeedsReinit = false;
  fNeedsResort = false;
  if (!fController || !fBulk) return;
  QVExploreMetadataLocker lock(fBulk);
  fNeedsResort = (fBulk->hasRating() && fController->requiresResort(BREditMetaDataTypeRating)) ||
                 (fBulk->hasCaptureDate() && fController->requiresResort(BREditMetaDataTypeCaptureDate)) ||
                 (fBulk->hasLabel() && fController->requiresResort(BREditMetaDataTypeLabel));
}
