// Colour cube handles: creation from two profiles, reference counting, data, grid size and
// mode, and converting an image with the cube's profiles. Nothing here logs.
#include "Color/IImageColorProfile.h"
#include "Color/LCMSColorCube.h"
#include "QVColorCube.h"
#include "QVGuard.h"

namespace {

IImageColorCube* C(QVColorCubeRef cube) { return IImageColorCube::From(cube); }

}  // namespace

extern "C" {

QVColorCubeRef QVColorCubeCreate(void) {
  return QVGuardValue<QVColorCubeRef>(nullptr, [] { return (new LCMSColorCube)->Handle(); });
}

QVColorCubeRef QVColorCubeCreateFromProfiles(QVColorProfileRef source, QVColorProfileRef target,
                                             QVColorSpaceType space) {
  return QVGuardValue<QVColorCubeRef>(nullptr, [&]() -> QVColorCubeRef {
    QVRef<LCMSColorCube> cube(new LCMSColorCube);
    if (cube->CreateRGBColorCube(IImageColorProfile::From(source), IImageColorProfile::From(target), space))
      return nullptr;
    return cube.Detach()->Handle();
  });
}

// Cubes follow the handle pattern of the other core objects, so that a released cube and the
// profiles it holds are freed.
void QVColorCubeRetain(QVColorCubeRef cube) {
  if (cube) C(cube)->AddRef();
}

void QVColorCubeRelease(QVColorCubeRef cube) {
  if (cube) C(cube)->Release();
}

const void* QVColorCubeGetDataPtr(QVColorCubeRef cube) { return cube ? C(cube)->GetColorCubeDataPtr() : nullptr; }

CFDataRef QVColorCubeGetDataRef(QVColorCubeRef cube) { return cube ? C(cube)->GetData() : nullptr; }

void QVColorCubeSetData(QVColorCubeRef cube, CFDataRef data) {
  if (cube) C(cube)->SetData(data);
}

int32_t QVColorCubeGetGridSize(QVColorCubeRef cube) { return cube ? C(cube)->GetGridSize() : 0; }

void QVColorCubeSetGridSize(QVColorCubeRef cube, int32_t size) {
  if (cube) C(cube)->SetGridSize(size);
}

uint32_t QVColorCubeGetMode(QVColorCubeRef cube) { return cube ? C(cube)->GetMode() : 0; }

void QVColorCubeSetMode(QVColorCubeRef cube, uint32_t mode) {
  if (cube) C(cube)->SetMode(mode);
}

int QVColorCubeApplyToImage(QVColorCubeRef cube, struct __QVImage* image) {
  if (!cube) return kQVResultBadParam;
  return QVGuard([&] { return C(cube)->ApplyToImage(image); });
}

}  // extern "C"
