// The effects' colour tables (LUTs): a 3D table read from a ".cube" or ".3dl" file with every
// size, count and value checked, and its look laid over the develop's linear floats.
//   The photo is taken to linear sRGB s (QVStackColour.h), clipped to 0..1 as c and encoded with
//   the sRGB curve as e; the table, read trilinearly at e (scaled by its domain), gives t, whose
//   contrast k (-1..1) is 0.5 + (t - 0.5)(1 + k) and whose saturation a (-1..1) is taken about its
//   luminance y in linear light, y + (d - y)(1 + a); the pixel is s + (d - c), so what the clip
//   took away comes back and an identity table changes nothing. No table is no stage.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct QVStackColorTable {
  int32_t size = 0;  // samples a side, 2..kMaxSize
  // Encoded sRGB output of each sample, red fastest: index 3 * ((b * size + g) * size + r).
  std::vector<float> entries;
  std::array<float, 3> domainMin{0, 0, 0};
  std::array<float, 3> domainMax{1, 1, 1};
};

struct QVStackColorTablePlan {
  std::shared_ptr<const QVStackColorTable> table;
  float contrast = 0;    // -1..1
  float saturation = 0;  // -1..1
};

namespace stackcolortable {

constexpr int32_t kMaxSize = 65;
constexpr int64_t kMaxFileBytes = 16 * 1024 * 1024;

// Parses a table's text: ".cube" (TITLE, LUT_3D_SIZE, DOMAIN_MIN, DOMAIN_MAX, then size^3 rows
// of three numbers, red fastest) or ".3dl" (a first row of size input positions, then size^3 rows
// of three whole numbers, blue fastest, scaled by the smallest of 1023, 4095 and 65535 that holds
// the largest). 0, or 1005 with *why saying what is wrong (a size out of 2..65, a short or extra
// row, a number that does not read or is not finite, a 1D table, an empty domain).
int Parse(const QByteArray& text, bool threeDL, QVStackColorTable& out, QString* why = nullptr);

// Reads and parses the file at path (a regular file of at most 16 MB whose suffix is "cube" or
// "3dl"), kept while its size and time stay: 0, or 1005 with *why (one log line for each file
// refused, not repeated while the file stays as it is).
int Load(const QString& path, std::shared_ptr<const QVStackColorTable>& out, QString* why = nullptr);

// The table read trilinearly at encoded rgb (the domain scaled to 0..1, clipped).
void Lookup(const QVStackColorTable& table, const float rgb[3], float out[3]);

// The plan's look on one pixel (three linear ProPhoto floats), in place.
void Apply(const QVStackColorTablePlan& plan, float* px);

}  // namespace stackcolortable
