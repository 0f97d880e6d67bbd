/* Image-resource blocks in memory: reading a run of big-endian image resources into a new
   document without pixels, and writing a document's thumbnail and metadata resources. */
#ifndef QVDOCUMENT_QVIMAGEFORMATRESOURCES_H
#define QVDOCUMENT_QVIMAGEFORMATRESOURCES_H

#include <CoreFoundation/CoreFoundation.h>

#include "QVDocumentTypes.h"

QV_EXTERN_C_BEGIN

/* Which resources QVImageFormatCreatePSDResource writes (bits may be combined). */
enum {
  kQVPSDResourceAll = 0x1,       /* thumbnail, XMP, EXIF, IPTC and IPTC digest */
  kQVPSDResourceThumbnail = 0x2, /* the 160 x 120 JPEG thumbnail */
  kQVPSDResourceExif = 0x4,
  kQVPSDResourceXMP = 0x8,
  kQVPSDResourceIptc = 0x10, /* IPTC-IIM and its digest */
  kQVPSDResourceIptcDigest = 0x20
};

/* Reads size bytes of image resources (a run of "8BIM" blocks without a section length in
   front) into a new document without pixels: XMP, IPTC-IIM and its digest, EXIF and the legacy
   smart resource go to the document's metadata, the thumbnail resource becomes the document's
   thumbnail when readThumbnail is set. Every length is checked against its block and the bytes
   given; the run ends quietly at a block that runs past them. Size 0 answers 0 and no document;
   null bytes (with a size) or a null out-parameter 1005 (logged). *outDoc is emptied first and
   holds a new reference on success. */
QV_EXPORT int QVImageFormatCreateDocFromPSDResource2(const void* bytes, size_t size, bool readThumbnail,
                                                     QVDocRef* outDoc);
/* The same with the thumbnail read. */
QV_EXPORT int QVImageFormatCreateDocFromPSDResource(const void* bytes, size_t size, QVDocRef* outDoc);

/* Writes the document's image resources into new data (the caller releases it): with bit 0x1 or
   0x2 the thumbnail resource first, then the metadata resources the selection asks for. A null
   document or out-parameter answers 1005 (logged); *outData is emptied first. */
QV_EXPORT int QVImageFormatCreatePSDResource(QVDocRef doc, int32_t selection, CFDataRef* outData);

QV_EXTERN_C_END

#endif
