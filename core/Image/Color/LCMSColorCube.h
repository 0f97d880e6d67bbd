// LCMSColorCube: the colour cube over Little CMS 2: the sampled conversion between two
// profiles that it holds, with the mode and grid size its consumer reads.
#pragma once

#include "IImageColorCube.h"

class LCMSColorCube : public IImageColorCube {
 public:
  LCMSColorCube() = default;  // mode 0, grid size 32, no data, no profiles
  ~LCMSColorCube() override;

  // 1005 without both profiles or for a grid size below 2; 1026 when either has nothing
  // open. References held from an earlier call are released. A failed build keeps the
  // earlier data.
  int CreateRGBColorCube(IImageColorProfile* source, IImageColorProfile* target, QVColorSpaceType space) override;
  CFDataRef GetData() const override { return fData; }
  void SetData(CFDataRef data) override;
  const void* GetColorCubeDataPtr() const override;
  // Intent value 0 (relative colorimetric); 1003 before the profiles are set.
  int ConvertRGBToRGB(uint8_t red, uint8_t green, uint8_t blue, uint8_t* outRed, uint8_t* outGreen,
                      uint8_t* outBlue) override;
  int32_t GetGridSize() const override { return fGridSize; }
  void SetGridSize(int32_t size) override { fGridSize = size; }
  uint32_t GetMode() const override { return fMode; }
  void SetMode(uint32_t mode) override { fMode = mode; }
  // One thread, no progress, relative colorimetric; the cube data is not used. 1005 for no
  // image, 1003 before the profiles are set.
  int ApplyToImage(struct __QVImage* image) override;

 private:
  uint32_t fMode = 0;
  int32_t fGridSize = 32;
  CFDataRef fData = nullptr;
  IImageColorProfile* fSource = nullptr;
  IImageColorProfile* fTarget = nullptr;
};
