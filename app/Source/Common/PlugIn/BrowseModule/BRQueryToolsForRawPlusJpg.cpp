// The RAW+JPEG pair questions answered from the browse grid's listing.
#include "BRQueryToolsForRawPlusJpg.h"

#include "BRGridController.h"

QVExploreKey BRQueryToolsForRawPlusJpg::jpgKeyForRawKey(const QVExploreKey& key) const {
  if (!mGrid || !key.isValid()) return QVExploreKey();
  return mGrid->groupedJpgKeyForRawKey(key);
}

QVExploreKey BRQueryToolsForRawPlusJpg::otherGroupedKey(const QVExploreKey& key) const {
  const QVExploreKey jpg = jpgKeyForRawKey(key);
  if (jpg.isValid() || !mGrid || !key.isValid()) return jpg;
  // The raw whose JPEG the key is: the listing keeps pairs by their raw.
  for (const QVExploreKey& raw : mGrid->keys())
    if (raw != key && mGrid->groupedJpgKeyForRawKey(raw) == key) return raw;
  return QVExploreKey();
}
