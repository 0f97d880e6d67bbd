// Reading and writing binary Netpbm images (P5, P6 and P7 with 8-bit or 16-bit samples, one to
// four channels) for qvtool's image commands, at the speed of the disk: one read or one mapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace qvtool {

// Pixel memory: either fresh pages of our own (offered for huge pages) or a read-only mapping of
// a file. Movable, not copyable.
class PixelMemory {
 public:
  PixelMemory() = default;
  ~PixelMemory();
  PixelMemory(PixelMemory&& other) noexcept;
  PixelMemory& operator=(PixelMemory&& other) noexcept;
  PixelMemory(const PixelMemory&) = delete;
  PixelMemory& operator=(const PixelMemory&) = delete;

  // Uninitialised writable memory; false when the system refuses it.
  bool allocate(size_t bytes);
  // The whole file mapped read-only, or copy-on-write when writable (a write changes this
  // process's page only); false with errno set when it cannot be.
  bool map(int fd, size_t bytes, bool writable = false);

  uint8_t* data() const { return base_; }
  bool writable() const { return writable_; }

 private:
  void release();

  uint8_t* base_ = nullptr;
  size_t length_ = 0;
  bool writable_ = false;
};

struct PamImage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t channels = 0;        // 1 to 4
  int32_t bytesPerSample = 0;  // 1 (maxval up to 255) or 2 (maxval 256 to 65535)
  uint32_t maxval = 0;
  std::string tupleType;  // P7 only; empty otherwise
  PixelMemory memory;
  uint8_t* pixels = nullptr;  // interleaved rows inside memory, 16-bit samples in host byte order

  size_t rowBytes() const { return static_cast<size_t>(width) * channels * bytesPerSample; }
  size_t pixelBytes() const { return rowBytes() * static_cast<size_t>(height); }
  // Gives the image its own uninitialised pixel memory for its size; false when refused.
  bool allocatePixels();
};

// How the caller uses the pixels read: kReadOnly may map the file instead of reading it;
// kPrivate may map it copy-on-write (pixels the caller changes stay its own).
enum class PamAccess { kReadOnly, kWritable, kPrivate };

// Reads a file: the header is parsed from its first bytes, then the pixels are mapped (8-bit
// samples, read-only access) or read with one call into fresh memory. Every header field and
// the pixel size are checked against the limits and the file's length; on failure error says why.
bool ReadPam(const std::string& path, PamAccess access, PamImage& image, std::string& error);

// Receives rows y .. y + count - 1 of interleaved samples (16-bit samples in host order) in a
// buffer it may change; false (with error set) stops the reading.
using PamBandSink = std::function<bool(uint8_t* rows, int32_t y, int32_t count, std::string& error)>;

// Reads a file a band of about bandBytes at a time through one buffer: the header is parsed and
// checked as ReadPam does (image gets its fields, no pixels), then every band goes to sink in order.
bool ReadPamBands(const std::string& path, size_t bandBytes, PamImage& image, const PamBandSink& sink,
                  std::string& error);

// Parses the header at the start of data (size bytes): the image's fields and where its pixels
// start. The pixels need not be there; required is the length of file the header promises.
bool ParsePamHeader(const uint8_t* data, size_t size, PamImage& image, size_t& pixelOffset, uint64_t& required,
                    std::string& error);

// Writes P5 (one channel) or P6 (three) unless forcePam or the channel count asks for P7. Samples
// above maxval are written as maxval. A regular file is written beside the target and renamed over
// it; a device or pipe is written straight into (PamWriter).
bool WritePam(const std::string& path, const PamImage& image, bool forcePam, std::string& error);

// Whether the path names a PAM file (".pam"), which keeps the P7 form.
bool IsPamPath(const std::string& path);

}  // namespace qvtool
