// libFuzzer target over the EXIF block reader: the input is read as an EXIF block into a
// field model, the fields are written as a block again in both byte orders, and that block
// is read back.
#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <cstdlib>

#include "ExifDoc.h"
#include "MetaData.h"
#include "QVMetaData.h"
#include "QVStream.h"

namespace {

int ReadBlock(const uint8_t* data, size_t size, MetaDataModel* model) {
  CFDataRef bytes = CFDataCreate(kCFAllocatorDefault, data, CFIndex(size));
  QVStreamRef s = QVStreamCreateForData(bytes);
  CFRelease(bytes);
  QVStreamOpen(s);
  QVStreamSetReadOnly(s, true);
  int rc = ExifDoc::ReadInto(model, s, false, nullptr);
  QVStreamRelease(s);
  return rc;
}

// A field model of a metadata object made through the exported interface.
struct Fields {
  Fields() : handle(QVMetaDataCreate()) {}
  ~Fields() { QVMetaDataRelease(handle); }
  MetaDataModel* get() const { return reinterpret_cast<MetaData*>(handle)->GetModel(); }
  QVMetaDataRef handle;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fields model;
  ReadBlock(data, size, model.get());
  for (QVStreamByteOrder order : {kQVStreamByteOrderLittleEndian, kQVStreamByteOrderBigEndian}) {
    CFDataRef block = nullptr;
    if (ExifDoc::WriteFrom(model.get(), nullptr, order, &block) != 0) continue;
    if (!block) continue;
    // What was written is a block this reader takes.
    Fields back;
    if (ReadBlock(CFDataGetBytePtr(block), size_t(CFDataGetLength(block)), back.get()) != 0) std::abort();
    CFRelease(block);
  }
  return 0;
}
