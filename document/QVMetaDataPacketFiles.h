/* Putting metadata into TIFF and layered-document files: only the XMP packet is replaced,
   every page, layer and pixel byte is kept, and the file is replaced by a complete copy. */
#ifndef QVDOCUMENT_QVMETADATAPACKETFILES_H
#define QVDOCUMENT_QVMETADATAPACKETFILES_H

#include <CoreFoundation/CFURL.h>

#include "QVDocumentTypes.h"

QV_EXTERN_C_BEGIN

/* Merges the metadata into the file's XMP packet (the given fields win) and writes the file
   again beside the old one with its permissions, flushed and renamed over it: a TIFF's first
   directory gains the new packet, a layered document's image resources hold it. A failure
   leaves the file as it was. 1026 without a file URL, 1005 without metadata, 1025 for a
   BigTIFF, 1083 for a damaged file, or the file system's codes. */
QV_EXPORT int QVMetaDataWriteTiff(CFURLRef url, QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataWritePsd(CFURLRef url, QVMetaDataRef metaData);

QV_EXTERN_C_END

#endif
