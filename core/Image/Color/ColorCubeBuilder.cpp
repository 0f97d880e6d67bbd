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
  // The same through the proof device: into its values, each held within what the device can
  // make (lowest, highest), then on to the display. A float pipeline through a matrix profile
  // keeps values past its primaries, so without the hold a colour the device cannot make would
  // reach the display unchanged. 0, or kQVResultNotCreated without memory.
  int FinishThrough(cmsHTRANSFORM toProof, cmsHTRANSFORM toDisplay, int channels, float lowest, float highest,
                    CFDataRef* outData) {
    std::unique_ptr<float[]> device(new (std::nothrow) float[points * static_cast<size_t>(channels)]);
    if (!device) {
      cmsDeleteTransform(toProof);
      cmsDeleteTransform(toDisplay);
      return Fail(kQVResultNotCreated);
    }
    cmsDoTransform(toProof, input.get(), device.get(), static_cast<cmsUInt32Number>(points));
    float* value = device.get();
    for (size_t i = 0; i < points * static_cast<size_t>(channels); ++i, ++value)
      *value = *value < lowest ? lowest : (*value > highest ? highest : *value);
    cmsDoTransform(toDisplay, device.get(), Output(), static_cast<cmsUInt32Number>(points));
    cmsDeleteTransform(toProof);
    cmsDeleteTransform(toDisplay);
    *outData = data;
    data = nullptr;
    return kQVResultOK;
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
    // A device of RGB, grey or CMYK values: through it, held within its range (CMYK floats are
    // ink percentages); another kind of proof profile keeps the one transform.
    const cmsColorSpaceSignature space = cmsGetColorSpace(static_cast<cmsHPROFILE>(proof));
    const bool device = space == cmsSigRgbData || space == cmsSigGrayData || space == cmsSigCmykData;
    if (device) {
      const cmsUInt32Number format = cmsFormatterForColorspaceOfProfile(static_cast<cmsHPROFILE>(proof), 4, TRUE);
      cmsHTRANSFORM toProof =
          cmsCreateTransform(static_cast<cmsHPROFILE>(source), TYPE_RGB_FLT, static_cast<cmsHPROFILE>(proof), format,
                             proofIntent, colortransform::kFlagBlackPointCompensation);
      cmsHTRANSFORM toDisplay =
          cmsCreateTransform(static_cast<cmsHPROFILE>(proof), format, static_cast<cmsHPROFILE>(display), TYPE_RGB_FLT,
                             colortransform::kIntentRelative, colortransform::kFlagBlackPointCompensation);
      if (toProof && toDisplay)
        return buffers.FinishThrough(toProof, toDisplay, int(cmsChannelsOf(space)), 0.0f,
                                     space == cmsSigCmykData ? 100.0f : 1.0f, outData);
      if (toProof) cmsDeleteTransform(toProof);
      if (toDisplay) cmsDeleteTransform(toDisplay);
      return Fail(kQVResultNotCreated);
    }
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
