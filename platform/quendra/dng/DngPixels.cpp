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
#include <vector>

#include "DngHandle.h"
#include "DngRender.h"
#include "QVImageLimits.h"
#include "QVLumoraLibRawCall.h"
#include "QVLumoraMatrix3.h"
#include "QVLumoraRawBounds.h"

namespace quendra {

namespace {
constexpr tmsize_t kMaxTiffAllocation = tmsize_t{1} << 30;
constexpr uint32_t kPlainBandRows = 16;   // rows of uncompressed strips converted at a time
constexpr uint32_t kMosaicBandRows = 16;  // rows of a processed mosaic converted at a time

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

// A directory's samples (8 or 16 bits, interleaved) read one band at a time: a strip, or a row of
// tiles. Each thread reads through its own reader over the shared bytes.
class BandReader {
 public:
  // Opens the main image's directory and checks what the renders take.
  int Open(QVDNGRef dng) {
    fFile = MemoryFile{dng->bytes.data(), dng->bytes.size(), 0};
    fTiff = OpenMemory(&fFile);
    if (!fTiff) return 1006;
    TIFF* tif = fTiff.get();
    const DngImageInfo& main = dng->parsed.main;
    if (!(main.inIFD0 ? TIFFSetDirectory(tif, 0) : TIFFSetSubDirectory(tif, main.offset))) return 1006;
    uint16_t spp = 1, bps = 1, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &fWidth);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &fHeight);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    if (int err = CheckSize(fWidth, fHeight)) return err;
    if ((bps != 8 && bps != 16) || spp < 1 || spp > 8 || planar != PLANARCONFIG_CONTIG) return 1020;
    fChannels = spp;
    fBits = bps;
    fRowBytes = size_t{fWidth} * spp * (bps / 8);
    fTiled = TIFFIsTiled(tif);
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    uint16_t fillOrder = FILLORDER_MSB2LSB;
    TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
    fPlain = compression == COMPRESSION_NONE && fillOrder == FILLORDER_MSB2LSB && (bps == 8 || !TIFFIsByteSwapped(tif));
    if (fTiled) {
      TIFFGetField(tif, TIFFTAG_TILEWIDTH, &fTileWidth);
      TIFFGetField(tif, TIFFTAG_TILELENGTH, &fBandRows);
      fChunkSize = TIFFTileSize(tif);
      if (fTileWidth == 0 || fBandRows == 0 || fChunkSize <= 0 ||
          uint64_t{fTileWidth} * fBandRows * spp * (bps / 8) > static_cast<uint64_t>(fChunkSize))
        return 1006;
    } else {
      fStripRows = fHeight;
      TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &fStripRows);
      fStripRows = std::clamp<uint32_t>(fStripRows, 1, fHeight);
      fChunkSize = TIFFStripSize(tif);
      if (fChunkSize <= 0 || uint64_t{fStripRows} * fRowBytes > static_cast<uint64_t>(fChunkSize)) return 1006;
      // Rows read in place need no strip at a time: bands of about kPlainBandRows rows that
      // divide a strip, so that files of one large strip are shared out among threads too.
      fBandRows = fStripRows;
      if (fPlain)
        for (uint32_t parts = (fStripRows + kPlainBandRows - 1) / kPlainBandRows; parts <= fStripRows; ++parts)
          if (fStripRows % parts == 0) {
            fBandRows = fStripRows / parts;
            break;
          }
    }
    fBandRows = std::min(fBandRows, fHeight);
    return 0;
  }

  uint32_t Width() const { return fWidth; }
  uint32_t Height() const { return fHeight; }
  uint32_t Channels() const { return fChannels; }
  uint32_t Bits() const { return fBits; }
  uint32_t BandRows() const { return fBandRows; }

  // Decodes band `band` (rows band * BandRows() on); answers the rows it holds, or 0 on failure.
  uint32_t Load(uint32_t band) {
    TIFF* tif = fTiff.get();
    const uint32_t top = band * fBandRows;
    if (top >= fHeight) return 0;
    const uint32_t rows = std::min(fBandRows, fHeight - top);
    if (!fTiled) {
      const uint32_t strip = top / fStripRows;
      const uint64_t skip = uint64_t{top - strip * fStripRows} * fRowBytes;  // the band's start in its strip
      if (fPlain) {
        // Samples stored as they are used: the rows are read where they lie in the file.
        const uint64_t offset = TIFFGetStrileOffset(tif, strip), count = TIFFGetStrileByteCount(tif, strip);
        if (count >= skip + uint64_t{rows} * fRowBytes && offset <= fFile.size && count <= fFile.size - offset &&
            (fBits == 8 || offset % 2 == 0)) {
          fRows = fFile.data + offset + skip;
          return rows;
        }
      }
      if (strip != fDecodedStrip) {
        fBand.resize(static_cast<size_t>(fChunkSize));
        fDecodedStrip = UINT32_MAX;
        if (TIFFReadEncodedStrip(tif, strip, fBand.data(), fChunkSize) < 0) return 0;
        fDecodedStrip = strip;
      }
      fRows = fBand.data() + skip;
      return rows;
    }
    fBand.resize(fRowBytes * fBandRows);
    fTile.resize(static_cast<size_t>(fChunkSize));
    const size_t pixelBytes = size_t{fChannels} * (fBits / 8);
    for (uint32_t tx = 0; tx < fWidth; tx += fTileWidth) {
      if (TIFFReadEncodedTile(tif, TIFFComputeTile(tif, tx, top, 0, 0), fTile.data(), fChunkSize) < 0) return 0;
      const size_t bytes = std::min(fTileWidth, fWidth - tx) * pixelBytes;
      for (uint32_t y = 0; y < rows; ++y)
        std::memcpy(&fBand[y * fRowBytes + tx * pixelBytes], &fTile[y * fTileWidth * pixelBytes], bytes);
    }
    fRows = fBand.data();
    return rows;
  }
  // Row `row` of the loaded band (0 its first).
  template <class S>
  const S* Row(uint32_t row) const {
    return reinterpret_cast<const S*>(fRows + row * fRowBytes);
  }

 private:
  MemoryFile fFile{};
  TiffPtr fTiff;
  uint32_t fWidth = 0, fHeight = 0, fChannels = 0, fBits = 0, fBandRows = 1, fTileWidth = 0;
  uint32_t fStripRows = 1;
  uint32_t fDecodedStrip = UINT32_MAX;  // the strip in fBand
  size_t fRowBytes = 0;
  bool fTiled = false;
  bool fPlain = false;  // uncompressed, in this machine's byte order
  tmsize_t fChunkSize = 0;
  std::vector<uint8_t> fBand, fTile;
  const uint8_t* fRows = nullptr;  // of the loaded band
};

