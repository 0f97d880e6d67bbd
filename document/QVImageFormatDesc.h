/* The image formats the document framework knows: their types, display names, flags and
   extensions, the save and export lists, and file names with the extension of a type. */
#ifndef QVDOCUMENT_QVIMAGEFORMATDESC_H
#define QVDOCUMENT_QVIMAGEFORMATDESC_H

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include "QVDocumentTypes.h"

QV_EXTERN_C_BEGIN

/* Image format types; 0 is unknown (every failed lookup), 1 is not used. */
typedef int32_t QVImageFormatType;
enum {
  kQVImageFormatUnknown = 0,
  kQVImageFormatJPEG = 2,
  kQVImageFormatTIFF = 3,
  kQVImageFormatPSD = 4,
  kQVImageFormatRaw = 5,
  kQVImageFormatJPEG2000 = 6,
  kQVImageFormatPSB = 7,
  kQVImageFormatPNG = 8,
  kQVImageFormatDNG = 9,
  kQVImageFormatQVPhoto = 10,
  kQVImageFormatHEIC = 11,
  kQVImageFormatJLS = 12
};

typedef struct __QVImageFormatDesc* QVImageFormatDescRef;

/* The table of every format, in its fixed order (borrowed; built on first use). */
QV_EXPORT CFArrayRef QVImageFormatGetAll(void);
QV_EXPORT CFArrayRef QVImageFormatGetImageFormatDescs(void);
/* New arrays (the caller releases them) of the formats written, or offered for export, in
   table order. */
QV_EXPORT CFArrayRef QVImageFormatGetWriteDescsCopy(void);
QV_EXPORT CFArrayRef QVImageFormatGetExportDescsCopy(void);

/* A missing descriptor is logged (1005) and answers 0, false or NULL. */
QV_EXPORT void QVImageFormatDescRetain(QVImageFormatDescRef desc);
QV_EXPORT void QVImageFormatDescRelease(QVImageFormatDescRef desc);
QV_EXPORT QVImageFormatType QVImageFormatDescGetType(QVImageFormatDescRef desc);
/* The extensions, lower case without the dot, sorted without regard to case (borrowed). */
QV_EXPORT CFArrayRef QVImageFormatDescGetExtensions(QVImageFormatDescRef desc);
QV_EXPORT bool QVImageFormatDescGetWrite(QVImageFormatDescRef desc);
QV_EXPORT bool QVImageFormatDescGetExport(QVImageFormatDescRef desc);
QV_EXPORT bool QVImageFormatDescGetTransparency(QVImageFormatDescRef desc);
/* Borrowed. */
QV_EXPORT CFStringRef QVImageFormatDescGetDisplayName(QVImageFormatDescRef desc);
/* The extensions of the format of a type (borrowed), NULL when none has it. */
QV_EXPORT CFArrayRef QVImageFormatDescGetExtensionsByType(QVImageFormatType type);

/* A new string: the name, without its extension when that is a known format's, followed
   by the extension of *type ("jpg", "tif", "psd", "jpf", "psb", "png", "jls"); any other
   type gets "jpg" and *type becomes 2. NULL (1005 logged) for a missing argument. */
QV_EXPORT CFStringRef QVImageFormatCreateValidFileName(CFStringRef name, QVImageFormatType* type);
/* A new URL in the same folder whose last component went through the function above. */
QV_EXPORT CFURLRef QVImageFormatCreateValidPath(CFURLRef url, QVImageFormatType* type);

QV_EXTERN_C_END

#endif
