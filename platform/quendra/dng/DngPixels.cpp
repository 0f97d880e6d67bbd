// Pixels of a parsed DNG: the thumbnail and RGB or linear main images through libtiff (levels,
// linearisation and colour matrix applied here), sensor mosaics through LibRaw.
#include <dlfcn.h>
#include <libraw/libraw.h>
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>

#include "DngHandle.h"
#include "QVImageLimits.h"
#include "QVLumoraMatrix3.h"

namespace quendra {

namespace {
constexpr tmsize_t kMaxTiffAllocation = tmsize_t{1} << 30;
constexpr int32_t kBandRows = 128;

// ---- libtiff over the handle's bytes ----
struct MemoryFile {
  const uint8_t* data;
  uint64_t size;
  uint64_t pos;
};

tmsize_t MemRead(thandle_t h, void* buf, tmsize_t n) {
  auto* f = static_cast<MemoryFile*>(h);
  if (n < 0 || f->pos >= f->size) return 0;
  const uint64_t take = std::min<uint64_t>(static_cast<uint64_t>(n), f->size - f->pos);
  std::memcpy(buf, f->data + f->pos, static_cast<size_t>(take));
  f->pos += take;
  return static_cast<tmsize_t>(take);
}
tmsize_t MemWrite(thandle_t, void*, tmsize_t) { return 0; }
toff_t MemSeek(thandle_t h, toff_t off, int whence) {
  auto* f = static_cast<MemoryFile*>(h);
  uint64_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->size : 0;
  f->pos = base + off;
  return f->pos;
}
int MemClose(thandle_t) { return 0; }
toff_t MemSize(thandle_t h) { return static_cast<MemoryFile*>(h)->size; }
int MemMap(thandle_t, void**, toff_t*) { return 0; }
void MemUnmap(thandle_t, void*, toff_t) {}
int QuietHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

TiffPtr OpenMemory(MemoryFile* file) {
  TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
  if (!opts) return nullptr;
  TIFFOpenOptionsSetMaxSingleMemAlloc(opts, kMaxTiffAllocation);
  TIFFOpenOptionsSetErrorHandlerExtR(opts, QuietHandler, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(opts, QuietHandler, nullptr);
  TIFF* t = TIFFClientOpenExt("dng", "rm", file, MemRead, MemWrite, MemSeek, MemClose, MemSize, MemMap, MemUnmap, opts);
  TIFFOpenOptionsFree(opts);
  return TiffPtr(t);
}

int CheckSize(int64_t width, int64_t height) {
  if (width < 1 || height < 1) return 1006;
  return width * height > QVImageGetPixelLimit() ? 1002 : 0;
}

// Samples of one directory, interleaved, 8 or 16 bits held in 16-bit values.
struct Samples {
  uint32_t width = 0, height = 0, channels = 0, bits = 0;
  std::vector<uint16_t> values;
};

int ReadSamples(TIFF* tif, Samples* out) {
  uint32_t w = 0, h = 0;
  uint16_t spp = 1, bps = 1, planar = PLANARCONFIG_CONTIG;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  if (int err = CheckSize(w, h)) return err;
  if ((bps != 8 && bps != 16) || spp < 1 || spp > 8 || planar != PLANARCONFIG_CONTIG) return 1020;
  out->width = w;
  out->height = h;
  out->channels = spp;
  out->bits = bps;
  const size_t rowSamples = size_t{w} * spp;
  out->values.assign(rowSamples * h, 0);
  const size_t unit = bps / 8;
  auto store = [&](const uint8_t* src, uint32_t x0, uint32_t y, uint32_t count) {
    uint16_t* dst = &out->values[size_t{y} * rowSamples + size_t{x0} * spp];
    const size_t n = size_t{count} * spp;
    if (unit == 1)
      for (size_t i = 0; i < n; ++i) dst[i] = src[i];
    else
      std::memcpy(dst, src, n * 2);
  };
  if (TIFFIsTiled(tif)) {
    uint32_t tw = 0, th = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
    const tmsize_t tileSize = TIFFTileSize(tif);
    if (tw == 0 || th == 0 || tileSize <= 0 || uint64_t{tw} * th * spp * unit > static_cast<uint64_t>(tileSize))
      return 1006;
    std::vector<uint8_t> tile(static_cast<size_t>(tileSize));
    for (uint32_t ty = 0; ty < h; ty += th)
      for (uint32_t tx = 0; tx < w; tx += tw) {
        if (TIFFReadEncodedTile(tif, TIFFComputeTile(tif, tx, ty, 0, 0), tile.data(), tileSize) < 0) return 1006;
        const uint32_t cols = std::min(tw, w - tx), rows = std::min(th, h - ty);
        for (uint32_t y = 0; y < rows; ++y) store(tile.data() + size_t{y} * tw * spp * unit, tx, ty + y, cols);
      }
    return 0;
  }
  uint32_t rowsPerStrip = h;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  rowsPerStrip = std::clamp<uint32_t>(rowsPerStrip, 1, h);
  const tmsize_t stripSize = TIFFStripSize(tif);
  if (stripSize <= 0 || uint64_t{rowsPerStrip} * rowSamples * unit > static_cast<uint64_t>(stripSize)) return 1006;
  std::vector<uint8_t> strip(static_cast<size_t>(stripSize));
  for (uint32_t y0 = 0; y0 < h; y0 += rowsPerStrip) {
    if (TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, y0, 0), strip.data(), stripSize) < 0) return 1006;
    const uint32_t rows = std::min(rowsPerStrip, h - y0);
    for (uint32_t y = 0; y < rows; ++y) store(strip.data() + size_t{y} * rowSamples * unit, 0, y0 + y, w);
  }
  return 0;
}

int ReadMainSamples(QVDNGRef dng, Samples* out) {
  MemoryFile file{dng->bytes.data(), dng->bytes.size(), 0};
  TiffPtr tif = OpenMemory(&file);
  if (!tif) return 1006;
  const DngImageInfo& main = dng->parsed.main;
  const int ok = main.inIFD0 ? TIFFSetDirectory(tif.get(), 0) : TIFFSetSubDirectory(tif.get(), main.offset);
  if (!ok) return 1006;
  return ReadSamples(tif.get(), out);
}

// ---- making images ----
int NewImage(uint32_t width, uint32_t height, int32_t depth, bool alpha, QVImageRef* out) {
  const _QVRect bounds{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
  return QVImageCreateWithParams2(bounds, depth, alpha ? 4 : 3, kQVColorSpaceRGB, alpha ? 1 : 0,
                                  kQVImageDataSourceMemory, out);
}

// Fills an image band by band: pixel(x, y, rgb) gives three values in [0, 1] or in sample units.
template <class PixelFn>
int FillImage(uint32_t width, uint32_t height, int32_t depth, bool alpha, QVProgressRef progress, PixelFn pixel,
              QVImageRef* outImage) {
  QVImageRef image = nullptr;
  if (int err = NewImage(width, height, depth, alpha, &image)) return err;
  const uint32_t planes = alpha ? 4 : 3;
  const double full = depth == 16 ? 65535.0 : 255.0;
  std::vector<uint8_t> band8;
  std::vector<uint16_t> band16;
  int err = 0;
  for (uint32_t top = 0; top < height && !err; top += kBandRows) {
    if ((err = DngCancelled(progress))) break;
    const uint32_t rows = std::min<uint32_t>(kBandRows, height - top);
    const size_t count = size_t{rows} * width * planes;
    if (depth == 16)
      band16.assign(count, 0);
    else
      band8.assign(count, 0);
    for (uint32_t y = 0; y < rows; ++y)
      for (uint32_t x = 0; x < width; ++x) {
        double rgb[3];
        pixel(x, top + y, rgb);
        const size_t at = (size_t{y} * width + x) * planes;
        for (uint32_t c = 0; c < planes; ++c) {
          const double v = c < 3 ? std::clamp(rgb[c], 0.0, 1.0) : 1.0;
          if (depth == 16)
            band16[at + c] = static_cast<uint16_t>(std::lround(v * full));
          else
            band8[at + c] = static_cast<uint8_t>(std::lround(v * full));
        }
      }
    const _QVRect rect{0, static_cast<int32_t>(top), static_cast<int32_t>(width), static_cast<int32_t>(rows)};
    err = QVImageWrite2(image, rect, 0, -1, depth == 16 ? static_cast<const void*>(band16.data()) : band8.data(), 0, 0);
  }
  if (err) {
    QVImageRelease(image);
    return err;
  }
  *outImage = image;
  return 0;
}

// ---- colour ----
// Colour matrix 1 of a file as a matrix of doubles.
QVLumoraMatrix3 MatrixOf(const float* m) {
  QVLumoraMatrix3 out;
  for (int i = 0; i < 9; ++i) out[i] = m[i];
  return out;
}

bool AdobeOutput(const QVDNGRef dng) {
  const DngParsed& p = dng->parsed;
  TiffReader r(dng->bytes.data(), dng->bytes.size());
  r.ParseHeader();
  for (const TiffDirectory* d : {&p.exif, &p.ifd0}) {
    auto it = d->find(kTagColorSpace);
    uint32_t v;
    if (it != d->end() && r.Unsigned(it->second, 0, &v)) return v == kQVDNGColorSpaceUncalibrated;
  }
  return false;
}

double EncodeSRGB(double v) { return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055; }
double EncodeAdobe(double v) { return std::pow(std::max(v, 0.0), 256.0 / 563.0); }

// The output curve sampled finely enough for 16-bit results (a quarter step near black at most).
constexpr size_t kCurveSteps = size_t{1} << 18;
std::vector<float> OutputCurve(bool adobe) {
  std::vector<float> curve(kCurveSteps);
  for (size_t i = 0; i < kCurveSteps; ++i) {
    const double v = double(i) / double(kCurveSteps - 1);
    curve[i] = static_cast<float>(adobe ? EncodeAdobe(v) : EncodeSRGB(v));
  }
  return curve;
}

// Camera-linear values in [0, 1]: the linearisation table, then black and white levels.
class Linearizer {
 public:
  Linearizer(const DngColour& c, uint32_t bits) : fColour(c) {
    fWhite = c.white ? double(c.white) : double((1u << bits) - 1);
  }
  double operator()(uint16_t v, uint32_t x, uint32_t y) const {
    double s = v;
    const auto& table = fColour.linearization;
    if (!table.empty()) s = table[std::min<size_t>(v, table.size() - 1)];
    const double black = fColour.black[y % fColour.blackRows][x % fColour.blackCols];
    const double range = fWhite - black;
    return range > 0 ? (s - black) / range : 0.0;
  }

 private:
  const DngColour& fColour;
  double fWhite;
};

// ---- sensor mosaics through LibRaw ----
// LibRaw (the thread-safe build) is loaded the first time a mosaic is decoded: readers of XMP
// and of RGB or linear files never load it or its OpenMP runtime.
struct LibRawApi {
  decltype(&libraw_init) init = nullptr;
  decltype(&libraw_open_buffer) openBuffer = nullptr;
  decltype(&libraw_set_progress_handler) setProgressHandler = nullptr;
  decltype(&libraw_unpack) unpack = nullptr;
  decltype(&libraw_dcraw_process) process = nullptr;
  decltype(&libraw_dcraw_make_mem_image) makeMemImage = nullptr;
  decltype(&libraw_dcraw_clear_mem) clearMem = nullptr;
  decltype(&libraw_close) close = nullptr;
};

const LibRawApi* LibRaw() {
  static const LibRawApi* api = []() -> const LibRawApi* {
    void* library = dlopen("libraw_r.so.20", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static LibRawApi table;
    auto bind = [&](auto& slot, const char* name) {
      slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(library, name));
      return slot != nullptr;
    };
    const bool all = bind(table.init, "libraw_init") && bind(table.openBuffer, "libraw_open_buffer") &&
                     bind(table.setProgressHandler, "libraw_set_progress_handler") &&
                     bind(table.unpack, "libraw_unpack") && bind(table.process, "libraw_dcraw_process") &&
                     bind(table.makeMemImage, "libraw_dcraw_make_mem_image") &&
                     bind(table.clearMem, "libraw_dcraw_clear_mem") && bind(table.close, "libraw_close");
    return all ? &table : nullptr;
  }();
  return api;
}

std::mutex& LibRawOpenLock() {
  static std::mutex lock;
  return lock;
}

struct LibRawCloser {
  void operator()(libraw_data_t* d) const { LibRaw()->close(d); }
};
struct MemImageCloser {
  void operator()(libraw_processed_image_t* i) const { LibRaw()->clearMem(i); }
};

int LibRawCode(int result) {
  if (result == LIBRAW_SUCCESS) return 0;
  if (result == LIBRAW_CANCELLED_BY_CALLBACK) return 1007;
  if (result == LIBRAW_UNSUFFICIENT_MEMORY) return 1002;
  return 1006;
}

int CancelHandler(void* progress, enum LibRaw_progress, int, int) {
  return DngCancelled(static_cast<QVProgressRef>(progress)) ? 1 : 0;
}

// A LibRaw session opened on the handle's bytes.
int OpenMosaic(QVDNGRef dng, std::unique_ptr<libraw_data_t, LibRawCloser>* out) {
  const LibRawApi* api = LibRaw();
  if (!api) return 1020;
  std::lock_guard<std::mutex> guard(LibRawOpenLock());
  out->reset(api->init(0));
  if (!*out) return 1002;
  return LibRawCode(api->openBuffer(out->get(), dng->bytes.data(), dng->bytes.size()));
}

int RenderMosaic(QVDNGRef dng, bool linear, int32_t depth, bool alpha, int32_t threads, QVProgressRef progress,
                 QVImageRef* outImage) {
  (void)threads;
  std::unique_ptr<libraw_data_t, LibRawCloser> raw;
  if (int err = OpenMosaic(dng, &raw)) return err;
  if (int err = CheckSize(raw->sizes.width, raw->sizes.height)) return err;
  const LibRawApi* api = LibRaw();
  api->setProgressHandler(raw.get(), CancelHandler, progress);
  libraw_output_params_t& o = raw->params;
  o.output_bps = 16;
  o.user_flip = 0;
  if (linear) {
    o.output_color = 0;
    o.gamm[0] = o.gamm[1] = 1.0;
    o.no_auto_bright = 1;
    for (float& m : o.user_mul) m = 1.0f;  // white balance is the linear description's
  } else {
    o.output_color = AdobeOutput(dng) ? 2 : 1;
    o.use_camera_wb = 1;
    o.gamm[0] = 1 / 2.4;
    o.gamm[1] = 12.92;
  }
  if (int err = LibRawCode(api->unpack(raw.get()))) return err;
  if (int err = LibRawCode(api->process(raw.get()))) return err;
  int result = 0;
  std::unique_ptr<libraw_processed_image_t, MemImageCloser> image(api->makeMemImage(raw.get(), &result));
  if (!image) return result ? LibRawCode(result) : 1002;
  if (image->type != LIBRAW_IMAGE_BITMAP || image->bits != 16 || (image->colors != 3 && image->colors != 1))
    return 1020;
  const uint32_t w = image->width, h = image->height, colours = image->colors;
  if (uint64_t{w} * h * colours * 2 > image->data_size) return 1006;
  const auto* samples = reinterpret_cast<const uint16_t*>(image->data);
  return FillImage(
      w, h, depth, alpha, progress,
      [&](uint32_t x, uint32_t y, double* rgb) {
        const uint16_t* s = samples + (size_t{y} * w + x) * colours;
        for (uint32_t c = 0; c < 3; ++c) rgb[c] = s[colours == 3 ? c : 0] / 65535.0;
      },
      outImage);
}
}  // namespace

int DngMosaicSize(QVDNGRef dng, uint32_t* width, uint32_t* height) {
  std::unique_ptr<libraw_data_t, LibRawCloser> raw;
  if (int err = OpenMosaic(dng, &raw)) return err;
  *width = raw->sizes.width;
  *height = raw->sizes.height;
  return CheckSize(*width, *height);
}

int DngMakeThumbnail(QVDNGRef dng, QVImageRef* outImage) {
  if (!dng->parsed.thumbnail) return 0;
  MemoryFile file{dng->bytes.data(), dng->bytes.size(), 0};
  TiffPtr tif = OpenMemory(&file);
  if (!tif) return 1006;
  uint32_t w = 0, h = 0;
  TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &h);
  if (int err = CheckSize(w, h)) return err;
  std::vector<uint32_t> rgba(size_t{w} * h);
  if (!TIFFReadRGBAImageOriented(tif.get(), w, h, rgba.data(), ORIENTATION_TOPLEFT, 0)) return 0;  // none
  return FillImage(
      w, h, 8, false, nullptr,
      [&](uint32_t x, uint32_t y, double* rgb) {
        const uint32_t p = rgba[size_t{y} * w + x];
        rgb[0] = TIFFGetR(p) / 255.0;
        rgb[1] = TIFFGetG(p) / 255.0;
        rgb[2] = TIFFGetB(p) / 255.0;
      },
      outImage);
}

