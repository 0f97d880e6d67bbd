// Reading and writing JPEG documents; every library call goes through the setjmp bridge.
#include "CImageFormatJPEG.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "CImageFormatJPEGRows.h"
#include "CImageLayer.h"
#include "DecodeLimits.h"
#include "DocResultCodes.h"
#include "EmbeddedProfile.h"
#include "ExtendedXMP.h"
#include "IccSegments.h"
#include "ImageFormatFactory.h"
#include "ImageFormatJPEGDataSrc.h"
#include "MetaData.h"
#include "QVFileMgr.h"
#include "QVImageLimits.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVUtilsValues.h"
#include "jpeg_glue.h"

namespace {
constexpr int kEmpty = -1;
constexpr int kTooFewPlanes = 1004;
constexpr int kWriteFailed = 1079;
constexpr int kReadFailed = 1082;

using namespace JpegSegment;
constexpr int kMarkerApp1 = kApp1, kMarkerApp2 = kApp2, kMarkerApp13 = kApp13;
constexpr int32_t kJpegModeRGB = 2;  // colour space type of the layer and the document
constexpr int32_t kJpegSpaceCMYK = 3;
constexpr uint32_t kBandRows = 16;           // rows decoded or encoded per library call
// Used by BufferSize, which both the reading and the writing paths call before they allocate row
// memory.
constexpr uint64_t kMaxBuffer = 1ull << 31;  // the largest buffer taken from sizes in a file
constexpr int32_t kProgressEvery = 64;
constexpr int kDirectRowsRefused = -2;       // the image's rows cannot take the decoded rows as they are

// What a CMYK file carries when no resource block was written: the name, "8BIM", 8 zeros.
constexpr uint8_t kEmptyResourceSegment[26] = {'P', 'h', 'o', 't', 'o', 's', 'h', 'o', 'p', ' ', '3', '.', '0',
                                               0,   '8', 'B', 'I', 'M', 0,   0,   0,   0,   0,   0,   0,   0};

// The length may include the name's terminating zero: kXmpHeader compares 29 bytes, and sizeof
// kExifName compares "Exif" and the first of its two zeros. The size test comes first so that
// memcmp stays inside a short payload.
bool StartsWith(std::span<const uint8_t> data, const char* name, size_t length) {
  return data.size() >= length && std::memcmp(data.data(), name, length) == 0;
}

// Owns a bridge object for the length of one call sequence.
struct DecoderDeleter {
  void operator()(JpegGlueDecoder* decoder) const { JpegGlueDecoderDestroy(decoder); }
};
struct EncoderDeleter {
  void operator()(JpegGlueEncoder* encoder) const { JpegGlueEncoderDestroy(encoder); }
};
using DecoderPtr = std::unique_ptr<JpegGlueDecoder, DecoderDeleter>;
using EncoderPtr = std::unique_ptr<JpegGlueEncoder, EncoderDeleter>;

// A decoder on the stream with the header read and the library's bounds set.
int CreateDecoder(const JpegGlueLibrary* library, const JpegGlueStream* callbacks, DecoderPtr* outDecoder) {
  JpegGlueDecoder* raw = nullptr;
  // The raw pointer goes to its owner before the result is looked at, so an object handed out by a
  // failing call is destroyed as well. Limits are set only on a decoder that was created without
  // error.
  int result = JpegGlueDecoderCreate(library, callbacks, &raw);
  outDecoder->reset(raw);
  if (result == 0) result = JpegGlueDecoderSetLimits(raw, kJpegLibraryMemoryLimit, kJpegMaxScans);
  return result;
}

// What a decode met, in words for the damage line; null when it met nothing.
const char* DamageText(const JpegGlueDamage& damage) {
  // The first match wins, so a file that was cut for its scans and also ended early is described
  // by the scans alone.
  if (damage.scansCut) return "more scans than are read";
  if (damage.corruptData) return "coded data that cannot be decoded";
  if (damage.endedEarly) return "it ends before its end-of-image marker";
  return nullptr;
}

// A checked byte count for a buffer: rows x bytes per row, at most kMaxBuffer.
int BufferSize(uint64_t rows, uint64_t rowBytes, size_t* outSize) {
  *outSize = 0;
  // Dividing the limit instead of multiplying the sizes keeps the test free of overflow, and the
  // zero check keeps it from dividing by zero. With 196500 bytes a row, 2147483648 / 196500 gives
  // 10928, so 10928 rows pass and 10929 are refused.
  if (rowBytes == 0 || rows > kMaxBuffer / rowBytes) return kNoMemory;
  *outSize = static_cast<size_t>(rows * rowBytes);
  return 0;
}

// A progress update that the caller may answer with 1007.
}  // namespace

CImageFormatJPEG::Segments::~Segments() {
  // ReadSegments stores its own reference here for a CMYK file; it must last until the rows are
  // converted, so it is given back only with the whole structure.
  if (cmykProfile) QVColorProfileRelease(cmykProfile);
}

