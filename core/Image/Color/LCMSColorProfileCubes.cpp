// LCMSColorProfile: the colour cubes of a profile: the cube it keeps for its display
// conversion, cubes handed out towards another profile, and soft-proof cubes.
#include "ColorCubeBuilder.h"
#include "ColorProfileUtil.h"
#include "LCMSColorProfile.h"
#include "LCMSColorTransform.h"
#include "QVLog.h"

using colorprofile::Fail;

// Builds RGB colour cubes from this profile towards another one, either kept inside the object or
// handed to the caller. The overloads without outData end in KeepCubeTowards, which builds one
// cube under fLock at the profile's own fGridSize. Those with outData leave the kept cube alone,
// clear the output first and check the caller's grid size. The LCMS versions return kQVResultOK
// without a cube when the profile itself is invalid, so callers must test the cube as well as the
// result.
int IImageColorProfile::CreateRGBColorCube(QVColorSpaceType space, int32_t gridSize, CFDataRef* outData) {
  if (outData) *outData = nullptr;
  return Fail(kQVResultUnsupported);
}

int LCMSColorProfile::KeepCubeTowards(IImageColorProfile* target, QVColorSpaceType space) {
  // Under the lock, so that two callers do not both build and one cube replace the other.
  StMutexLocker lock(fLock);
  // This comes before the target check: while a cube is kept, a call with another target or space,
  // even a null target, returns OK and changes nothing.
  if (!IsValid() || fCubeData) return kQVResultOK;
  if (!target || !target->IsValid()) return Fail(kQVResultFailed);
  CFDataRef cube = nullptr;
  if (int err = colorcube::CreateColorCubeFloatImpl(fNative, target->GetNativeProfileRef(), space, fGridSize,
                                                    colortransform::kIntentRelative, &cube))
    return err;  // logged by the builder
  SetData(cube);
  // Gives up the reference the builder returned; the cube lives on through the one SetData holds.
  CFRelease(cube);
  return kQVResultOK;
}

int LCMSColorProfile::CreateRGBColorCube(QVColorSpaceType space) {
  // A null monitor profile is not tested here, since KeepCubeTowards turns it into
  // kQVResultFailed.
  QVRef<LCMSColorProfile> display(CopyMonitorProfile());
  return KeepCubeTowards(display.get(), space);
}

int LCMSColorProfile::CreateRGBColorCube2(QVColorSpaceType space, int32_t unused) { return CreateRGBColorCube(space); }

int LCMSColorProfile::CreateRGBColorCube(IImageColorProfile* target, QVColorSpaceType space) {
  return KeepCubeTowards(target, space);
}

int LCMSColorProfile::CreateRGBColorCube(IImageColorProfile* target, QVColorSpaceType space, int32_t gridSize,
                                         CFDataRef* outData) {
  if (outData) *outData = nullptr;
  if (!IsValid()) return kQVResultOK;
  if (!outData || !colorcube::GridSizeAllowed(gridSize)) return Fail(kQVResultBadParam);
  if (!target || !target->IsValid()) return Fail(kQVResultFailed);
  return colorcube::CreateColorCubeFloatImpl(fNative, target->GetNativeProfileRef(), space, gridSize,
                                             colortransform::kIntentRelative, outData);
}

int LCMSColorProfile::CreateRGBColorCubeSoftProof(QVColorSpaceType space, IImageColorProfile* proof,
                                                  QVColorProfileRenderIntent intent, IImageColorProfile* display,
                                                  bool gamutCheck, bool simulatePaper, int32_t gridSize,
                                                  CFDataRef* outData) {
  if (outData) *outData = nullptr;
  if (!IsValid()) return kQVResultOK;
  if (!outData || !proof || !colorcube::GridSizeAllowed(gridSize)) return Fail(kQVResultBadParam);
  if (!proof->IsValid()) return Fail(kQVResultFailed);
  // Declared outside the branch because display becomes a bare pointer into it and must stay alive
  // until the builder returns.
  QVRef<LCMSColorProfile> monitor;
  if (!display) {
    monitor = QVRef<LCMSColorProfile>(CopyMonitorProfile());
    display = monitor.get();
  }
  if (!display || !display->IsValid()) return Fail(kQVResultInconsistent);
  // Simulating paper overrides the requested intent, since absolute colorimetric keeps the paper's
  // white: perceptual with simulatePaper becomes absolute, without it stays perceptual.
  const uint32_t proofIntent =
      simulatePaper ? colortransform::kIntentAbsolute : colortransform::intentToLCMSIntent(intent);
  return colorcube::CreateSoftProofColorCube(fNative, proof->GetNativeProfileRef(), display->GetNativeProfileRef(),
                                             proofIntent, gamutCheck, simulatePaper, gridSize, outData);
}
