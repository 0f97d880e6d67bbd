// How a listing or search result is ordered: the sort type, its direction, whether folders come
// first, and the container whose custom order type 8 uses. Counted; ties always break by name,
// then by key, so every order is total and repeatable.
#pragma once

#include <cstdint>

#include "CBaseCore.h"
#include "QVExploreKey.h"

class QVExploreSortParams : public CBaseCore {
 public:
  enum SortType : int32_t {
    kSortLabel = 0,
    kSortModified = 2,
    kSortCapture = 3,
    kSortName = 4,  // the default, and the fallback of a custom order without a container
    kSortFileSize = 5,
    kSortFileType = 6,
    kSortRating = 7,
    kSortCustom = 8,
    kSortAscending = 9,   // only sets the direction
    kSortDescending = 10, // only sets the direction
    kSortLikeFlag = 11,
    kSortEditDate = 12,
    kSortResort = 13,  // sort again after a settings change: the current type
  };

  QVExploreSortParams() = default;
  QVExploreSortParams* copy() const {
    auto* out = new QVExploreSortParams();
    out->fSet = fSet;
    out->fType = fType;
    out->fAscending = fAscending;
    out->fFoldersAfter = fFoldersAfter;
    out->fContainer = fContainer;
    return out;
  }

  bool isSet() const { return fSet; }
  void setSet(bool value) { fSet = value; }
  int32_t sortType() const { return fType; }
  // 9 and 10 change the direction only; 13 keeps the type.
  void setSortType(int32_t type) {
    if (type == kSortAscending)
      fAscending = true;
    else if (type == kSortDescending)
      fAscending = false;
    else if (type != kSortResort)
      fType = type;
  }
  bool ascending() const { return fAscending; }
  void setAscending(bool value) { fAscending = value; }
  // True when folders are not kept at the top.
  bool foldersAfter() const { return fFoldersAfter; }
  void setFoldersAfter(bool value) { fFoldersAfter = value; }
  bool foldersFirst() const { return !fFoldersAfter; }
  void setFoldersFirst(bool value) { fFoldersAfter = !value; }
  QVExploreKey containerKey() const { return fContainer; }
  void setContainerKey(const QVExploreKey& key) { fContainer = key; }

 protected:
  ~QVExploreSortParams() override = default;

 private:
  bool fSet = false;
  int32_t fType = kSortName;
  bool fAscending = true;
  bool fFoldersAfter = false;
  QVExploreKey fContainer;
};
