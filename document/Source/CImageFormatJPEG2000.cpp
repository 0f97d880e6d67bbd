// JPEG 2000 through OpenJPEG: JP2 files into and out of documents, bare codestreams into and
// out of images, with every size the file gives checked against the image before decoding.
#include "CImageFormatJPEG2000.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "CImageFormatJPEG2000Library.h"
#include "CImageLayer.h"
#include "DocResultCodes.h"
#include "ImageFormatFactory.h"
#include "QVLog.h"

namespace {
constexpr int kRefused = 1006;  // every refusal of OpenJPEG, and layouts the reader does not take
constexpr int kNoBuffer = 1026;
// The modulo test in CreateEncoderImage looks at rows 0, 128, 256 and so on, so an image lower
// than 128 rows is looked at once before its first row and once after each plane.
constexpr int32_t kCancelEvery = 128;  // rows copied between two looks at the cancel flag
constexpr int32_t kJp2Gray = 1, kJp2RGB = 2;

// OpenJPEG once bound (every entry point binds first).
std::atomic<const Jpeg2000Library*> gLibrary{nullptr};
// Dereferences without a null check, so a successful Bind() must come first. The acquire load
// pairs with the release store there: a thread that sees the pointer also sees the filled table
// behind it.
const Jpeg2000Library& Opj() { return *gLibrary.load(std::memory_order_acquire); }

// Several threads may bind at once: each success stores the address of the same static table. A
// failure leaves gLibrary as it was.
int Bind() {
  const Jpeg2000Library* library = nullptr;
  if (int result = Jpeg2000BindLibrary(&library)) return result;
  gLibrary.store(library, std::memory_order_release);
  return 0;
}

// The part of a stream OpenJPEG sees: `length` bytes from `start` (reading), or everything
// written from `start` on (writing). OpenJPEG's positions count from the start.
struct Window {
  QVStreamRef stream;
  // Absolute stream position that OpenJPEG's offset 0 maps to; nonzero when the codestream lies
  // inside a container.
  uint64_t start;
  uint64_t length;   // reading only
  // Kept apart from the stream's position, which may stand lower after a seek back.
  uint64_t written;  // writing only: the end reached
};

// Cuts each request at the window's end, so data that follows the codestream in a container is
// never handed over. With start 500 and length 120, a request for 64 bytes at position 600 gets
// 20. End of data and failure both answer -1, OpenJPEG's end-of-stream value; a return of 0 is
// avoided.
OPJ_SIZE_T ReadCallback(void* buffer, OPJ_SIZE_T size, void* data) {
  auto* window = static_cast<Window*>(data);
  uint64_t position = 0;
  if (QVStreamGetPos2(window->stream, &position) != 0 || position < window->start) return OPJ_SIZE_T(-1);
  const uint64_t end = window->start + window->length;
  const uint64_t wanted = std::min<uint64_t>(size, end > position ? end - position : 0);
  if (wanted == 0) return OPJ_SIZE_T(-1);
  uint64_t got = 0;
  int result = QVStreamRead(window->stream, buffer, wanted, &got);
  if (result != 0) {
    Logged(result);
    return OPJ_SIZE_T(-1);
  }
  return got == 0 ? OPJ_SIZE_T(-1) : OPJ_SIZE_T(got);
}

OPJ_SIZE_T WriteCallback(void* buffer, OPJ_SIZE_T size, void* data) {
  auto* window = static_cast<Window*>(data);
  if (int result = QVStreamWrite(window->stream, buffer, size)) {
    Logged(result);
    return OPJ_SIZE_T(-1);
  }
  uint64_t position = 0;
  // Takes the maximum because OpenJPEG may seek back to fill in a length: after writing up to 900,
  // a rewrite ending at 90 leaves 900 as the end.
  if (QVStreamGetPos2(window->stream, &position) == 0) window->written = std::max(window->written, position);
  return size;
}

// Relative move, so window->start plays no part here. Nothing is clamped to the window: a skip
// beyond its end succeeds, and the next read then finds no bytes wanted and reports the end.
OPJ_OFF_T SkipCallback(OPJ_OFF_T count, void* data) {
  auto* window = static_cast<Window*>(data);
  uint64_t position = 0;
  if (count < 0 || QVStreamGetPos2(window->stream, &position) != 0) return -1;
  if (int result = QVStreamSetPos2(window->stream, position + uint64_t(count))) {
    Logged(result);
    return -1;
  }
  return count;
}

// Absolute move: adds window->start, since OpenJPEG counts from its own first byte. With start
// 500, offset 12 goes to 512.
OPJ_BOOL SeekCallback(OPJ_OFF_T offset, void* data) {
  auto* window = static_cast<Window*>(data);
  if (offset < 0) return OPJ_FALSE;
  if (int result = QVStreamSetPos2(window->stream, window->start + uint64_t(offset))) {
    Logged(result);
    return OPJ_FALSE;
  }
  return OPJ_TRUE;
}

// Swallows OpenJPEG's message text; callers learn of a failure from the return values alone.
void Silent(const char*, void*) {}

// The three deleters go through the bound table. unique_ptr calls them for non-null pointers only,
// so an empty pointer may be destroyed even when Bind() failed and there is no table.
struct CodecDeleter {
  void operator()(opj_codec_t* codec) const { Opj().opj_destroy_codec(codec); }
};
struct StreamDeleter {
  void operator()(opj_stream_t* stream) const { Opj().opj_stream_destroy(stream); }
};
struct ImageDeleter {
  void operator()(opj_image_t* image) const { Opj().opj_image_destroy(image); }
};
using CodecPtr = std::unique_ptr<opj_codec_t, CodecDeleter>;
using StreamPtr = std::unique_ptr<opj_stream_t, StreamDeleter>;
using ImagePtr = std::unique_ptr<opj_image_t, ImageDeleter>;

void SilenceCodec(opj_codec_t* codec) {
  Opj().opj_set_info_handler(codec, Silent, nullptr);
  Opj().opj_set_warning_handler(codec, Silent, nullptr);
  Opj().opj_set_error_handler(codec, Silent, nullptr);
}

int CreateDecoder(OPJ_CODEC_FORMAT format, int32_t threads, CodecPtr* outCodec) {
  opj_dparameters_t parameters;
  Opj().opj_set_default_decoder_parameters(&parameters);
  // OpenJPEG's own numbering: 0 is a bare codestream, 1 a JP2 file. It must agree with the format
  // given to opj_create_decompress.
  parameters.decod_format = format == OPJ_CODEC_JP2 ? 1 : 0;
  CodecPtr codec(Opj().opj_create_decompress(format));
  if (!codec) return Logged(kRefused);
  SilenceCodec(codec.get());
  if (!Opj().opj_setup_decoder(codec.get(), &parameters)) return Logged(kRefused);
  // OpenJPEG wants the thread count after the setup and before the header is read. A count of 0 or
  // 1 skips the call and leaves the codec at its default.
  if (threads >= 2 && !Opj().opj_codec_set_threads(codec.get(), threads)) return Logged(kRefused);
  *outCodec = std::move(codec);
  return 0;
}

// The stream keeps the bare window pointer, and the null free function leaves ownership with the
// caller, so the window must outlive the returned stream. An empty result means OpenJPEG could not
// create one.
StreamPtr CreateStream(Window* window, bool input) {
  StreamPtr stream(Opj().opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, input ? OPJ_TRUE : OPJ_FALSE));
  if (!stream) return stream;
  if (input) {
    Opj().opj_stream_set_read_function(stream.get(), ReadCallback);
    // OpenJPEG works out the bytes left from this length, so it must be the window's length and
    // not that of the whole container.
    Opj().opj_stream_set_user_data_length(stream.get(), window->length);
  } else {
    Opj().opj_stream_set_write_function(stream.get(), WriteCallback);
  }
  Opj().opj_stream_set_skip_function(stream.get(), SkipCallback);
  Opj().opj_stream_set_seek_function(stream.get(), SeekCallback);
  Opj().opj_stream_set_user_data(stream.get(), window, nullptr);
  return stream;
}

