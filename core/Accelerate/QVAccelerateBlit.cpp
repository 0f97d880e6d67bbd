// The exported blitter interface: choice between the IPP blitter and the own
// blitters, creation, source regions, blits and reference counting.
#include "IppBlitter.h"
#include "QVBlitter.h"
#include "QVGuard.h"
#include "QVLog.h"
#include "SIMDBlitter.h"

extern "C" {

// The own blitters' limits here must match the depth and channel cases of CreateSIMDBlitter and
// the mode switch in begin, or a supported answer would precede a failed creation.
bool QVBlitterSupported(QVAccelerateBlitMode mode, uint32_t channels, uint32_t depth) {
  if (CIppBlitter::isSupported(mode, channels, depth)) return true;
  return mode >= kQVAccelerateBlitModeLinear && mode <= kQVAccelerateBlitModeLanczos3 && channels >= 1 &&
         channels <= 4 && (depth == 8 || depth == 16);
}

// Writes outBlitter only on success; the caller then owns one reference and gives it back with
// QVBlitterRelease.
int QVBlitterCreate(_QVRect source, _QVRect destination, uint32_t channels, uint32_t depth, QVAccelerateBlitMode mode,
                    QVBlitterRef* outBlitter) {
  if (!outBlitter) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&]() -> int {
    // Only the sizes count at creation; a part of the destination is chosen later, per blit,
    // through its rectangle.
    if (source.x != 0 || source.y != 0 || destination.x != 0 || destination.y != 0) {
      QV_LOG_EVENT(kQVResultBadParam);
      return kQVResultBadParam;
    }
    CBlitter* blitter = nullptr;
    if (CIppBlitter::isSupported(mode, channels, depth)) {
      blitter = new CIppBlitter();
    } else {
      // Depth comes before channels here, the reverse of setup. Null means no blitter for that
      // pair, such as depth 32; an unsuitable mode passes here and fails in setup.
      blitter = CreateSIMDBlitter(depth, channels);
      if (!blitter) {
        QV_LOG_EVENT(kQVResultNotCreated);
        return kQVResultNotCreated;
      }
    }
    // From here a failed setup lets go of the blitter on return; Detach passes the reference on
    // instead.
    QVRef<CBlitter> held(blitter);
    const int err = blitter->setup(source, destination, channels, depth, mode);
    if (err != 0) {
      QV_LOG_EVENT(err);
      return err;
    }
    *outBlitter = held.Detach()->ToRef();
    return 0;
  });
}

// The own blitters' blit needs a source buffer that contains outFilter. Shrinking 100 columns to
// 50 with linear, columns 10 to 19 have core 20 to 41 and filter 18 to 43.
int QVBlitterGetSourceROI(QVBlitterRef blitter, _QVRect destination, _QVRect* outCore, _QVRect* outFilter) {
  if (!blitter || !outCore || !outFilter) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&] { return CBlitter::FromRef(blitter)->getROI(destination, outCore, outFilter); });
}

// The source pointer addresses the top-left pixel of sourceBuffer and destination that of
// destinationRect, not the origins of the whole pictures.
int QVBlitterBlit(QVBlitterRef blitter, const void* source, uint32_t sourceRowBytes, _QVRect coreSource,
                  _QVRect sourceBuffer, void* destination, uint32_t destinationRowBytes, _QVRect destinationRect) {
  if (!blitter || !source || !destination) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&] {
    return CBlitter::FromRef(blitter)->blit(static_cast<const uint8_t*>(source), sourceRowBytes, coreSource,
                                            sourceBuffer, static_cast<uint8_t*>(destination), destinationRowBytes,
                                            destinationRect);
  });
}

// Row 0 restarts the stream; a later call must begin where the last one ended. The destination is
// the whole picture's top-left on each call, and outRowsDone counts finished rows from the top,
// not those of this call.
int QVBlitterBlitRows(QVBlitterRef blitter, const void* rows, uint32_t sourceRowBytes, int32_t firstRow, int32_t count,
                      void* destination, uint32_t destinationRowBytes, int32_t* outRowsDone) {
  if (outRowsDone) *outRowsDone = 0;
  // Null rows pass this test because blitRows accepts them when count is 0.
  if (!blitter || !destination || !outRowsDone) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&] {
    return CBlitter::FromRef(blitter)->blitRows(static_cast<const uint8_t*>(rows), sourceRowBytes, firstRow, count,
                                                static_cast<uint8_t*>(destination), destinationRowBytes,
                                                outRowsDone);
  });
}

// Returns the same handle; each retain needs its own release.
QVBlitterRef QVBlitterRetain(QVBlitterRef blitter) {
  if (!blitter) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  CBlitter::FromRef(blitter)->AddRef();
  return blitter;
}

void QVBlitterRelease(QVBlitterRef blitter) {
  if (!blitter) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  CBlitter::FromRef(blitter)->Release();
}

}  // extern "C"
