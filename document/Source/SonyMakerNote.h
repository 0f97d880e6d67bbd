// The Sony maker note: its enciphered private blocks, the focus distance from the focus
// position, and the lens named from the A-mount and E-mount lens tables.
#pragma once

#include <CoreFoundation/CFString.h>

#include <cstdint>
#include <string>

#include "QVStream.h"
#include "TiffCustomBehaviors.h"
#include "TiffIFD.h"

class MetaData;

struct SonyMakerNote {
  uint32_t lensType = 0;        // tag 0xB027
  uint16_t lensType2 = 0;       // from block 0x2010
  uint16_t eMountLensType = 0;  // from block 0x940C
  uint16_t minFocal = 0;        // millimetres
  uint16_t maxFocal = 0;
  uint8_t focusPosition = 0;  // 0 for none
  float focusDistance = 0;    // metres
  uint32_t iso = 0;
  std::string lensMake;
  std::string lensModel;
};

namespace sony {

TiffBehaviorList GetSonyTagBehaviors();
// Deciphers a private block in place (bytes 249-255 stay); false when the table is not loaded.
bool sonyDecrypt(uint8_t* bytes, size_t length);
// The maker-note directory into the record; the focus distance also into the metadata (when
// given and its focal length is known). A block that cannot be copied ends the reading.
int parseMakerNote(QVStreamRef stream, TiffIFD* makerNote, const std::string& cameraModel, MetaData* metaData,
                   SonyMakerNote* note);
// The focus distance of the record's focus position at the metadata's focal length: 0 with it
// stored; 0 with nothing for positions 0 and 255; 1002 without a focal length.
int computeFocusDistance(MetaData* metaData, SonyMakerNote* note);
// Lens make and model from the lens tables, with the apertures (0 when unknown).
bool setLensFromMakerNoteTag(double minAperture, double maxAperture, SonyMakerNote* note);
// The same with the metadata's "LensMinAperture" and "LensMaxAperture".
bool setLensFromMakerNoteTag(MetaData* metaData, SonyMakerNote* note);
// Lens make and model of a camera with a built-in lens, by exact camera model.
bool sonyFixedLensSubstitution(const std::string& cameraModel, std::string* outMake, std::string* outModel);

// The lens of a camera maker note kept as bytes (a directory at byte 0 in the given byte
// order, its offsets those of the camera's file where it began at originalOffset), with the
// focal range known from elsewhere (0 when unknown); new references to make and model.
int lookupMakerNoteLens(const uint8_t* noteBytes, size_t length, bool bigEndian, uint32_t originalOffset,
                        int32_t minFocal, int32_t maxFocal, CFStringRef* outMake, CFStringRef* outModel);

}  // namespace sony
