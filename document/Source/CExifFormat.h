// A few values of a JPEG's EXIF block read through libexif (bound at run time): resolution,
// resolution unit and colour space, which the JPEG reader uses for density and profile.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>

#include "CBaseCore.h"

struct _ExifData;

class CExifFormat : public CBaseCore {
 public:
  CExifFormat() = default;
  ~CExifFormat() override;
  CExifFormat(const CExifFormat&) = delete;
  CExifFormat& operator=(const CExifFormat&) = delete;

  // Parses the block ("Exif", two zero bytes, then the TIFF structure); without data, a new
  // empty block in little-endian order. The binding's failure, -1 when libexif finds no
  // directory in the data, else 0.
  int LoadFromData(CFDataRef data);

  // The file name of the standard profile that ColorSpace names: sRGB for 1, Adobe RGB
  // (1998) for 2; none (borrowed constants) otherwise or without a block.
  CFStringRef GetColorProfileName() const;
  // The document density unit from ResolutionUnit; 1 (per inch) when absent.
  int32_t GetResUnit() const;
  // XResolution and YResolution; 72 when absent or with a zero denominator.
  double GetResX() const;
  double GetResY() const;
  // Orientation; 1 when absent.
  int32_t GetOrientation() const;

  // Entries of the EXIF directory for a block made here, and the block serialised without
  // its 6-byte "Exif" name (a new reference; -1 when nothing is produced).
  int SetShutterSpeed(double seconds);
  int SetISO(uint16_t iso);
  int SetDimensions(uint32_t width, uint32_t height);
  int SetVersion();
  int CreateExifData(CFDataRef* outData);

  // Binds libexif once per process; 0 or the binding's failure. A library that loaded with
  // a function missing stays unusable.
  static int InitSupport();

 private:
  // The first entry with the tag in the five directories (0, 1, EXIF, GPS, interoperability)
  // whose format and size allow one value of the kind asked; none otherwise.
  const void* FindEntry(uint16_t tag, int format) const;
  bool GetShort(uint16_t tag, uint16_t* outValue) const;
  double GetRational(uint16_t tag, double fallback) const;
  // A new entry of the tag in the EXIF directory, initialised by libexif; none when it fails.
  void* AddEntry(uint16_t tag);

  _ExifData* fData = nullptr;
  int fByteOrder = 0;  // libexif's: 0 big-endian (Motorola), 1 little-endian (Intel)
};
