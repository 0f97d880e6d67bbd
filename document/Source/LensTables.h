// The lens and cipher tables of the raw preview extractors, read at run time from the
// tab-separated files in the framework's private folder ("lens" in qvdocument17).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A lens by type number with its focal range and largest apertures (Canon and Sony tables).
struct LensRangeRow {
  uint32_t type = 0;
  std::string make;
  uint16_t minFocal = 0;  // millimetres
  uint16_t maxFocal = 0;
  double apertureShort = 0;  // largest aperture at the short end
  double apertureLong = 0;   // … and at the long end
  std::string model;
};

// A camera with a built-in lens, named by the camera model.
struct FixedLensRow {
  std::string cameraModel;
  std::string lensMake;
  std::string lensModel;
};

// A Nikon lens by its ID and the six lens bytes (F-stops, shortest and longest focal length,
// largest aperture at both ends, firmware version), the lens type and the new-form flag.
struct NikonLensRow {
  uint16_t lensID = 0;
  std::array<uint8_t, 6> bytes{};
  uint8_t lensType = 0;
  uint32_t newForm = 0;
  std::string make;
  std::string model;
};

struct PentaxLensRow {
  uint8_t type0 = 0;
  uint8_t type1 = 0;
  std::string name;
};

// An Olympus lens by its 24-bit key (lens-type byte 0 << 16 | byte 2 << 8 | byte 3).
struct OlympusLensRow {
  uint32_t key = 0;
  std::string make;
  std::string model;
};

// A Panasonic lens by the text the camera writes; the make may be empty (none).
struct PanasonicLensRow {
  std::string text;
  std::string make;
  std::string model;
};

// A Panasonic camera with a built-in lens; setsMake tells whether its lens make is stored.
struct PanasonicFixedLensRow {
  std::string cameraModel;
  std::string lensMake;
  bool setsMake = false;
  std::string lensModel;
};

// The picture size of a Fuji camera whose size the file does not tell well.
struct FujiSizeRow {
  std::string cameraModel;
  int32_t width = 0;
  int32_t height = 0;
};

struct NikonSerialKeyRow {
  std::string cameraModel;
  uint8_t key = 0;
};

// Rows keep the files' order: lookups take the first row that matches. A table whose file is
// missing or damaged is empty (the cipher tables report themselves not loaded).
struct LensTables {
  std::vector<LensRangeRow> canonLenses;
  std::vector<FixedLensRow> canonFixedLenses;
  std::vector<NikonLensRow> nikonLenses;
  std::vector<NikonSerialKeyRow> nikonSerialKeys;
  std::array<uint8_t, 256> nikonSerialCipher{};  // key 1 by serial key
  std::array<uint8_t, 256> nikonCountCipher{};   // key 2 by the shutter count's combined bytes
  bool nikonCipherLoaded = false;
  std::vector<LensRangeRow> sonyLensesA;  // A-mount lens types
  std::vector<LensRangeRow> sonyLensesE;  // E-mount lens types
  std::array<uint8_t, 249> sonyDecipher{};
  bool sonyCipherLoaded = false;
  std::vector<PentaxLensRow> pentaxLenses;
  std::vector<LensRangeRow> pentaxPefLenses;  // PEF maker notes: type = first lens-type byte << 8 | second
  std::vector<LensRangeRow> samsungLenses;
  std::vector<FixedLensRow> canonCR3FixedLenses;
  std::vector<OlympusLensRow> olympusLenses;
  std::vector<PanasonicLensRow> panasonicLenses;
  std::vector<PanasonicFixedLensRow> panasonicFixedLenses;
  std::vector<FujiSizeRow> fujiSizes;

  // The tables of the files in `folder`; each missing or damaged file is logged (one line)
  // and leaves its table empty.
  static std::unique_ptr<LensTables> Load(const std::string& folder);
  // The tables of the private folder, loaded on first use (once per process).
  static const LensTables& Shared();
  // The folder Shared reads: "lens" in the framework's private folder.
  static std::string DefaultFolder();
};