// What the reader takes: full-size components from the origin of at most 31 bits; the first
// `planes` of them are read.
int CheckHeader(const opj_image_t* image, uint32_t planes) {
  if (!image || image->numcomps == 0 || image->x0 != 0 || image->y0 != 0 || image->x1 == 0 || image->y1 == 0)
    return Logged(kRefused);
  // Components past `planes` go unchecked because WriteComponents does not read them; a file with
  // an odd fifth component can still open as its first four.
  for (uint32_t i = 0; i < std::min(planes, image->numcomps); ++i) {
    const opj_image_comp_t& c = image->comps[i];
    // With the origin at 0 and no subsampling, w and h equal the image size. ConvertComponent
    // relies on this when it reads width * height samples from each component.
    if (c.dx != 1 || c.dy != 1 || c.x0 != 0 || c.y0 != 0 || c.w != image->x1 || c.h != image->y1 || c.prec == 0 ||
        c.prec > 31)
      return Logged(kRefused);
  }
  return CImageFormat::CheckPixelCount(image->x1, image->y1);
}

// The depth a component is held at: 8 bits up to 8, else 16.
int32_t DepthFor(const opj_image_comp_t& component) { return component.prec <= 8 ? 8 : 16; }

// Component samples into the buffer at the depth: signed ones moved to unsigned, values
// outside the precision clamped, other precisions scaled to the depth's full range.
void ConvertComponent(const opj_image_comp_t& component, size_t count, int32_t depth, void* buffer) {
  const uint32_t prec = component.prec;
  // Half the range for signed samples: at 8 bits the offset is 128, so -128 becomes 0 and 127
  // becomes 255.
  const int64_t offset = component.sgnd ? (int64_t{1} << (prec - 1)) : 0;
  const int64_t top = (int64_t{1} << prec) - 1;
  const int64_t full = depth == 8 ? 255 : 65535;
  for (size_t i = 0; i < count; ++i) {
    int64_t v = int64_t(component.data[i]) + offset;
    v = std::clamp<int64_t>(v, 0, top);
    // Rounds to nearest by adding half the divisor. A 12-bit 2048 at depth 16 gives (2048 * 65535
    // + 2047) / 4095 = 32776, and a 1-bit 1 at depth 8 gives 255. The product can pass 32 bits,
    // hence the int64_t values. When the precision already fills the depth the step is skipped.
    if (top != full) v = (v * full + top / 2) / top;
    if (depth == 8)
      static_cast<uint8_t*>(buffer)[i] = uint8_t(v);
    else
      static_cast<uint16_t*>(buffer)[i] = uint16_t(v);
  }
}

