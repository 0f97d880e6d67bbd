// Questions about catalogued photos: multi-layer documents, cloud proxies, whether a settings
// sidecar may be written, the stored edit settings, tier-one raw support, and the editable proxy
// that the cloud connection asks back with the scale it is made at. Any thread.
#include <QFile>
#include <QJsonObject>

#include <algorithm>

#include "HMConstants.h"
#include "HMUtils.h"
#include "QVExploreItemLocker.h"
#include "QVExploreKey.h"
#include "QVExploreMediaItem.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVExploreVersion.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "QVNDService.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "QVQtCF.h"

namespace {

// The read of the item a proxy is made for: with its metadata, removed-marked items too.
constexpr int32_t kProxyReadFlags = 0x80010;

// The key's photo with one reference, or none (the read's code logged unless 1007).
QVRef<QVExplorePhoto> CatalogItemsReadPhoto(const QVExploreKey& key) {
  CBaseCore* item = nullptr;
  const int code = QVExploreService::sharedInstance()->readPhotoCopy(key, &item);
  QV_LOG_EVENT(code);
  auto* photo = dynamic_cast<QVExplorePhoto*>(item);
  if (!photo && item) item->Release();
  return QVRef<QVExplorePhoto>(photo);
}

// The item with the identifier, or none (the read's code logged unless 1007).
QVRef<QVExploreBaseItem> CatalogItemsReadByGuid(const QString& guid, int32_t flags = 0) {
  QVExploreBaseItem* item = nullptr;
  const int code = QVExploreService::sharedInstance()->readCopy(guid, flags, &item);
  QV_LOG_EVENT(code);
  return QVRef<QVExploreBaseItem>(item);
}

}  // namespace

bool HMUtils::isMultiLayerZelk(const QVExploreKey& key) {
  const QVRef<QVExplorePhoto> photo = CatalogItemsReadPhoto(key);
  if (!photo) return false;
  QVExploreItemLocker lock(photo.get());
  return photo->isMultiLayerZelk();
}

bool HMUtils::isCloudProxy(const QVExploreKey& key) {
  const QVRef<QVExplorePhoto> photo = CatalogItemsReadPhoto(key);
  if (!photo) return false;
  QVExploreItemLocker lock(photo.get());
  return photo->isVirtual();
}

bool HMUtils::canWriteSidecar(const QString& guid) {
  if (guid.isEmpty()) return true;
  const QVRef<QVExploreBaseItem> item = CatalogItemsReadByGuid(guid);
  // Not catalogued: nothing says the file is elsewhere.
  if (!item) return true;
  QString original;
  {
    QVExploreItemLocker lock(item.get());
    if (item->isVirtual()) return false;
    auto* version = dynamic_cast<QVExploreVersion*>(item.get());
    if (!version) return true;
    original = version->original();
  }
  if (original.isEmpty()) return true;
  const QVRef<QVExploreBaseItem> source = CatalogItemsReadByGuid(original);
  if (!source) return true;
  QVExploreItemLocker lock(source.get());
  return !source->isVirtual();
}

int HMUtils::getPhotoSettings(const QVExploreKey& key, QString& writer, const __CFData*& data) {
  data = nullptr;
  if (!QVExploreService::sRunning || QVExploreService::sAboutToShutdown) {
    QV_LOG_EVENT(1063);
    return 1063;
  }
  QString guid;
  int code = QVExploreService::sharedInstance()->guidForKey(key, &guid);
  if (code != 0) {
    QV_LOG_EVENT(code);
    return code;
  }
  if (guid.isEmpty()) {
    QV_LOG_EVENT(kQVResultMissingEntry);
    return kQVResultMissingEntry;
  }
  QVNDSettingRecord* record = nullptr;
  code = QVNDService::getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), &record);
  if (code != 0) {
    QV_LOG_EVENT(code);
    return code;
  }
  const QVRef<QVNDSettingRecord> held(record);
  if (record && !record->data().isEmpty()) {
    data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(record->data().constData()), record->data().size());
    if (!record->writers().isEmpty()) writer = record->writers().first();
  }
  return 0;
}

