// The application's lens-data override as the raw engine reader applies it: replaced lens
// names, and raw parameters that carry only the override's six values.
#pragma once

#include <CoreFoundation/CFString.h>

#include "QVLumora.h"

class CImageFormatLensData;

// Offsets in the raw parameters of the override's six values, in the order it gives them.
inline constexpr size_t kLumoraOverrideOffsets[6] = {104, 112, 116, 120, 124, 128};

struct LumoraLensOverride {
  LumoraLensOverride() = default;
  ~LumoraLensOverride();
  LumoraLensOverride(const LumoraLensOverride&) = delete;
  LumoraLensOverride& operator=(const LumoraLensOverride&) = delete;

  // Asks the override about the lens; true when it answered yes (its names and parameters
  // are then held here).
  bool Ask(CFStringRef lensMake, CFStringRef lensModel);

  bool applied = false;
  CFStringRef lensMake = nullptr;
  CFStringRef lensModel = nullptr;
  QVRAWPARAMETERS rawParams{};
};

// A lens record filled from read options' lens data, holding its own references to the names.
struct LumoraLensRecord {
  LumoraLensRecord() = default;
  ~LumoraLensRecord();
  LumoraLensRecord(const LumoraLensRecord&) = delete;
  LumoraLensRecord& operator=(const LumoraLensRecord&) = delete;

  // Copies the names and the three lens parameters (F-number, focal length, 35 mm focal length).
  void Fill(const CImageFormatLensData& data);
  // Copies another record's names and values (the applied byte too).
  void CopyFrom(const _QVLumoraLensData& other);
  // Puts the lens names in place of the record's.
  void SetLens(CFStringRef make, CFStringRef model);

  _QVLumoraLensData record{};
};
