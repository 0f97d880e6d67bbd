// Maker-note directories read from copied bytes, and lens rows by type.
#include "MakerNoteBlock.h"

#include <CoreFoundation/CFData.h>

#include "QVCoreTypes.h"
#include "QVStream.h"

namespace makernote {

// Runs a directory read over a copied tail of a maker note, then answers small lookups on the
// result. ReadDirectoryInBlock copies the bytes from begin onward into a memory stream, so offset
// 8 with begin 10 means block byte 18, and hands back the directory. EntryFirstInt and EntryText
// take single values out of such a directory and accept a null one. FindLensByType stands apart
// and only scans a table.
int ReadDirectoryInBlock(const std::vector<uint8_t>& block, size_t begin, uint64_t offset, bool bigEndian,
                         const TiffBehaviorList& rows, TiffIFD** outDirectory) {
  *outDirectory = nullptr;
  // Also keeps the unsigned subtraction below from wrapping and the copied range from being empty.
  if (begin >= block.size()) return 0;
  CFDataRef data = CFDataCreate(kCFAllocatorDefault, block.data() + begin, CFIndex(block.size() - begin));
  QVStreamRef stream = data ? QVStreamCreateForData(data) : nullptr;
  // The local reference ends here on both paths, so from now on the data lives only through the
  // stream.
  if (data) CFRelease(data);
  if (!stream) return kQVResultNotCreated;
  int err = QVStreamOpen(stream);
  if (!err) {
    // The order has to be set before the directory is read, since its multi-byte numbers are
    // decoded by it.
    QVStreamSetByteOrder(stream, bigEndian ? kQVStreamByteOrderBigEndian : kQVStreamByteOrderLittleEndian);
    err = TiffIFD::ReadIFDAtOffsetCopy(stream, offset, rows, outDirectory);
    // Closing pairs with a successful open, while the release below is due even when the open
    // failed.
    QVStreamClose(stream);
  }
  QVStreamRelease(stream);
  return err;
}

// The pointer goes into the caller's table and is valid only while that vector is neither changed
// nor destroyed.
const LensRangeRow* FindLensByType(const std::vector<LensRangeRow>& table, uint32_t type) {
  for (const LensRangeRow& row : table)
    if (row.type == type) return &row;
  return nullptr;
}

bool EntryFirstInt(const TiffIFD* directory, uint32_t tag, uint32_t* out) {
  TiffIFDEntry* entry = directory ? directory->GetEntry(tag) : nullptr;
  // On false, *out is left as it was; the empty check guards the [0] below.
  if (!entry || entry->GetValueKind() != TiffIFDEntry::kInt || entry->GetInts().empty()) return false;
  *out = entry->GetInts()[0];
  return true;
}

std::string EntryText(const TiffIFD* directory, uint32_t tag) {
  TiffIFDEntry* entry = directory ? directory->GetEntry(tag) : nullptr;
  const std::string* text = entry ? entry->GetString() : nullptr;
  // Returns a copy, so the text outlives the directory; a missing entry and an empty text look the
  // same to the caller.
  return text ? *text : std::string();
}

}  // namespace makernote