int HMUtils::isTier1Raw(QVPhotoLocation* location, bool& answer) {
  answer = false;
  if (!location) {
    QV_LOG_EVENT(kQVResultInvalidRequest);
    return kQVResultInvalidRequest;
  }
  const QVQtPath path = location->path();
  if (!path.isRawPhoto() || path.isQVPhoto()) return 0;
  if (path.suffix().compare(QLatin1String("dng"), Qt::CaseInsensitive) == 0) {
    const QByteArray name = QFile::encodeName(path.path());
    QVQtCF::Ref<CFURLRef> url(CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const UInt8*>(name.constData()), CFIndex(name.size()), false));
    const int code = QVImageFormatIsDNGRaw(url.get(), &answer);
    QV_LOG_EVENT(code);
    return code;
  }
  QVExploreBaseItem* item = nullptr;
  const int code =
      QVExploreService::sharedInstance()->readCopy(location->exploreKey(), QVExploreService::kReadMetadata, &item);
  const QVRef<QVExploreBaseItem> held(item);
  if (code != 0) {
    QV_LOG_EVENT(code);
    return code;
  }
  auto* photo = dynamic_cast<QVExplorePhoto*>(item);
  if (!photo) return 0;
  QString make;
  QString model;
  {
    QVExploreItemLocker lock(photo);
    if (!photo->hasMetadata()) return 0;
    make = photo->metadata().value(QLatin1String("make")).toString();
    model = photo->metadata().value(QLatin1String("model")).toString();
  }
  QVQtCF::Ref<CFStringRef> makeText(QVQtCF::createString(make));
  QVQtCF::Ref<CFStringRef> modelText(QVQtCF::createString(model));
  bool tier1 = false;
  // The look-up logs its own failures; the answer then stays false.
  if (QVImageFormatIsTier1(makeText.get(), modelText.get(), &tier1) == 0) answer = tier1;
  return 0;
}

double HMUtils::proxyScale(int longSide) {
  // Unknown dimensions (an album, a folder, no metadata): half the size.
  if (longSide <= 0) return 0.5;
  double scale = 0.5;
  if (longSide <= 3999)
    scale = 2000.0 / longSide;
  else if (longSide >= 8002)
    scale = 4000.0 / longSide;
  return scale < 1.0 ? scale : 1.0;
}

double HMUtils::proxyScaleForKey(const QVExploreKey& key, int& code) {
  QVExploreBaseItem* read = nullptr;
  code = QVExploreService::sharedInstance()->readCopy(key, kProxyReadFlags, &read);
  const QVRef<QVExploreBaseItem> item(read);
  if (code != 0) {
    QV_LOG_EVENT(code);
    return 0.5;
  }
  int longSide = 0;
  if (item && QVExploreService::isPhotoAnalog(item->type())) {
    auto* photo = dynamic_cast<QVExploreMediaItem*>(item.get());
    QVExploreItemLocker lock(item.get());
    if (photo && photo->hasMetadata()) {
      const QJsonObject metadata = photo->metadata();
      longSide = std::max(metadata.value(QLatin1String("width")).toInt(), metadata.value(QLatin1String("height")).toInt());
    }
  }
  return proxyScale(longSide);
}

int HMUtils::createProxyForDevivIzuvara(const QVExploreKey& key, int size, __QVProgress* progress,
                                        const __CFData*& outData) {
  (void)size;
  (void)progress;
  outData = nullptr;
  int code = 0;
  const double scale = proxyScaleForKey(key, code);
  if (code != 0) return code;
  QVPhotoLocation* made = nullptr;
  code = QVPhotoLocationFactory::initialize(key, &made);
  const QVRef<QVPhotoLocation> location(made);
  if (code != 0) {
    QV_LOG_EVENT(code);
    return code;
  }
  (void)scale;
  // The stack's document saver renders the proxy at that scale; until it is built there is no
  // proxy to make.
  return kQVResultUnsupported;
}