QV_REGISTER_IMAGE_FORMAT(JPEG, CImageFormatJPEG);

CImageFormatJPEG::CImageFormatJPEG() = default;

CImageFormatJPEG::~CImageFormatJPEG() {
  if (fFileName) CFRelease(fFileName);
}

int CImageFormatJPEG::Open(QVStreamRef stream) {
  if (!stream) return Logged(kBadParam);
  // The library is bound before the stream is held, so a failed binding returns with the stream
  // untouched.
  if (int result = JpegBindLibrary(&fLibrary)) return result;
  if (int result = HoldStream(stream)) return result;
  // A whole-file decode reads the file from here to its end: the kernel may read ahead as far as
  // it likes (file streams only; others answer -1 harmlessly).
  QVStreamSetReadPattern(fStream, kQVStreamReadSequential);
  return 0;
}

int CImageFormatJPEG::Open(CFURLRef url, CFStringRef mode) {
  int result = OpenFileStream(url, mode);
  // The name changes only when the open succeeds. The old one is released first, since the object
  // owns the copy it stores and may be opened more than once.
  if (result == 0) {
    if (fFileName) CFRelease(fFileName);
    fFileName = QVFileMgrGetFileNameNoExtCopy(url);
  }
  return result;
}

int CImageFormatJPEG::Close() { return CloseOwnedStream(); }

// A 4000 x 3000 image for a 1000 x 500 request fits as 667 x 500, or as 500 x 375 with the box
// turned, so 667 x 500 is needed. An eighth gives 500 x 375, which is too small; a quarter gives
// 1000 x 750, so the answer is 4.
int CImageFormatJPEG::ScaleForRequest(uint32_t width, uint32_t height, int32_t requestWidth, int32_t requestHeight) {
  if (requestWidth <= 0 || requestHeight <= 0 || width == 0 || height == 0) return 1;
  // The picture made of the decode is the image fitted into the request with its aspect kept;
  // the reader may still turn it a quarter, so the box counts both ways round.
  auto fitted = [&](double boxWidth, double boxHeight, double* outWidth, double* outHeight) {
    // The 1.0 keeps a large request from enlarging the image: 640 x 480 asked for at 2000 x 2000
    // needs 640 x 480 and is decoded whole. The lower bound of one pixel below serves very narrow
    // images, whose short side could round to 0.
    const double scale = std::min({1.0, boxWidth / width, boxHeight / height});
    *outWidth = std::max(1.0, std::round(width * scale));
    *outHeight = std::max(1.0, std::round(height * scale));
  };
  double w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  fitted(requestWidth, requestHeight, &w1, &h1);
  fitted(requestHeight, requestWidth, &w2, &h2);
  const double needWidth = std::max(w1, w2), needHeight = std::max(h1, h2);
  // The library's reduced size rounds up: ceil(side / scale).
  for (int scale = 8; scale > 1; scale /= 2) {
    // Denominators are tried from the largest down, so the first that covers both sides is the
    // smallest sufficient decode.
    if ((width + scale - 1) / scale >= needWidth && (height + scale - 1) / scale >= needHeight) return scale;
  }
  return 1;
}

int CImageFormatJPEG::CreateDoc(CImageDoc** outDoc) {
  if (!outDoc) return Logged(kBadParam);
  *outDoc = nullptr;
  if (!fStream || !fLibrary) return Logged(kEmpty);
  uint64_t length = 0;
  if (int result = QVStreamGetLength(fStream, &length)) return Logged(result);
  // An empty stream answers -1 directly, without going through Logged as the other failures here
  // do.
  if (length == 0) return kEmpty;
  // The reference holder frees the half-read document on an early return; Detach passes the one
  // reference to the caller on success.
  QVRef<CImageDoc> doc(new CImageDoc());
  int result = ReadDoc(doc.get());
  if (result != 0) return result;
  *outDoc = doc.Detach();
  return 0;
}

