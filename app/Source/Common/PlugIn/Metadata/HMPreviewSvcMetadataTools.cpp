// The preview service's metadata tools over the catalogue and the preset service.
#include "HMPreviewSvcMetadataTools.h"

#include <QDateTime>
#include <QJsonObject>
#include <QSize>

#include "HMConstants.h"
#include "HMSettings.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

namespace {

int ToolsLog(int code, int line) {
  if (code != 0 && code != 1007) QVLogEvent(code, "HMPreviewSvcMetadataTools", line);
  return code;
}

// The item of key (one reference for the caller, null when none): 0 or the catalogue's code.
int ToolsRead(const QVExploreKey& key, QVExploreMediaItem*& out) {
  out = nullptr;
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service || !QVExploreService::sRunning.load()) return 1063;
  QVExploreBaseItem* item = nullptr;
  const int rc = ToolsLog(service->readCopy(key, QVExploreService::kReadMetadata, &item), __LINE__);
  out = dynamic_cast<QVExploreMediaItem*>(item);
  if (!out && item) item->Release();
  return rc;
}

}  // namespace

bool HMPreviewSvcMetadataTools::hasSettings(const QString& photoID) {
  QVNDService* service = QVNDService::sharedInstanceAddRef();
  if (!service) return false;
  QVNDPresetWrapper* record = nullptr;
  ToolsLog(service->getSettingForPhotoCopy(photoID, HMConstants::currentNDESettingsKey(), false, record), __LINE__);
  const bool has = record != nullptr;
  if (record) record->Release();
  service->Release();
  return has;
}

int HMPreviewSvcMetadataTools::getDocBounds(const QVExploreKey& key, QSize& size) {
  size = QSize();
  QVExploreMediaItem* media = nullptr;
  const int rc = ToolsRead(key, media);
  if (!media) return rc;
  {
    QVExploreItemLocker lock(media);
    if (QVExploreMetadataProperties* record = media->metadataCopy()) {
      if (record->hasWidth() && record->hasHeight()) size = QSize(record->width(), record->height());
      record->Release();
    }
  }
  media->Release();
  return rc;
}

int HMPreviewSvcMetadataTools::getMetadata(const QVExploreKey& key, int& orientation, QString& make, QString& model,
                                           QVImageFormatLensDataRef& lens, QSize& size, QString& colorProfile) {
  orientation = 0;
  make.clear();
  model.clear();
  lens = nullptr;
  size = QSize();
  colorProfile.clear();
  QVExploreMediaItem* media = nullptr;
  int rc = ToolsRead(key, media);
  if (!media) return rc;
  QVExploreMetadataProperties* record = nullptr;
  {
    QVExploreItemLocker lock(media);
    record = media->metadataCopy();
  }
  media->Release();
  if (!record) return rc;
  {
    QVExploreMetadataLocker lock(record);
    orientation = record->hasOrientation() ? record->orientation() : 0;
    make = record->make();
    model = record->model();
    if (record->hasWidth() && record->hasHeight()) size = QSize(record->width(), record->height());
    if (record->hasColorSpace()) colorProfile = record->colorSpace();
    if (HMSettings::sharedInstance()->applyLensCorrectionToRaw()) rc = ToolsLog(record->createLensCorrectionData(lens), __LINE__);
  }
  record->Release();
  return rc;
}

namespace {

// What the catalogue keeps of its own once it holds it, whatever a newer file says: the user's
// marks and keywords, the photo's turn and its metadata preset.
constexpr const char* kCatalogueOwnKeys[] = {"rating",   "label",       "userFlag",
                                             "keywords", "hierarchicalKeywords", "orientation",
                                             "metadataTemplateGUID", "metadataTemplateChecksum"};

// Now as the records' dates hold it: the wall clock, marked UTC.
QDateTime ToolsWallClockNow() {
  const QDateTime now = QDateTime::currentDateTime();
  return QDateTime(now.date(), now.time(), Qt::UTC);
}

// Whether the file's fields replace the record's: a first read, or a record that last changed
// before the file did; never for a reader that decoded the picture (it only completes), nor for
// a record already held when the file's date is its capture date and lies in the future (a
// camera clock set wrong says nothing of when the file changed).
bool ToolsFileReplaces(const QVExploreMetadataProperties* record, const QVExploreMetadataProperties* file,
                       bool hadRecord, int readerKind) {
  if (readerKind == IQVPreviewSvcMetadataTools::kReaderDecodedPicture) return false;
  if (!hadRecord) return true;
  QVExploreMetadataLocker recordLock(record);
  QVExploreMetadataLocker fileLock(file);
  if (file->hasEditDate() && file->hasCaptureDate() && file->editDate() == file->captureDate() &&
      file->editDate() > ToolsWallClockNow())
    return false;
  return record->hasEditDate() && file->hasEditDate() && record->editDate() < file->editDate();
}

}  // namespace

