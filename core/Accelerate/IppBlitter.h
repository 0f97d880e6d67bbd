// The blitter over an outside resize library with nearest-neighbour and
// antialiased linear, cubic and Lanczos modes, switched on at start-up.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "CBlitter.h"

// The primitives are reached through the class tables only. No library with
// these primitives is built into this system, so libraryLoaded leaves the class
// unavailable and every request goes to the own blitters; a backend would fill
// the tables in libraryLoaded.
class CIppBlitter final : public CBlitter {
 public:
  struct Size {
    int32_t width, height;
  };
  struct Point {
    int32_t x, y;
  };
  // Primitive signatures; every primitive answers 0 on success.
  using GetSizeProc = int (*)(Size source, Size destination, int32_t interpolation, int32_t antialiasing,
                              int32_t* specSize, int32_t* initSize);
  using NearestInitProc = int (*)(Size source, Size destination, void* spec);
  using LinearInitProc = int (*)(Size source, Size destination, void* spec, uint8_t* init);
  using CubicInitProc = int (*)(Size source, Size destination, float b, float c, void* spec, uint8_t* init);
  using LanczosInitProc = int (*)(Size source, Size destination, uint32_t lobes, void* spec, uint8_t* init);
  using GetBufferSizeProc = int (*)(const void* spec, Size destination, uint32_t channels, int32_t* size);
  using GetBorderSizeProc = int (*)(const void* spec, uint32_t border[4]);  // left, top, right, bottom
  using GetSrcRoiProc = int (*)(const void* spec, Point destinationOffset, Size destinationSize, Point* sourceOffset,
                                Size* sourceSize);
  using ResizeProc = int (*)(const uint8_t* source, int32_t sourceStep, uint8_t* destination, int32_t destinationStep,
                             Point destinationOffset, Size destinationSize, int32_t borderType, const void* borderValue,
                             const void* spec, uint8_t* buffer);
  using NearestResizeProc = int (*)(const uint8_t* source, int32_t sourceStep, uint8_t* destination,
                                    int32_t destinationStep, Point destinationOffset, Size destinationSize,
                                    const void* spec, uint8_t* buffer);

  // Interpolation types of the library.
  enum { kNearest = 1, kLinear = 2, kCubic = 6, kLanczos = 16 };
  // Border type: replicate, plus one flag per side whose border lies in memory.
  enum {
    kBorderReplicate = 1,
    kBorderInMemTop = 16,
    kBorderInMemBottom = 32,
    kBorderInMemLeft = 64,
    kBorderInMemRight = 128
  };

  static bool isSupported(QVAccelerateBlitMode mode, uint32_t channels, uint32_t depth);
  static int libraryLoaded(void* context);
  static int libraryUnloaded(void* context);
  static void* aligned_malloc(size_t size, size_t alignment);

  // Cubic and Lanczos fall back to linear on a source narrower or lower than 8 pixels.
  static QVAccelerateBlitMode effectiveMode(QVAccelerateBlitMode mode, int32_t sourceWidth, int32_t sourceHeight);
  // The border type for a core region inside a buffer with the given border widths.
  static int32_t borderType(const _QVRect& core, const _QVRect& buffer, const uint32_t border[4]);

  int setup(const _QVRect& source, const _QVRect& destination, uint32_t channels, uint32_t depth,
            QVAccelerateBlitMode mode) override;
  int getROI(const _QVRect& destination, _QVRect* outCore, _QVRect* outFilter) override;
  int blit(const uint8_t* source, uint32_t sourceRowBytes, const _QVRect& coreSource, const _QVRect& sourceBuffer,
           uint8_t* destination, uint32_t destinationRowBytes, const _QVRect& destinationRect) override;

 private:
  ~CIppBlitter() override;

  static std::atomic<bool> sAvailable;
  static GetSizeProc sIppGetSizeProcMap[2];
  static NearestInitProc sIppNearestInitProcMap[2];
  static LinearInitProc sIppLinearInitProcMap[2];
  static CubicInitProc sIppCubicInitProcMap[2];
  static LanczosInitProc sIppLanczosInitProcMap[2];
  static GetBufferSizeProc sIppGetBufferSizeProcMap[2];
  static GetBorderSizeProc sIppGetBorderSizeProcMap[2];
  static GetSrcRoiProc sIppGetRoiProcMap[2];
  static ResizeProc sIpp8ResizeProcMap[16];
  static ResizeProc sIpp16ResizeProcMap[16];
  static NearestResizeProc sIpp8NearestResizeProcMap[4];
  static NearestResizeProc sIpp16NearestResizeProcMap[4];

  int32_t fSourceWidth = 0, fSourceHeight = 0, fDestinationWidth = 0, fDestinationHeight = 0;
  uint32_t fChannels = 0, fDepth = 0, fBytesPerPixel = 0;
  int32_t fInterpolation = 0;
  uint32_t fBorder[4] = {0, 0, 0, 0};
  void* fSpec = nullptr;
  uint8_t* fBuffer = nullptr;
  GetSizeProc fGetSize = nullptr;
  NearestInitProc fNearestInit = nullptr;
  LinearInitProc fLinearInit = nullptr;
  CubicInitProc fCubicInit = nullptr;
  LanczosInitProc fLanczosInit = nullptr;
  GetBufferSizeProc fGetBufferSize = nullptr;
  GetBorderSizeProc fGetBorderSize = nullptr;
  GetSrcRoiProc fGetSrcRoi = nullptr;
  ResizeProc fResize8 = nullptr, fResize16 = nullptr;
  NearestResizeProc fNearest8 = nullptr, fNearest16 = nullptr;
};