int CImageFormatJPEG::ReadSegments(JpegGlueDecoder* decoder, CImageDoc* doc, Segments* segments) {
  std::vector<std::span<const uint8_t>> app2;
  int marker = 0;
  const unsigned char* data = nullptr;
  size_t size = 0;
  // The spans point into the decoder's memory, so the decoder must outlive the segments. ReadDoc
  // ensures this by declaring the decoder first.
  for (size_t i = 0; JpegGlueDecoderGetSegment(decoder, i, &marker, &data, &size); ++i) {
    std::span<const uint8_t> payload(data, size);
    if (marker == kMarkerApp2) {
      app2.push_back(payload);
    } else if (marker == kMarkerApp1) {
      segments->app1.push_back(payload);
      // The name test covers five bytes and the size test asks for the sixth, so that later code
      // can skip the whole header. EXIF payloads are kept with their header, while XMP loses its
      // 29 bytes here.
      if (StartsWith(payload, kExifName, sizeof kExifName) && payload.size() >= kExifHeader)
        segments->exif.push_back(payload);
      else if (StartsWith(payload, kXmpName, kXmpHeader))
        segments->xmp.push_back(payload.subspan(kXmpHeader));
    } else if (marker == kMarkerApp13 && StartsWith(payload, kPhotoshopName, kPhotoshopHeader)) {
      segments->photoshop.push_back(payload);
    }
  }
  // The embedded profile: an RGB one becomes the document's, a CMYK one converts the pixels.
  int result = IccSegments::Join(app2, &segments->icc);
  // Pieces that do not join are no reason to refuse the picture: clearing the buffer leads to the
  // early return below, and the read goes on as if the file had no profile.
  if (result != 0) {
    QVLogUTF8("JPEG: the ICC profile pieces of %s do not fit together; the profile is ignored.\n",
              fFileName ? CFStringGetCStringPtr(fFileName, kCFStringEncodingUTF8) ?: "a stream" : "a stream");
    Logged(result);
    segments->icc.clear();
  }
  if (segments->icc.empty()) return 0;
  uint32_t space = IccColorSpace(segments->icc.data(), segments->icc.size());
  // These early returns leave fNoEmbeddedProfile true, as it is when no profile is found; it turns
  // false only at the end, once a usable RGB or CMYK profile exists.
  if (space != kIccRGB && space != kIccCMYK) return 0;  // gray and others: the layer is RGB
  QVColorProfileRef profile = ProfileFromICC(segments->icc.data(), segments->icc.size(), &result);
  if (!profile) {
    QVLogUTF8("JPEG: error parsing the embedded ICC profile (%d).\n", result);
    return 0;
  }
  if (space == kIccRGB) {
    doc->SetColorProfile(profile);
    QVColorProfileStandardProfile standard = QVColorProfileGetStandard(profile);
    // The metadata's colour space is written only for profiles recognised as a particular
    // standard, those above the "other" value.
    if (standard > kQVColorProfileStandardOther && doc->GetMetaData())
      doc->GetMetaData()->GetModel()->SetValueInt32(kQVMetaDataNameSpaceGlobal, kQVMetaDataColorSpace,
                                                    static_cast<int32_t>(standard));
    QVColorProfileRelease(profile);
  } else {
    // The reference is not released here, unlike in the RGB branch: it moves to the segments,
    // whose destructor gives it back after the pixels have been converted.
    segments->cmykProfile = profile;
  }
  fNoEmbeddedProfile = false;
  return 0;
}