// The decoded components into planes 0.. of the image (at most its plane count).
int WriteComponents(const opj_image_t* decoded, QVImageRef image) {
  const uint32_t width = decoded->x1, height = decoded->y1;
  const uint32_t planes = std::min<uint32_t>(decoded->numcomps, uint32_t(QVImageGetNumPlanes(image)));
  const int32_t depth = QVImageGetDepth(image);
  std::vector<uint8_t> buffer;
  try {
    // Holds one plane at the image's depth and is reused for each component, so a 1000 x 500 image
    // at 16 bits needs 1,000,000 bytes whatever its plane count.
    buffer.resize(size_t(width) * height * size_t(depth / 8));
  } catch (const std::bad_alloc&) {
    return Logged(kNoBuffer);
  }
  const _QVRect bounds = QVImageGetBounds(image);
  const _QVRect rect{bounds.x, bounds.y, int32_t(width), int32_t(height)};
  for (uint32_t i = 0; i < planes; ++i) {
    // Checked per component, so planes before a missing one have already been written when this
    // refuses.
    if (!decoded->comps[i].data) return Logged(kRefused);
    ConvertComponent(decoded->comps[i], size_t(width) * height, depth, buffer.data());
    if (int result = QVImageWrite2(image, rect, int32_t(i), int32_t(i), buffer.data(), int64_t(width) * (depth / 8), 0))
      return Logged(result);
  }
  return 0;
}

// Reads the header of the window's data and decodes it; the image is handed out for the caller
// to check before `decode` is set.
int DecodeWindow(OPJ_CODEC_FORMAT format, int32_t threads, Window* window, uint32_t planes, ImagePtr* outImage) {
  if (int result = Bind()) return result;
  CodecPtr codec;
  if (int result = CreateDecoder(format, threads, &codec)) return result;
  StreamPtr stream = CreateStream(window, true);
  if (!stream) return Logged(kNoMemory);
  opj_image_t* raw = nullptr;
  if (!Opj().opj_read_header(stream.get(), codec.get(), &raw)) {
    Opj().opj_image_destroy(raw);
    return Logged(kRefused);
  }
  ImagePtr image(raw);
  // Must stay ahead of opj_decode, which allocates the samples: a header claiming a huge size is
  // turned down before that memory is asked for.
  if (int result = CheckHeader(image.get(), planes)) return result;
  // The three calls run in this order and stop at the first failure. The casts to OPJ_INT32 lean
  // on CheckHeader having passed the size.
  if (!Opj().opj_set_decode_area(codec.get(), image.get(), 0, 0, OPJ_INT32(image->x1), OPJ_INT32(image->y1)) ||
      !Opj().opj_decode(codec.get(), stream.get(), image.get()) || !Opj().opj_end_decompress(codec.get(), stream.get()))
    return Logged(kRefused);
  *outImage = std::move(image);
  return 0;
}

