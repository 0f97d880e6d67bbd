// The TIFF field table. Names are the metadata field names; types are the standard ones
// written for each field (readers accept whatever type a file uses).
#include "TiffSupport.h"

#include <strings.h>

namespace {

// Holds a fixed table of TIFF, EXIF and GPS fields, each row giving a tag, a name and a value
// type, and answers lookups by tag or by name. Both lookups walk the table from its end, so the
// later of two matching rows wins and row order is part of the behaviour. The pointers handed out
// lead into static storage: they stay valid while the program runs and are not freed by the
// caller. The short constants only keep the type column narrow.
constexpr uint16_t B = kTiffTypeByte, A = kTiffTypeAscii, S = kTiffTypeShort, L = kTiffTypeLong, R = kTiffTypeRational,
                   SR = kTiffTypeSRational, U = kTiffTypeUndefined;

// Order matters: a lookup answers the last matching row.
const TiffFieldInfo kFields[] = {
    {18246, "Rating", S},
    {0, "GPSVersionID", B},
    {1, "GPSLatitudeRef", A},
    {2, "GPSLatitude", R},
    {3, "GPSLongitudeRef", A},
    {4, "GPSLongitude", R},
    {5, "GPSAltitudeRef", B},
    {6, "GPSAltitude", R},
    {7, "GPSTimeStamp", R},
    {8, "GPSSatellites", A},
    {9, "GPSStatus", A},
    {10, "GPSMeasureMode", A},
    {11, "GPSDOP", R},
    {12, "GPSSpeedRef", A},
    {13, "GPSSpeed", R},
    {14, "GPSTrackRef", A},
    {15, "GPSTrack", R},
    {16, "GPSImgDirectionRef", A},
    {17, "GPSImgDirection", R},
    {18, "GPSMapDatum", A},
    {19, "GPSDestLatitudeRef", A},
    {20, "GPSDestLatitude", R},
    {21, "GPSDestLongitudeRef", A},
    {22, "GPSDestLongitude", R},
    {23, "GPSDestBearingRef", A},
    {24, "GPSDestBearing", R},
    {25, "GPSDestDistanceRef", A},
    {26, "GPSDestDistance", R},
    {29, "GPSDateStamp", A},
    {30, "GPSDifferential", S},
    {315, "Artist", A},
    {700, "XML", B},
    {254, "SubIFDType", L},
    {330, "SubIFD", L},
    {271, "Make", A},
    {272, "Model", A},
    {34665, "EXIFIFDOffset", L},
    {34853, "GPSIFDOffset", L},
    {274, "Orientation", S},
    {282, "XResolution", R},
    {283, "YResolution", R},
    {305, "Software", A},
    {306, "DateTime", A},
    {296, "ResolutionUnit", S},
    {256, "ImageWidth", S},  // LONG once a value exceeds 65535
    {257, "ImageLength", S},
    {258, "BitsPerSample", S},
    {259, "Compression", S},
    {262, "PhotometricInterpretation", S},
    {273, "StripOffsets", L},
    {277, "SamplesPerPixel", S},
    {278, "RowsPerStrip", L},
    {279, "StripByteCounts", L},
    {284, "PlanarConfiguration", S},
    {513, "JpegIFOffset", L},
    {514, "JpegIFByteCount", L},
    {257, "ImageLength", S},
    {33434, "ExposureTime", R},
    {33437, "FNumber", R},
    {34850, "ExposureProgram", S},
    {34852, "SpectralSensitivity", A},
    {34855, "ISOSpeedRatings", S},
    {36864, "ExifVersion", U},
    {36867, "DateTimeOriginal", A},
    {36868, "DateTimeDigitized", A},
    {36880, "OffsetTime", A},
    {36881, "OffsetTimeOriginal", A},
    {36882, "OffsetTimeDigitized", A},
    {37121, "ComponentsConfiguration", U},
    {37122, "CompressedBitsPerPixel", R},
    {37377, "ShutterSpeedValue", SR},
    {37378, "ApertureValue", R},
    {37379, "BrightnessValue", SR},
    {37380, "ExposureBiasValue", SR},
    {37381, "MaxApertureValue", R},
    {37382, "SubjectDistance", R},
    {37383, "MeteringMode", S},
    {37384, "LightSource", S},
    {37385, "Flash", S},
    {37386, "FocalLength", R},
    {37396, "SubjectArea", S},
    {37510, "UserComment", U},
    {37520, "SubSecTime", A},
    {37521, "SubSecTimeOriginal", A},
    {37522, "SubSecTimeDigitized", A},
    {40960, "FlashpixVersion", U},
    {40961, "ColorSpace", S},
    {40962, "PixelXDimension", L},
    {40962, "PixelXDimension", L},
    {40963, "PixelYDimension", L},
    {40963, "PixelYDimension", L},
    {40964, "RelatedSoundFile", A},
    {41483, "FlashEnergy", R},
    {41486, "FocalPlaneXResolution", R},
    {41487, "FocalPlaneYResolution", R},
    {41488, "FocalPlaneResolutionUnit", S},
    {41492, "SubjectLocation", S},
    {41493, "ExposureIndex", R},
    {41495, "SensingMethod", S},
    {41728, "FileSource", U},
    {41729, "SceneType", U},
    {41985, "CustomRendered", S},
    {41986, "ExposureMode", S},
    {41987, "WhiteBalance", S},
    {41988, "DigitalZoomRatio", R},
    {41989, "FocalLengthIn35mmFilm", S},
    {41990, "SceneCaptureType", S},
    {41991, "GainControl", S},
    {41992, "Contrast", S},
    {41993, "Saturation", S},
    {41994, "Sharpness", S},
    {41996, "SubjectDistanceRange", S},
    {42016, "ImageUniqueID", A},
    {42034, "LensInfo", R},
    {42035, "LensMake", A},
    {42036, "LensModel", A},
    {33432, "Copyright", A},
    {270, "Description", A},
    {50745, "SerialNumber", A},
    {42033, "SerialNumber", A},
};

// Taken from the array itself, so the loops below and GetTable follow the table when rows are
// added.
constexpr size_t kFieldCount = sizeof(kFields) / sizeof(kFields[0]);
// Adding or removing a row stops the build until this number is changed too. Repeated rows, such
// as the two for 257, count separately.
static_assert(kFieldCount == 120, "the field table has 120 rows");

}  // namespace

