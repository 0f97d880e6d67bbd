// Process-wide switches of the framework's textures, set once at launch from what the
// graphics driver is.
#pragma once

#include <atomic>

class QVCoreTexture {
 public:
  // Reads 16-bit float RGB textures back as RGBA, for drivers that mishandle three-channel
  // float read-backs (set for Intel's OpenGL).
  static std::atomic<bool> sExtractRGB16FAsRGBA;
};
