// Helpers of the record tests: records of each kind made directly and whole-record reads and
// writes; the binary's temporary ZELK_HOME (the scratch store lies under it) is the shared one.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <vector>

#include "CImageRecFile.h"
#include "CImageRecMemory.h"
#include "ZelkTestSupport.h"

enum class Kind { kMemory, kPaged, kSolid };

inline QVRef<CImageRec> MakeRecord(Kind kind, _QVRect bounds, int32_t depth, int32_t planes,
                                   QVColorSpaceType colorSpace = 0, int32_t transparency = 0) {
  CImageRec* record = nullptr;
  QVImageDataSourceType type = 1;
  if (kind == Kind::kMemory) {
    record = new CImageRecMemory();
  } else if (kind == Kind::kPaged) {
    record = new CImageRecFile();
    type = 2;
  } else {
    record = new CImageRecSolidFill();
    type = 3;
  }
  QVRef<CImageRec> held(record);
  EXPECT_EQ(record->Initialize(bounds, depth, planes, colorSpace, transparency, type, true), 0);
  return held;
}

// All planes of the whole record, packed.
template <class T>
std::vector<T> ReadAll(CImageRec* record) {
  const _QVRect b = record->GetBounds();
  std::vector<T> out(size_t(b.width) * b.height * record->GetNumPlanes());
  EXPECT_EQ(record->Read(b, record->GetLoPlane(), -1, out.data(), 0, 0), 0);
  return out;
}

template <class T>
void WriteAll(CImageRec* record, const std::vector<T>& samples) {
  EXPECT_EQ(record->Write(record->GetBounds(), record->GetLoPlane(), -1, samples.data(), 0, 0), 0);
}

// Deterministic samples: a small hash of the index.
template <class T>
std::vector<T> Pattern(size_t count, uint32_t seed = 1) {
  std::vector<T> out(count);
  uint32_t h = seed * 2654435761u;
  for (size_t i = 0; i < count; ++i) {
    h ^= h << 13;
    h ^= h >> 17;
    h ^= h << 5;
    if constexpr (std::is_floating_point_v<T>)
      out[i] = T(h % 1000) / T(999);
    else
      out[i] = T(h);
  }
  return out;
}
