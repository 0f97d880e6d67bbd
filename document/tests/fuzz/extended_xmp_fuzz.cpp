// libFuzzer target over the extended XMP joiner: the input is a run of APP1 payloads, each
// a big-endian 16-bit length and its bytes; the first names the GUID. A packet that joins
// must carry that GUID as its MD5, and any packet cut into chunks must join back whole.
#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "ExtendedXMP.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::span<const uint8_t>> payloads;
  for (size_t at = 0; at + 2 <= size;) {
    size_t length = (size_t{data[at]} << 8) | data[at + 1];
    at += 2;
    if (length > size - at) length = size - at;
    payloads.emplace_back(data + at, length);
    at += length;
  }
  if (payloads.empty()) return 0;
  std::string guid = ExtendedXMP::FindGuid(payloads[0]);
  std::vector<uint8_t> packet;
  for (char& c : guid) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (ExtendedXMP::Join(payloads, guid, &packet) == 0 && !packet.empty() && ExtendedXMP::Guid(packet) != guid)
    std::abort();

  std::vector<std::vector<uint8_t>> chunks;
  std::span<const uint8_t> whole(data, size);
  if (ExtendedXMP::Split(whole, &chunks) != 0) return 0;
  std::vector<std::span<const uint8_t>> views(chunks.begin(), chunks.end());
  std::vector<uint8_t> joined;
  if (!chunks.empty() && (ExtendedXMP::Join(views, ExtendedXMP::Guid(whole), &joined) != 0 ||
                          joined != std::vector<uint8_t>(data, data + size)))
    std::abort();
  return 0;
}
