// Replacing a retained framework object held in a member: the new one is retained before the
// old one is released, so handing back the same object is safe.
#pragma once

#include <CoreFoundation/CFBase.h>

template <class T>
void ReplaceCF(T* slot, T value) {
  if (value) CFRetain(value);
  if (*slot) CFRelease(*slot);
  *slot = value;
}
