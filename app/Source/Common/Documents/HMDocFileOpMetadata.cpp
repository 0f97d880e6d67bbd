// What the catalogue keeps of a photo's orientation and standard colour profile, read by its path.
#include "HMDocFileOp.h"
#include "HMLayersLog.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVQtPathUtils.h"

int HMDocFileOp::getPhotoMetadata(CFURLRef url, QVMetaDataOrientation& orientation,
                                  QVColorProfileStandardProfile& profile) {
  orientation = QVMetaDataOrientation(0);
  profile = QVColorProfileStandardProfile(0);
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service || !QVExploreService::sRunning.load()) return 1001;
  const QVQtPath path(QVQtPathUtils::pathFromURL(url));
  QVExploreKey key;
  int err = service->keyFromPath(path, &key);
  if (err != 0) {
    if (err != 1007) HM_LAYERS_FAIL(err, "HMDocFileOp::getPhotoMetadata() ");
    return err;
  }
  CBaseCore* item = nullptr;
  err = service->readPhotoCopy(key, &item);
  if (err != 0 || !item) return err;
  if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) {
    // The full record when the catalogue read it, else the photo's own field. The catalogue
    // keeps no profile code, so the standard profile stays 0.
    QVExploreMetadataProperties* properties = media->metadataCopy();
    if (properties && properties->hasOrientation())
      orientation = QVMetaDataOrientation(properties->orientation());
    else
      orientation = QVMetaDataOrientation(media->orientation());
    if (properties) properties->Release();
  }
  item->Release();
  return 0;
}
