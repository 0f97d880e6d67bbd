/* Rewriting the metadata of a JPEG file in place: the image data is copied unchanged and the
   file is replaced only once the new version is complete on the disk. */
#ifndef QVDOCUMENT_QVMETADATAJPEG_H
#define QVDOCUMENT_QVMETADATAJPEG_H

#include <CoreFoundation/CFURL.h>

#include "QVDocumentTypes.h"

QV_EXTERN_C_BEGIN

/* Merges the metadata into what the file holds (the given fields win) and writes the file's
   EXIF, XMP, ICC and Photoshop segments again. The new file is written beside the old one with
   its permissions, flushed and renamed over it, so a failure leaves the file as it was.
   1026 without a file URL, 1005 without metadata, 1027 for a file that is not a JPEG the
   rewrite takes, or the file system's and codecs' codes. */
QV_EXPORT int QVMetaDataWriteJpeg(CFURLRef url, QVMetaDataRef metaData);

QV_EXTERN_C_END

#endif
