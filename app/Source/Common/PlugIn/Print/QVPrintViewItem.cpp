// A print item: its load from the catalogue and its retained members.
#include "QVPrintViewItem.h"

#include "QVCoreStackDocCtrlr.h"
#include "QVExploreMetadataProperties.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVLog.h"

// Holds what printing needs to know of one photo. load() fills in the catalogue side (record,
// metadata, path, orientation), while document, pixels and profile arrive through the setters.
// Each setter owns one reference, and the destructor gives them back by setting null.
// needsToLoad() tells from the token, the stale flag and the held objects whether a load is due.
QVPrintViewItem::~QVPrintViewItem() {
  setDocCtrlr(nullptr);
  setMetaData(nullptr);
  setPhoto(nullptr);
  setPrintPixels(nullptr);
  setColorProfile(nullptr);
}

void QVPrintViewItem::setDocCtrlr(QVCoreStackDocCtrlr* ctrlr) {
  if (ctrlr) ctrlr->AddRef();
  if (fDocCtrlr) fDocCtrlr->Release();
  fDocCtrlr = ctrlr;
}

void QVPrintViewItem::setMetaData(QVExploreMetadataProperties* metadata) {
  if (metadata) metadata->AddRef();
  if (fMetaData) fMetaData->Release();
  fMetaData = metadata;
}

void QVPrintViewItem::setPhoto(QVExploreBaseItem* photo) {
  if (photo) photo->AddRef();
  if (fPhoto) fPhoto->Release();
  fPhoto = photo;
}

void QVPrintViewItem::setPrintPixels(QVImageRef pixels) {
  // Retaining first matters when the same pixels are set again: releasing first could free them.
  if (pixels) QVImageRetain(pixels);
  if (fPrintPixels) QVImageRelease(fPrintPixels);
  fPrintPixels = pixels;
  // The shown picture was made from the old pixels, so it goes even when the same image is set
  // again.
  shownPicture = QImage();
  shownTag.clear();
}

void QVPrintViewItem::setColorProfile(QVColorProfileRef profile) {
  if (profile) QVColorProfileRetain(profile);
  if (fColorProfile) QVColorProfileRelease(fColorProfile);
  fColorProfile = profile;
}

void QVPrintViewItem::setSoftProof(bool on) {
  fSoftProof = on;
  reloadNeeded = true;
  // Zeroing the token too makes needsToLoad() true at once, even if a load was out.
  loadToken = 0;
}

bool QVPrintViewItem::needsToLoad() const {
  return (reloadNeeded && loadToken == 0) || (!fDocCtrlr && loadToken == 0 && !fPrintPixels);
}

int QVPrintViewItem::load(QVExploreService* service, const QVExploreKey& photoKey) {
  // The key is taken before anything can fail, so after an error the item still carries the new
  // key.
  key = photoKey;
  if (!service) return 1005;
  QVExploreBaseItem* read = nullptr;
  if (int err = service->readCopy(photoKey, QVExploreService::kReadMetadata, &read)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  QVRef<QVExploreBaseItem> item(read);
  if (int err = service->pathFromKey(photoKey, &path)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  // The catalogue's answer on the disk decides availability below, so the path is asked without it.
  if (int err = service->makePhotoPath(photoKey, QVExploreService::kReadNoDisk, &path)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  auto* photo = dynamic_cast<QVExplorePhoto*>(item.get());
  if (!photo) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  setPhoto(photo);
  QVRef<QVExploreMetadataProperties> metadata(photo->metadataCopy());
  setMetaData(metadata.get());
  available = photo->exists() && !photo->isRemoved();
  orientation = metadata ? metadata->orientation() : 0;
  // No metadata, or metadata without an orientation, counts as 1, which is upright in EXIF.
  if (orientation == 0) orientation = 1;
  // Without metadata the size known so far stays.
  if (metadata) {
    docWidth = metadata->width();
    docHeight = metadata->height();
  }
  return 0;
}
