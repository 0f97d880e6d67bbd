// LCMSColorCube: building the sampled conversion between its two profiles, converting
// single colours and whole images with those profiles.
#include "LCMSColorCube.h"

#include "ColorCubeBuilder.h"
#include "ColorProfileUtil.h"
#include "IImageColorProfile.h"
#include "LCMSColorTransform.h"
#include "QVImage.h"
#include "QVLog.h"

namespace {

using colorprofile::Fail;

// Makes the field own a reference to the profile, or none for null. The new reference is taken
// before the old one is dropped, so passing the profile already held cannot destroy it on the way.
void Hold(IImageColorProfile*& field, IImageColorProfile* profile) {
  if (profile) profile->AddRef();
  if (field) field->Release();
  field = profile;
}

}  // namespace

LCMSColorCube::~LCMSColorCube() {
  SetData(nullptr);
  Hold(fSource, nullptr);
  Hold(fTarget, nullptr);
}

// Retains before releasing, as Hold does, so setting the data already held is harmless; null drops
// it.
void LCMSColorCube::SetData(CFDataRef data) {
  if (data) CFRetain(data);
  if (fData) CFRelease(fData);
  fData = data;
}

const void* LCMSColorCube::GetColorCubeDataPtr() const { return fData ? CFDataGetBytePtr(fData) : nullptr; }

int LCMSColorCube::CreateRGBColorCube(IImageColorProfile* source, IImageColorProfile* target, QVColorSpaceType space) {
  if (!source || !target) return Fail(kQVResultBadParam);
  Hold(fSource, source);
  Hold(fTarget, target);
  if (!source->IsValid() || !target->IsValid()) return Fail(kQVResultInvalidRequest);
  CFDataRef cube = nullptr;
  // The grid size is taken at build time: a later SetGridSize does not resample the data already
  // held. The default of 32 gives 32 * 32 * 32 = 32768 entries.
  if (int err = colorcube::CreateColorCubeFloatImpl(source->GetNativeProfileRef(), target->GetNativeProfileRef(), space,
                                                    fGridSize, colortransform::kIntentRelative, &cube))
    return err;  // logged by the builder
  SetData(cube);
  // SetData took its own reference, so the one handed out by the builder is given up here.
  CFRelease(cube);
  return kQVResultOK;
}

int LCMSColorCube::ConvertRGBToRGB(uint8_t red, uint8_t green, uint8_t blue, uint8_t* outRed, uint8_t* outGreen,
                                   uint8_t* outBlue) {
  if (!outRed || !outGreen || !outBlue) return Fail(kQVResultBadParam);
  if (!fSource || !fTarget) return Fail(kQVResultFailed);
  *outRed = red;
  *outGreen = green;
  *outBlue = blue;
  // ConvertColor works in place, hence the outputs seeded with the input. LCMSColorProfile writes
  // them back only on success, so after a failure they hold the unconverted colour.
  return fSource->ConvertColor(fTarget, outRed, outGreen, outBlue, 0);
}

int LCMSColorCube::ApplyToImage(QVImageRef image) {
  if (!image) return Fail(kQVResultBadParam);
  if (!fSource || !fTarget) return Fail(kQVResultFailed);
  return colortransform::TransformImpl(fSource->GetNativeProfileRef(), fTarget->GetNativeProfileRef(), image, image,
                                       QVImageGetBounds(image), colortransform::kIntentRelative, 1, nullptr);
}
