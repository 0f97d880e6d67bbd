// LibRaw bound at run time (the thread-safe build, by soname): the functions the raw reader
// calls, all found or none, and the library's version text.
#pragma once

#include <CoreFoundation/CFString.h>

#include <cstddef>

namespace LibRawLibrary {
// The bound functions, by index into the names the library is bound with.
enum Function : size_t {
  kInit,
  kOpenFile,
  kOpenBuffer,
  kClose,
  kUnpack,
  kUnpackThumb,
  kDcrawProcess,
  kDcrawMakeMemImage,
  kDcrawMakeMemThumb,
  kRecycle,
  kSetProgressHandler,
  kSetDataErrorHandler,
  kStrProgress,
  kDcrawClearMem,
  kAdjustSizesInfoOnly,
  kCameraList,
  kVersion,
  kFunctionCount
};

// Binds the library and all its functions; tried again on every call until it succeeds.
// 0, or -1 (logged).
int Bind();
// The function at that index once bound, else none.
void* Get(Function function);
// LibRaw's version text as a new string; none when the library cannot be bound.
CFStringRef CopyVersion();

// LibRaw's own writer of its processed image into a caller's buffer (the members behind its
// in-memory image, which its C interface does not offer), called on the handle's parent object:
// the output's size, colours and bits, then the rows (turned and through the output curve) at a
// stride. Both or none: none when the library is not bound or this build lacks them.
struct RowWriter {
  void (*format)(const void* raw, int* width, int* height, int* colours, int* bits);
  int (*copy)(void* raw, void* rows, int stride, int bgr);
};
const RowWriter* GetRowWriter();
}  // namespace LibRawLibrary