int CImageFormatJPEG::ReadDoc(CImageDoc* doc) {
  CImageFormatOptions* options = fOptions;
  CFStringRef layerName = fFileName ? fFileName : CFSTR("");
  uint64_t start = 0, length = 0;
  // The position is taken before the decoder reads anything, because the data check further down
  // measures what is left from this point.
  if (int result = QVStreamGetPos(fStream, &start)) return Logged(result);
  if (int result = QVStreamGetLength(fStream, &length)) return Logged(result);
  // The source and its callbacks are declared before the decoder, so they are destroyed after it
  // and remain usable for as long as it exists.
  ImageFormatJPEGDataSrc source(fStream);
  JpegGlueStream callbacks = source.Callbacks();
  DecoderPtr decoder;
  int result = CreateDecoder(fLibrary, &callbacks, &decoder);
  if (result != 0) return Logged(result);
  JpegGlueHeader header;
  if ((result = JpegGlueDecoderGetHeader(decoder.get(), &header))) return Logged(result);
  // The pixel count is checked before any size from the header is used to scale or allocate.
  if ((result = CheckPixelCount(header.width, header.height))) return result;

  // Reduced decoding for previews.
  int scale = 1;
  bool fast = options && options->fPreviewTypes > 0;
  // A requested preview size takes precedence over the reduced box, and the box over the thumbnail
  // rule. Only the preview size forces the fast decode; the box leaves the choice made from the
  // preview types.
  if (options && options->fRequestedPreviewSize.width > 0 && options->fRequestedPreviewSize.height > 0) {
    scale = ScaleForRequest(header.width, header.height, options->fRequestedPreviewSize.width,
                            options->fRequestedPreviewSize.height);
    fast = true;
  } else if (options && options->fReducedDecodeBox.width > 0 && options->fReducedDecodeBox.height > 0) {
    // A whole read that only needs the box: the library's reduced decode, as accurate as its own.
    scale = ScaleForRequest(header.width, header.height, options->fReducedDecodeBox.width,
                            options->fReducedDecodeBox.height);
  } else if (options && (options->fPreviewTypes & kQVPreviewFromExtraction) &&
             (options->fPreviewTypes & kQVPreviewThumbnail) && (header.width > 300 || header.height > 300)) {
    // This counts as success, so CreateDoc returns a document without a layer. A 300 x 300 image
    // is still read, while a 301 x 200 one stops here.
    return 0;  // a thumbnail was asked for and this image is none
  }
  JpegGlueOutput output;
  // The scale must be settled here, since the output size it yields becomes the layer's rectangle.
  if ((result = JpegGlueDecoderSetScale(decoder.get(), scale, fast ? 1 : 0, &output))) return Logged(result);

  bool load16 = options && options->fLoad16Bit;
  int32_t depth = load16 ? 16 : 8;
  _QVRect outputRect{0, 0, static_cast<int32_t>(output.width), static_cast<int32_t>(output.height)};
  // A reduced whole read is the picture it decodes; a preview keeps the file's size as its bounds.
  const bool reducedWhole =
      scale > 1 && options && options->fReducedDecodeBox.width > 0 && options->fRequestedPreviewSize.width <= 0;
  // With a 4000 x 3000 file decoded at a quarter, a reduced whole read gets bounds of 1000 x 750,
  // while a preview gets 4000 x 3000 around a layer of 1000 x 750.
  doc->SetImageBounds(reducedWhole
                          ? outputRect
                          : _QVRect{0, 0, static_cast<int32_t>(header.width), static_cast<int32_t>(header.height)});
  doc->fFilterRect = outputRect;
  doc->fImageFormat = 2;
  doc->SetImageMode(kJpegModeRGB, 8);
  if (load16) doc->SetOptions(2);
  // Without a JFIF marker, or with unit 0, the document keeps the density it already has. A unit
  // above 2 is stored as 0 together with the file's two values.
  if (header.jfifMarker && header.densityUnit != 0) {
    doc->fDensityUnit = header.densityUnit > 2 ? 0 : header.densityUnit;
    doc->fDensityX = header.densityX;
    doc->fDensityY = header.densityY;
  }

  Segments segments;
  if ((result = ReadSegments(decoder.get(), doc, &segments))) return result;
  if (!(options && options->fNoMetaData)) {
    // Segments that cannot be read are only logged, but a failed reconciliation ends the read.
    if (ReadMetaData(doc, segments) != 0)
      QVLog(CFSTR("Error read jpeg markers for %@"), fFileName ? fFileName : CFSTR(""));
    if ((result = ReconcileMetaData(doc))) {
      QVLogUTF8("JPEG metadata reconciliation failed: (%d).\n", result);
      return result;
    }
  }
  if ((result = FinishMetaData(doc, header.width, header.height))) return result;
  SettleProfile(doc, segments.cmykProfile != nullptr);
  // Orientation: the metadata's, unless the options name one (FinishMetaData).
  if ((result = OrientThumbnail(doc, fOrientation))) return result;
  OrientDimensions(doc, fOrientation);
  // A metadata-only read stops after profile and orientation are settled, and before any layer or
  // pixel memory is created.
  if (options && options->fMetaDataOnly) return 0;

  // A file that holds no coded data after its first scan's header, or less than its frame
  // needs at the least, is refused before the pixels are allocated.
  const uint64_t available = length > start ? length - start : 0;
  // What is available counts from where decoding began: starting at 1000 in a 5000-byte stream
  // leaves 4000, so a header of 4000 bytes or more is refused. A start beyond the length counts as
  // 0 instead of wrapping round.
  if (header.headerBytes >= available) {
    QVLogUTF8("JPEG: the file holds no image data after its scan header.\n");
    return Logged(kQVDocErrShortData);
  }
  if ((result = CheckDataSize(header.headerBytes + header.minScanBytes, available))) return result;

  bool transparency = options && options->fAddTransparency;
  int32_t planes = transparency ? 4 : 3;
  CImageLayer* layer = doc->AddLayer(layerName, outputRect, true, transparency ? 1 : 0, 0, 0);
  QVImageRef image = nullptr;
  // Rows come top to bottom, each once: a consumer of the read's rows takes them as they come
  // unless the image is to be turned after them.
  result = CreateLayerImage(outputRect, depth, planes, kJpegModeRGB, transparency ? 1 : 0, fOrientation <= 1, &image);
  if (result != 0) return Logged(result);
  // The layer is given the image before its rows are filled, and the local reference is kept until
  // decoding and finishing are over. It is then released whether they succeeded or not.
  layer->SetImage(image);
  if (transparency) doc->fPlanes = planes;
  QVImageIOFlags flags = (load16 ? kQVImageIOWrite8Bit : 0) | (transparency ? kQVImageIOSetAlphaOpaque : 0);
  result = DecodeRows(decoder.get(), image, segments, header.components, header.adobeMarker != 0, flags);
  if (result == 0) result = FinishLayerImage(image);
  QVImageRelease(image);
  JpegGlueDamage damage;
  // The damage can be asked for only while the decoder exists and after the rows are read. It
  // marks the document but does not turn a successful read into a failure.
  if (result == 0 && JpegGlueDecoderGetDamage(decoder.get(), &damage) == 0 && DamageText(damage))
    MarkDamaged(doc, "JPEG", DamageText(damage));
  // Turning comes last because the rows are written in file order, into an image laid out for the
  // unturned picture.
  if (result == 0) result = OrientImage(doc, fOrientation, options ? options->fDataSourceType : 0);
  return result;
}

