// Behaviour rows that let maker-specific layouts change how a tag is read: as binary data,
// as sub-directories, or with another type than the one in the file.
#pragma once

#include <cstdint>
#include <vector>

#include "QVCoreTypes.h"

enum TiffBehaviorKind : int32_t {
  kTiffBehaviorBinary = 1,    // position and size only
  kTiffBehaviorIFD = 2,       // one sub-directory at the value offset
  kTiffBehaviorIFDArray = 3,  // an array of sub-directory offsets
  kTiffBehaviorAsShort = 4,
  kTiffBehaviorAsLong = 5,
  kTiffBehaviorAsAscii = 6,
  kTiffBehaviorAsSRational = 7,
  kTiffBehaviorAsSByte = 8
};

// One row: the tag, the tag of the entry whose sub-directory is read (0 for a top-level
// directory, -1 for any) and the kind.
struct TiffCustomBehaviors {
  int32_t tag;
  int32_t parentTag;
  int32_t kind;

  // The first row of the list that matches tag and parent tag, or null.
  QV_EXPORT static const TiffCustomBehaviors* Find(const std::vector<TiffCustomBehaviors>& rows, uint32_t tag,
                                                   int32_t parentTag);
};

using TiffBehaviorList = std::vector<TiffCustomBehaviors>;
