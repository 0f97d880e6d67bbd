// The abstract resampling blitter behind a QVBlitterRef: set up once for a
// pair of sizes, then asked for source regions and to fill destination regions.
#pragma once

#include <cstdint>

#include "CBaseCore.h"
#include "QVBlitter.h"

class CBlitter : public CBaseCore {
 public:
  virtual int setup(const _QVRect& source, const _QVRect& destination, uint32_t channels, uint32_t depth,
                    QVAccelerateBlitMode mode) = 0;
  virtual int getROI(const _QVRect& destination, _QVRect* outCore, _QVRect* outFilter) = 0;
  virtual int blit(const uint8_t* source, uint32_t sourceRowBytes, const _QVRect& coreSource,
                   const _QVRect& sourceBuffer, uint8_t* destination, uint32_t destinationRowBytes,
                   const _QVRect& destinationRect) = 0;
  // Source rows handed in order for a blit of the whole destination (QVBlitterBlitRows); the
  // base serves none (1025).
  virtual int blitRows(const uint8_t* rows, uint32_t rowBytes, int32_t firstRow, int32_t count, uint8_t* destination,
                       uint32_t destinationRowBytes, int32_t* outRowsDone) {
    (void)rows, (void)rowBytes, (void)firstRow, (void)count, (void)destination, (void)destinationRowBytes;
    if (outRowsDone) *outRowsDone = 0;
    return kQVResultUnsupported;
  }

  static CBlitter* FromRef(QVBlitterRef ref) { return reinterpret_cast<CBlitter*>(ref); }
  QVBlitterRef ToRef() { return reinterpret_cast<QVBlitterRef>(this); }

 protected:
  CBlitter() = default;
  ~CBlitter() override = default;
};