int CImageFormatJPEG::DecodeRows(JpegGlueDecoder* decoder, QVImageRef image, const Segments& segments, int components,
                                 bool adobeMarker, QVImageIOFlags flags) {
  // RGB rows into an 8-bit in-memory image go straight into its own rows (3 or 4 bytes a
  // pixel, the fourth the opaque alpha the flags ask for): no band, no per-pixel copy.
  if (components == 3 && !(flags & kQVImageIOWrite8Bit) && QVImageGetDepth(image) == 8) {
    const int32_t planes = QVImageGetNumPlanes(image);
    const bool opaqueAlpha = planes == 4 && QVImageGetTransparency(image) != 0;
    // Without the opaque flag a four-plane image takes the band path, because the direct one would
    // overwrite its alpha.
    if ((planes == 3 && QVImageGetTransparency(image) == 0) || (opaqueAlpha && (flags & kQVImageIOSetAlphaOpaque))) {
      auto* base = static_cast<uint8_t*>(QVImageLockBuffer(image));
      // An image whose buffer cannot be locked falls through to the band path. After a refusal the
      // buffer is unlocked before the band path writes through the image's own calls; every other
      // result, 0 or an error, is final.
      if (base) {
        int result = DecodeRowsInto(decoder, image, base, planes);
        QVImageUnlockBuffer(image);
        if (result != kDirectRowsRefused) return result;
      }
    }
  }
  JpegGlueOutput output;
  int result = JpegGlueDecoderStart(decoder, &output);
  if (result != 0) return Logged(result);
  JpegRowConverter converter;
  // The converter can be set up only after the start, which tells the number of components and the
  // width that will really be delivered.
  if ((result = converter.Init(output.components, adobeMarker, segments.cmykProfile, output.width))) return result;
  size_t bandSize = 0, rgbSize = 0;
  if ((result = BufferSize(kBandRows, uint64_t{output.width} * static_cast<uint64_t>(output.components), &bandSize)) ||
      (result = BufferSize(kBandRows, uint64_t{output.width} * 3, &rgbSize)))
    return Logged(result);
  // The second buffer stays empty when nothing is converted; the band is then written directly at
  // width x 3 bytes a row, so it must already hold three-byte pixels.
  std::vector<uint8_t> band(bandSize), rgb(converter.Converts() ? rgbSize : 0);
  size_t rowBytes = bandSize / kBandRows;
  unsigned char* rows[kBandRows];
  for (uint32_t i = 0; i < kBandRows; ++i) rows[i] = band.data() + i * rowBytes;

  if (fProgress) QVProgressDoProgressBeginStage(fProgress, 0, nullptr, static_cast<int32_t>(output.height));
  uint32_t done = 0;
  while (done < output.height && result == 0) {
    // The library hands out a row or two per call: fill the band, since each converted band
    // costs a colour transform. Rows read before an error are kept, as one call at a time would.
    unsigned want = std::min<uint32_t>(kBandRows, output.height - done), got = 0;
    int readResult = 0;
    while (got < want) {
      unsigned read = 0;
      // A read of 0 rows also ends the filling, since asking again could loop without end. The
      // code is kept apart in readResult so that rows already in the band are still written.
      if ((readResult = JpegGlueDecoderReadRows(decoder, rows + got, want - got, &read)) || read == 0) break;
      got += read;
    }
    if (got == 0) {
      result = readResult ? readResult : kReadFailed;  // the library stopped without rows: nothing more will come
      break;
    }
    const uint8_t* pixels = band.data();
    if (converter.Converts()) {
      converter.Convert(band.data(), got, rgb.data());
      pixels = rgb.data();
    }
    _QVRect rect{0, static_cast<int32_t>(done), static_cast<int32_t>(output.width), static_cast<int32_t>(got)};
    if ((result = QVImageWrite2(image, rect, 0, 2, pixels, static_cast<int64_t>(output.width) * 3, flags))) break;
    uint32_t before = done;
    done += got;
    // Progress is reported when a multiple of 64 is crossed: going from 48 to 64 rows changes the
    // quotient from 0 to 1, while 64 to 80 leaves it at 1. A nonzero answer ends the loop.
    if (before / kProgressEvery != done / kProgressEvery) result = ProgressStep(fProgress, static_cast<int32_t>(done));
    // The read error takes effect only now, after its rows are in the image, and does not replace
    // a code from the progress step.
    if (result == 0) result = readResult;
  }
  if (fProgress) QVProgressDoProgressEndStage(fProgress);
  JpegGlueDecoderFinish(decoder);  // a library error while finishing is of no consequence
  return Logged(result);
}

