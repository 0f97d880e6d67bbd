// The record of one photo opened for editing: the catalogue read with its metadata, the photo
// path and the photo location.
#include "QVStandaloneEditItem.h"

#include "QVExploreBaseItem.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"

// Holds one opened photo as a key, a path and two counted objects, and fills them from the
// catalogue. The setters do all the reference counting, so copying and assignment go through them
// and each copy releases only its own references. load() reads the item, then the path, then the
// location, and stops taking new parts at the first failure, so a caller checks isValid() as well
// as the code.
QVStandaloneEditItem::QVStandaloneEditItem(const QVStandaloneEditItem& other) : fKey(other.fKey), fPath(other.fPath) {
  setLocation(other.fLocation);
  setPhoto(other.fPhoto);
}

QVStandaloneEditItem& QVStandaloneEditItem::operator=(const QVStandaloneEditItem& other) {
  if (this == &other) return *this;
  fKey = other.fKey;
  fPath = other.fPath;
  setLocation(other.fLocation);
  setPhoto(other.fPhoto);
  return *this;
}

QVStandaloneEditItem::~QVStandaloneEditItem() {
  if (fLocation) fLocation->Release();
  if (fPhoto) fPhoto->Release();
}

void QVStandaloneEditItem::setLocation(QVPhotoLocation* location) {
  // Referenced before the old one is released, so setting the object already held cannot drop its
  // last reference.
  if (location) location->AddRef();
  if (fLocation) fLocation->Release();
  fLocation = location;
}

void QVStandaloneEditItem::setPhoto(QVExplorePhoto* photo) {
  if (photo) photo->AddRef();
  if (fPhoto) fPhoto->Release();
  fPhoto = photo;
}

bool QVStandaloneEditItem::isValid() const { return fKey.isValid() && fPhoto && fLocation; }

int QVStandaloneEditItem::load(const QVExploreKey& key) {
  fKey = key;
  if (!QVExploreService::sRunning) return 1036;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVExploreBaseItem* item = nullptr;
  int rc = catalogue->readCopy(key, QVExploreService::kReadMetadata, &item);
  QV_LOG_EVENT(rc);
  if (rc != 0) return rc;
  if (!item) return 1016;
  QVQtPath path;
  rc = catalogue->makePhotoPath(key, QVExploreService::kReadNoDisk, &path);
  QV_LOG_EVENT(rc);
  if (rc == 0) fPath = path;
  const int32_t type = item->type();
  if (rc == 0 && type != kExploreItemPhoto && type != kExploreItemVersion) rc = 1005;
  if (rc == 0) {
    // Valid only after the type check above. The record takes its own reference, so the Release at
    // the end drops just the one from the read.
    setPhoto(static_cast<QVExplorePhoto*>(item));
    QVPhotoLocation* location = nullptr;
    rc = QVPhotoLocationFactory::initialize(key, &location);
    QV_LOG_EVENT(rc);
    // A code of 0 without a location passes through as 0, leaving isValid() false.
    if (rc == 0 && location) {
      setLocation(location);
      location->Release();
    }
  }
  item->Release();
  return rc;
}
