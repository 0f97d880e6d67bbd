// The blitter over an outside resize library: availability, the primitive
// tables, set-up of the resize specification, source regions and border flags.
#include "IppBlitter.h"

#include <algorithm>
#include <cstdlib>

#include "QVGeometry.h"
#include "QVLog.h"

// Adapts a table-driven resize library to the CBlitter interface. The static tables are shared by
// all blitters; setup copies the entries for one depth, channel count and mode into the object,
// then builds the specification, border widths and work buffer. getROI and blit read that state,
// so they need a setup that returned 0. getROI reports which source pixels a destination needs,
// and blit derives its border flags from the rectangles it is handed.
std::atomic<bool> CIppBlitter::sAvailable{false};
CIppBlitter::GetSizeProc CIppBlitter::sIppGetSizeProcMap[2] = {};
CIppBlitter::NearestInitProc CIppBlitter::sIppNearestInitProcMap[2] = {};
CIppBlitter::LinearInitProc CIppBlitter::sIppLinearInitProcMap[2] = {};
CIppBlitter::CubicInitProc CIppBlitter::sIppCubicInitProcMap[2] = {};
CIppBlitter::LanczosInitProc CIppBlitter::sIppLanczosInitProcMap[2] = {};
CIppBlitter::GetBufferSizeProc CIppBlitter::sIppGetBufferSizeProcMap[2] = {};
CIppBlitter::GetBorderSizeProc CIppBlitter::sIppGetBorderSizeProcMap[2] = {};
CIppBlitter::GetSrcRoiProc CIppBlitter::sIppGetRoiProcMap[2] = {};
// Indexed by mode * 4 + channels - 1, so each mode owns four neighbouring slots. The slot for two
// channels is never read, because setup rejects that count.
CIppBlitter::ResizeProc CIppBlitter::sIpp8ResizeProcMap[16] = {};
CIppBlitter::ResizeProc CIppBlitter::sIpp16ResizeProcMap[16] = {};
CIppBlitter::NearestResizeProc CIppBlitter::sIpp8NearestResizeProcMap[4] = {};
CIppBlitter::NearestResizeProc CIppBlitter::sIpp16NearestResizeProcMap[4] = {};

// The acquire load means that a thread seeing true from a release store also sees the table
// entries written before that store.
bool CIppBlitter::isSupported(QVAccelerateBlitMode mode, uint32_t channels, uint32_t depth) {
  return sAvailable.load(std::memory_order_acquire) && (channels == 1 || channels == 3 || channels == 4) &&
         (depth == 8 || depth == 16) && mode <= kQVAccelerateBlitModeLanczos3;
}

int CIppBlitter::libraryLoaded(void*) {
  // A backend fills the tables here and then sets sAvailable. None is built
  // in: the class stays unavailable and the own blitters serve every request.
  return 0;
}

// Clears the flag only. The tables keep their contents, and setup does not look at the flag.
int CIppBlitter::libraryUnloaded(void*) {
  sAvailable.store(false, std::memory_order_release);
  return 0;
}

// The alignment must be a power of two and a multiple of the pointer size, as 64 is here. The
// memory is released with std::free.
void* CIppBlitter::aligned_malloc(size_t size, size_t alignment) {
  void* p = nullptr;
  if (posix_memalign(&p, alignment, size) != 0) return nullptr;
  return p;
}

CIppBlitter::~CIppBlitter() {
  std::free(fSpec);
  std::free(fBuffer);
}

// The two wider filters fall back to linear when either source side is below 8: a 7x100 source
// becomes linear, while 8x8 keeps its mode.
QVAccelerateBlitMode CIppBlitter::effectiveMode(QVAccelerateBlitMode mode, int32_t sw, int32_t sh) {
  if ((mode == kQVAccelerateBlitModeCubic || mode == kQVAccelerateBlitModeLanczos3) && (sw < 8 || sh < 8))
    return kQVAccelerateBlitModeLinear;
  return mode;
}

