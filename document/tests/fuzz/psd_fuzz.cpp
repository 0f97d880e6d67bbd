// libFuzzer target over the layered-file reader (PSD, PSB and the layered photo document): the
// input is a whole file, read with one and with two threads, then as a layered photo document;
// a document that the second read gives is written again as PSB.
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
  for (int pass = 0; pass < 3; ++pass) {
    const int32_t threads = pass == 1 ? 2 : 1;
    QVStreamRef stream = QVStreamCreateForData(bytes);
    QVStreamOpen(stream);
    QVRef<PSDDoc> reader(new PSDDoc());
    reader->SetThreadCount(threads);
    reader->fAlwaysLoadComposite = pass == 1;
    reader->fQVPhoto = pass == 2;
    CImageDoc* doc = nullptr;
    if (reader->CreateDoc(stream, false, &doc) == 0 && doc) {
      if (pass == 1) {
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
