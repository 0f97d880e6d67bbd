// One level of a mip-mapped image data source.
#include "QVImageMipMapEntry.h"

// Holds one level's image reference, built flag and block grid; SetImage changes only the image,
// so CalcBlocks has to follow when the size may differ, while Flush clears all three.
QVImageMipMapEntry::~QVImageMipMapEntry() {
  if (fImage) QVImageRelease(fImage);
}

void QVImageMipMapEntry::SetImage(QVImageRef image) {
  // Retained before the release, so setting the same image again cannot free it.
  if (image) QVImageRetain(image);
  if (fImage) QVImageRelease(fImage);
  fImage = image;
}

void QVImageMipMapEntry::Flush() {
  fBuilt = false;
  SetImage(nullptr);
  fBlockStates.clear();
  fRows = 0;
  fColumns = 0;
}

void QVImageMipMapEntry::CalcBlocks(int32_t blockSize) {
  fRows = 0;
  fColumns = 0;
  fBlockStates.clear();
  if (!fImage || blockSize <= 0) return;
  const _QVRect bounds = QVImageGetBounds(fImage);
  if (bounds.width <= 0 || bounds.height <= 0) return;
  // Rounds up: 1000 pixels in blocks of 512 give (1000 + 511) / 512 = 2 columns.
  fColumns = (bounds.width + blockSize - 1) / blockSize;
  fRows = (bounds.height + blockSize - 1) / blockSize;
  fBlockStates.assign(static_cast<size_t>(fRows) * static_cast<size_t>(fColumns), false);
}

void QVImageMipMapEntry::SetBlockState(int32_t row, int32_t column, bool state) {
  // Positions outside the grid are ignored, as is every position after a Flush.
  if (!inGrid(row, column)) return;
  fBlockStates[static_cast<size_t>(row) * static_cast<size_t>(fColumns) + static_cast<size_t>(column)] = state;
}

bool QVImageMipMapEntry::GetBlockState(int32_t row, int32_t column) const {
  if (!inGrid(row, column)) return false;
  return fBlockStates[static_cast<size_t>(row) * static_cast<size_t>(fColumns) + static_cast<size_t>(column)];
}

void QVImageMipMapEntry::ClearAll() { fBlockStates.assign(fBlockStates.size(), false); }
