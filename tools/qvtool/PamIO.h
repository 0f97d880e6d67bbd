// Reading and writing binary Netpbm images (P5, P6 and P7 with 8-bit or
// 16-bit samples, one to four channels) for qvtool's image commands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvtool {

struct PamImage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t channels = 0;       // 1 to 4
  int32_t bytesPerSample = 0;  // 1 (maxval up to 255) or 2 (maxval 256 to 65535)
  uint32_t maxval = 0;
  std::string tupleType;      // P7 only; empty otherwise
  std::vector<uint8_t> pixels;  // interleaved rows, 16-bit samples in host byte order

  size_t rowBytes() const { return static_cast<size_t>(width) * channels * bytesPerSample; }
};

// Reads a whole file. Every header field and the pixel size are checked
// against the limits and the file's length; on failure error says why.
bool ReadPam(const std::string& path, PamImage& image, std::string& error);
// Parses an image held in memory (the same checks as ReadPam).
bool ParsePam(const uint8_t* data, size_t size, PamImage& image, std::string& error);

// Writes P5 (one channel) or P6 (three) unless forcePam or the channel count
// asks for P7. Samples above maxval are written as maxval. The file is written
// beside the target and renamed over it.
bool WritePam(const std::string& path, const PamImage& image, bool forcePam, std::string& error);

}  // namespace qvtool
