// Field names that the framework uses but does not export.
#pragma once

#include <CoreFoundation/CFString.h>

#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN
extern const CFStringRef kQVMetaDataDateTimeDigitized;
extern const CFStringRef kQVMetaDataSubject;
extern const CFStringRef kQVMetaDataArtists;
QV_EXTERN_C_END