int CImageFormatJPEG::DecodeRowsInto(JpegGlueDecoder* decoder, QVImageRef image, uint8_t* base, int32_t planes) {
  const _QVRect bounds = QVImageGetBounds(image);
  const int64_t imageRowBytes = QVImageGetRowBytes(image);
  JpegGlueOutput output;
  // The pixel size must be chosen before the start, because it changes the number of components in
  // the output that is compared below.
  int result = JpegGlueDecoderSetFourByteRgb(decoder, planes == 4 ? 1 : 0, &output);
  if (result != 0) return Logged(result);
  // Rows are written at plain offsets from the base, so the image must begin at 0,0, match the
  // output's size exactly and have rows long enough. Otherwise three-byte output is restored, as
  // the band path expects, and the decoder is left unstarted.
  if (output.components != planes || bounds.x != 0 || bounds.y != 0 || output.width != uint32_t(bounds.width) ||
      output.height != uint32_t(bounds.height) || imageRowBytes < int64_t(output.width) * planes) {
    if ((result = JpegGlueDecoderSetFourByteRgb(decoder, 0, &output))) return Logged(result);
    return kDirectRowsRefused;
  }
  if ((result = JpegGlueDecoderStart(decoder, &output))) return Logged(result);
  if (fProgress) QVProgressDoProgressBeginStage(fProgress, 0, nullptr, static_cast<int32_t>(output.height));
  unsigned char* rows[kBandRows];
  uint32_t done = 0;
  while (done < output.height && result == 0) {
    const unsigned want = std::min<uint32_t>(kBandRows, output.height - done);
    // Each row is placed by the image's own row length, which may exceed width x planes. The
    // product is formed in size_t because row 30000 at 80000 bytes a row is already 2400000000,
    // too much for a signed 32-bit value.
    for (unsigned i = 0; i < want; ++i) rows[i] = base + size_t(done + i) * size_t(imageRowBytes);
    unsigned got = 0;
    // An error ends the loop at once, unlike in the band path: rows delivered before it are
    // already in the image and need no further write.
    if ((result = JpegGlueDecoderReadRows(decoder, rows, want, &got))) break;
    if (got == 0) {
      result = kReadFailed;  // the library stopped without rows: nothing more will come
      break;
    }
    const uint32_t before = done;
    done += got;
    if (before / kProgressEvery != done / kProgressEvery) result = ProgressStep(fProgress, static_cast<int32_t>(done));
  }
  if (fProgress) QVProgressDoProgressEndStage(fProgress);
  JpegGlueDecoderFinish(decoder);  // a library error while finishing is of no consequence
  return Logged(result);
}

int CImageFormatJPEG::SaveDoc(CImageDoc* doc) {
  if (!doc) return Logged(kBadParam);
  if (!fStream || !fLibrary) return Logged(kEmpty);
  return WriteDoc(doc);
}

int CImageFormatJPEG::WriteDoc(CImageDoc* doc) {
  // Only the first layer is written; a document without one, or whose layer has no image, is
  // refused.
  CImageLayer* layer = doc->GetLayerAtIndex(0);
  QVImageRef image = layer ? layer->GetImage() : nullptr;
  if (!image) return Logged(kNoImage);
  int32_t planes = QVImageGetNumPlanes(image);
  bool transparent = QVImageGetTransparency(image) != 0;
  int32_t space = doc->GetColorSpaceType();
  if (planes < 3) return Logged(kTooFewPlanes);  // gray documents are not written as JPEG
  if (space == kJpegModeRGB && planes == 3 && transparent) return Logged(kBadParam);
  bool cmyk = space == kJpegSpaceCMYK;
  // The alpha plane does not count: four planes with transparency give 3 for RGB, and five give 4
  // for CMYK. Four opaque planes in an RGB document give 4 and are refused.
  int components = planes - (transparent ? 1 : 0);
  if (components != (cmyk ? 4 : 3)) return Logged(kBadParam);
  _QVRect bounds = QVImageGetBounds(image);
  if (bounds.width <= 0 || bounds.height <= 0) return Logged(kNoImage);

  JpegGlueEncodeParams params{};
  params.width = static_cast<uint32_t>(bounds.width);
  params.height = static_cast<uint32_t>(bounds.height);
  params.components = components;
  params.colorSpace = cmyk ? 4 : 2;  // the library's CMYK and RGB
  params.quality = fOptions ? fOptions->fJpegQuality : 100;
  params.storeYCCK = cmyk;
  params.densityUnit = doc->fDensityUnit;
  // The clamp comes before the cast because converting a double outside the 16-bit range is
  // undefined. A density of 0 becomes 1, and a fraction is dropped, so 72.9 is stored as 72.
  params.densityX = static_cast<uint16_t>(std::clamp(doc->fDensityX, 1.0, 65535.0));
  params.densityY = static_cast<uint16_t>(std::clamp(doc->fDensityY, 1.0, 65535.0));

  fWroteMetaData = false;
  // The metadata is brought up to date before the encoder is created, because WriteSegments takes
  // its content from it.
  int result = SyncMetaDataForWrite(doc, true);
  if (result != 0) return result;
  ImageFormatJPEGDataSrc destination(fStream);
  JpegGlueStream callbacks = destination.Callbacks();
  JpegGlueEncoder* raw = nullptr;
  result = JpegGlueEncoderCreate(fLibrary, &callbacks, &params, &raw);
  EncoderPtr encoder(raw);
  if (result != 0) return Logged(result);
  // Segments have to go out before the first row, since libjpeg accepts markers only ahead of the
  // scan lines.
  if ((result = WriteSegments(encoder.get(), doc, cmyk))) return result;

  size_t rowBytes = 0, readBytes = 0;
  // Two sizes are needed because the image is read with its alpha and written without: 1000 RGB
  // pixels with transparency take 4000 bytes to read and 3000 to write. For an opaque image they
  // are equal, and the read buffer goes to the encoder itself.
  if ((result = BufferSize(1, uint64_t(params.width) * components, &rowBytes)) ||
      (result = BufferSize(1, uint64_t(params.width) * planes, &readBytes)))
    return Logged(result);
  std::vector<uint8_t> read(readBytes), row(transparent ? rowBytes : 0);
  QVImageIOFlags flags = QVImageGetDepth(image) == 16 ? kQVImageIORead8Bit : 0;
  if (fProgress) QVProgressDoProgressBeginStage(fProgress, 0, nullptr, bounds.height);
  for (int32_t y = 0; y < bounds.height && result == 0; ++y) {
    // The row is addressed from the image's own origin, which need not be 0,0.
    _QVRect rect{bounds.x, bounds.y + y, bounds.width, 1};
    if ((result = QVImageRead2(image, rect, 0, -1, read.data(), static_cast<int64_t>(readBytes), flags))) break;
    uint8_t* samples = read.data();
    if (transparent) {
      QVUtilsRemoveTransparency(read.data(), row.data(), bounds.width, planes, components);
      samples = row.data();
    }
    // Documents hold CMYK as ink values; JPEG stores them inverted beside the Adobe marker.
    if (cmyk) Invert(samples, 8, rowBytes);
    unsigned char* rows[1] = {samples};
    if ((result = JpegGlueEncoderWriteRows(encoder.get(), rows, 1))) break;
    result = ProgressStep(fProgress, y + 1);
  }
  // The encoder is finished only after all rows succeeded; a failed or stopped write leaves it to
  // its owner to destroy unfinished.
  if (result == 0) result = JpegGlueEncoderFinish(encoder.get());
  if (fProgress) QVProgressDoProgressEndStage(fProgress);
  // The bridge's write code is turned into the document code here, and the stream's own error
  // appears only in the log.
  if (result == kJpegGlueWriteFailed) {
    QVLogUTF8("JPEG: writing the file failed (%d).\n", destination.StreamError());
    result = kWriteFailed;
  }
  return Logged(result);
}

