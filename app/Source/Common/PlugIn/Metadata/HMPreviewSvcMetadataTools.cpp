// The preview service's metadata tools over the catalogue and the preset service.
#include "HMPreviewSvcMetadataTools.h"

#include <QJsonObject>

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
                                           QVImageFormatLensDataRef& lens, QSize& size) {
  orientation = 0;
  make.clear();
  model.clear();
  lens = nullptr;
  size = QSize();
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
    if (HMSettings::sharedInstance()->applyLensCorrectionToRaw()) rc = ToolsLog(record->createLensCorrectionData(lens), __LINE__);
  }
  record->Release();
  return rc;
}

int HMPreviewSvcMetadataTools::saveMetadata(const QVExploreKey& key, const QVExploreMetadataProperties* fileRecord,
                                            const QString& blurHash, bool& orientationChanged, int& orientation) {
  orientationChanged = false;
  QVExploreMediaItem* media = nullptr;
  int rc = ToolsRead(key, media);
  if (!media) return rc;
  bool changed = false;
  {
    QVExploreItemLocker lock(media);
    const bool hadRecord = media->hasMetadata();
    QVExploreMetadataProperties* record = media->metadataCopy();
    if (!record) record = new QVExploreMetadataProperties();
    const QJsonObject before = record->toJson(true);
    if (fileRecord) {
      // A first read takes the file's fields; later reads only fill what the record lacks.
      if (!hadRecord) {
        record->mergeLocked(fileRecord, false, false);
      } else {
        QVExploreMetadataProperties missing;
        missing.mergeLocked(fileRecord, false, false);
        QJsonObject file = missing.toJson(true);
        const QJsonObject held = record->toJson(true);
        for (auto it = held.constBegin(); it != held.constEnd(); ++it) file.remove(it.key());
        QJsonObject merged = held;
        for (auto it = file.constBegin(); it != file.constEnd(); ++it) merged.insert(it.key(), it.value());
        record->fromJson(merged);
      }
    }
    {
      QVExploreMetadataLocker recordLock(record);
      if (!blurHash.isEmpty()) {
        QJsonObject withHash = record->toJson(true);
        withHash.insert(QLatin1String(kBlurHashKey), blurHash);
        record->fromJson(withHash);
      }
      // The service's orientation (or the file's) against the catalogue's: the catalogue's wins.
      int asked = orientation;
      if (asked == 0 && fileRecord) {
        QVExploreMetadataLocker fileLock(fileRecord);
        asked = fileRecord->hasOrientation() ? fileRecord->orientation() : 0;
      }
      if (record->hasOrientation() && asked != 0 && asked != record->orientation()) {
        orientationChanged = true;
        orientation = record->orientation();
      }
    }
    const QJsonObject after = record->toJson(true);
    changed = after != before || !hadRecord;
    if (changed) media->setMetadata(after);
    record->Release();
  }
  if (changed) rc = ToolsLog(QVExploreService::sharedInstance()->update(media, 0, QStringLiteral("HMPreviewSvcMetadataTools")), __LINE__);
  media->Release();
  return rc;
}
