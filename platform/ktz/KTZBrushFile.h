// Brush files (".abr") of painting programs read into sampled brushes: each brush's size, depth,
// name and samples. Outside input: every length, count and offset is checked before it is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One sampled brush: width x height samples of depth bits (8, or 16 most significant byte
// first), rows top to bottom; 255 (or 65535) is full paint. The name is empty when the file
// gives none.
struct KTZBrush {
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 8;
  std::u16string name;
  std::vector<uint8_t> samples;
};

class KTZBrushFile {
 public:
  // Limits on what a file may ask for: its size, its brushes, a brush's side, and all its
  // samples together.
  static constexpr size_t kMaxFileBytes = size_t(256) << 20;
  static constexpr int kMaxBrushes = 4096;
  static constexpr int32_t kMaxSide = 8192;
  static constexpr size_t kMaxSampleBytes = size_t(512) << 20;
  static constexpr int kMaxNameChars = 1024;

  // Reads the file's bytes. Versions 1 and 2 (brushes one after another, version 2 with their
  // names) and 6, 7 and 10 (the samples in a section of their own, the names in the brushes'
  // description, matched by each sample's identifier). 0 with the brushes read (computed brushes
  // have no samples and are passed over; a damaged brush ends the reading, those before it are
  // kept); 1005 with why when the bytes are no brush file, are of an unknown version or over a
  // limit, and brushes left empty.
  static int read(const uint8_t* data, size_t size, std::vector<KTZBrush>& brushes, std::string* why = nullptr);
};
