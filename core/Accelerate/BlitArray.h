// A grow-only, 64-byte aligned array for the blitters' tables and scratch
// buffers; growing drops the old contents and throws std::bad_alloc on failure.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

template <class T>
class BlitArray {
 public:
  BlitArray() = default;
  BlitArray(const BlitArray&) = delete;
  BlitArray& operator=(const BlitArray&) = delete;
  ~BlitArray() { std::free(fData); }

  T* data() { return fData; }
  const T* data() const { return fData; }
  int64_t capacity() const { return fCapacity; }
  T& operator[](int64_t i) { return fData[i]; }
  const T& operator[](int64_t i) const { return fData[i]; }

  // Makes room for at least n elements; the contents are undefined after growing.
  void reserve(int64_t n) {
    if (n <= fCapacity) return;
    if (n < 0 || static_cast<uint64_t>(n) > SIZE_MAX / sizeof(T) - 64) throw std::bad_alloc();
    void* p = nullptr;
    const size_t bytes = (static_cast<size_t>(n) * sizeof(T) + 63) & ~size_t{63};
    if (posix_memalign(&p, 64, bytes) != 0 || !p) throw std::bad_alloc();
    std::free(fData);
    fData = static_cast<T*>(p);
    fCapacity = n;
  }
  // Exactly n elements, all set to value.
  void assign(int64_t n, T value) {
    reserve(n);
    for (int64_t i = 0; i < n; ++i) fData[i] = value;
  }
  // The first n elements of other, n at most other's capacity.
  void copyFrom(const BlitArray& other, int64_t n) {
    reserve(n);
    if (n > 0) std::memcpy(fData, other.fData, static_cast<size_t>(n) * sizeof(T));
  }
  void clear() {
    std::free(fData);
    fData = nullptr;
    fCapacity = 0;
  }

 private:
  T* fData = nullptr;
  int64_t fCapacity = 0;
};