// The encoder image of the image's first `planeCount` planes, all of them for 0 (8 or 16 bits;
// an even plane count ends in alpha).
int CreateEncoderImage(QVImageRef source, int32_t planeCount, uint32_t flags, int32_t depth, QVProgressRef progress,
                       ImagePtr* outImage) {
  const _QVRect bounds = QVImageGetBounds(source);
  const int32_t imagePlanes = QVImageGetNumPlanes(source);
  // A request above the image's own count is lowered to it: asking for 4 planes of a 3-plane image
  // encodes 3, and the last is then not marked as alpha.
  const int32_t planes = planeCount > 0 ? std::min(planeCount, imagePlanes) : imagePlanes;
  if (bounds.width <= 0 || bounds.height <= 0 || planes <= 0 || (depth != 8 && depth != 16))
    return Logged(kUnsupported);
  std::vector<opj_image_cmptparm_t> parameters(static_cast<size_t>(planes));
  for (opj_image_cmptparm_t& p : parameters) {
    p = opj_image_cmptparm_t{};
    p.dx = p.dy = 1;
    p.w = OPJ_UINT32(bounds.width);
    p.h = OPJ_UINT32(bounds.height);
    p.prec = OPJ_UINT32(depth);
    p.sgnd = 0;
  }
  // One or two planes are gray, with or without alpha; three or more are declared sRGB.
  const OPJ_COLOR_SPACE space = planes >= 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY;
  ImagePtr image(Opj().opj_image_create(OPJ_UINT32(planes), parameters.data(), space));
  if (!image) return Logged(kNoMemory);
  image->x0 = image->y0 = 0;
  image->x1 = OPJ_UINT32(bounds.width);
  image->y1 = OPJ_UINT32(bounds.height);
  // With 2 planes this marks index 1, with 4 planes index 3. An odd count has no alpha.
  if (planes % 2 == 0) image->comps[planes - 1].alpha = 1;
  const size_t rowSamples = size_t(bounds.width);
  std::vector<uint8_t> row(rowSamples * size_t(depth / 8));
  for (int32_t i = 0; i < planes; ++i) {
    OPJ_INT32* samples = image->comps[i].data;
    for (int32_t y = 0; y < bounds.height; ++y) {
      if (y % kCancelEvery == 0 && progress && QVProgressGetCancel(progress)) return kCancelled;
      // The source's bounds need not start at 0, while the encoder image does, so the origin is
      // added for reading only.
      const _QVRect rect{bounds.x, bounds.y + y, bounds.width, 1};
      if (int result = QVImageRead2(source, rect, i, i, row.data(), int64_t(row.size()), flags)) return Logged(result);
      OPJ_INT32* out = samples + size_t(y) * rowSamples;
      // OpenJPEG takes one 32-bit integer per sample whatever the precision, so each row is
      // widened as it is copied.
      if (depth == 16) {
        const auto* words = reinterpret_cast<const uint16_t*>(row.data());
        for (size_t x = 0; x < rowSamples; ++x) out[x] = words[x];
      } else {
        for (size_t x = 0; x < rowSamples; ++x) out[x] = row[x];
      }
    }
    // Catches a cancel that arrives after the plane's last look inside the row loop.
    if (progress && QVProgressGetCancel(progress)) return kCancelled;
  }
  *outImage = std::move(image);
  return 0;
}

