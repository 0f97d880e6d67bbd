// libFuzzer target over the layered-file reader (PSD and PSB): the input is a whole file, read
// with one and with two threads; a document that reads is written again as PSB.
#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>

#include "CImageDoc.h"
#include "PSDDoc.h"
#include "QVImageLimits.h"
#include "QVStream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QVImageSetPixelLimit(int64_t(1) << 22);  // sizes from the input stay small
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFDataRef bytes = CFDataCreate(nullptr, data, CFIndex(size));
  for (int32_t threads : {1, 2}) {
    QVStreamRef stream = QVStreamCreateForData(bytes);
    QVStreamOpen(stream);
    QVRef<PSDDoc> reader(new PSDDoc());
    reader->SetThreadCount(threads);
    reader->fAlwaysLoadComposite = threads == 2;
    CImageDoc* doc = nullptr;
    if (reader->CreateDoc(stream, false, &doc) == 0 && doc) {
      if (threads == 2) {
        QVStreamRef out = QVStreamCreateForData(nullptr);
        QVStreamOpen(out);
        QVRef<PSDDoc> writer(new PSDDoc());
        writer->WriteDoc(doc, 7, out);
        QVStreamRelease(out);
      }
      doc->Release();
    }
    QVStreamRelease(stream);
  }
  CFRelease(bytes);
  return 0;
}
