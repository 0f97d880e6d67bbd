// The application's choices inside the photo builder's load.
#include "HMPhotoBuilder.h"

#include <atomic>

#include "HMConstants.h"
#include "HMLayersLog.h"
#include "HMLrMigration.h"
#include "HMLrMigrationCacheMgr.h"
#include "HMUtils.h"
#include "KTZBrowseServices.h"
#include "KTZHost.h"
#include "QVConfig.h"
#include "QVExploreBaseItem.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVLayer.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "PCStackDocCtrlr.h"

namespace {
// Set as the browse module's code loads; constant-initialised, so it is null before that.
std::atomic<HMPhotoBuilder::CacheCollectionQuery> gCacheCollectionQuery{nullptr};
}  // namespace

// A photo's current settings live under the edition's current settings key of the settings
// service; cached pictures come from the browse module.
HMPhotoBuilder::HMPhotoBuilder() {
  setSettingsKey(HMConstants::currentNDESettingsKey());
  setCachedImageLoader(&HMPhotoBuilder::loadCachedImage);
}

HMPhotoBuilder::~HMPhotoBuilder() { setStackController(nullptr); }

void HMPhotoBuilder::setStackController(PCStackDocCtrlr* stack) {
  if (stack) stack->AddRef();
  if (fStack) fStack->Release();
  fStack = stack;
}

int HMPhotoBuilder::loadPhotoSettings(QString& guid, QVNDPresetWrapper*& settings) {
  settings = nullptr;
  int err = QVQtPhotoBuilder::loadPhotoSettings(guid, settings);
  // The photo's record in the settings service, when the base found none.
  if (err == 0 && !settings && !guid.isEmpty() && !settingsKey().isEmpty())
    err = QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, settingsKey(), true, settings);
  if (err != 0) {
    if (err != 1007) HM_LAYERS_FAIL(err, "HMPhotoBuilder::loadPhotoSettings() ");
    return err;
  }
  if (settings || !migrateLrSettingsSwitch) return 0;
  err = migrateLrSettings(guid, settings);
  if (err != 1007) HM_LAYERS_FAIL(err, "HMPhotoBuilder::loadPhotoSettings() ");
  return err;
}

int HMPhotoBuilder::migrateLrSettings(const QString& guid, QVNDPresetWrapper*& settings) {
  static const char* const kTrace = "HMPhotoBuilder::migrateLrSettings() ";
  settings = nullptr;
  HMLrMigrationCacheMgr* cache = HMLrMigrationCacheMgr::sharedInstance();
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  // An empty cache is as good as none; a photo the catalogue does not know (a file opened from a
  // folder) has nothing to convert either.
  if (!cache || cache->empty() || guid.isEmpty()) return 0;
  QVExploreBaseItem* item = nullptr;
  int err = service->readCopy(guid, 64, &item, nullptr);
  const QVRef<QVExploreBaseItem> held(item);
  if (err != 0) {
    if (err != 1007) HM_LAYERS_FAIL(err, kTrace);
    return err;
  }
  if (!item) {
    HM_LAYERS_FAIL(1016, kTrace);
    return 1016;
  }
  if (!QVExploreService::isPhotoAnalog(item->type())) return 0;
  if (!dynamic_cast<QVExplorePhoto*>(item)) {
    HM_LAYERS_FAIL(1076, kTrace);
    return 1076;
  }
  const bool hasData =
      item->type() == kExploreItemVersion ? cache->LrDataExists(guid) : cache->LrDataExists(item->path());
  if (!hasData) return 0;

  HMLrMigration migration;
  const QVConfig* config = QVConfig::sharedInstance();
  const bool match = config && config->valueBool(HMLrMigration::kConfigGroup, HMLrMigration::kConfigLrMatch, false);
  migration.setStackController(fStack);
  // The stack the settings go into tells nobody of the conversion's steps.
  const bool broadcasting = fStack ? fStack->msgBroadcastingEnabled() : false;
  if (fStack) fStack->setMsgBroadcastingEnabled(false);
  err = migration.migrateLrPhoto(item->path(), threadCount(), match, progress(), guid);
  if (fStack) fStack->setMsgBroadcastingEnabled(broadcasting);
  if (err != 0) {
    if (err != 1007) HM_LAYERS_FAIL(err, kTrace);
    return err;
  }
  settings = migration.settings;
  if (settings) settings->AddRef();
  // Migrated only when settings came over: without them the photo loads as it would have.
  settingsMigrated = settings != nullptr;
  return 0;
}

