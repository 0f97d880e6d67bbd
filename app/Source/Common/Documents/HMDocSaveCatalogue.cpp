// What a composite save reads from and writes to the catalogue, and the metadata of an export.
#include <QFileInfo>

#include "HMDoc.h"
#include "HMLayersLog.h"
#include "HMSettings.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVLayer.h"
#include "QVMetaData.h"
#include "QVQtCF.h"

// Carries metadata between the catalogue and the documents being saved. Before the write,
// setDocMetadataFromDatabase merges the stored orientation into the copy to be written, and a
// flattened save then passes through updateMetadataForExport, which fits bounds and dimensions to
// the pixels. After the write, updateDatabase records the file's size, metadata and dimensions.
// With no catalogue running, the merge and the update both return 0, so saving works without one.
int HMDoc::getMetadataFromDatabaseCopy(QVExploreMetadataProperties*& outProperties) {
  outProperties = nullptr;
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service || !QVExploreService::sRunning.load()) return 1063;
  QVExploreKey key = fOriginalExploreKey.isValid() ? fOriginalExploreKey : QVExploreKey();
  // The original path is looked up only when the key is not valid; with neither, the result is 0
  // and null properties.
  if (!key.isValid() && !fOriginalPath.isEmpty()) {
    const int err = service->keyFromPath(fOriginalPath, &key);
    if (err != 0) {
      if (err != 1007) HM_LAYERS_FAIL(err, "HMDoc::getMetadataFromDatabaseCopy() ");
      return err;
    }
  }
  if (!key.isValid()) return 0;
  CBaseCore* item = nullptr;
  const int err = service->readPhotoCopy(key, &item);
  // A failed read also returns 0 with null properties, which setDocMetadataFromDatabase takes as
  // nothing to merge.
  if (err != 0 || !item) return 0;
  // The caller owns this copy and must release it; it is taken before the item is let go.
  if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) outProperties = media->metadataCopy();
  item->Release();
  return 0;
}

int HMDoc::setDocMetadataFromDatabase(QVDocRef doc) {
  QVExploreMetadataProperties* properties = nullptr;
  const int err = getMetadataFromDatabaseCopy(properties);
  // Without a running catalogue there is nothing to merge.
  if (err == 1063) return 0;
  if (err != 0) return err;
  if (!properties) return 0;
  QVMetaDataRef meta = doc ? QVDocGetMetaData(doc) : nullptr;
  if (meta) {
    if (properties->hasOrientation())
      QVMetaDataSetOrientation(meta, QVMetaDataOrientation(properties->orientation()));
  }
  properties->Release();
  return 0;
}

int HMDoc::createOriginalAssignedColorProfile(QVColorProfileRef& outProfile) {
  outProfile = nullptr;
  // The catalogue keeps no profile code for a photo: the standard sRGB profile.
  QVColorProfileRef profile = nullptr;
  const int err = QVColorProfileCreateWithName(CFSTR("sRGB IEC61966-2.1"), &profile);
  if (err != 0) {
    HM_LAYERS_FAIL(err, "HMDoc::createOriginalAssignedColorProfile() ");
    return err;
  }
  // Assigned only on success, so a failed creation leaves the caller with null.
  outProfile = profile;
  return 0;
}

int HMDoc::updateMetadataForExport(QVDocRef doc) {
  if (!doc) return 1005;
  QVMetaDataRef meta = QVDocGetMetaData(doc);
  if (!meta) return 1026;
  const int32_t count = QVDocGetLayerCount(doc);
  for (int32_t i = 0; i < count; ++i) {
    QVLayerRef layer = QVDocGetLayerAtIndex(doc, i);
    QVImageRef image = layer ? QVLayerGetImage(layer) : nullptr;
    if (!image) continue;
    const _QVRect bounds = QVLayerGetBounds(layer);
    const _QVRect imageBounds = QVImageGetBounds(image);
    // The layer keeps its origin and takes its image's size: 400x300 at (10, 20) over an 800x600
    // image becomes 800x600 at (10, 20).
    if (bounds.width != imageBounds.width || bounds.height != imageBounds.height)
      QVLayerSetBounds(layer, QVRectMake(bounds.x, bounds.y, imageBounds.width, imageBounds.height));
  }
  QVImageRef composite = QVDocGetCompositeImage(doc);
  // Without a composite, the first layer's image decides the document's size.
  if (!composite && count > 0) composite = QVLayerGetImage(QVDocGetLayerAtIndex(doc, 0));
  if (composite) {
    const _QVRect bounds = QVImageGetBounds(composite);
    QVDocSetBounds(doc, bounds);
    QVMetaDataSetDimensions(meta, _QVSize{bounds.width, bounds.height});
    QVMetaDataSetOrientation(meta, QVMetaDataOrientation(1));
  }
  return 0;
}

// Runs once the file is in place, since it reads the size from disk. An error here makes
// compositeAndSave return before it takes the new path or clears fDirty.
int HMDoc::updateDatabase(QVQtPath& path, QVDocRef savedDoc) {
  static const char* const kTrace = "HMDoc::updateDatabase() ";
  QVExploreService* service = QVExploreService::sharedInstance();
  // Without a running catalogue there is no entry to update.
  if (!service || !QVExploreService::sRunning.load()) return 0;
  QVExploreBaseItem* item = nullptr;
  bool added = false;
  int err = service->discoverPhoto(path, &item, &added);
  if (err != 0) {
    HM_LAYERS_FAIL(err, kTrace);
    return err;
  }
  if (!item) {
    HM_LAYERS_FAIL(1002, kTrace);
    return 1002;
  }
  if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) {
    media->setFileSize(QFileInfo(path.path()).size());
    QVExploreMetadataProperties* properties = media->metadataCopy();
    if (!properties) properties = new QVExploreMetadataProperties();
    // The metadata comes from the live document, but the dimensions set next come from the saved
    // one, so they must follow this call to win.
    if (fNativeDoc && QVDocGetMetaData(fNativeDoc)) properties->fromQVMetadata(QVDocGetMetaData(fNativeDoc));
    const _QVRect bounds = savedDoc ? QVDocGetBounds(savedDoc) : _QVRect{};
    properties->setWidth(bounds.width);
    properties->setHeight(bounds.height);
    media->setMetadata(properties->toJson(true));
    media->setSize(bounds.width, bounds.height);
    properties->Release();
  }
  err = service->update(item, 0, QString());
  item->Release();
  if (err != 0) HM_LAYERS_FAIL(err, kTrace);
  return err;
}
