// The system image decoder over LibRaw: every call opens the file in its own LibRaw object,
// so sources may be used from several threads.
#include <libraw/libraw.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>

#include "JpegThumbnail.h"
#include "QVImageIOSource.h"
#include "Resample.h"

namespace imageio {
namespace {

struct MemImageDeleter {
  void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};
using MemImage = std::unique_ptr<libraw_processed_image_t, MemImageDeleter>;

std::unique_ptr<LibRaw> OpenRaw(const std::string& path) {
  auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
  raw->set_dataerror_handler(nullptr, nullptr);  // damaged data is reported by the answers
  if (raw->open_file(path.c_str()) != LIBRAW_SUCCESS) return nullptr;
  return raw;
}

// LibRaw's flip (0, 3, 5, 6) as an EXIF orientation.
int32_t OrientationFromFlip(int flip) {
  switch (flip) {
    case 3:
      return 3;
    case 5:
      return 8;
    case 6:
      return 6;
    default:
      return 1;
  }
}

double Degrees(const float dms[3]) { return dms[0] + dms[1] / 60.0 + dms[2] / 3600.0; }

std::string RefLetter(char c) { return c ? std::string(1, c) : std::string(); }

// Copies a processed image of 8 or 16 bits into packed RGB rows; one-colour images are
// spread over the three channels.
bool FromMemImage(const libraw_processed_image_t* image, Bitmap* out) {
  if (!image || image->type != LIBRAW_IMAGE_BITMAP || (image->bits != 8 && image->bits != 16) ||
      (image->colors != 1 && image->colors != 3) || image->width == 0 || image->height == 0)
    return false;
  size_t bytes = image->bits / 8;
  size_t inRow = size_t(image->width) * image->colors * bytes;
  if (uint64_t(inRow) * image->height > image->data_size) return false;
  out->width = image->width;
  out->height = image->height;
  out->bitsPerComponent = image->bits;
  out->componentsPerPixel = 3;
  out->bytesPerRow = size_t(image->width) * 3 * bytes;
  out->data.resize(out->bytesPerRow * image->height);
  if (image->colors == 3) {
    std::copy_n(image->data, out->data.size(), out->data.begin());
    return true;
  }
  for (size_t i = 0; i < size_t(image->width) * image->height; ++i)
    for (int c = 0; c < 3; ++c) std::copy_n(image->data + i * bytes, bytes, out->data.begin() + (i * 3 + c) * bytes);
  return true;
}

bool Process(const std::string& path, int32_t bits, bool halfSize, Bitmap* out) {
  auto raw = OpenRaw(path);
  if (!raw) return false;
  raw->imgdata.params.output_bps = bits;
  raw->imgdata.params.user_flip = 0;     // as stored: the caller turns it
  raw->imgdata.params.output_color = 1;  // sRGB
  raw->imgdata.params.half_size = halfSize ? 1 : 0;
  if (raw->unpack() != LIBRAW_SUCCESS || raw->dcraw_process() != LIBRAW_SUCCESS) return false;
  int err = 0;
  MemImage image(raw->dcraw_make_mem_image(&err));
  return err == LIBRAW_SUCCESS && FromMemImage(image.get(), out);
}

bool EmbeddedThumbnail(const std::string& path, int32_t maxPixelSize, Bitmap* out) {
  auto raw = OpenRaw(path);
  if (!raw || raw->unpack_thumb() != LIBRAW_SUCCESS) return false;
  int err = 0;
  MemImage thumb(raw->dcraw_make_mem_thumb(&err));
  if (err != LIBRAW_SUCCESS || !thumb) return false;
  if (thumb->type == LIBRAW_IMAGE_JPEG) return DecodeJpegThumbnail(thumb->data, thumb->data_size, maxPixelSize, out);
  return FromMemImage(thumb.get(), out);
}

}  // namespace

Source::Source(std::string path) : fPath(std::move(path)) {}
Source::~Source() = default;

std::unique_ptr<Source> Source::CreateWithPath(const std::string& path) {
  auto raw = OpenRaw(path);
  if (!raw) return nullptr;
  const auto& d = raw->imgdata;
  if (d.sizes.width == 0 || d.sizes.height == 0) return nullptr;
  std::unique_ptr<Source> source(new Source(path));
  source->fCount = 1;
  Properties& p = source->fProperties;
  p.pixelWidth = d.sizes.width;
  p.pixelHeight = d.sizes.height;
  p.depth = 16;
  p.orientation = OrientationFromFlip(d.sizes.flip);
  p.profileName = "sRGB IEC61966-2.1";
  p.make = d.idata.make;
  p.model = d.idata.model;
  if (d.other.timestamp > 0) {
    std::tm parts{};
    time_t stamp = d.other.timestamp;
    char text[32];
    if (localtime_r(&stamp, &parts) && std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &parts))
      p.dateTimeOriginal = text;
  }
  if (d.other.iso_speed > 0) {
    p.hasISO = true;
    p.iso = int32_t(std::lround(d.other.iso_speed));
  }
  if (d.other.aperture > 0) p.hasFNumber = true, p.fNumber = d.other.aperture;
  if (d.other.focal_len > 0) p.hasFocalLength = true, p.focalLength = d.other.focal_len;
  if (d.other.shutter > 0) p.hasExposureTime = true, p.exposureTime = d.other.shutter;
  p.lensMake = d.lens.LensMake;
  p.lensModel = d.lens.Lens;
  const libraw_gps_info_t& gps = d.other.parsed_gps;
  if (gps.gpsparsed) {
    p.hasGPS = true;
    p.latitude = Degrees(gps.latitude);
    p.longitude = Degrees(gps.longitude);
    p.latitudeRef = RefLetter(gps.latref);
    p.longitudeRef = RefLetter(gps.longref);
    p.hasAltitude = true;
    p.altitude = gps.altitude;
    p.altitudeRef = gps.altref ? 1 : 0;
  }
  return source;
}

size_t Source::GetCount() const { return fCount; }

bool Source::CopyProperties(size_t index, Properties* out) const {
  if (index >= fCount || !out) return false;
  *out = fProperties;
  return true;
}

bool Source::CreateThumbnail(size_t index, int32_t maxPixelSize, bool fromImageIfAbsent, Bitmap* out) const {
  if (index >= fCount || !out || maxPixelSize < 1) return false;
  Bitmap rgb;
  if (!EmbeddedThumbnail(fPath, maxPixelSize, &rgb) && !(fromImageIfAbsent && Process(fPath, 8, true, &rgb)))
    return false;
  if (rgb.bitsPerComponent != 8) return false;
  return ResampleToXRGB(rgb, maxPixelSize, out);
}

bool Source::CreateImage(size_t index, int32_t bitsPerComponent, Bitmap* out) const {
  if (index >= fCount || !out || (bitsPerComponent != 8 && bitsPerComponent != 16)) return false;
  return Process(fPath, bitsPerComponent, false, out);
}

}  // namespace imageio