int HMPhotoBuilder::makeParamsInternal(const QVQtPath& path, QVPreviewSvcParams*& params) {
  const int err = QVQtPhotoBuilder::makeParamsInternal(path, params);
  if (err != 1007) HM_LAYERS_FAIL(err, "HMPhotoBuilder::makeParamsInternal() ");
  // Without photo settings the parameters stay as the base made them.
  return err;
}

void HMPhotoBuilder::setCacheCollectionQuery(CacheCollectionQuery query) { gCacheCollectionQuery.store(query); }

int HMPhotoBuilder::createCacheCollectionForPhoto(const QVExploreKey& key, QVImageCacheCollection*& collection) {
  const CacheCollectionQuery query = gCacheCollectionQuery.load();
  collection = query ? query(key) : nullptr;
  return collection ? 0 : 1003;
}

int HMPhotoBuilder::ndeSettingsAllowMatchRefUse(bool& allowed) {
  allowed = true;
  return 0;
}

_QVRect HMPhotoBuilder::getRectSupersect(const QList<QVLayerRef>& layers) {
  _QVRect result = QVRectMake(0, 0, 0, 0);
  for (QVLayerRef layer : layers) {
    const _QVRect bounds = QVLayerGetBounds(layer);
    if (result.width == 0 && result.height == 0) result = bounds;
    result = QVRectSupersect(result, bounds);
  }
  return result;
}

int HMPhotoBuilder::createCompositeMaskImageForLayer(QVLayerRef layer, QVImageRef* outImage) {
  if (!outImage) return 1005;
  // The layer's layer mask (the document framework keeps it beside its mask channels).
  QVMaskRef mask = layer ? QVLayerGetLayerMask(layer) : nullptr;
  QVImageRef layerImage = layer ? QVLayerGetImage(layer) : nullptr;
  if (!mask || !QVMaskGetEnabled(mask) || !layerImage) {
    *outImage = nullptr;
    return 0;
  }
  const _QVRect bounds = QVImageGetBounds(layerImage);
  QVImageRef image = nullptr;
  int err = QVImageCreateWithParams2(bounds, QVImageGetDepth(layerImage), 1, kQVColorSpaceGray, 0,
                                     kQVImageDataSourceTiled, &image);
  if (err != 0) {
    if (err != 1007) HM_LAYERS_FAIL(err, "HMPhotoBuilder::createCompositeMaskImageForLayer() ");
    return err;
  }
  QVImageRef maskImage = QVMaskGetImage(mask);
  if (maskImage) err = QVImageBlit(maskImage, QVImageGetBounds(maskImage), image, bounds, QVBlitMode(0));
  if (err != 0) {
    QVImageRelease(image);
    HM_LAYERS_FAIL(err, "HMPhotoBuilder::createCompositeMaskImageForLayer() ");
    return err;
  }
  *outImage = image;
  return 0;
}

int HMPhotoBuilder::loadCachedImage(const QVExploreKey& key, int width, int height, QVImageRef& image) {
  image = nullptr;
  KTZHost* host = HMUtils::mainHost();
  KTZBrowseServices* services = host ? host->getBrowseServices() : nullptr;
  if (!services) return 0;
  return services->getCachedImage(key, width, height, image);
}

int HMPhotoBuilder::loadRawRefImage(CFURLRef url, const QVExploreKey& key, QVImageFormatOptionsRef options,
                                    QVMetaDataOrientation orientation, QVProgressRef progress) {
  const int err =
      QVQtPhotoBuilder::loadRawRefImage(url, key, options, orientation, progress, &HMPhotoBuilder::loadCachedImage);
  if (err != 1007) HM_LAYERS_FAIL(err, "HMPhotoBuilder::loadRawRefImage() ");
  return err;
}
