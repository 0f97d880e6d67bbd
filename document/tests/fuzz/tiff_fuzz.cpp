// libFuzzer target over the TIFF structure reader: the input is read as a TIFF structure,
// plainly and leniently with maker-note behaviour rows, every value of the tree is visited,
// and what was read is written back and read again.
#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <cstdlib>

#include "QVStream.h"
#include "TiffDoc.h"

namespace {

size_t Visit(const TiffIFD* ifd, int depth) {
  if (depth > 9) std::abort();  // nesting is limited to 8 levels below the chain
  size_t n = 0;
  for (size_t i = 0; i < ifd->GetEntryCount(); ++i) {
    const TiffIFDEntry* e = ifd->GetEntryAt(i);
    n += e->GetValueCount() + e->GetInts().size() + e->GetRationals().size();
    if (const std::string* s = e->GetString()) n += s->size();
    if (e->GetRationals().size() >= 3) {
      _QVGPSCoordinate c = e->GetGPSCoordinate();
      n += size_t(c.seconds.denominator != 0);
    }
    for (const auto& sub : e->GetIFDs()) n += Visit(sub.get(), depth + 1);
  }
  return n;
}

// A read-only stream over the input, or an empty writable one without input.
QVStreamRef OpenData(const uint8_t* data, size_t size) {
  CFDataRef bytes =
      data ? CFDataCreate(kCFAllocatorDefault, data, CFIndex(size)) : CFDataCreateMutable(kCFAllocatorDefault, 0);
  QVStreamRef s = QVStreamCreateForData(bytes);
  CFRelease(bytes);
  QVStreamOpen(s);
  QVStreamSetReadOnly(s, data != nullptr);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int pass = 0; pass < 2; ++pass) {
    QVStreamRef s = OpenData(data, size);
    QVRef<TiffDoc> doc(new TiffDoc());
    doc->SetStream(s);
    QVStreamRelease(s);
    if (pass == 1) {
      doc->SetLenient(true);
      doc->SetTagBehaviors({{37500, -1, kTiffBehaviorIFD},
                            {0x0100, 37500, kTiffBehaviorBinary},
                            {0x0001, 37500, kTiffBehaviorAsAscii},
                            {0x0002, -1, kTiffBehaviorIFDArray}});
    }
    doc->Read(0);
    size_t values = 0;
    for (size_t i = 0; i < doc->GetIFDCount(); ++i) values += Visit(doc->GetIFD(i), 0);
    if (values > 8 * 1000000) std::abort();

    // Write what was read and read it back.
    QVStreamRef out = OpenData(nullptr, 0);
    doc->SetStream(out);
    if (doc->Write() == 0) {
      QVRef<TiffDoc> back(new TiffDoc());
      back->SetStream(out);
      back->Read(0);
    }
    QVStreamRelease(out);
  }
  return 0;
}
