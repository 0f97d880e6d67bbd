// The system image decoder the camera-raw fallback reads through: an image source made from a
// file, its property dictionary, a bounded thumbnail and the decoded pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The functions of the libraries the decoder reads through, which it does not link: the caller
// binds them by these names (LibRaw's thread-safe build and libjpeg, 6.2 interface) when it first
// makes a source, so a process that never reads a camera file this way never loads them, nor
// LibRaw's OpenMP runtime.
#define QVIMAGEIO_LIBRAW_FUNCTIONS(X) \
  X(libraw_init)                      \
  X(libraw_open_file)                 \
  X(libraw_set_dataerror_handler)     \
  X(libraw_unpack)                    \
  X(libraw_dcraw_process)             \
  X(libraw_dcraw_make_mem_image)      \
  X(libraw_unpack_thumb)              \
  X(libraw_dcraw_make_mem_thumb)      \
  X(libraw_dcraw_clear_mem)           \
  X(libraw_close)
#define QVIMAGEIO_JPEG_FUNCTIONS(X) \
  X(jpeg_std_error)                 \
  X(jpeg_CreateDecompress)          \
  X(jpeg_mem_src)                   \
  X(jpeg_read_header)               \
  X(jpeg_start_decompress)          \
  X(jpeg_read_scanlines)            \
  X(jpeg_finish_decompress)         \
  X(jpeg_destroy_decompress)

namespace imageio {

// The bound functions, one field per name above, in that order; every one must be set.
struct LibRawFunctions {
#define QVIMAGEIO_FIELD(name) void* name = nullptr;
  QVIMAGEIO_LIBRAW_FUNCTIONS(QVIMAGEIO_FIELD)
};
struct JpegFunctions {
  QVIMAGEIO_JPEG_FUNCTIONS(QVIMAGEIO_FIELD)
#undef QVIMAGEIO_FIELD
};
struct Libraries {
  LibRawFunctions raw;
  JpegFunctions jpeg;
};

// What the decoder knows of one image. Optional values carry a has-flag; text is UTF-8 and
// empty when unknown; orientation is the EXIF value, 0 when the file gives none.
struct Properties {
  int32_t pixelWidth = 0, pixelHeight = 0;
  int32_t depth = 0;  // bits per component of the decoded image
  int32_t orientation = 0;
  std::string profileName;
  // TIFF dictionary.
  std::string make, model;
  // EXIF dictionary.
  std::string dateTimeOriginal;  // "year:month:day hour:minute:second"
  bool hasISO = false;
  int32_t iso = 0;
  bool hasFNumber = false, hasFocalLength = false, hasExposureBias = false, hasExposureTime = false;
  double fNumber = 0, focalLength = 0, exposureBias = 0, exposureTime = 0;
  std::string lensMake, lensModel;
  // GPS dictionary: decimal degrees (magnitudes) with their reference letters.
  bool hasGPS = false;
  double latitude = 0, longitude = 0;
  std::string latitudeRef, longitudeRef, mapDatum;
  bool hasAltitude = false;
  double altitude = 0;
  int32_t altitudeRef = 0;
};

// Decoded pixels: rows of bytesPerRow bytes, componentsPerPixel samples of bitsPerComponent
// (16-bit samples in host order, 0..65535).
struct Bitmap {
  int32_t width = 0, height = 0;
  int32_t bitsPerComponent = 0, componentsPerPixel = 0;
  size_t bytesPerRow = 0;
  std::vector<uint8_t> data;
};

class Source {
 public:
  // Null when the file cannot be opened or is not an image the decoder knows. The libraries
  // must outlive the source.
  static std::unique_ptr<Source> CreateWithPath(const std::string& path, const Libraries& libraries);
  ~Source();
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  size_t GetCount() const;
  // False past the last image.
  bool CopyProperties(size_t index, Properties* out) const;
  // A thumbnail whose longer side is at most maxPixelSize: 8-bit, four bytes a pixel with the
  // first byte unused (x, R, G, B). The embedded one, else (fromImageIfAbsent) one made from
  // the image. As stored (not turned upright). False when there is none.
  bool CreateThumbnail(size_t index, int32_t maxPixelSize, bool fromImageIfAbsent, Bitmap* out) const;
  // The whole image as packed RGB at bitsPerComponent (8 or 16), as stored (not turned).
  bool CreateImage(size_t index, int32_t bitsPerComponent, Bitmap* out) const;

 private:
  Source(std::string path, const Libraries& libraries);
  std::string fPath;
  const Libraries& fLibraries;
  size_t fCount = 0;
  Properties fProperties;
};

}  // namespace imageio