int DngComposite(QVDNGRef dng, int32_t depth, bool addAlpha, QVImageRef* outImage) {
  const DngParsed& p = dng->parsed;
  if (p.main.kind == DngKind::CFA) return RenderMosaic(dng, false, depth, addAlpha, 1, nullptr, outImage);
  Samples s;
  if (int err = ReadMainSamples(dng, &s)) return err;
  const uint32_t ch = s.channels;
  if (p.main.kind == DngKind::RGB) {
    const double full = s.bits == 16 ? 65535.0 : 255.0;
    return FillImage(
        s.width, s.height, depth, addAlpha, nullptr,
        [&](uint32_t x, uint32_t y, double* rgb) {
          const uint16_t* v = &s.values[(size_t{y} * s.width + x) * ch];
          for (uint32_t c = 0; c < 3; ++c) rgb[c] = v[ch >= 3 ? c : 0] / full;
        },
        outImage);
  }
  // Linear: camera values to XYZ through the inverse of colour matrix 1, then to the output space.
  QVLumoraMatrix3 toXYZ;
  if (!QVLumoraMatrix3Invert(MatrixOf(p.colour.matrices[0]), &toXYZ)) return 1006;
  const bool adobe = AdobeOutput(dng);
  const QVLumoraMatrix3 m =
      QVLumoraMatrix3Multiply(MatrixOf(QVDNGOutputSpaceMatrix(adobe ? 0x31393938 : 0x73726762)), toXYZ);
  const Linearizer lin(p.colour, s.bits);
  const std::vector<float> curve = OutputCurve(adobe);
  return FillImage(
      s.width, s.height, depth, addAlpha, nullptr,
      [&](uint32_t x, uint32_t y, double* rgb) {
        const uint16_t* v = &s.values[(size_t{y} * s.width + x) * ch];
        double cam[3];
        for (uint32_t c = 0; c < 3; ++c) cam[c] = lin(v[ch >= 3 ? c : 0], x, y);
        for (int c = 0; c < 3; ++c) {
          const double l = std::clamp(m[c * 3] * cam[0] + m[c * 3 + 1] * cam[1] + m[c * 3 + 2] * cam[2], 0.0, 1.0);
          rgb[c] = curve[static_cast<size_t>(l * double(kCurveSteps - 1) + 0.5)];
        }
      },
      outImage);
}

int DngLinear(QVDNGRef dng, int32_t depth, bool addAlpha, QVImageRef* outImage) {
  (void)depth;  // camera-linear data is always 16 bits
  const DngParsed& p = dng->parsed;
  if (p.main.kind == DngKind::CFA) return RenderMosaic(dng, true, 16, addAlpha, 1, nullptr, outImage);
  if (p.main.kind != DngKind::Linear) return 1020;
  Samples s;
  if (int err = ReadMainSamples(dng, &s)) return err;
  const uint32_t ch = s.channels;
  const Linearizer lin(p.colour, s.bits);
  return FillImage(
      s.width, s.height, 16, addAlpha, nullptr,
      [&](uint32_t x, uint32_t y, double* rgb) {
        const uint16_t* v = &s.values[(size_t{y} * s.width + x) * ch];
        for (uint32_t c = 0; c < 3; ++c) rgb[c] = lin(v[ch >= 3 ? c : 0], x, y);
      },
      outImage);
}

}  // namespace quendra
