// Colour cube builders: grid points in cube order through one Little CMS transform, plain
// or soft-proofed, with out-of-gamut colours marked red.
#include "ColorCubeBuilder.h"

#include <lcms2.h>

#include <memory>
#include <mutex>
#include <new>

#include "ColorProfileUtil.h"
#include "LCMSColorProfile.h"
#include "LCMSColorTransform.h"
#include "QVLog.h"

namespace colorcube {

namespace {

using colorprofile::Fail;

// The output block (zero-filled, at its full length) and the input grid of one cube.
struct CubeBuffers {
  CFMutableDataRef data = nullptr;
  std::unique_ptr<float[]> input;
  size_t points = 0;

  ~CubeBuffers() {
    if (data) CFRelease(data);
  }

  int Allocate(int32_t grid) {
    points = static_cast<size_t>(grid) * static_cast<size_t>(grid) * static_cast<size_t>(grid);
    const auto bytes = static_cast<CFIndex>(points * 3 * sizeof(float));
    data = CFDataCreateMutable(kCFAllocatorDefault, bytes);
    input.reset(new (std::nothrow) float[points * 3]);
    if (!data || !input) return Fail(kQVResultNotCreated);
    CFDataSetLength(data, bytes);
    if (CFDataGetLength(data) != bytes) return Fail(kQVResultNotCreated);
    // Cube order: blue slowest, then green, red fastest; each step computed in single precision.
    const float last = static_cast<float>(grid - 1);
    float* in = input.get();
    for (int32_t b = 0; b < grid; ++b) {
      for (int32_t g = 0; g < grid; ++g) {
        for (int32_t r = 0; r < grid; ++r) {
          *in++ = static_cast<float>(r) / last;
          *in++ = static_cast<float>(g) / last;
          *in++ = static_cast<float>(b) / last;
        }
      }
    }
    return kQVResultOK;
  }

  float* Output() { return reinterpret_cast<float*>(CFDataGetMutableBytePtr(data)); }

  // Runs every grid point through the transform in one call and hands the block out.
  void Finish(cmsHTRANSFORM transform, CFDataRef* outData) {
    cmsDoTransform(transform, input.get(), Output(), static_cast<cmsUInt32Number>(points));
    cmsDeleteTransform(transform);
    *outData = data;
    data = nullptr;
  }
};

// Out-of-gamut colours of a gamut-checking transform come out as the alarm colour, which is
// made red here; Little CMS versions that write no alarm into float output give entries that
// are all negative, which MarkOutOfGamutRed turns red.
void SetRedAlarm() {
  static std::once_flag once;
  std::call_once(once, [] {
    cmsUInt16Number codes[cmsMAXCHANNELS] = {0xFFFF};
    cmsSetAlarmCodes(codes);
  });
}

void MarkOutOfGamutRed(float* entries, size_t points) {
  for (size_t i = 0; i < points; ++i, entries += 3) {
    if (entries[0] < 0 && entries[1] < 0 && entries[2] < 0) {
      entries[0] = 1;
      entries[1] = 0;
      entries[2] = 0;
    }
  }
}

}  // namespace

bool GridSizeAllowed(int32_t grid) { return grid >= 2 && grid <= LCMSColorProfile::kMaxGridSize; }

int CreateColorCubeFloatImpl(void* source, void* target, QVColorSpaceType space, int32_t grid, uint32_t lcmsIntent,
                             CFDataRef* outData) {
  if (!outData) return Fail(kQVResultBadParam);
  *outData = nullptr;
  if (!source || !target) return Fail(kQVResultBadParam);
  if (space != kQVColorSpaceRGB) return Fail(kQVResultCubeNotRGB);
  if (!GridSizeAllowed(grid)) return Fail(kQVResultBadParam);
  CubeBuffers buffers;
  if (int err = buffers.Allocate(grid)) return err;  // logged by Allocate
  cmsHTRANSFORM transform =
      cmsCreateTransform(static_cast<cmsHPROFILE>(source), TYPE_RGB_FLT, static_cast<cmsHPROFILE>(target), TYPE_RGB_FLT,
                         lcmsIntent, colortransform::kFlagBlackPointCompensation);
  if (!transform) return Fail(kQVResultNotCreated);
  buffers.Finish(transform, outData);
  return kQVResultOK;
}

int CreateSoftProofColorCube(void* source, void* proof, void* display, uint32_t proofIntent, bool gamutCheck,
                             bool simulatePaper, int32_t grid, CFDataRef* outData) {
  if (!outData) return Fail(kQVResultBadParam);
  *outData = nullptr;
  if (!source || !proof || !display || !GridSizeAllowed(grid)) return Fail(kQVResultBadParam);
  CubeBuffers buffers;
  if (int err = buffers.Allocate(grid)) return err;  // logged by Allocate
  void* transform = nullptr;
  if (gamutCheck || simulatePaper) {
    uint32_t flags = colortransform::kFlagBlackPointCompensation;
    if (simulatePaper) flags |= cmsFLAGS_SOFTPROOFING;
    if (gamutCheck) {
      flags |= cmsFLAGS_GAMUTCHECK;
      SetRedAlarm();
    }
    transform = colortransform::CreateProofingTransform(source, proof, display, proofIntent, flags);
  } else {
    transform = colortransform::createNormalTransform(source, proof, display, proofIntent);
  }
  if (!transform) return Fail(kQVResultNotCreated);
  float* entries = buffers.Output();
  const size_t points = buffers.points;
  buffers.Finish(static_cast<cmsHTRANSFORM>(transform), outData);
  if (gamutCheck) MarkOutOfGamutRed(entries, points);
  return kQVResultOK;
}

}  // namespace colorcube
