// libFuzzer target over the IPTC block reader: the input is read as a block into fields; a
// block that loads is written again from those fields over itself, and the block written
// must load and read again.
#include <cstdint>
#include <cstdlib>

#include "IptcDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QVRef<MetaDataModel> model(new MetaDataModel());
  QVRef<IptcDoc> doc(new IptcDoc());
  doc->SetModel(model.get());
  if (doc->Read(data, size) == 1037 || size == 0) return 0;
  CFDataRef block = nullptr;
  if (doc->Write(&block, false) != 0 || !block) return 0;
  QVRef<MetaDataModel> again(new MetaDataModel());
  QVRef<IptcDoc> reader(new IptcDoc());
  reader->SetModel(again.get());
  if (reader->Read(CFDataGetBytePtr(block), size_t(CFDataGetLength(block))) == 1037) std::abort();
  CFRelease(block);
  return 0;
}