int CImageFormatJPEG::WriteSegments(JpegGlueEncoder* encoder, CImageDoc* doc, bool cmyk) {
  int result = 0;
  QVColorProfileRef profile = doc->GetColorProfile();
  CFDataRef icc = profile && QVColorProfileValid(profile) ? QVColorProfileCreateICCData(profile) : nullptr;
  if (icc) {
    std::vector<std::vector<uint8_t>> payloads;
    // A profile may be larger than one JPEG segment can hold, so it is divided over several APP2
    // segments, written in order up to the first failure. The pieces own their bytes, which is why
    // the profile data can be released before they are written.
    result = IccSegments::Split(
        std::span<const uint8_t>(CFDataGetBytePtr(icc), static_cast<size_t>(CFDataGetLength(icc))), &payloads);
    CFRelease(icc);
    for (size_t i = 0; result == 0 && i < payloads.size(); ++i)
      result = JpegGlueEncoderWriteSegment(encoder, kMarkerApp2, payloads[i].data(), payloads[i].size());
    if (result != 0) return Logged(result);
  }
  bool wroteResources = false;
  if (!(fOptions && fOptions->fNoMetaData) && (result = WriteMetaData(encoder, doc, &wroteResources))) return result;
  // The empty block is written for CMYK also when metadata is switched off, since the flag then
  // stays false.
  if (cmyk && !wroteResources)
    result = JpegGlueEncoderWriteSegment(encoder, kMarkerApp13, kEmptyResourceSegment, sizeof kEmptyResourceSegment);
  return Logged(result);
}

int CImageFormatJPEG::ExtractExifFromJPEG(QVStreamRef stream, CFDataRef* outData) {
  if (!outData) return Logged(kBadParam);
  *outData = nullptr;
  QVRef<CImageFormatJPEG> reader(new CImageFormatJPEG());
  if (int result = reader->Open(stream)) return result;
  ImageFormatJPEGDataSrc source(stream);
  JpegGlueStream callbacks = source.Callbacks();
  JpegGlueDecoder* raw = nullptr;
  // The decoder is created without the limits of CreateDecoder, as only the kept segments are read
  // and no rows are decoded.
  int result = JpegGlueDecoderCreate(reader->fLibrary, &callbacks, &raw);
  DecoderPtr decoder(raw);
  if (result != 0) return kEmpty;
  CFMutableDataRef data = nullptr;
  int marker = 0;
  const unsigned char* bytes = nullptr;
  size_t size = 0;
  for (size_t i = 0; JpegGlueDecoderGetSegment(decoder.get(), i, &marker, &bytes, &size); ++i) {
    std::span<const uint8_t> payload(bytes, size);
    // EXIF data spread over several segments is appended in file order into one block, each part
    // without its six-byte header.
    if (marker != kMarkerApp1 || !StartsWith(payload, kExifName, sizeof kExifName) || size < kExifHeader) continue;
    // The data object is created at the first match, so a stream without EXIF returns 0 and null.
    // The caller owns the object and must release it.
    if (!data && !(data = CFDataCreateMutable(nullptr, 0))) return Logged(kNoMemory);
    CFDataAppendBytes(data, bytes + kExifHeader, static_cast<CFIndex>(size - kExifHeader));
  }
  *outData = data;
  return 0;
}

