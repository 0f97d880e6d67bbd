// Profiles that files carry inside them: the ICC data of a JPEG, PNG or TIFF made into a colour
// profile, and the colour space its header declares, so a reader can tell whether it fits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "QVColorProfile.h"

// The ICC header's colour space signature (bytes 16..19), 0 for data too short to be a profile.
uint32_t IccColorSpace(const uint8_t* icc, size_t length);
constexpr uint32_t kIccRGB = 0x52474220;   // 'RGB '
constexpr uint32_t kIccGray = 0x47524159;  // 'GRAY'
constexpr uint32_t kIccCMYK = 0x434D594B;  // 'CMYK'

// A new profile from the data (the caller releases it), or null with the reason in outResult:
// kNoMemory, or what the profile's parser said; data it parses but cannot use is kBadParam.
QVColorProfileRef ProfileFromICC(const uint8_t* icc, size_t length, int* outResult);
