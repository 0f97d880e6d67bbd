// QVColor: the RGBA colour value of the system, kept as entries of its own preset-data
// record, which is also the form owners store a colour in inside their presets.
#pragma once

#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

#include <cstdint>

#include "QVCoreTypes.h"

class QVPresetData;

// Channels are integers, nominally 0..255 (alpha 255 opaque); nothing clamps them.
class QV_EXPORT QVColor {
 public:
  static const CFStringRef kRKey;        // "red"
  static const CFStringRef kGKey;        // "green"
  static const CFStringRef kBKey;        // "blue"
  static const CFStringRef kAlphaKey;    // "alpha"
  static const CFStringRef kVersionKey;  // "qColorVersion"
  static constexpr int32_t kDefaultR = 0;
  static constexpr int32_t kDefaultG = 0;
  static constexpr int32_t kDefaultB = 0;
  static constexpr int32_t kDefaultAlpha = 255;
  static constexpr int32_t kVersion1 = 1;

  QVColor();  // no key stored: reads as (0, 0, 0, 255)
  QVColor(int red, int green, int blue, int alpha);
  QVColor(const QVColor& other);  // an independent record with the other's channels
  virtual ~QVColor();

  virtual bool isValid();  // true while the colour holds its record (always, for a live colour)
  virtual void clear();    // opaque black
  virtual int red() const;
  virtual int green() const;
  virtual int blue() const;
  virtual int alpha() const;
  // The channel / 255 in double precision, rounded to the nearest float (128 -> 0.501960814).
  virtual float redF() const;
  virtual float greenF() const;
  virtual float blueF() const;
  virtual float alphaF() const;
  virtual _QVVec3F rgbF() const;  // red, green, blue; no alpha
  virtual void setRed(int value);
  virtual void setGreen(int value);
  virtual void setBlue(int value);
  virtual void setAlpha(int value);
  virtual void setRgb(int red, int green, int blue, int alpha);
  // Writes only the four channel keys; other keys of this record stay.
  virtual QVColor& operator=(const QVColor& other);
  virtual bool operator==(const QVColor& other) const;
  virtual bool operator!=(const QVColor& other) const;
  // Reads the four channels (missing ones at their defaults) from dict, which is neither
  // kept nor changed. A null dict changes nothing.
  virtual void initWithPresetData(CFMutableDictionaryRef dict);
  // Stores "qColorVersion" = 1 in the record and lends the record's dictionary.
  virtual CFMutableDictionaryRef presetData();
  virtual void deletePreset();  // deletes the colour itself

 private:
  int Channel(CFStringRef key, int32_t defaultValue) const;

  QVPresetData* fRecord;
};
