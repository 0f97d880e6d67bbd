// qvtool image-stress: a paged image written with a deterministic pattern tile by tile under
// a memory budget, read back and checked, with the scratch traffic and peak memory shown.
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <CoreFoundation/CoreFoundation.h>

#include "ImageCommands.h"
#include "QVImage.h"
#include "QVToolCommands.h"

namespace {

// The pattern's sample at (x, y, plane), as raw bits of the depth.
inline uint32_t PatternBits(uint32_t x, uint32_t y, uint32_t p, int depth) {
  // Unsigned arithmetic wraps modulo 2^32, so the same place gives the same bits in every run and
  // nothing needs to be stored for comparison.
  uint32_t h = x * 2654435761u ^ (y * 40503u + p * 2246822519u);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  if (depth == 8) return h & 0xFFu;
  if (depth == 16) return h & 0xFFFFu;
  // A 24-bit integer fits a float exactly, and dividing by 2^24 - 1 gives a value from 0 to 1, so
  // no NaN or infinity enters the image. The float's bits are returned, which lets the check
  // compare exactly.
  float f = float(h & 0xFFFFFFu) / 16777215.0f;
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

// Order-free checksum term of one sample: its bits weighted by an odd number of its place.
inline uint64_t Term(uint64_t place, uint32_t bits) { return (place * 2 + 1) * (uint64_t(bits) + 0x9E3779B9u); }

// The wider samples go through memcpy because the address is a plain byte pointer; they are stored
// in the machine's own byte order.
inline void Store(uint8_t* at, uint32_t bits, int bytes) {
  if (bytes == 1)
    *at = uint8_t(bits);
  else if (bytes == 2) {
    uint16_t v = uint16_t(bits);
    std::memcpy(at, &v, 2);
  } else
    std::memcpy(at, &bits, 4);
}

// Mirrors Store and has to stay in step with it. Narrow samples come back zero-extended, just as
// PatternBits returns them, so equal samples give equal checksum terms.
inline uint32_t Load(const uint8_t* at, int bytes) {
  if (bytes == 1) return *at;
  if (bytes == 2) {
    uint16_t v;
    std::memcpy(&v, at, 2);
    return v;
  }
  uint32_t v;
  std::memcpy(&v, at, 4);
  return v;
}

// The steady clock is not affected by changes to the system time during a run.
double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Runs in two passes over the same tile grid: the first writes the pattern and sums the expected
// terms, the second reads the image back and sums what it finds. Then the image is torn down and
// the scratch folder checked.
int ImageStress(const qvtool::Invocation& call) {
  const int depth = std::stoi(call.text("--depth")), planes = int(call.integer("--planes")), bytes = depth / 8;
  const int32_t width = int32_t(call.integer("--width")), height = int32_t(call.integer("--height"));
  const int64_t budgetMB = call.integer("--budget-mb");
  // Without a budget every tile stays in memory; under one, what exceeds it goes to the scratch store.
  const uint64_t imageBytes = uint64_t(width) * uint64_t(height) * uint64_t(planes) * uint64_t(bytes);
  // The memory to check for is the smaller of image and budget. 20000 x 20000 pixels with 4 planes
  // of 16 bits take 3.2 GB, but under a budget of 256 MB just 268435456 bytes are asked for.
  const uint64_t resident = budgetMB > 0 ? std::min(imageBytes, uint64_t(budgetMB) << 20) : imageBytes;
  std::string why;
  // Both limits are tested before anything is allocated, and why holds the text of the one that
  // failed.
  if (!qvtool::WithinPixelLimit(width, height, why) || !qvtool::FitsInMemory(resident, why)) {
    std::fprintf(stderr, "%sa %d x %d image of %d planes of %d bits %s%s\n", call.prefix().c_str(), width, height,
                 planes, depth, why.c_str(), budgetMB > 0 ? "" : "; give a --budget-mb to page it");
    return 1;
  }
  // Set before the image is made, so the budget is in force from the first tile. Without one, 1e19
  // bytes is far more than any machine's memory and works as no limit.
  QVImageSetCacheMemAbsolute(budgetMB > 0 ? double(budgetMB) * 1024 * 1024 : 1e19);
  std::printf("image-stress: %d x %d, %d bits, %d planes, budget %s\n", width, height, depth, planes,
              budgetMB > 0 ? (std::to_string(budgetMB) + " MB").c_str() : "none");

  QVImageRef image = nullptr;
  if (int err = QVImageCreateWithParams2({0, 0, width, height}, depth, planes, QVColorSpaceType(0), 0,
                                         kQVImageDataSourceTiled, &image)) {
    std::fprintf(stderr, "image-stress: cannot make the image (%d)\n", err);
    return 1;
  }
  const int32_t tile = 512;  // the paged image's tile edge: every write and read covers whole tiles
  const size_t pixel = size_t(planes) * bytes;
  // Sized for a full tile and used by both passes; smaller tiles at the right and bottom edges
  // fill just its front part.
  std::vector<uint8_t> buffer(size_t(tile) * tile * pixel);
  // Computed in double, since it serves only for the MB/s figures.
  const double totalBytes = double(width) * height * pixel;

  auto start = std::chrono::steady_clock::now();
  uint64_t expected = 0;
  for (int32_t ty = 0; ty < height; ty += tile) {
    for (int32_t tx = 0; tx < width; tx += tile) {
      // Cuts the last column and row to the image: a width of 1300 gives tiles at 0, 512 and 1024
      // that are 512, 512 and 276 wide.
      const int32_t w = std::min(tile, width - tx), h = std::min(tile, height - ty);
      uint8_t* at = buffer.data();
      // Samples lie interleaved by plane, and each row follows the last without a gap, at the
      // tile's own width w. The reading pass walks the buffer in the same order.
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
          for (int p = 0; p < planes; ++p, at += bytes) {
            const uint32_t bits = PatternBits(uint32_t(tx + x), uint32_t(ty + y), uint32_t(p), depth);
            Store(at, bits, bytes);
            // The place is counted over the whole image, not the tile. With width 1300 and 4
            // planes, the sample at x 2, y 1, plane 3 has place (1300 + 2) * 4 + 3 = 5211. The sum
            // wraps modulo 2^64 on both sides alike.
            expected += Term((uint64_t(ty + y) * uint64_t(width) + uint64_t(tx + x)) * planes + p, bits);
          }
      if (int err = QVImageWrite2(image, {tx, ty, w, h}, 0, -1, buffer.data(), 0, 0)) {
        std::fprintf(stderr, "image-stress: write failed at (%d, %d) (%d)\n", tx, ty, err);
        QVImageRelease(image);
        return 1;
      }
    }
  }
  const double writeSeconds = Seconds(start);

  start = std::chrono::steady_clock::now();
  // Built from the samples read back, with the same places as in the writing pass; a changed place
  // formula in one pass alone would make the sums differ.
  uint64_t checksum = 0;
  for (int32_t ty = 0; ty < height; ty += tile) {
    for (int32_t tx = 0; tx < width; tx += tile) {
      const int32_t w = std::min(tile, width - tx), h = std::min(tile, height - ty);
      if (int err = QVImageRead(image, {tx, ty, w, h}, 0, -1, buffer.data(), 0)) {
        std::fprintf(stderr, "image-stress: read failed at (%d, %d) (%d)\n", tx, ty, err);
        QVImageRelease(image);
        return 1;
      }
      const uint8_t* at = buffer.data();
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
          for (int p = 0; p < planes; ++p, at += bytes)
            checksum += Term((uint64_t(ty + y) * uint64_t(width) + uint64_t(tx + x)) * planes + p, Load(at, bytes));
    }
  }
  const double readSeconds = Seconds(start);

  uint64_t scratchWritten = 0, scratchRead = 0;
  CFStringRef folder = nullptr;
  // Asked for while the image still exists. The folder's path is copied into a string, so it can
  // still be looked up after the shutdown.
  QVImageGetScratchInfo(&scratchWritten, &scratchRead, &folder);
  std::string scratchFolder;
  if (folder) {
    char path[4096];
    if (CFStringGetCString(folder, path, sizeof path, kCFStringEncodingUTF8)) scratchFolder = path;
    CFRelease(folder);
  }
  QVImageRelease(image);
  // Comes after the image's release, and before the folder check that depends on it.
  const int shutdown = QVImageShutdown();
  struct stat st;
  // A failing lstat is taken to mean that the folder is gone; a run that reported no folder also
  // counts as removed.
  const bool removed = scratchFolder.empty() || lstat(scratchFolder.c_str(), &st) != 0;
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);

  std::printf("write: %.2f s (%.0f MB/s, pattern included)\n", writeSeconds, totalBytes / 1e6 / writeSeconds);
  std::printf("read: %.2f s (%.0f MB/s, check included)\n", readSeconds, totalBytes / 1e6 / readSeconds);
  std::printf("checksum: %016" PRIx64 "\n", checksum);
  std::printf("expected: %016" PRIx64 "\n", expected);
  std::printf("scratch bytes written: %" PRIu64 "\n", scratchWritten);
  std::printf("scratch bytes read: %" PRIu64 "\n", scratchRead);
  // On Linux ru_maxrss is in kilobytes, so this prints megabytes. It is the peak of the whole
  // process, tile buffer included.
  std::printf("peak resident: %ld MB\n", usage.ru_maxrss / 1024);
  std::printf("scratch folder removed: %s (shutdown %d)\n", removed ? "yes" : "no", shutdown);
  // Success needs all three: matching sums, no folder left behind and a shutdown result of 0.
  return checksum == expected && removed && shutdown == 0 ? 0 : 1;
}

}  // namespace

// The bounds given here are what the code relies on: sizes and planes are at least 1, and the
// depth is one of three texts that std::stoi can read. The command takes no positional arguments.
QVTOOL_COMMAND("image-stress", "--width W --height H",
               "Writes a paged image with a deterministic pattern tile by tile under a memory budget, reads it back "
               "and checks it.\nPrints the times, both checksums, the scratch traffic, the peak resident size and "
               "whether the scratch folder was removed; exits 1 when the checksums differ.",
               {{"--width", qvtool::OptionKind::kInt, "W", "width in pixels", nullptr, 1, INT32_MAX},
                {"--height", qvtool::OptionKind::kInt, "H", "height in pixels", nullptr, 1, INT32_MAX},
                {"--depth", qvtool::OptionKind::kChoice, "BITS", "bits per sample", "16", 0, 0, "8|16|32"},
                {"--planes", qvtool::OptionKind::kInt, "N", "planes (channels)", "4", 1, 5},
                {"--budget-mb", qvtool::OptionKind::kInt, "M", "tile memory budget in MB, 0 for none", "256", 0,
                 1 << 30}},
               0, 0, ImageStress);