// Starts from replication and marks a side as in memory when the buffer extends past the core by
// exactly that side's border width. With border[1] = 2 and core.y = 10, buffer.y = 8 sets the top
// flag, while buffer.y = 9 leaves the top replicated. The 64-bit sums keep large coordinates from
// overflowing.
int32_t CIppBlitter::borderType(const _QVRect& core, const _QVRect& buffer, const uint32_t border[4]) {
  int32_t type = kBorderReplicate;
  if (int64_t{core.y} - buffer.y == border[1]) type |= kBorderInMemTop;
  if ((int64_t{buffer.y} + buffer.height) - (int64_t{core.y} + core.height) == border[3]) type |= kBorderInMemBottom;
  if (int64_t{core.x} - buffer.x == border[0]) type |= kBorderInMemLeft;
  if ((int64_t{buffer.x} + buffer.width) - (int64_t{core.x} + core.width) == border[2]) type |= kBorderInMemRight;
  return type;
}

int CIppBlitter::setup(const _QVRect& source, const _QVRect& destination, uint32_t channels, uint32_t depth,
                       QVAccelerateBlitMode mode) {
  // Has to come first, since channels and depth become table indexes below.
  if (!(channels == 1 || channels == 3 || channels == 4) || !(depth == 8 || depth == 16)) {
    QV_LOG_EVENT(kQVResultIPPUnsupported);
    return kQVResultIPPUnsupported;
  }
  const QVAccelerateBlitMode effective = effectiveMode(mode, source.width, source.height);
  fSourceWidth = source.width;
  fSourceHeight = source.height;
  fDestinationWidth = destination.width;
  fDestinationHeight = destination.height;
  fChannels = channels;
  fDepth = depth;
  fBytesPerPixel = depth * channels / 8;
  // Depth 8 gives index 0 and depth 16 gives index 1.
  const int d = static_cast<int>(depth / 8 - 1);
  fGetSize = sIppGetSizeProcMap[d];
  fNearestInit = sIppNearestInitProcMap[d];
  fLinearInit = sIppLinearInitProcMap[d];
  fCubicInit = sIppCubicInitProcMap[d];
  fLanczosInit = sIppLanczosInitProcMap[d];
  fGetBufferSize = sIppGetBufferSizeProcMap[d];
  fGetBorderSize = sIppGetBorderSizeProcMap[d];
  fGetSrcRoi = sIppGetRoiProcMap[d];
  // Keeps a mode past the last known one from indexing outside the tables; the switch below then
  // rejects it.
  if (effective <= kQVAccelerateBlitModeLanczos3) {
    fResize8 = sIpp8ResizeProcMap[effective * 4 + channels - 1];
    fResize16 = sIpp16ResizeProcMap[effective * 4 + channels - 1];
  }
  fNearest8 = sIpp8NearestResizeProcMap[channels - 1];
  fNearest16 = sIpp16NearestResizeProcMap[channels - 1];
  // All of these entries are required, even though a given mode calls just one of the init
  // functions.
  if (!fGetSize || !fNearestInit || !fLinearInit || !fCubicInit || !fLanczosInit || !fGetBufferSize ||
      !fGetBorderSize || !fGetSrcRoi) {
    QV_LOG_EVENT(kQVResultMissingEntry);
    return kQVResultMissingEntry;
  }
  int32_t antialiasing = 1;
  switch (effective) {
    case kQVAccelerateBlitModeNearest:
      // Both depths must be present, although blit will call only the one matching fDepth.
      if (!fNearest8 || !fNearest16) {
        QV_LOG_EVENT(kQVResultMissingEntry);
        return kQVResultMissingEntry;
      }
      fInterpolation = kNearest;
      antialiasing = 0;
      break;
    case kQVAccelerateBlitModeLinear:
    case kQVAccelerateBlitModeCubic:
    case kQVAccelerateBlitModeLanczos3:
      if (!fResize8 || !fResize16) {
        QV_LOG_EVENT(kQVResultMissingEntry);
        return kQVResultMissingEntry;
      }
      fInterpolation = effective == kQVAccelerateBlitModeLinear  ? kLinear
                       : effective == kQVAccelerateBlitModeCubic ? kCubic
                                                                 : kLanczos;
      break;
    default:
      QV_LOG_EVENT(kQVResultMissingEntry);
      return kQVResultMissingEntry;
  }
  const Size src{fSourceWidth, fSourceHeight}, dst{fDestinationWidth, fDestinationHeight};
  int32_t specSize = 0, initSize = 0;
  int status = fGetSize(src, dst, fInterpolation, antialiasing, &specSize, &initSize);
  if (status != 0) {
    QV_LOG_EVENT(status);
    return status;
  }
  // The size is raised to at least 1 because posix_memalign may return null for a size of 0, which
  // would read as a failed allocation.
  fSpec = aligned_malloc(static_cast<size_t>(std::max(specSize, 1)), 64);
  uint8_t* init = static_cast<uint8_t*>(aligned_malloc(static_cast<size_t>(std::max(initSize, 1)), 64));
  // Only init is freed here; fSpec is a member and is left to the destructor.
  if (!fSpec || !init) {
    std::free(init);
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  switch (fInterpolation) {
    case kNearest:
      status = fNearestInit(src, dst, fSpec);
      break;
    case kLinear:
      status = fLinearInit(src, dst, fSpec, init);
      break;
    case kCubic:
      status = fCubicInit(src, dst, 0.5f, 0.5f, fSpec, init);
      break;
    default:
      status = fLanczosInit(src, dst, 3, fSpec, init);
      break;
  }
  int32_t bufferSize = 0;
  // Each step runs only if the previous one returned 0, so the first error survives and init is
  // freed in one place for every outcome.
  if (status == 0) status = fGetBufferSize(fSpec, dst, channels, &bufferSize);
  if (status == 0) status = fGetBorderSize(fSpec, fBorder);
  std::free(init);
  if (status != 0) {
    QV_LOG_EVENT(status);
    return status;
  }
  fBuffer = static_cast<uint8_t*>(aligned_malloc(static_cast<size_t>(std::max(bufferSize, 1)), 64));
  if (!fBuffer) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  return 0;
}

// The core is the source area the library reports for the destination; the filter area adds the
// borders and is clipped to the source. With borders of 1 left and 2 right, a core of x 0, width
// 10 grows to x -1, width 13, and clips to x 0, width 12. Given those two rectangles, borderType
// replicates the left side and reads the right from memory.
int CIppBlitter::getROI(const _QVRect& destination, _QVRect* outCore, _QVRect* outFilter) {
  Point offset{0, 0};
  Size size{0, 0};
  const int status =
      fGetSrcRoi(fSpec, {destination.x, destination.y}, {destination.width, destination.height}, &offset, &size);
  if (status != 0) {
    QV_LOG_EVENT(status);
    return status;
  }
  *outCore = {offset.x, offset.y, size.width, size.height};
  // The casts keep the arithmetic signed, so a core at the source's edge yields a negative origin
  // instead of wrapping.
  const _QVRect grown = {offset.x - static_cast<int32_t>(fBorder[0]), offset.y - static_cast<int32_t>(fBorder[1]),
                         size.width + static_cast<int32_t>(fBorder[0] + fBorder[2]),
                         size.height + static_cast<int32_t>(fBorder[1] + fBorder[3])};
  *outFilter = QVRectIntersect(grown, {0, 0, fSourceWidth, fSourceHeight});
  return 0;
}

int CIppBlitter::blit(const uint8_t* source, uint32_t sourceRowBytes, const _QVRect& core, const _QVRect& buffer,
                      uint8_t* destination, uint32_t destinationRowBytes, const _QVRect& rect) {
  // source points at the buffer's first pixel, while the library wants the core's. A core 2 pixels
  // right of and 2 rows below the buffer's origin, at 4 bytes per pixel and 100 bytes per row,
  // starts 208 bytes in.
  const uint8_t* src =
      source + int64_t{core.x - buffer.x} * fBytesPerPixel + int64_t{core.y - buffer.y} * sourceRowBytes;
  const Point offset{rect.x, rect.y};
  const Size size{rect.width, rect.height};
  const int32_t srcStep = static_cast<int32_t>(sourceRowBytes), dstStep = static_cast<int32_t>(destinationRowBytes);
  int status;
  if (fInterpolation == kNearest) {
    // The nearest entry takes no border arguments. Both branches pass the same fSpec and fBuffer
    // on every call, so overlapping blits on one blitter would share that work memory.
    status = (fDepth == 8 ? fNearest8 : fNearest16)(src, srcStep, destination, dstStep, offset, size, fSpec, fBuffer);
  } else {
    status = (fDepth == 8 ? fResize8 : fResize16)(src, srcStep, destination, dstStep, offset, size,
                                                  borderType(core, buffer, fBorder), nullptr, fSpec, fBuffer);
  }
  QV_LOG_EVENT(status);
  return status;
}
