// IImageColorProfile: the abstract colour profile behind a colour profile handle; one
// ICC profile with the names under which the system shows and stores it.
#pragma once

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

#include <cstdint>

#include "CBaseCore.h"
#include "QVColorProfile.h"

class CImageColorProfileDesc;
struct __QVImage;
struct __QVProgress;

class LCMSImageConversion;

class IImageColorProfile : public CBaseCore {
 public:
  // Loading. Each load replaces the open profile and drops the colour cube.
  virtual int Load(CImageColorProfileDesc* desc) = 0;
  // The colour cube data (borrowed) and its edge length.
  virtual CFDataRef GetData() const = 0;
  virtual void SetData(CFDataRef data) = 0;
  virtual int32_t GetGridSize() const = 0;
  virtual void SetGridSize(int32_t size) = 0;
  virtual CFDataRef GetColorCube() const = 0;
  virtual bool IsValid() const = 0;
  virtual void SetICCName(CFStringRef name) = 0;
  virtual CFStringRef GetICCName() const = 0;          // borrowed
  virtual CFStringRef GetDisplayNameCopy() const = 0;  // new, or null
  virtual CFDataRef CreateICCData() = 0;               // new, or null
  virtual int SetICCData(CFDataRef data) = 0;
  virtual int Load(CFDictionaryRef info) = 0;
  virtual int LoadStandard(QVColorProfileStandardProfile code) = 0;
  virtual int LoadNamed(CFStringRef name) = 0;

  // ---- colour cubes (n^3 RGB float entries, red fastest) ----
  // The profile's own cube towards the display profile, or towards target, with the
  // profile's grid size; nothing happens when nothing is open or a cube is already held.
  virtual int CreateRGBColorCube(QVColorSpaceType space) = 0;
  virtual int CreateRGBColorCube(IImageColorProfile* target, QVColorSpaceType space) = 0;
  virtual int CreateRGBColorCube2(QVColorSpaceType space, int32_t unused) = 0;
  // A soft-proof cube handed out with a reference; display null means the display profile.
  virtual int CreateRGBColorCubeSoftProof(QVColorSpaceType space, IImageColorProfile* proof,
                                          QVColorProfileRenderIntent intent, IImageColorProfile* display,
                                          bool gamutCheck, bool simulatePaper, int32_t gridSize,
                                          CFDataRef* outData) = 0;
  // Not supported by profiles: answers 1025.
  virtual int CreateRGBColorCube(QVColorSpaceType space, int32_t gridSize, CFDataRef* outData);

  virtual CFMutableDictionaryRef GetInfoCopy() = 0;  // new

  // ---- conversions from this profile ----
  // Display conversions (relative colorimetric) towards the display profile.
  virtual int ApplyToImageRect(struct __QVImage* source, struct __QVImage* destination, _QVRect rect) = 0;
  virtual int ApplyToImage(struct __QVImage* image, int32_t threads, struct __QVProgress* progress) = 0;
  virtual int CreateCopy(IImageColorProfile** outProfile) = 0;
  virtual int ConvertProfile(IImageColorProfile* target, struct __QVImage* source, struct __QVImage* destination,
                             _QVRect rect, int32_t threads, QVColorProfileRenderIntent intent) = 0;
  // ConvertProfile made once for the whole images and run on their rectangles (LCMSImageConversion).
  virtual int CreateConversion(IImageColorProfile* target, struct __QVImage* source, struct __QVImage* destination,
                               QVColorProfileRenderIntent intent, LCMSImageConversion** outConversion) = 0;
  // One 8-bit or float RGB colour, converted in place.
  virtual int ConvertColor(IImageColorProfile* target, uint8_t* red, uint8_t* green, uint8_t* blue,
                           QVColorProfileRenderIntent intent) = 0;
  virtual int ConvertColor(IImageColorProfile* target, _QVVec3F* color, QVColorProfileRenderIntent intent) = 0;
  virtual int ConvertColorSoftProof(IImageColorProfile* proof, QVColorProfileRenderIntent intent,
                                    IImageColorProfile* display, bool simulatePaper, _QVVec3F* color) = 0;
  // Whether a transform between the two images' pixel formats can be made (destination
  // null: the source's format on both sides).
  virtual int ValidColorTransform(IImageColorProfile* target, struct __QVImage* source, struct __QVImage* destination,
                                  QVColorProfileRenderIntent intent, bool* outValid) = 0;
  virtual void* GetNativeProfileRef() const = 0;  // the Little CMS handle, borrowed
  // A cube from this profile to target of the given grid size, handed out with a reference.
  virtual int CreateRGBColorCube(IImageColorProfile* target, QVColorSpaceType space, int32_t gridSize,
                                 CFDataRef* outData) = 0;

  QVColorProfileRef Handle() { return reinterpret_cast<QVColorProfileRef>(this); }
  static IImageColorProfile* From(QVColorProfileRef profile) { return reinterpret_cast<IImageColorProfile*>(profile); }
};
