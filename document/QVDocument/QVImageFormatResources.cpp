// The exported entry points of the image-resource blocks in memory.
#include "QVImageFormatResources.h"

#include "DocHandles.h"
#include "ImageResources.h"

// Turns image-resource blocks in memory into a document and back. These calls check arguments and
// clear outputs, then leave the work to the shared resource functions.
int QVImageFormatCreateDocFromPSDResource2(const void* bytes, size_t size, bool readThumbnail, QVDocRef* outDoc) {
  QV_REQUIRE_ARG(outDoc, kQVResultBadParam);
  *outDoc = nullptr;
  // Checked before bytes, so null with size 0 is valid and gives 0 with a null document.
  if (size == 0) return 0;
  QV_REQUIRE_ARG(bytes, kQVResultBadParam);
  return QVGuard([&] {
    CImageDoc* doc = nullptr;
    int err = CreateDocFromPSDResources(static_cast<const uint8_t*>(bytes), size, readThumbnail, &doc);
    *outDoc = Ref(doc);
    return err;
  });
}

int QVImageFormatCreateDocFromPSDResource(const void* bytes, size_t size, QVDocRef* outDoc) {
  // The short form reads the thumbnail too.
  return QVImageFormatCreateDocFromPSDResource2(bytes, size, true, outDoc);
}

int QVImageFormatCreatePSDResource(QVDocRef doc, int32_t selection, CFDataRef* outData) {
  QV_REQUIRE_ARG(outData, kQVResultBadParam);
  *outData = nullptr;
  QV_REQUIRE_ARG(doc, kQVResultBadParam);
  return QVGuard([&] { return CreateDocPSDResources(Of(doc), uint32_t(selection), outData); });
}
