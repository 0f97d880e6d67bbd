// The base of the extractors of TIFF-structured raw files: the preview of one directory in its
// forms (strip JPEG, uncompressed strips, 513/514, JpgFromRaw), its TIFF-level metadata and blocks.
#pragma once

#include "CImagePreviewExtractor.h"
#include "TiffDoc.h"
#include "TiffIFD.h"
#include "TiffIFDEntry.h"

// The largest XMP packet read from a raw file.
inline constexpr uint64_t kPreviewXmpMaxBytes = uint64_t(16) << 20;
// Uncompressed previews wider or taller than this are not read.
inline constexpr int32_t kPreviewUncompressedMaxSide = 10000;

class CTiffBasedRawPreviewExtractor : public CImagePreviewExtractor {
 public:
  CTiffBasedRawPreviewExtractor() = default;

  // The JpgFromRaw JPEG of a directory (tag fJpgFromRawTag), as a document or an image.
  int extractJpgFromRaw(QVStreamRef stream, TiffIFD* directory, CImageFormatOptions* options, CImageDoc** outDoc);
  int extractJpgFromRaw(QVStreamRef stream, TiffIFD* directory, QVImageRef* outImage, QVColorProfileRef* outProfile,
                        MetaData** outMetaData);
  int extractJpgFromRaw(QVStreamRef stream, TiffIFD* directory, QVImageRef* outImage, QVColorProfileRef* outProfile);
  // A memory stream holding the JpgFromRaw bytes (a new reference), or none.
  int extractStreamForJpgFromRaw(QVStreamRef stream, TiffIFD* directory, QVStreamRef* outStream);
  // The strip preview of a directory: a JPEG strip (compression 6 or 7) or uncompressed RGB.
  int checkForNewStylePreview(QVStreamRef stream, TiffIFD* directory, QVImageRef* outImage,
                              QVColorProfileRef* outProfile);
  // The JPEG at base offset + tag 513, tag 514 bytes long.
  int checkForOldStylePreview(QVStreamRef stream, TiffIFD* directory, uint64_t baseOffset, QVImageRef* outImage,
                              QVColorProfileRef* outProfile);
  int extractUncompressedPreview(QVStreamRef stream, TiffIFD* directory, QVImageRef* outImage);
  // Artist, copyright, description, make, model, resolution, date, orientation, dimensions,
  // bits and samples of a directory into the document's metadata.
  int extractRawCompositeMetaData(TiffIFD* directory, CImageDoc* doc);
  int extractGPS(TiffIFD* directory, MetaData* metaData);
  int extractRawGPSCoordinates(TiffIFD* directory, MetaData* metaData);
  int readXMP(MetaData* metaData, TiffIFDEntry* entry);
  int readIPTC(MetaData* metaData, TiffIFDEntry* entry);
  // A copy of the entry's count x elementSize bytes (checked against the stream first).
  int copyBinaryData(QVStreamRef stream, TiffIFDEntry* entry, uint32_t elementSize, std::vector<uint8_t>* outBytes);
  void syncOrientation(MetaData* metaData);
  void dumpTags(TiffIFD* directory);

  // The name a directory is listed under when locating ("IFD0", "SubIFD1" ...).
  void setDirectoryName(const char* name) { fDirectoryName = name; }

 protected:
  // The directory's label for located blocks.
  const char* directoryName() const { return fDirectoryName.c_str(); }

  int32_t fJpgFromRawTag = 0x2E;
  std::string fDirectoryName = "IFD0";
};

// ---- the maker services other extractors reach through a seam ----

// The Canon lens table lookup: make and model (new references) of the lens of a lens type and a
// focal range; false when no row matches.
using CanonLensLookup = bool (*)(int32_t lensType, int32_t minFocal, int32_t maxFocal, CFStringRef* outMake,
                                 CFStringRef* outModel);
// The Sony lens of a camera maker note (its bytes from the TIFF header-less directory at offset
// 0, in the given byte order, at the given original file offset) with the focal range the DNG's
// own metadata gives (0 when unknown): make and model (new references); 0 with nothing found.
using SonyMakerNoteLensLookup = int (*)(const uint8_t* note, size_t length, bool bigEndian, uint32_t originalOffset,
                                        int32_t minFocal, int32_t maxFocal, CFStringRef* outMake,
                                        CFStringRef* outModel);
// The Pentax lens table lookup by the two lens-type bytes; false when no row matches.
using PentaxLensLookup = bool (*)(uint8_t type0, uint8_t type1, std::string* outName);
struct PreviewMakerServices {
  CanonLensLookup canonLens = nullptr;
  SonyMakerNoteLensLookup sonyLens = nullptr;
  PentaxLensLookup pentaxLens = nullptr;
};
// The process's services, filled by the makers' sources at start-up (static registration).
PreviewMakerServices& GetPreviewMakerServices();
