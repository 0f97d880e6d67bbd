// The structure check a camera file passes before the raw engine or LibRaw reads it: every box,
// directory or heap of its container lies inside the file and its parent, nesting is bounded.
#pragma once

#include <CoreFoundation/CFURL.h>

#include <cstddef>
#include <cstdint>
#include <functional>

class RawContainerCheck {
 public:
  // Reads n bytes at an offset; false when they are not all there.
  using ReadAt = std::function<bool(uint64_t offset, void* buffer, size_t n)>;

  // 0 when the container holds together, or is of a kind none of our walkers knows (left to
  // the raw reader); 1029 (logged once, with the reason) when a box, directory or heap lies
  // outside its file or parent, nesting or count passes the bounds of QVStructureLimits.h, or
  // a directory is reached twice. A file that cannot be read answers its error.
  static int CheckFile(CFURLRef url);
  static int CheckBytes(const void* bytes, size_t length);
  static int Check(const ReadAt& read, uint64_t length);
};
