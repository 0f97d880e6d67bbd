// The rotate command's record of one turned photo.
#include "PCUndoCmdRotateItem.h"

#include "QVExplorePhoto.h"
#include "QVMetaData.h"

PCUndoCmdRotateItem::PCUndoCmdRotateItem(const PCUndoCmdRotateItem& other) { *this = other; }

PCUndoCmdRotateItem& PCUndoCmdRotateItem::operator=(const PCUndoCmdRotateItem& other) {
  if (this == &other) return *this;
  guid = other.guid;
  key = other.key;
  width = other.width;
  height = other.height;
  oldOrientation = other.oldOrientation;
  newWidth = other.newWidth;
  newHeight = other.newHeight;
  newOrientation = other.newOrientation;
  turned = other.turned;
  setSettings(other.fSettings);
  setPhoto(other.fPhoto);
  return *this;
}

PCUndoCmdRotateItem::~PCUndoCmdRotateItem() {
  if (fSettings) CFRelease(fSettings);
  if (fPhoto) fPhoto->Release();
}

int PCUndoCmdRotateItem::updateOrientation(QVMetaDataOrientation current, int32_t currentWidth, int32_t currentHeight,
                                           QVCoreRotateDirection direction) {
  oldOrientation = current ? current : 1;
  width = newWidth = currentWidth;
  height = newHeight = currentHeight;
  // A mirrored photo (2, 4, 5, 7) has no quarter-turn step of its own: it ends upright (1).
  const bool mirrored = oldOrientation == 2 || oldOrientation == 4 || oldOrientation == 5 || oldOrientation == 7;
  newOrientation = mirrored ? 0 : QVMetaDataCalculateOrientation(oldOrientation, direction);
  if (!newOrientation) newOrientation = 1;
  // The stored size is the photo as shown: it swaps when the turn moves between the upright
  // orientations (1-4) and the transposed ones (5-8), never for a mirrored code brought to 1.
  const bool transposedBefore = oldOrientation >= 5 && oldOrientation <= 8;
  const bool transposedAfter = newOrientation >= 5 && newOrientation <= 8;
  if (transposedBefore != transposedAfter) std::swap(newWidth, newHeight);
  return 0;
}

void PCUndoCmdRotateItem::setSettings(CFDataRef data) {
  if (data) CFRetain(data);
  if (fSettings) CFRelease(fSettings);
  fSettings = data;
}

void PCUndoCmdRotateItem::setPhoto(QVExplorePhoto* photo) {
  if (photo) photo->AddRef();
  if (fPhoto) fPhoto->Release();
  fPhoto = photo;
}
