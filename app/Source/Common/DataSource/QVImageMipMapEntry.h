// One level of a mip-mapped image data source: its image, whether it is built, and one state
// bit per block of the level's block grid.
#pragma once

#include <cstdint>
#include <vector>

#include "CBaseCore.h"
#include "QVImage.h"

class QVImageMipMapEntry : public CBaseCore {
 public:
  QVImageMipMapEntry() = default;
  ~QVImageMipMapEntry() override;

  // Retains the new image and releases the old one (null allowed); the built flag is kept.
  void SetImage(QVImageRef image);
  // Not built, no image, no block states.
  void Flush();
  // The block grid of the image's bounds (ceil of each side over the block size), every bit clear.
  void CalcBlocks(int32_t blockSize);
  void SetBlockState(int32_t row, int32_t column, bool state);
  bool GetBlockState(int32_t row, int32_t column) const;
  void ClearAll();

  QVImageRef image() const { return fImage; }
  bool built() const { return fBuilt; }
  void setBuilt(bool built) { fBuilt = built; }
  int32_t rows() const { return fRows; }
  int32_t columns() const { return fColumns; }
  size_t blockStateCount() const { return fBlockStates.size(); }

 private:
  bool inGrid(int32_t row, int32_t column) const { return row >= 0 && column >= 0 && row < fRows && column < fColumns; }

  QVImageRef fImage = nullptr;
  bool fBuilt = false;
  int32_t fRows = 0;
  int32_t fColumns = 0;
  std::vector<bool> fBlockStates;
};
