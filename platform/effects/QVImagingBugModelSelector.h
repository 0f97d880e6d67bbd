// The imaging framework's selector of mask bugs (the models of a layer's gradient mask) as far as
// the layered document uses it: a counted handle made empty and filled from the layer's stored
// selector dictionary. It keeps a copy of the dictionary and draws nothing.
#pragma once

#include <CoreFoundation/CFDictionary.h>

#include <cstdint>

typedef struct __QVImagingBugModelSelector* QVImagingBugModelSelectorRef;

// A new empty selector with one reference; null when a test forced
// "QVImagingBugModelSelectorCreate" to fail.
QVImagingBugModelSelectorRef QVImagingBugModelSelectorCreate(void);
void QVImagingBugModelSelectorRetain(QVImagingBugModelSelectorRef selector);
void QVImagingBugModelSelectorRelease(QVImagingBugModelSelectorRef selector);

// Fills the selector from a stored selector dictionary (a copy is kept; a second call replaces
// it). 0; 1005 for a null selector or dictionary; or the result a test forced for
// "QVImagingBugModelSelectorInitWithDictionary" (the selector then stays as it was).
int QVImagingBugModelSelectorInitWithDictionary(QVImagingBugModelSelectorRef selector, CFDictionaryRef dict);
// The dictionary the selector was filled from (borrowed; null while empty).
CFDictionaryRef QVImagingBugModelSelectorGetDictionary(QVImagingBugModelSelectorRef selector);

// Tests: the selectors alive now, and how many were filled since the start of the process.
int32_t QVImagingBugModelSelectorLiveCountForTesting(void);
int32_t QVImagingBugModelSelectorInitCountForTesting(void);