// Renders the main image band by band on `threads` threads: row(s, y,
// out) converts one row of samples S (row y of the image) into the output values T.
template <class T, class RowFn>
int RenderFromTiff(QVDNGRef dng, const BandReader& first, int32_t depth, bool alpha, int32_t threads,
                   QVProgressRef progress, const RowFn& row, QVImageRef* outImage) {
  const RenderShape shape{first.Width(), first.Height(), depth, alpha};
  return DngRender(
      shape, threads, progress, first.BandRows(),
      [&](uint32_t firstBand, uint32_t endBand, const RenderRows& rows, auto&& check) -> int {
        BandReader reader;
        if (int err = reader.Open(dng)) return err;
        for (uint32_t band = firstBand; band < endBand; ++band) {
          if (int err = check()) return err;
          const uint32_t count = reader.Load(band);
          if (count == 0) return 1006;
          const uint32_t top = band * reader.BandRows();
          for (uint32_t y = 0; y < count; ++y) {
            if (reader.Bits() == 16)
              row(reader.Row<uint16_t>(y), top + y, rows.Row<T>(top + y));
            else
              row(reader.Row<uint8_t>(y), top + y, rows.Row<T>(top + y));
          }
        }
        return 0;
      },
      outImage);
}

// Calls body with a value of the output's sample type: uint16_t for depth 16, else uint8_t.
template <class Body>
int WithDepth(int32_t depth, Body&& body) {
  if (depth == 16) return body(uint16_t{});
  return body(uint8_t{});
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

// Camera-linear values in [0, 1] of every sample value: the linearisation table, then black and
// white levels; one table per distinct black level of the repeat pattern.
class LinearTables {
 public:
  LinearTables(const DngColour& c, uint32_t bits) : fRows(c.blackRows), fCols(c.blackCols) {
    const double white = c.white ? double(c.white) : double((1u << bits) - 1);
    const uint32_t count = 1u << bits;
    std::vector<float> blacks;
    for (uint32_t r = 0; r < fRows; ++r)
      for (uint32_t col = 0; col < fCols; ++col) {
        const float black = c.black[r][col];
        auto known = std::find(blacks.begin(), blacks.end(), black);
        fCell[r][col] = static_cast<uint32_t>(known - blacks.begin());
        if (known != blacks.end()) continue;
        blacks.push_back(black);
        std::vector<double> table(count);
        const double range = white - double(black);
        for (uint32_t v = 0; v < count; ++v) {
          double s = v;
          if (!c.linearization.empty()) s = c.linearization[std::min<size_t>(v, c.linearization.size() - 1)];
          table[v] = range > 0 ? (s - double(black)) / range : 0.0;
        }
        fTables.push_back(std::move(table));
      }
  }
  uint32_t Rows() const { return fRows; }
  uint32_t Cols() const { return fCols; }
  // The table of the pattern cell at column `col` of pattern row `row`.
  const double* Cell(uint32_t row, uint32_t col) const { return fTables[fCell[row][col]].data(); }
  // The distinct tables, and which one a cell uses.
  const std::vector<std::vector<double>>& Tables() const { return fTables; }
  uint32_t CellIndex(uint32_t row, uint32_t col) const { return fCell[row][col]; }

 private:
  uint32_t fRows, fCols;
  uint32_t fCell[6][6] = {};
  std::vector<std::vector<double>> fTables;
};

// One row of samples (grey when fewer than three a pixel) to RGB output values through a table
// of every sample value; alpha, when the output has it, opaque.
template <class S, class T>
void ScaleRow(const S* in, uint32_t channels, uint32_t width, const T* table, bool alpha, T* out) {
  const uint32_t green = channels >= 3 ? 1 : 0, blue = channels >= 3 ? 2 : 0;
  const T opaque = OutputValue<T>(1.0);
  for (uint32_t x = 0; x < width; ++x, in += channels) {
    out[0] = table[in[0]];
    out[1] = table[in[green]];
    out[2] = table[in[blue]];
    if (alpha) {
      out[3] = opaque;
      out += 4;
    } else {
      out += 3;
    }
  }
}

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
  void operator()(libraw_data_t* d) const {
    QVLumoraLibRawCall([&] {
      LibRaw()->close(d);
      return 0;
    });
  }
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
  return LibRawCode(
      QVLumoraLibRawCall([&] { return api->openBuffer(out->get(), dng->bytes.data(), dng->bytes.size()); }));
}

