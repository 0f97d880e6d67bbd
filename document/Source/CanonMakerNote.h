// The Canon maker note: its tag behaviours, the camera-settings, shot-info, file-info and
// camera-info blocks, and the lens found from the lens table.
#pragma once

#include <CoreFoundation/CFString.h>

#include <cstdint>
#include <string>

#include "MetaDataModel.h"
#include "QVStream.h"
#include "TiffCustomBehaviors.h"
#include "TiffIFD.h"

struct CanonMakerNote {
  uint16_t lensType = 0;
  uint16_t maxFocal = 0;  // millimetres
  uint16_t minFocal = 0;
  float focusDistance = 0;  // the lower focus distance in metres; 0 for none
  std::string lensMake;
  std::string lensModel;
  int32_t cameraOrientation = 0;  // EXIF value; 0 for none
  uint32_t serialNumber = 0;      // the body's serial number (tag 0x000C); 0 for none
};

class MetaData;

namespace canon {

// Maker note as a directory, its serial number as LONG, its blocks by position and size, the
// lens model as text.
TiffBehaviorList getCanonTagBehaviors();

// The maker note (tag 0x927C) of the EXIF directory, decoded into the record: 1 without an
// EXIF directory; 0 with the record untouched without a maker note.
int extractMakerNote(const std::string& cameraModel, QVStreamRef stream, TiffIFD* exifDirectory, CanonMakerNote* note);
// The record from the maker note's directory: focus distance, lens, camera orientation.
int extractMakerNoteImpl(const std::string& cameraModel, QVStreamRef stream, TiffIFD* makerNote, CanonMakerNote* note);
// Lens make and model of the first table row with the record's lens type and focal range;
// false (record unchanged) when none matches.
bool setLensFromMakerNote(CanonMakerNote* note);
// Make and model of a lens by type and focal range (the lookup DNG files use); false when none.
bool lookupLens(int32_t lensType, int32_t minFocal, int32_t maxFocal, std::string* outMake, std::string* outModel);
// Lens make and model of a camera with a built-in lens, by exact camera model; false when none.
bool canonFixedLensSubstitution(const std::string& cameraModel, std::string* outMake, std::string* outModel);
// Fills a missing lens make: guessed from the lens model when there is one, else make and model
// of the camera's built-in lens as `fixedLens` finds it.
void completeLensMake(MetaData* metaData, const std::string& cameraModel,
                      bool (*fixedLens)(const std::string&, std::string*, std::string*));

// The EXIF block on the stream (a TIFF structure) read with the Canon behaviours: focus
// distance, lens make and lens model of its maker note stored in the field model's global
// fields. 0 when the block has no Canon maker note.
int parseCanonMakerNote(QVStreamRef stream, MetaDataModel* model);

}  // namespace canon
