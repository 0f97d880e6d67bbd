// libFuzzer target over the XMP parse path: the input (after a first byte that picks an image
// extension, or none) is read as a packet into fields; a packet that parses is written again
// from them, and the packet written must parse.
#include <cstdint>
#include <cstdlib>

#include "XMPDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const CFStringRef kExtensions[] = {nullptr, CFSTR("cr2"), CFSTR("jpg")};
  CFStringRef extension = kExtensions[data[0] % 3];
  CFDataRef packet = CFDataCreate(nullptr, data + 1, CFIndex(size - 1));
  QVRef<MetaDataModel> model(new MetaDataModel());
  QVRef<XmpDoc> doc(new XmpDoc());
  doc->SetModel(model.get());
  doc->SetImageExtension(extension);
  bool valid = false;
  int result = doc->Read(packet, &valid);
  CFRelease(packet);
  if (result != 0 || size == 1) return 0;
  CFDataRef written = nullptr;
  if (doc->Write(&written, false) != 0 || !written) return 0;
  QVRef<XmpDoc> reader(new XmpDoc());
  if (reader->Read(written, &valid) != 0) std::abort();
  CFRelease(written);
  return 0;
}
