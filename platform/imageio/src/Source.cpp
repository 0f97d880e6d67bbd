// The system image decoder over LibRaw's C interface (bound by the caller): every call opens
// the file in its own LibRaw object, so sources may be used from several threads.
#include <cstdio>
#include <libraw/libraw.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>

#include "Bound.h"
#include "JpegThumbnail.h"
#include "QVImageIOSource.h"
#include "QVLumoraLibRawCall.h"
#include "QVLumoraRawBounds.h"
#include "QVRawImageInfo.h"
#include "QVRegularFile.h"
#include "Resample.h"

namespace imageio {
namespace {

// One file opened in its own LibRaw object, closed with it.
class RawFile {
 public:
  RawFile(const LibRawFunctions& functions, const std::string& path) : fFunctions(functions) {
    // LibRaw opens the regular file checked here by its name: a FIFO or a device at the path
    // never reaches it.
    QVRegularFile file;
    if (file.Open(path) != 0) return;
    struct stat info {};
    if (::fstat(file.Fd(), &info) == 0) fBytes = uint64_t(info.st_size);
    fData = IMAGEIO_BOUND(fFunctions, libraw_init)(LIBRAW_OPTIONS_NONE);
    if (!fData) return;
    // Damaged data is reported by the answers.
    IMAGEIO_BOUND(fFunctions, libraw_set_dataerror_handler)(fData, nullptr, nullptr);
    if (QVLumoraLibRawCall([&] { return IMAGEIO_BOUND(fFunctions, libraw_open_file)(fData, file.Name()); }) !=
        LIBRAW_SUCCESS)
      Close();
  }
  ~RawFile() { Close(); }
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;

  // None when the file did not open.
  libraw_data_t* Data() const { return fData; }
  // Whether the sensor the file claims fits the file and this process, its decode's peak then
  // reserved in room (QVLumoraRawReservation).
  bool Decodable(QVLumoraRawReservation* room) const { return room->Reserve(QVLumoraRawFieldsOf(*fData, fBytes)) == 0; }

 private:
  void Close() {
    if (fData)
      QVLumoraLibRawCall([&] {
        IMAGEIO_BOUND(fFunctions, libraw_close)(fData);
        return 0;
      });
    fData = nullptr;
  }
  const LibRawFunctions& fFunctions;
  libraw_data_t* fData = nullptr;
  uint64_t fBytes = 0;
};

// A processed image of LibRaw's, freed by LibRaw.
class MemImage {
 public:
  MemImage(const LibRawFunctions& functions, libraw_processed_image_t* image) : fFunctions(functions), fImage(image) {}
  ~MemImage() {
    if (fImage) IMAGEIO_BOUND(fFunctions, libraw_dcraw_clear_mem)(fImage);
  }
  MemImage(const MemImage&) = delete;
  MemImage& operator=(const MemImage&) = delete;
  const libraw_processed_image_t* get() const { return fImage; }

 private:
  const LibRawFunctions& fFunctions;
  libraw_processed_image_t* fImage;
};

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

bool Process(const LibRawFunctions& functions, const std::string& path, int32_t bits, bool halfSize, Bitmap* out) {
  RawFile raw(functions, path);
  libraw_data_t* data = raw.Data();
  if (!data) return false;
  data->params.output_bps = bits;
  data->params.user_flip = 0;     // as stored: the caller turns it
  data->params.output_color = 1;  // sRGB
  // The shot's own white balance, as the develop starts from (LibRaw falls back to the camera's
  // daylight balance when the file records none); without it every raw came out in the camera's
  // daylight balance.
  data->params.use_camera_wb = 1;
  data->params.half_size = halfSize ? 1 : 0;
  QVLumoraRawReservation room;
  if (!raw.Decodable(&room) ||
      QVLumoraLibRawCall([&] { return IMAGEIO_BOUND(functions, libraw_unpack)(data); }) != LIBRAW_SUCCESS ||
      QVLumoraLibRawCall([&] { return IMAGEIO_BOUND(functions, libraw_dcraw_process)(data); }) != LIBRAW_SUCCESS)
    return false;
  int err = 0;
  libraw_processed_image_t* made = nullptr;
  if (QVLumoraLibRawCall([&] {
        made = IMAGEIO_BOUND(functions, libraw_dcraw_make_mem_image)(data, &err);
        return 0;
      }) != 0)
    return false;
  MemImage image(functions, made);
  return err == LIBRAW_SUCCESS && FromMemImage(image.get(), out);
}

bool EmbeddedThumbnail(const Libraries& libraries, const std::string& path, int32_t maxPixelSize, Bitmap* out) {
  const LibRawFunctions& functions = libraries.raw;
  RawFile raw(functions, path);
  libraw_data_t* data = raw.Data();
  if (!data ||
      QVLumoraLibRawCall([&] { return IMAGEIO_BOUND(functions, libraw_unpack_thumb)(data); }) != LIBRAW_SUCCESS)
    return false;
  int err = 0;
  libraw_processed_image_t* made = nullptr;
  if (QVLumoraLibRawCall([&] {
        made = IMAGEIO_BOUND(functions, libraw_dcraw_make_mem_thumb)(data, &err);
        return 0;
      }) != 0)
    return false;
  MemImage thumb(functions, made);
  if (err != LIBRAW_SUCCESS || !thumb.get()) return false;
  if (thumb.get()->type == LIBRAW_IMAGE_JPEG)
    return DecodeJpegThumbnail(libraries.jpeg, thumb.get()->data, thumb.get()->data_size, maxPixelSize, out);
  return FromMemImage(thumb.get(), out);
}

// Every function of both libraries was bound.
bool Complete(const Libraries& libraries) {
#define IMAGEIO_SET(name) && libraries.raw.name
  bool raw = true QVIMAGEIO_LIBRAW_FUNCTIONS(IMAGEIO_SET);
#undef IMAGEIO_SET
#define IMAGEIO_SET(name) && libraries.jpeg.name
  bool jpeg = true QVIMAGEIO_JPEG_FUNCTIONS(IMAGEIO_SET);
#undef IMAGEIO_SET
  return raw && jpeg;
}

}  // namespace

Source::Source(std::string path, const Libraries& libraries) : fPath(std::move(path)), fLibraries(libraries) {}
Source::~Source() = default;

std::unique_ptr<Source> Source::CreateWithPath(const std::string& path, const Libraries& libraries) {
  if (!Complete(libraries)) return nullptr;
  RawFile raw(libraries.raw, path);
  if (!raw.Data()) return nullptr;
  const libraw_data_t& d = *raw.Data();
  if (d.sizes.width == 0 || d.sizes.height == 0) return nullptr;
  std::unique_ptr<Source> source(new Source(path, libraries));
  source->fCount = 1;
  Properties& p = source->fProperties;
  p.pixelWidth = d.sizes.width;
  p.pixelHeight = d.sizes.height;
  p.depth = 16;
  p.orientation = QVRawFlipToOrientation(d.sizes.flip);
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
  if (!EmbeddedThumbnail(fLibraries, fPath, maxPixelSize, &rgb) &&
      !(fromImageIfAbsent && Process(fLibraries.raw, fPath, 8, true, &rgb)))
    return false;
  if (rgb.bitsPerComponent != 8) return false;
  return ResampleToXRGB(rgb, maxPixelSize, out);
}

bool Source::CreateImage(size_t index, int32_t bitsPerComponent, Bitmap* out) const {
  if (index >= fCount || !out || (bitsPerComponent != 8 && bitsPerComponent != 16)) return false;
  return Process(fLibraries.raw, fPath, bitsPerComponent, false, out);
}

}  // namespace imageio
