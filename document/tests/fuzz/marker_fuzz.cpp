// libFuzzer target over the JPEG marker parser: the input (after one options byte) is parsed
// up to the start of scan; when it parses, its metadata is updated as an in-place edit does
// (a title, keywords, a rating and an orientation, picked by the options byte), the file is
// written to memory, and what was written must parse again.
#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <cstdlib>

#include "JpegMarkerParser.h"
#include "MetaData.h"
#include "QVStream.h"

namespace {

// A read-only stream over the bytes, or an empty writable one without bytes.
QVStreamRef OpenData(const uint8_t* data, size_t size) {
  CFDataRef bytes =
      data ? CFDataCreate(kCFAllocatorDefault, data, CFIndex(size)) : CFDataCreateMutable(kCFAllocatorDefault, 0);
  QVStreamRef s = QVStreamCreateForData(bytes);
  CFRelease(bytes);
  QVStreamOpen(s);
  QVStreamSetReadOnly(s, data != nullptr);
  return s;
}

// The edit an in-place metadata write brings: what the options byte switches on.
void Edit(MetaData* m, uint8_t mode) {
  if (mode & 1) m->SetTitle(CFSTR("Fuzzed title \u00e9"));
  if (mode & 2) {
    CFStringRef words[] = {CFSTR("one"), CFSTR("Z\u00fcrich")};
    CFArrayRef list =
        CFArrayCreate(kCFAllocatorDefault, reinterpret_cast<const void**>(words), 2, &kCFTypeArrayCallBacks);
    m->SetKeywords(list);
    CFRelease(list);
  }
  if (mode & 4) m->SetRating(3);
  if (mode & 8) m->SetOrientation(6);
  if (mode & 16) m->SetCity(CFSTR("Lyon"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  QVStreamRef in = OpenData(data + 1, size - 1);
  QVRef<QVJpegParser> parser(new QVJpegParser());
  if (parser->read(in) == 0) {
    QVRef<MetaData> edit(new MetaData());
    Edit(edit.get(), mode);
    if (MetaData* found = parser->getMetaData())
      found->Merge(edit.get());
    else if (mode & 0x1F)
      parser->setMetaData(edit.get());
    QVStreamRef out = OpenData(nullptr, 0);
    if (parser->write(out) == 0) {
      // What the parser wrote it must take again.
      QVRef<QVJpegParser> again(new QVJpegParser());
      if (again->read(out) != 0) std::abort();
    }
    QVStreamRelease(out);
  }
  QVStreamRelease(in);
  return 0;
}