// Encodes the image into the stream at its position; on success the stream stands after the
// data written.
int Encode(OPJ_CODEC_FORMAT format, QVImageRef source, int32_t planeCount, uint32_t flags, int32_t depth,
           QVStreamRef stream, int32_t quality, int32_t threads, QVProgressRef progress) {
  if (int result = Bind()) return result;
  ImagePtr image;
  if (int result = CreateEncoderImage(source, planeCount, flags, depth, progress, &image)) return result;
  opj_cparameters_t parameters;
  Opj().opj_set_default_encoder_parameters(&parameters);
  parameters.cod_format = format == OPJ_CODEC_JP2 ? 1 : 0;
  parameters.tcp_numlayers = 1;
  parameters.cp_disto_alloc = 1;
  // The rate is a compression ratio: quality 75 gives 25, about a twenty-fifth of the raw size,
  // while 100 gives 1, which OpenJPEG treats as lossless.
  parameters.tcp_rates[0] = CImageFormatJPEG2000::RateForQuality(quality);
  // OpenJPEG refuses more resolutions than halvings of the smaller side (small layers).
  const OPJ_UINT32 side = std::min(image->x1, image->y1);
  while (parameters.numresolution > 1 && (side >> (parameters.numresolution - 1)) == 0) --parameters.numresolution;
  CodecPtr codec(Opj().opj_create_compress(format));
  if (!codec) return Logged(kRefused);
  SilenceCodec(codec.get());
  if (!Opj().opj_setup_encoder(codec.get(), &parameters, image.get())) return Logged(kRefused);
  // As with the decoder, the count goes in after the setup, and here before opj_start_compress.
  if (threads >= 2 && !Opj().opj_codec_set_threads(codec.get(), threads)) return Logged(kRefused);
  Window window{stream, 0, 0, 0};
  if (int result = QVStreamGetPos2(stream, &window.start)) return Logged(result);
  // Starts at the window's start so that the maximum taken in WriteCallback has a valid floor.
  window.written = window.start;
  StreamPtr output = CreateStream(&window, false);
  if (!output) return Logged(kNoMemory);
  if (!Opj().opj_start_compress(codec.get(), image.get(), output.get()) ||
      !Opj().opj_encode(codec.get(), output.get()) || !Opj().opj_end_compress(codec.get(), output.get()))
    return Logged(kRefused);
  output.reset();  // flushes what OpenJPEG still holds
  // The last write may have been a patch further back, so the position is set to the highest end
  // reached; a container can then append directly.
  return Logged(QVStreamSetPos2(stream, window.written));
}
}  // namespace

QV_REGISTER_IMAGE_FORMAT(JPEG2000, CImageFormatJPEG2000);

CImageFormatJPEG2000::CImageFormatJPEG2000() = default;

CImageFormatJPEG2000::~CImageFormatJPEG2000() = default;

int CImageFormatJPEG2000::Open(QVStreamRef stream) { return HoldStream(stream); }

int CImageFormatJPEG2000::Open(CFURLRef url, CFStringRef mode) { return OpenFileStream(url, mode); }

int CImageFormatJPEG2000::Close() { return CloseOwnedStream(); }

int CImageFormatJPEG2000::CreateDoc(CImageDoc** outDoc) {
  if (!outDoc) return Logged(kBadParam);
  *outDoc = nullptr;
  if (!fStream) return Logged(kBadParam);
  Window window{fStream, 0, 0, 0};
  if (int result = QVStreamGetLength2(fStream, &window.length)) return Logged(result);
  if (int result = QVStreamSetPos2(fStream, 0)) return Logged(result);
  ImagePtr decoded;
  // Asks for at most four checked components, matching the limit applied to the component count
  // below.
  if (int result = DecodeWindow(OPJ_CODEC_JP2, fThreads, &window, 4, &decoded)) return result;

  // Three or more components are RGB, one or two gray; one more is transparency; the rest
  // are left out.
  const uint32_t components = std::min<uint32_t>(decoded->numcomps, 4);
  const int32_t space = components >= 3 ? kJp2RGB : kJp2Gray;
  const int32_t colour = space == kJp2RGB ? 3 : 1;
  // Two components give gray with transparency and four give RGB with transparency; one and three
  // are opaque.
  const bool transparent = int32_t(components) > colour;
  // The first component decides for all planes. If it has 12 bits and another has 8, the image is
  // 16 bits deep and the 8-bit samples are scaled up, 255 becoming 65535.
  const int32_t depth = DepthFor(decoded->comps[0]);
  const _QVRect bounds{0, 0, int32_t(decoded->x1), int32_t(decoded->y1)};
  // The reference owns the document until Detach(), so an early return drops it and the caller's
  // pointer stays null.
  QVRef<CImageDoc> doc(new CImageDoc());
  doc->SetImageBounds(bounds);
  doc->fFilterRect = bounds;
  doc->SetImageMode(space, depth);
  doc->fPlanes = colour + (transparent ? 1 : 0);
  doc->fDensityUnit = 1;
  doc->fDensityX = doc->fDensityY = 72;
  doc->fImageFormat = 6;
  CImageLayer* layer = doc->AddLayer(CFSTR("Layer"), bounds, true, transparent ? 1 : 0, 0, 0);
  QVImageRef image = nullptr;
  if (int result = QVImageCreateWithParams2(bounds, depth, doc->fPlanes, space, transparent ? 1 : 0,
                                            fOptions ? fOptions->fDataSourceType : 0, &image))
    return Logged(result);
  layer->SetImage(image);
  QVImageRelease(image);
  if (int result = WriteComponents(decoded.get(), image)) return result;
  *outDoc = doc.Detach();
  return 0;
}

