// Helpers of the paging tests: the binary's temporary ZELK_HOME (the scratch store lies under
// it) and the store's folder, a cache budget per test, paged records made directly, tile touches.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "CImageRecFile.h"
#include "CImageRecMgr.h"
#include "CImageTile.h"
#include "CTileStore.h"
#include "ZelkTestSupport.h"

// Deterministic samples are the shared ones.
using zelktest::Pattern;

// The binary's temporary home, and where the store keeps its folders by default under it:
// the product folder in the cache folder.
class PagingHome : public zelktest::HomeEnvironment {
 public:
  PagingHome() : HomeEnvironment("zelk-paging") {}
  static std::string CacheFolder() { return Path() + "/.cache/Zelk"; }
  static std::string StoreFolder() { return CacheFolder() + "/QVImageCache-" + std::to_string(getpid()); }
};

// Sets the cache budget for one test and puts the previous one back.
class Budget {
 public:
  explicit Budget(int64_t bytes) : fOld(CImageRecMgr::GetSharedInstance().GetCacheMem()) {
    CImageRecMgr::GetSharedInstance().SetCacheMemAbsolute(bytes);
  }
  ~Budget() { CImageRecMgr::GetSharedInstance().SetCacheMemAbsolute(fOld); }

 private:
  int64_t fOld;
};

constexpr int64_t kMiB = 1024 * 1024;

inline QVRef<CImageRecFile> MakePaged(_QVRect bounds, int32_t depth, int32_t planes, QVColorSpaceType space = 0,
                                      int32_t transparency = 0, int32_t tileSize = CImageRecFile::kTileSize) {
  QVRef<CImageRecFile> record(new CImageRecFile(tileSize));
  EXPECT_EQ(record->Initialize(bounds, depth, planes, space, transparency, 2, true), 0);
  return record;
}

// Brings a tile in (as any access does) and gives its use back.
inline int Touch(CImageRecFile* record, int32_t row, int32_t column) {
  CImageTile* tile = nullptr;
  int err = record->GetNativeTile(row, column, 0, &tile);
  if (tile) tile->ReleaseUse();
  return err;
}

template <class T>
std::vector<T> ReadRect(CImageRec* record, _QVRect rect) {
  std::vector<T> out(size_t(rect.width) * rect.height * size_t(record->GetColBytes()) / sizeof(T));
  EXPECT_EQ(record->Read(rect, record->GetLoPlane(), -1, out.data(), 0, 0), 0);
  return out;
}
