/* Core object conventions reachable from C: container callbacks that hold
   core objects, and the two atomic counter functions. */
#ifndef QVCORE_QVBASE_H
#define QVCORE_QVBASE_H

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFDictionary.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

QV_EXPORT const CFArrayCallBacks* QVUtilsGetArrayCallbacks(void);
QV_EXPORT const CFDictionaryValueCallBacks* QVUtilsGetDictionaryValueCallbacks(void);
QV_EXPORT int32_t QVUtilsAtomicIncrement32(int32_t* value);
QV_EXPORT int32_t QVUtilsAtomicDecrement32(int32_t* value);

QV_EXTERN_C_END

#endif
