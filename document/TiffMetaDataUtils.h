// Static helpers between TIFF directories and metadata: loading directories into metadata
// namespaces, the EXIF date text and its time offsets (a date's zone value is the offset in
// minutes east of UTC), the EXIF thumbnail directory and the in-place update of TIFF files.
#pragma once

#include <CoreFoundation/CFURL.h>

#include <cstdint>
#include <string>

#include "QVDate.h"
#include "QVDocumentTypes.h"
#include "QVImage.h"
#include "TiffIFD.h"

class MetaDataModel;
class TiffDoc;

class QV_EXPORT TiffMetaDataUtils {
 public:
  // Directory 0 of the TIFF structure on the stream (its main fields) into nameSpace, its EXIF
  // directory into the EXIF namespace and its GPS directory into the GPS namespace. Structure
  // and stream failures are answered.
  static int LoadFromTiff(MetaDataModel* model, QVMetaDataNameSpace nameSpace, QVStreamRef stream);
  static int LoadFromTiff(MetaDataModel* model, QVMetaDataNameSpace nameSpace, CFURLRef file);
  // Every entry of a directory that the field table knows, under its field name, with the
  // EXIF and GPS sub-directories into their namespaces. Never fails on a single entry.
  static int LoadIFD(MetaDataModel* model, const TiffIFD* directory, QVMetaDataNameSpace nameSpace);
  // Four LensInfo rationals as the four lens fields of the EXIF namespace.
  static void loadLensInfo(MetaDataModel* model, const TiffIFDEntry* entry);
  // The colour profile code of an EXIF ColorSpace value: 1 'srgb', 2 '1998', 0xFFFF '1998' only
  // when the EXIF directory's interoperability directory says "R03"; else 0.
  static uint32_t ColorSpaceToProfile(uint32_t colorSpace, const TiffIFD* exifDirectory);

  // Appends the EXIF thumbnail directory (JPEG of the image) to the document; no image: 0.
  static int CreateThumbnail(TiffDoc* doc, QVImageRef image);
  // The image of directory 1's JPEG thumbnail (a new reference), or none with 0.
  static int LoadThumbnail(TiffDoc* doc, QVImageRef* outImage);
  // Writes the EXIF and GPS directories of the fields into the TIFF file in place: new
  // directories appended at even offsets and pointed to from directory 0's placeholder
  // entries. Runs on a save's temporary file, so a failure leaves the user's file alone.
  static int AppendToTiffFile(MetaDataModel* model, QVImageRef thumbnail, CFURLRef file);

  // "YYYY:MM:DD HH:MM:SS[.fff]" ("/" also separates the date; the date alone is midnight) as a
  // new date whose zone value is timeOffsetSeconds / 60 (zone flag off); null when the text is
  // absent, empty, malformed or out of range.
  static QVDateRef StringToDate(const char* text, int32_t timeOffsetSeconds);
  // The EXIF date text of a date, followed by "+HH:MM" or "-HH:MM" when its zone value is not 0.
  static std::string DateToString(QVDateRef date);
  // Seconds of an offset text "+HH:MM" or "-HH:MM"; 0 beyond a day either way.
  static int32_t ConvertTimeOffset(const char* text);
  // The time offset of a date tag of a directory: DateTimeOriginal takes OffsetTimeOriginal
  // (else OffsetTime), DateTime takes OffsetTime; other tags 0.
  static int32_t GetTimeOffset(uint32_t tag, const TiffIFD* directory);
};
