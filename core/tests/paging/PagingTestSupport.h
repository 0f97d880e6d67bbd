// Helpers of the paging tests: a temporary ZELK_HOME for the process (the scratch store
// lies under it), paged records made directly, tile touches and the store's folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CImageRecFile.h"
#include "CImageRecMgr.h"
#include "CImageTile.h"
#include "CTileStore.h"

class PagingHome : public ::testing::Environment {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/zelk-paging-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    fPath = made;
    setenv("ZELK_HOME", fPath.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(fPath, ec);
  }
  static const std::string& Path() { return fPath; }
  // Where the store keeps its folders by default: the product folder in the cache folder.
  static std::string CacheFolder() { return fPath + "/.cache/Zelk"; }
  static std::string StoreFolder() { return CacheFolder() + "/QVImageCache-" + std::to_string(getpid()); }

 private:
  static inline std::string fPath;
};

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

template <class T>
std::vector<T> Samples(size_t count, uint32_t seed) {
  std::vector<T> out(count);
  uint32_t h = seed * 2654435761u + 1;
  for (size_t i = 0; i < count; ++i) {
    h ^= h << 13;
    h ^= h >> 17;
    h ^= h << 5;
    out[i] = T(h);
  }
  return out;
}
