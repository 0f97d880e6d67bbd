// A working buffer that keeps its largest size: asking again for as many elements or fewer
// hands back the same memory, uninitialised, for a caller that writes every element it reads.
#pragma once

#include <cstddef>
#include <memory>

template <typename T>
class QVStackScratchBuffer {
 public:
  // count elements (at least one), their values unspecified; earlier pointers are invalid once
  // a larger count is asked for.
  T* get(size_t count) {
    if (count == 0) count = 1;
    if (count > fCapacity) {
      fData.reset();
      fData.reset(new T[count]);  // default-initialised: never zeroed
      fCapacity = count;
    }
    return fData.get();
  }
  size_t capacity() const { return fCapacity; }

 private:
  std::unique_ptr<T[]> fData;
  size_t fCapacity = 0;
};
