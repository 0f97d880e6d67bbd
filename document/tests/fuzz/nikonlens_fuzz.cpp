// libFuzzer target over Nikon's lens data and maker note: the input's first byte picks the
// serial key and the next four the shutter count; the rest is deciphered and read as lens
// data of every version, then the whole input is read as a maker note.
#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <vector>

#include "NikonMakerNote.h"
#include "QVStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  NikonMakerNote note;
  note.shutterCount = uint32_t(data[1]) | uint32_t(data[2]) << 8 | uint32_t(data[3]) << 16 | uint32_t(data[4]) << 24;
  note.serialNumber = std::to_string(data[0]);
  note.lensType = data[0];
  std::vector<uint8_t> lens(data + 5, data + size);
  nikon::parseNikonLensDataBytes(lens, "NIKON D5300", data[0] & 1, &note);
  nikon::guessLens(&note);
  nikon::decryptNikon(lens.data(), lens.size(), note.shutterCount, data[0]);

  CFDataRef bytes = CFDataCreate(kCFAllocatorDefault, data, CFIndex(size));
  QVStreamRef s = QVStreamCreateForData(bytes);
  CFRelease(bytes);
  QVStreamOpen(s);
  QVStreamSetReadOnly(s, true);
  NikonMakerNote fromFile;
  nikon::parseNikonMakerNote(data[0] & 2 ? "NIKON D3100" : "NIKON D850", s, 0, size, &fromFile);
  QVStreamRelease(s);
  return 0;
}