int RenderMosaic(QVDNGRef dng, bool linear, int32_t depth, bool alpha, int32_t threads, QVProgressRef progress,
                 QVImageRef* outImage) {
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
  // The sensor must fit the DNG's bytes and this process before LibRaw allocates for it.
  QVLumoraRawReservation room;
  if (int err = room.Reserve(QVLumoraRawFieldsOf(*raw, dng->bytes.size()))) return err;
  if (int err = LibRawCode(QVLumoraLibRawCall([&] { return api->unpack(raw.get()); }))) return err;
  if (int err = LibRawCode(QVLumoraLibRawCall([&] { return api->process(raw.get()); }))) return err;
  int result = 0;
  std::unique_ptr<libraw_processed_image_t, MemImageCloser> image;
  if (int err = LibRawCode(QVLumoraLibRawCall([&] {
        image.reset(api->makeMemImage(raw.get(), &result));
        return 0;
      })))
    return err;
  if (!image) return result ? LibRawCode(result) : 1002;
  if (image->type != LIBRAW_IMAGE_BITMAP || image->bits != 16 || (image->colors != 3 && image->colors != 1))
    return 1020;
  const uint32_t w = image->width, h = image->height, colours = image->colors;
  if (uint64_t{w} * h * colours * 2 > image->data_size) return 1006;
  const auto* samples = reinterpret_cast<const uint16_t*>(image->data);
  const RenderShape shape{w, h, depth, alpha};
  return WithDepth(depth, [&](auto tag) {
    using T = decltype(tag);
    const std::vector<T> table = ScaleTable<T>(16);
    return DngRender(
        shape, threads, progress, kMosaicBandRows,
        [&](uint32_t firstBand, uint32_t endBand, const RenderRows& rows, auto&& check) -> int {
          for (uint32_t band = firstBand; band < endBand; ++band) {
            if (int err = check()) return err;
            const uint32_t top = band * kMosaicBandRows, end = std::min<uint32_t>(h, top + kMosaicBandRows);
            for (uint32_t y = top; y < end; ++y)
              ScaleRow(samples + size_t{y} * w * colours, colours, w, table.data(), alpha, rows.Row<T>(y));
          }
          return 0;
        },
        outImage);
  });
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
  // The pixels as stored (asked for in the file's own orientation, nothing is flipped): the
  // reader turns them as the document shows the photo, the turns that swap the sides among them.
  uint16_t stored = ORIENTATION_TOPLEFT;
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ORIENTATION, &stored);
  if (stored < ORIENTATION_TOPLEFT || stored > ORIENTATION_LEFTBOT) stored = ORIENTATION_TOPLEFT;
  std::vector<uint32_t> rgba(size_t{w} * h);
  if (!TIFFReadRGBAImageOriented(tif.get(), w, h, rgba.data(), stored, 0)) return 0;  // none
  return DngRender(
      RenderShape{w, h, 8, false}, 1, nullptr, h,
      [&](uint32_t, uint32_t, const RenderRows& rows, auto&&) -> int {
        for (uint32_t y = 0; y < h; ++y) {
          uint8_t* out = rows.Row<uint8_t>(y);
          for (uint32_t x = 0; x < w; ++x, out += 3) {
            const uint32_t p = rgba[size_t{y} * w + x];
            out[0] = static_cast<uint8_t>(TIFFGetR(p));
            out[1] = static_cast<uint8_t>(TIFFGetG(p));
            out[2] = static_cast<uint8_t>(TIFFGetB(p));
          }
        }
        return 0;
      },
      outImage);
}

