// Walking the marker segments of an embedded JPEG up to its image data, every length checked.
#include "EmbeddedJpegExif.h"

#include <CoreFoundation/CFData.h>

#include <cstring>

#include "TiffDoc.h"

namespace jpegexif {

bool FindExifBlock(const uint8_t* jpeg, size_t length, size_t* outStart, size_t* outLength) {
  *outStart = *outLength = 0;
  if (!jpeg || length < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return false;
  size_t pos = 2;
  // Four bytes are the marker's two and the segment length's two, so the reads below stay inside
  // the data.
  while (pos + 4 <= length) {
    if (jpeg[pos] != 0xFF) return false;
    const uint8_t marker = jpeg[pos + 1];
    if (marker == 0xFF) {  // fill byte
      // Moves by one byte only, as the second 0xFF may itself be the start of the real marker.
      ++pos;
      continue;
    }
    // These markers stand alone without a length field, so only their two bytes are skipped.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      pos += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return false;  // image data or the end: no EXIF before
    const size_t segment = size_t(jpeg[pos + 2]) << 8 | jpeg[pos + 3];
    // The length counts its own two bytes, so less than 2 is malformed. With pos 2 and 100 bytes
    // in all, a segment may be at most 96 long.
    if (segment < 2 || segment > length - pos - 2) return false;
    // The minimum is the length field (2), the Exif name (6) and a TIFF header (8), which also
    // keeps the comparison within the segment.
    if (marker == 0xE1 && segment >= 2 + 6 + 8 && std::memcmp(jpeg + pos + 4, "Exif\0\0", 6) == 0) {
      *outStart = pos + 4 + 6;
      *outLength = segment - 2 - 6;
      return true;
    }
    pos += 2 + segment;
  }
  return false;
}

bool FindExifThumbnail(const uint8_t* tiff, size_t length, uint64_t* outOffset, uint64_t* outLength) {
  *outOffset = *outLength = 0;
  CFDataRef data = CFDataCreate(kCFAllocatorDefault, tiff, CFIndex(length));
  QVStreamRef stream = data ? QVStreamCreateForData(data) : nullptr;
  if (data) CFRelease(data);
  if (!stream) return false;
  bool found = false;
  if (QVStreamOpen(stream) == 0) {
    QVRef<TiffDoc> doc(new TiffDoc);
    doc->SetStream(stream);
    if (doc->Read() == 0 && doc->GetIFD(1)) {
      TiffIFDEntry* offset = doc->GetIFD(1)->GetEntry(kTiffTagJpegIFOffset);
      TiffIFDEntry* size = doc->GetIFD(1)->GetEntry(kTiffTagJpegIFByteCount);
      if (offset && size && offset->GetValueKind() == TiffIFDEntry::kInt &&
          size->GetValueKind() == TiffIFDEntry::kInt) {
        const uint64_t at = offset->GetInts()[0], bytes = size->GetInts()[0];
        // Subtracting avoids the wrap that at + bytes could have. For a block of 1000 bytes,
        // offset 900 with 200 bytes fails because only 100 remain.
        if (at != 0 && bytes != 0 && at <= length && bytes <= length - at) {
          *outOffset = at;
          *outLength = bytes;
          found = true;
        }
      }
    }
    QVStreamClose(stream);
  }
  QVStreamRelease(stream);
  return found;
}

}  // namespace jpegexif
