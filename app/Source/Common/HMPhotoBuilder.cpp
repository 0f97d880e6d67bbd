// The application's choices inside the photo builder's load.
#include "HMPhotoBuilder.h"

#include "HMLayersLog.h"

// A photo's current settings live under the empty key of the settings service.
HMPhotoBuilder::HMPhotoBuilder() { setSettingsKey(QString()); }

HMPhotoBuilder::~HMPhotoBuilder() { setStackController(nullptr); }

void HMPhotoBuilder::setStackController(PCStackDocCtrlr* stack) {
  // The edit stack of the edit module is not built yet: no stack is ever held.
  (void)stack;
  fStack = nullptr;
}

int HMPhotoBuilder::loadPhotoSettings(QString& guid, QVNDPresetWrapper*& settings) {
  settings = nullptr;
  int err = QVQtPhotoBuilder::loadPhotoSettings(guid, settings);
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
  (void)guid;
  settings = nullptr;
  // No migration cache of a catalogue application exists in this system: nothing is converted.
  return 0;
}

int HMPhotoBuilder::makeParamsInternal(const QVQtPath& path, QVPreviewSvcParams*& params) {
  const int err = QVQtPhotoBuilder::makeParamsInternal(path, params);
  if (err != 1007) HM_LAYERS_FAIL(err, "HMPhotoBuilder::makeParamsInternal() ");
  // Without photo settings the parameters stay as the base made them.
  return err;
}

int HMPhotoBuilder::createCacheCollectionForPhoto(const QVExploreKey& key, QVImageCacheCollection*& collection) {
  (void)key;
  // The browse module's caches are not built yet: no collection.
  collection = nullptr;
  return 1003;
}

int HMPhotoBuilder::ndeSettingsAllowMatchRefUse(bool& allowed) {
  allowed = true;
  return 0;
}
