// Bounded block reads and small text helpers for the maker-note decoders.
#include "MakerNoteSupport.h"

#include <cctype>
#include <cstring>

#include "QVDocumentTypes.h"
#include "TiffStreamIO.h"

namespace makernote {

// Reads checked byte ranges from a stream into vectors, and gives decoders bounded access to those
// bytes and to text. ReadBlock finds an entry's range and passes it to ReadBytesAt, which compares
// it with the stream length before allocating. WordLE turns a word index into a byte offset for
// Word16At, and EqualsNoCase builds on ContainsNoCase. The functions share no state.
int ReadBytesAt(QVStreamRef stream, uint64_t position, uint64_t size, std::vector<uint8_t>* outBytes) {
  outBytes->clear();
  if (!stream) return kQVResultBadParam;
  uint64_t length = 0;
  int rc = QVStreamGetLength(stream, &length);
  if (rc != 0) return rc;
  // Compares by subtraction because position + size could wrap in 64 bits. With length 100,
  // position 90 and size 20, 20 > 10 fails the read.
  if (position > length || size > length - position) return kQVDocErrTiffRange;
  if (size == 0) return 0;
  rc = QVStreamSetPos(stream, position);
  if (rc != 0) return rc;
  outBytes->resize(size);
  rc = tiffio::ReadExact(stream, outBytes->data(), size);
  // A failed read leaves no partly filled buffer behind.
  if (rc != 0) outBytes->clear();
  return rc;
}

int ReadBlock(QVStreamRef stream, const TiffIFDEntry* entry, std::vector<uint8_t>* outBytes, bool* outHasValue) {
  outBytes->clear();
  uint64_t position = 0, size = 0;
  const bool has = entry && entry->GetBinary(&position, &size);
  // This flag tells an entry without a binary value from one whose block is empty, as both return
  // 0 with no bytes.
  if (outHasValue) *outHasValue = has;
  if (!has) return 0;
  return ReadBytesAt(stream, position, size, outBytes);
}

bool ByteAt(const std::vector<uint8_t>& block, size_t offset, uint8_t* out) {
  if (offset >= block.size()) return false;
  *out = block[offset];
  return true;
}

bool Word16At(const std::vector<uint8_t>& block, size_t offset, uint16_t* out) {
  // The first test keeps size - offset from wrapping. Bytes 0x34, 0x12 give 0x1234.
  if (offset > block.size() || block.size() - offset < 2) return false;
  *out = static_cast<uint16_t>(block[offset] | block[offset + 1] << 8);
  return true;
}

bool WordLE(const std::vector<uint8_t>& block, size_t index, uint16_t* out) {
  // The bound keeps index * 2 from wrapping to a small, valid-looking offset. Index 3 reads bytes
  // 6 and 7.
  return index <= SIZE_MAX / 2 && Word16At(block, index * 2, out);
}

bool ContainsNoCase(const std::string& text, const char* part) {
  // An empty part has n = 0 and so matches any text, even an empty one.
  const size_t n = std::strlen(part);
  if (n > text.size()) return false;
  for (size_t i = 0; i + n <= text.size(); ++i) {
    size_t j = 0;
    // The casts matter: tolower is undefined for negative char values, which UTF-8 bytes can be.
    while (j < n &&
           std::tolower(static_cast<unsigned char>(text[i + j])) == std::tolower(static_cast<unsigned char>(part[j])))
      ++j;
    if (j == n) return true;
  }
  return false;
}

bool EqualsNoCase(const std::string& text, const char* other) {
  // With equal lengths the search has only position 0 to try, so containing means equal.
  return text.size() == std::strlen(other) && ContainsNoCase(text, other);
}

std::string Utf8(CFStringRef text) {
  if (!text) return {};
  const CFIndex length = CFStringGetLength(text);
  // The maximum size leaves out the terminator, hence the extra byte.
  const CFIndex max = CFStringGetMaximumSizeForEncoding(length, kCFStringEncodingUTF8) + 1;
  std::string out(static_cast<size_t>(max), '\0');
  if (!CFStringGetCString(text, out.data(), max, kCFStringEncodingUTF8)) return {};
  // Cuts the worst-case buffer down to the bytes really written.
  out.resize(std::strlen(out.c_str()));
  return out;
}

CFStringRef CreateString(const std::string& text) {
  if (text.empty()) return nullptr;
  // The caller releases the result, which is also null when the bytes are not valid UTF-8.
  return CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(text.data()),
                                 static_cast<CFIndex>(text.size()), kCFStringEncodingUTF8, false);
}

}  // namespace makernote