int DngComposite(QVDNGRef dng, int32_t depth, bool addAlpha, QVImageRef* outImage) {
  const DngParsed& p = dng->parsed;
  const int32_t threads = dng->threads;
  if (p.main.kind == DngKind::CFA) return RenderMosaic(dng, false, depth, addAlpha, threads, nullptr, outImage);
  BandReader reader;
  if (int err = reader.Open(dng)) return err;
  const uint32_t ch = reader.Channels(), w = reader.Width();
  if (p.main.kind == DngKind::RGB) {
    return WithDepth(depth, [&](auto tag) {
      using T = decltype(tag);
      const std::vector<T> table = ScaleTable<T>(reader.Bits());
      return RenderFromTiff<T>(
          dng, reader, depth, addAlpha, threads, nullptr,
          [&](const auto* in, uint32_t, T* out) { ScaleRow(in, ch, w, table.data(), addAlpha, out); }, outImage);
    });
  }
  // Linear: camera values to XYZ through the inverse of colour matrix 1, then to the output space.
  QVLumoraMatrix3 toXYZ;
  if (!QVLumoraMatrix3Invert(MatrixOf(p.colour.matrices[0]), &toXYZ)) return 1006;
  const bool adobe = AdobeOutput(dng);
  const QVLumoraMatrix3 m =
      QVLumoraMatrix3Multiply(MatrixOf(QVDNGOutputSpaceMatrix(adobe ? 0x31393938 : 0x73726762)), toXYZ);
  const LinearTables lin(p.colour, reader.Bits());
  const std::vector<float> curve = OutputCurve(adobe);
  const uint32_t green = ch >= 3 ? 1 : 0, blue = ch >= 3 ? 2 : 0;
  return WithDepth(depth, [&](auto tag) {
    using T = decltype(tag);
    // The output values of the curve's steps.
    std::vector<T> encoded(curve.size());
    for (size_t i = 0; i < curve.size(); ++i) encoded[i] = OutputValue<T>(curve[i]);
    const T opaque = OutputValue<T>(1.0);
    return RenderFromTiff<T>(
        dng, reader, depth, addAlpha, threads, nullptr,
        [&](const auto* in, uint32_t y, T* out) {
          std::array<const double*, 6> cells{};
          for (uint32_t c = 0; c < lin.Cols(); ++c) cells[c] = lin.Cell(y % lin.Rows(), c);
          for (uint32_t x = 0, cell = 0; x < w; ++x, in += ch) {
            const double* table = cells[cell];
            if (++cell == lin.Cols()) cell = 0;
            const double cam[3] = {table[in[0]], table[in[green]], table[in[blue]]};
            for (int c = 0; c < 3; ++c) {
              const double l = std::clamp(m[c * 3] * cam[0] + m[c * 3 + 1] * cam[1] + m[c * 3 + 2] * cam[2], 0.0, 1.0);
              out[c] = encoded[static_cast<size_t>(l * double(kCurveSteps - 1) + 0.5)];
            }
            if (addAlpha) out[3] = opaque;
            out += addAlpha ? 4 : 3;
          }
        },
        outImage);
  });
}

