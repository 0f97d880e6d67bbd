// The edit documents' failure log: a code other than 0 and 1007 (cancelled) is logged with the
// file and line where it was met; and the setter of a counted slot (the new value retained first).
#pragma once

#include "QVLog.h"

inline void PCLogFailure(int code, const char* file, int line) {
  if (code != 0 && code != 1007) QVLogEvent(code, file, line);
}
#define PC_LOG_FAILURE(code) PCLogFailure((code), __FILE__, __LINE__)

// Retains value, releases what slot held, and stores value there.
template <class T>
void PCHoldInSlot(T*& slot, T* value) {
  if (value) value->AddRef();
  if (slot) slot->Release();
  slot = value;
}