int CImageFormatJPEG2000::SaveDoc(CImageDoc* doc) {
  if (!doc) return Logged(kBadParam);
  if (!fStream) return Logged(kBadParam);
  CImageLayer* layer = doc->GetLayerAtIndex(0);
  QVImageRef image = layer ? layer->GetImage() : nullptr;
  if (!image) return Logged(kNoImage);
  int32_t depth = QVImageGetDepth(image);
  uint32_t flags = 0;
  // A 16-bit image whose document began at 8 bits is written at 8 under this option. Flag and
  // depth must change together, since the encoder's row buffer is sized from the depth: 100 pixels
  // take 100 bytes, not 200.
  if (doc->GetOptions() == 2 && depth == 16 && doc->GetOriginalDepth() == 8) {
    flags = kQVImageIORead8Bit;
    depth = 8;
  }
  return Logged(Encode(OPJ_CODEC_JP2, image, 0, flags, depth, fStream, fQuality, fThreads, fProgress));
}

int CImageFormatJPEG2000::SaveImage(QVImageRef image, QVStreamRef stream, int32_t quality, int32_t threads,
                                    int32_t planes) {
  if (!image || !stream) return Logged(kBadParam);
  return Logged(Encode(OPJ_CODEC_J2K, image, planes, 0, QVImageGetDepth(image), stream, quality, threads, nullptr));
}

int CImageFormatJPEG2000::ReadImage(QVStreamRef stream, uint64_t length, QVImageRef image, int32_t threads) {
  if (!stream || !image) return Logged(kBadParam);
  Window window{stream, 0, length, 0};
  if (int result = QVStreamGetPos2(stream, &window.start)) return Logged(result);
  ImagePtr decoded;
  // The result is kept rather than returned at once, because the stream still has to be moved past
  // the codestream.
  int result = DecodeWindow(OPJ_CODEC_J2K, threads, &window, uint32_t(QVImageGetNumPlanes(image)), &decoded);
  if (result == 0) {
    // The codestream must describe an image of the target's size.
    const _QVRect bounds = QVImageGetBounds(image);
    if (int64_t(decoded->x1) != bounds.width || int64_t(decoded->y1) != bounds.height)
      result = Logged(kBadParam);
    else
      result = WriteComponents(decoded.get(), image);
  }
  // Runs after failures too, so a container reader can go on with what follows: start 500 and
  // length 120 leave the stream at 620. A decoding error takes precedence over a failed move.
  const int positioned = QVStreamSetPos2(stream, window.start + length);
  return result != 0 ? result : Logged(positioned);
}

int CImageFormatJPEG2000::EncodeImage(QVImageRef image, int32_t quality, CFDataRef* outData) {
  if (!outData) return Logged(kBadParam);
  *outData = nullptr;
  QVStreamRef stream = QVStreamCreateForData(nullptr);
  if (!stream) return Logged(kNoMemory);
  int result = QVStreamOpen(stream);
  // A null image is refused inside SaveImage, and the stream is still closed and released below.
  if (result == 0) result = SaveImage(image, stream, quality, 1);
  CFDataRef buffer = result == 0 ? QVStreamGetData(stream) : nullptr;
  // Copied while the stream is still open, so the caller's data does not depend on the stream's
  // life.
  if (buffer) *outData = CFDataCreateCopy(nullptr, buffer);
  if (result == 0 && !*outData) result = Logged(kNoMemory);
  QVStreamClose(stream);
  QVStreamRelease(stream);
  return result;
}

int CImageFormatJPEG2000::DecodeImage(const void* bytes, size_t size, QVImageRef image) {
  if (!bytes || !image) return Logged(kBadParam);
  // Wraps the caller's memory without copying, and kCFAllocatorNull keeps Core Foundation from
  // freeing it. The bytes must stay valid until this function returns.
  CFDataRef data =
      CFDataCreateWithBytesNoCopy(nullptr, static_cast<const UInt8*>(bytes), CFIndex(size), kCFAllocatorNull);
  QVStreamRef stream = data ? QVStreamCreateForData(data) : nullptr;
  if (data) CFRelease(data);
  if (!stream) return Logged(kNoMemory);
  int result = QVStreamOpen(stream);
  if (result == 0) result = ReadImage(stream, size, image, 1);
  QVStreamClose(stream);
  QVStreamRelease(stream);
  return result;
}
