// The develop settings a host catalogue application handed over for one photo, as the edit-stack
// factory reads them: the camera-raw settings, the EXIF and the XMP fields.
#pragma once

#include <QString>
#include <QVariantMap>

class LRDataPayload {
 public:
  QVariantMap crs;
  QVariantMap exif;
  QVariantMap xmp;

  // The white balance as the host wrote it: "Temperature" (Kelvin) when present, else
  // "IncrementalTemperature"; 0 when neither parses as an integer.
  int temperature() const;
  // "Tint" truncated toward zero when present (-12.7 gives -12), else "IncrementalTint" as an
  // integer; 0 when neither parses.
  int tint() const;
  // The EXIF orientation of the host's two-letter "orientation": "BC" 6, "CD" 3, "DA" 8, anything
  // else 1.
  int rotation() const;

  // A "crs" value as text: empty for a missing key and for a value that is no single value (a
  // list, a dictionary).
  QString text(const QString& key) const;
  // A "crs" value as a number: 0 when it is missing, does not parse or is not finite.
  float number(const QString& key) const;
  // Whether a "crs" value reads exactly "true".
  bool flag(const QString& key) const;
  // Whether a "crs" value is present (non-empty text).
  bool has(const QString& key) const { return !text(key).isEmpty(); }
};
