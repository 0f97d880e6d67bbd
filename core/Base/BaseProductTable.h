// The static table of the product family: one row per product and version, read once by
// the product registry. The last row has a null key.
#pragma once

#include <CoreFoundation/CFString.h>

#include <cstdint>

typedef uint32_t QVProductIDType;

struct _ProductDef {
  QVProductIDType id;
  CFStringRef key;  // filed under key + version; null ends the table
  uint32_t sizeSplit;
  // Content flags in table order.
  uint32_t borders, textures, colorTables, customBrushes, backgrounds, filmGrains, sunFlares, skies, watermarks;
  CFStringRef name;
  CFStringRef pluginID;  // or null
  CFStringRef version;
  CFStringRef presetExt;  // or null
  bool versioned;
};

// The first row, filled once on the first call (thread-safe) and never changed.
const _ProductDef* GetProductDefs();
