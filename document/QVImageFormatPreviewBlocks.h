/* The embedded preview blocks of a camera raw file as the preview extraction finds them, listed
   before anything is decoded: a developer's view for cross-checks and benchmarks. */
#ifndef QVDOCUMENT_QVIMAGEFORMATPREVIEWBLOCKS_H
#define QVDOCUMENT_QVIMAGEFORMATPREVIEWBLOCKS_H

#include <CoreFoundation/CFURL.h>

#include <stdbool.h>
#include <stdint.h>

#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

/* One block: the directory it was named in ("IFD0", "SubIFD1", "MakerNote" ...), the tag that
   named it, its place in the file, and whether it is a JPEG stream (else uncompressed strips). */
typedef struct _QVPreviewBlock {
  char directory[32];
  uint32_t tag;
  uint64_t offset;
  uint64_t length;
  bool jpeg;
} QVPreviewBlock;

/* Every block the file's extractor finds for all preview kinds, in the order it looks at them; a
   JPEG block only when it fits the file and begins with an SOI marker, as the preview read takes it.
   *outBlocks (free with QVImageFormatFreePreviewBlocks) and *outCount are set to null and 0
   first; -1 when no extractor reads the file's extension; 1005 for a missing argument. */
QV_EXPORT int QVImageFormatLocatePreviews(CFURLRef url, QVPreviewBlock** outBlocks, size_t* outCount);
QV_EXPORT void QVImageFormatFreePreviewBlocks(QVPreviewBlock* blocks);

QV_EXTERN_C_END

#endif
