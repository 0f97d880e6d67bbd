// A growable heap buffer that reports allocation failure instead of throwing, for the row
// and region buffers of the image records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

class ImageBuffer {
 public:
  ImageBuffer() = default;
  ImageBuffer(const ImageBuffer&) = delete;
  ImageBuffer& operator=(const ImageBuffer&) = delete;
  ~ImageBuffer() { std::free(fBytes); }

  // At least size bytes (contents not kept, zeroed when first made); false without memory.
  bool Reserve(uint64_t size) {
    if (size <= fCapacity && fBytes) return true;
    if (size > SIZE_MAX) return false;
    std::free(fBytes);
    fBytes = static_cast<uint8_t*>(std::calloc(1, size ? static_cast<size_t>(size) : 1));
    fCapacity = fBytes ? size : 0;
    return fBytes != nullptr;
  }
  uint8_t* data() const { return fBytes; }
  uint64_t capacity() const { return fCapacity; }

 private:
  uint8_t* fBytes = nullptr;
  uint64_t fCapacity = 0;
};
