// XMP sidecar files: which sidecar belongs to an image, reading and writing one for a
// metadata object, and whether one may be deleted (a raw and JPEG pair shares its sidecar).
#pragma once

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include <cstdint>

class MetaData;

namespace sidecar {

// Reads the whole sidecar file: the file system's error, 1025 for a file that is not a
// regular file or is larger than the sidecar limit; *outData is a new reference.
int ReadFile(CFURLRef url, CFDataRef* outData);
// The image's own sidecar read into the metadata (0 without reading for an image without an
// extension).
int ReadForImage(MetaData* metaData, CFURLRef image, bool* outFound);
// A sidecar file read into the metadata; only a packet of this image is read and kept as
// the raw XMP.
int Read(MetaData* metaData, CFURLRef url, CFStringRef imageExtension, bool* outFound);
// Whether the image's sidecar with that extension may be deleted; metaData may be none.
bool CanRemove(MetaData* metaData, CFURLRef image, CFStringRef sidecarExtension);
// Deletes the image's XMP sidecar when allowed (0 when it is not).
int RemoveForImage(MetaData* metaData, CFURLRef image);
// The changed fields written as the sidecar; 1030 when there is nothing to write.
int Write(MetaData* metaData, CFURLRef url, CFStringRef imageExtension, int32_t flags, CFIndex* outBytes);

}  // namespace sidecar