// Gives null for a tag without a row, such as 27, so callers must test the result. The lookup does
// not know which directory a tag came from: tag 1 answers "GPSLatitudeRef" wherever it was found.
const TiffFieldInfo* TiffSupport::GetFieldInfoForTag(uint32_t tag) {
  // The test comes before the decrement, so the index runs from 119 down to 0 and the unsigned
  // counter does not wrap inside the loop.
  for (size_t i = kFieldCount; i-- > 0;) {
    if (kFields[i].tag == tag) return &kFields[i];
  }
  return nullptr;
}

// The name "SerialNumber" stands in two rows, 50745 and 42033. The scan from the end answers
// 42033, and swapping those rows would change the tag this name leads to.
const TiffFieldInfo* TiffSupport::GetFieldInfoForName(const char* name) {
  if (!name) return nullptr;
  for (size_t i = kFieldCount; i-- > 0;) {
    // Case is ignored, so "make" finds the row for "Make".
    if (strcasecmp(kFields[i].name, name) == 0) return &kFields[i];
  }
  return nullptr;
}

// The size in bytes of one value, to be multiplied by an entry's count for the size of its data.
uint32_t TiffSupport::GetTypeSize(uint32_t type) {
  switch (type) {
    case kTiffTypeByte:
    case kTiffTypeAscii:
    case kTiffTypeSByte:
    case kTiffTypeUndefined:
      return 1;
    case kTiffTypeShort:
    case kTiffTypeSShort:
      return 2;
    case kTiffTypeLong:
    case kTiffTypeSLong:
    case kTiffTypeFloat:
      return 4;
    case kTiffTypeRational:
    case kTiffTypeSRational:
    case kTiffTypeDouble:
      // Both rational types take 8 bytes because each value is a 32-bit numerator followed by a
      // 32-bit denominator.
      return 8;
    default:
      // An unknown type has size 0. Callers must test for it before they divide by the size or
      // take a product of 0 to mean an empty value.
      return 0;
  }
}

// Gives the rows in table order, duplicates included. A caller that searches them itself must go
// from the end to agree with the two lookups above. The count may be left out by passing null.
const TiffFieldInfo* TiffSupport::GetTable(size_t* outCount) {
  if (outCount) *outCount = kFieldCount;
  return kFields;
}
