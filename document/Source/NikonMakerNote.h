// The Nikon maker note: its embedded TIFF block, the enciphered lens-data block, and the lens
// named from the lens table by lens ID, lens bytes and lens type.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "QVStream.h"
#include "TiffCustomBehaviors.h"
#include "TiffIFD.h"

class MetaData;

struct NikonMakerNote {
  uint32_t previewOffset = 0;  // absolute file offset of the maker note's preview
  uint32_t previewLength = 0;
  std::string lensModel;
  std::string lensMake;
  uint32_t colorSpace = 0;  // profile code ('srgb', '1998'); 0 for none
  std::string serialNumber;
  uint32_t shutterCount = 0;
  uint32_t lensType = 0;
  uint32_t iso = 0;           // 0 for none
  int32_t whiteBalance = -1;  // -1 not set, 0 automatic
  int32_t flash = 0;
  float focusDistance = 0;  // metres
  uint16_t lensID = 0;
  // F-stops, shortest and longest focal length, largest aperture at the short and long end,
  // lens firmware version.
  std::array<uint8_t, 6> lensBytes{};
  uint32_t newForm = 0;
};

namespace nikon {

// Where a lens-data version keeps the lens ID: the ordinary place, or (newForm) the place of
// the newer form; 0 when the version has none there.
uint32_t getLensDataOffset(const std::string& version, bool newForm);
// Deciphers bytes 4 and on in place with the serial key and shutter count; false (bytes left
// as they are) when the block is 4 bytes or shorter or the cipher tables are not loaded.
bool decryptNikon(uint8_t* bytes, size_t length, uint32_t shutterCount, uint8_t serialKey);
// The serial key of a camera: fixed for the models that need one, else the serial number read
// as a decimal number.
uint8_t serialKeyFor(const std::string& cameraModel, const std::string& serialNumber);
// The lens-data block (version text first, as stored) into the record; the serial number and
// shutter count must be in the record already. Every byte is taken only when the block holds it.
int parseNikonLensDataBytes(std::vector<uint8_t> data, const std::string& cameraModel, bool bigEndian,
                            NikonMakerNote* note);
// The lens-data entry (read as signed bytes) of the maker note.
int parseNikonLensData(const std::string& cameraModel, const TiffIFDEntry* entry, bool bigEndian, NikonMakerNote* note);
// Lens make and model of the first table row matching the record; false when none.
bool guessLens(NikonMakerNote* note);

// The behaviours of the file (maker note as binary) and of the maker note's own block.
TiffBehaviorList getNikonTagBehaviors();
TiffBehaviorList getNikonMakerNoteTagBehaviors(const std::string& cameraModel);

// The maker note of `size` bytes at `offset`: no "Nikon" mark gives 0 with nothing read.
int parseNikonMakerNote(const std::string& cameraModel, QVStreamRef stream, uint64_t offset, uint64_t size,
                        NikonMakerNote* note);

}  // namespace nikon
