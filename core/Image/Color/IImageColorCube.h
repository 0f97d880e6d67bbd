// IImageColorCube: the abstract colour cube behind a colour cube handle; a lookup table
// sampling the conversion from one RGB profile to another on a regular grid.
#pragma once

#include <CoreFoundation/CFData.h>

#include <cstdint>

#include "CBaseCore.h"
#include "QVImageRecordTypes.h"

class IImageColorProfile;
struct __QVImage;
struct __QVColorCube;

class IImageColorCube : public CBaseCore {
 public:
  // Samples the conversion from source to target with the cube's grid size (relative
  // colorimetric, black-point compensation) and keeps it; both profiles are held.
  virtual int CreateRGBColorCube(IImageColorProfile* source, IImageColorProfile* target, QVColorSpaceType space) = 0;
  virtual CFDataRef GetData() const = 0;  // borrowed
  virtual void SetData(CFDataRef data) = 0;
  virtual const void* GetColorCubeDataPtr() const = 0;  // the data's bytes, or null
  // One 8-bit colour from the source to the target profile.
  virtual int ConvertRGBToRGB(uint8_t red, uint8_t green, uint8_t blue, uint8_t* outRed, uint8_t* outGreen,
                              uint8_t* outBlue) = 0;
  virtual int32_t GetGridSize() const = 0;
  virtual void SetGridSize(int32_t size) = 0;
  virtual uint32_t GetMode() const = 0;
  virtual void SetMode(uint32_t mode) = 0;
  // Converts the whole image in place from the source to the target profile.
  virtual int ApplyToImage(struct __QVImage* image) = 0;

  struct __QVColorCube* Handle() {
    return reinterpret_cast<struct __QVColorCube*>(this);
  }
  static IImageColorCube* From(struct __QVColorCube* cube) { return reinterpret_cast<IImageColorCube*>(cube); }
};