int HMPreviewSvcMetadataTools::saveMetadata(const QVExploreKey& key, int readerKind,
                                            const QVExploreMetadataProperties* fileRecord, const QString& blurHash,
                                            bool& orientationChanged, int& orientation) {
  orientationChanged = false;
  QVExploreMediaItem* media = nullptr;
  int rc = ToolsRead(key, media);
  if (!media) return rc;
  QVExploreService* service = QVExploreService::sharedInstance();
  // The file's record with its keywords in the catalogue's form.
  QVExploreMetadataProperties* file = fileRecord ? fileRecord->copy() : nullptr;
  if (file) {
    QVExploreMetadataLocker lock(file);
    if (file->hasKeywords()) file->setKeywords(service->normalizeKeywordsToMKL(file->keywords()));
  }
  bool changed = false;
  {
    QVExploreItemLocker lock(media);
    const QSize columnsSize(media->width(), media->height());
    const QString columnsLens = media->lens();
    const QJsonObject before = media->hasMetadata() ? media->metadata() : QJsonObject();
    const bool hadRecord = !before.isEmpty();
    auto* record = new QVExploreMetadataProperties();
    record->fromJson(before);
    if (file) {
      if (!ToolsFileReplaces(record, file, hadRecord, readerKind)) {
        record->populateEmptyFields(file);
      } else {
        record->mergeLocked(file, false, false);
        QJsonObject merged = record->toJson(true);
        for (const char* own : kCatalogueOwnKeys)
          if (before.contains(QLatin1String(own))) merged.insert(QLatin1String(own), before.value(QLatin1String(own)));
        record->fromJson(merged);
      }
    }
    {
      QVExploreMetadataLocker recordLock(record);
      if (file) {
        QVExploreMetadataLocker fileLock(file);
        if (file->hasColorSpace()) record->setColorSpace(file->colorSpace());
        // A reader that decoded the picture knows its true size; a raw reader its lens.
        if (readerKind == kReaderDecodedPicture && file->hasWidth() && file->hasHeight() && file->width() > 0 &&
            file->height() > 0) {
          record->setWidth(file->width());
          record->setHeight(file->height());
          media->setSize(file->width(), file->height());
        }
        if (readerKind == kReaderRaw && file->hasLens() && !file->lens().isEmpty()) {
          record->setLens(file->lens());
          media->setLens(file->lens());
        }
      }
      if (!blurHash.isEmpty()) {
        QJsonObject withHash = record->toJson(true);
        withHash.insert(QLatin1String(kBlurHashKey), blurHash);
        record->fromJson(withHash);
      }
      // The service's orientation (or the file's) against the catalogue's: the catalogue's wins.
      int asked = orientation;
      if (asked == 0 && file) {
        QVExploreMetadataLocker fileLock(file);
        asked = file->hasOrientation() ? file->orientation() : 0;
      }
      if (record->hasOrientation() && asked != 0 && asked != record->orientation()) {
        orientationChanged = true;
        orientation = record->orientation();
      }
    }
    const QJsonObject after = record->toJson(true);
    changed = after != before || columnsSize != QSize(media->width(), media->height()) || columnsLens != media->lens();
    if (changed) media->setMetadata(after);
    record->Release();
  }
  if (file) file->Release();
  if (changed) rc = ToolsLog(service->update(media, 0, QStringLiteral("HMPreviewSvcMetadataTools")), __LINE__);
  media->Release();
  return rc;
}