int DngLinear(QVDNGRef dng, int32_t depth, bool addAlpha, QVImageRef* outImage) {
  (void)depth;  // camera-linear data is always 16 bits
  const DngParsed& p = dng->parsed;
  if (p.main.kind == DngKind::CFA) return RenderMosaic(dng, true, 16, addAlpha, dng->threads, nullptr, outImage);
  if (p.main.kind != DngKind::Linear) return 1020;
  BandReader reader;
  if (int err = reader.Open(dng)) return err;
  const uint32_t ch = reader.Channels(), w = reader.Width();
  const LinearTables lin(p.colour, reader.Bits());
  // The 16-bit values of each distinct table.
  std::vector<std::vector<uint16_t>> values;
  for (const std::vector<double>& table : lin.Tables()) {
    values.emplace_back(table.size());
    for (size_t v = 0; v < table.size(); ++v) values.back()[v] = OutputValue<uint16_t>(table[v]);
  }
  const uint32_t green = ch >= 3 ? 1 : 0, blue = ch >= 3 ? 2 : 0;
  const uint16_t opaque = OutputValue<uint16_t>(1.0);
  return RenderFromTiff<uint16_t>(
      dng, reader, 16, addAlpha, dng->threads, nullptr,
      [&](const auto* in, uint32_t y, uint16_t* out) {
        std::array<const uint16_t*, 6> cells{};
        for (uint32_t c = 0; c < lin.Cols(); ++c) cells[c] = values[lin.CellIndex(y % lin.Rows(), c)].data();
        for (uint32_t x = 0, cell = 0; x < w; ++x, in += ch) {
          const uint16_t* table = cells[cell];
          if (++cell == lin.Cols()) cell = 0;
          out[0] = table[in[0]];
          out[1] = table[in[green]];
          out[2] = table[in[blue]];
          if (addAlpha) out[3] = opaque;
          out += addAlpha ? 4 : 3;
        }
      },
      outImage);
}

}  // namespace quendra