int CImageFormatJPEG::ReadImage(QVStreamRef stream, uint64_t offset, QVImageRef image, QVProgressRef progress) {
  if (!stream || !image) return Logged(kBadParam);
  QVRef<CImageFormatJPEG> reader(new CImageFormatJPEG());
  if (int result = reader->Open(stream)) return result;
  // The position is set after the open and before the source is made, so decoding begins at the
  // given offset.
  if (int result = QVStreamSetPos(stream, offset)) return Logged(result);
  reader->SetProgress(progress);
  ImageFormatJPEGDataSrc source(stream);
  JpegGlueStream callbacks = source.Callbacks();
  DecoderPtr decoder;
  int result = CreateDecoder(reader->fLibrary, &callbacks, &decoder);
  if (result != 0) return Logged(result);
  JpegGlueHeader header;
  if ((result = JpegGlueDecoderGetHeader(decoder.get(), &header))) return Logged(result);
  _QVRect bounds = QVImageGetBounds(image);
  // The image may be larger than the JPEG; the rows then fill its upper left part through the band
  // path, because the direct one needs equal sizes. The widening lets the unsigned header sizes be
  // compared with signed bounds.
  if (static_cast<int64_t>(header.width) > bounds.width || static_cast<int64_t>(header.height) > bounds.height ||
      QVImageGetNumPlanes(image) < 3)
    return Logged(kBadParam);
  // The segments stay empty, so an embedded profile plays no part and CMYK rows are converted
  // without one.
  Segments segments;
  QVImageIOFlags flags = QVImageGetDepth(image) == 16 ? kQVImageIOWrite8Bit : 0;
  return reader->DecodeRows(decoder.get(), image, segments, header.components, header.adobeMarker != 0, flags);
}

int CImageFormatJPEG::SaveImage(QVImageRef image, int32_t quality, QVStreamRef stream, QVProgressRef progress) {
  if (!image || !stream) return Logged(kBadParam);
  QVRef<CImageFormatJPEG> writer(new CImageFormatJPEG());
  if (int result = writer->Open(stream)) return result;
  writer->SetProgress(progress);
  _QVRect bounds = QVImageGetBounds(image);
  // More than three planes are accepted, because only channels 0 to 2 are read below. The size
  // test also keeps negative values from the unsigned casts.
  if (bounds.width <= 0 || bounds.height <= 0 || QVImageGetNumPlanes(image) < 3) return Logged(kBadParam);
  JpegGlueEncodeParams params{};
  params.width = static_cast<uint32_t>(bounds.width);
  params.height = static_cast<uint32_t>(bounds.height);
  params.components = 3;
  params.colorSpace = 2;
  params.quality = quality;
  params.densityUnit = 1;
  params.densityX = params.densityY = 72;
  ImageFormatJPEGDataSrc destination(stream);
  JpegGlueStream callbacks = destination.Callbacks();
  JpegGlueEncoder* raw = nullptr;
  int result = JpegGlueEncoderCreate(writer->fLibrary, &callbacks, &params, &raw);
  EncoderPtr encoder(raw);
  if (result != 0) return Logged(result == kJpegGlueWriteFailed ? kWriteFailed : result);
  size_t rowBytes = 0;
  if ((result = BufferSize(1, uint64_t(params.width) * 3, &rowBytes))) return Logged(result);
  std::vector<uint8_t> row(rowBytes);
  QVImageIOFlags flags = QVImageGetDepth(image) == 16 ? kQVImageIORead8Bit : 0;
  for (int32_t y = 0; y < bounds.height && result == 0; ++y) {
    _QVRect rect{bounds.x, bounds.y + y, bounds.width, 1};
    // Reading just channels 0 to 2 leaves any alpha out, so no second row buffer is needed as in
    // WriteDoc.
    if ((result = QVImageRead2(image, rect, 0, 2, row.data(), static_cast<int64_t>(rowBytes), flags))) break;
    unsigned char* rows[1] = {row.data()};
    if ((result = JpegGlueEncoderWriteRows(encoder.get(), rows, 1))) break;
    result = ProgressStep(progress, y + 1);
  }
  if (result == 0) result = JpegGlueEncoderFinish(encoder.get());
  // A write failure can surface from a row or from finishing, so it is translated once here for
  // both.
  return Logged(result == kJpegGlueWriteFailed ? kWriteFailed : result);
}
