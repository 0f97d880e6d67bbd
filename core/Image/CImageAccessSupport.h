// What both image accessors share: failures logged and thrown as their code, and working
// buffers that grow with malloc when a rectangle needs more than they hold.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "QVLog.h"

[[noreturn]] inline void ImageAccessFail(int code) {
  QV_LOG_EVENT(code);
  throw code;
}

// Makes *buffer hold at least needed bytes (contents not kept); -108 is thrown without memory.
inline void ImageAccessReserve(uint8_t** buffer, uint64_t* capacity, uint64_t needed) {
  if (*buffer && needed <= *capacity) return;
  std::free(*buffer);
  *buffer = nullptr;
  *capacity = 0;
  constexpr uint64_t kHugePage = uint64_t{2} << 20;
  if (needed >= 4 * kHugePage && needed <= SIZE_MAX - kHugePage) {
    // Large working buffers aligned for huge pages (given where the system gives them unasked: see
    // CMemPoolItem).
    const uint64_t rounded = (needed + kHugePage - 1) / kHugePage * kHugePage;
    *buffer = static_cast<uint8_t*>(std::aligned_alloc(kHugePage, size_t(rounded)));
  } else if (needed <= SIZE_MAX) {
    *buffer = static_cast<uint8_t*>(std::malloc(std::max<uint64_t>(needed, 1)));
  }
  if (!*buffer) ImageAccessFail(kQVResultNoMemory);
  *capacity = needed;
}
