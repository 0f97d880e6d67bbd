// How a photo is handed over for editing a copy: action, bit depth, resolution and its unit,
// file format, smart copy and colour profile, with its stored form.
#pragma once

#include <QByteArray>
#include <QString>

class HMDocEditOptions {
 public:
  // 0 edit a copy with settings applied, 1 edit the original, 2 add as layers.
  int action = 0;
  int bitDepth = 16;
  int resolution = 300;
  int resolutionUnit = 1;  // 1 pixels per inch, 2 pixels per centimetre
  int fileFormat = 4;      // a QVImageFormatType
  bool smart = false;
  QString colorProfile;

  // An XML property list holding one dictionary: "action", "bit_depth", "resolution",
  // "resolution_unit", "file_format", "smart" (integers) and "color_profile" (text).
  void save(QByteArray& bytes) const;
  // 0, or -1 without change when the bytes are not such a dictionary. Missing entries keep
  // their values; any non-zero "smart" reads as true.
  int load(const QByteArray& bytes);

  bool operator==(const HMDocEditOptions& other) const = default;
};
