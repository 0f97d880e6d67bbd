// Reading and writing PNG documents; every libpng call goes through the setjmp bridge.
#include "CImageFormatPNG.h"

#include <CoreFoundation/CFData.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "CImageLayer.h"
#include "CodecLibrary.h"
#include "DecodeLimits.h"
#include "DocResultCodes.h"
#include "EmbeddedProfile.h"
#include "ImageFormatFactory.h"
#include "MetaData.h"
#include "QVColorProfile.h"
#include "QVFileMgr.h"
#include "QVImageLimits.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVUtilsValues.h"
#include "png_glue.h"

namespace {
constexpr uint32_t kMaxSide = 1u << 20;  // sides beyond this are refused before any row is read
constexpr int32_t kPngGray = 1, kPngRGB = 2;

const char* const kPngFunctionNames[] = {
#define PNG_GLUE_NAME(name) #name,
    PNG_GLUE_FUNCTIONS(PNG_GLUE_NAME)
#undef PNG_GLUE_NAME
};
constexpr size_t kPngFunctionCount = sizeof kPngFunctionNames / sizeof kPngFunctionNames[0];
static_assert(sizeof(PngGlueLibrary) == kPngFunctionCount * sizeof(void*), "one field per bound function");

int BindLibrary(const PngGlueLibrary** outLibrary) {
  *outLibrary = nullptr;
  static CodecLibrary library(kCodecPng, false, CodecLibrary::Retry::kUntilBound,
                              std::vector<const char*>(kPngFunctionNames, kPngFunctionNames + kPngFunctionCount));
  static PngGlueLibrary functions{};
  if (int result = library.BindTable(&functions, kPngFunctionCount)) return result;
  *outLibrary = &functions;
  return 0;
}

// The stream callbacks of the bridge: exact reads, whole writes.
int StreamRead(void* context, unsigned char* buffer, size_t count) {
  uint64_t got = 0;
  int result = QVStreamRead(static_cast<QVStreamRef>(context), buffer, count, &got);
  return result != 0 ? result : (got == count ? 0 : kFailed);
}

int StreamWrite(void* context, const unsigned char* bytes, size_t count) {
  return QVStreamWrite(static_cast<QVStreamRef>(context), bytes, count);
}

// The fewest bytes a file can hold the header's rows in: each row's samples as stored, without
// the filter bytes, at deflate's largest expansion.
uint64_t PngLeastStoredBytes(const PngGlueHeader& header) {
  static const uint64_t kChannels[] = {1, 0, 3, 1, 2, 0, 4};
  const uint64_t channels = header.colorType >= 0 && header.colorType <= 6 ? kChannels[header.colorType] : 1;
  const uint64_t rowBytes = (uint64_t{header.width} * channels * uint64_t(header.bitDepth) + 7) / 8;
  return (rowBytes * header.height + kDeflateMaxExpansion - 1) / kDeflateMaxExpansion;
}

struct ReaderDeleter {
  void operator()(PngGlueReader* reader) const { PngGlueReaderDestroy(reader); }
};
struct WriterDeleter {
  void operator()(PngGlueWriter* writer) const { PngGlueWriterDestroy(writer); }
};

void SettleProfile(CImageDoc* doc, const PngGlueHeader& header) {
  // The embedded profile when it is one of the samples' colour space; else the samples are sRGB.
  MetaData* metaData = doc->GetMetaData();
  const uint32_t wanted = header.outChannels == 4 ? kIccRGB : kIccGray;
  QVColorProfileRef embedded = nullptr;
  if (header.icc && IccColorSpace(header.icc, header.iccBytes) == wanted) {
    int result = 0;
    embedded = ProfileFromICC(header.icc, header.iccBytes, &result);
    if (!embedded) QVLogUTF8("PNG: the embedded ICC profile cannot be used (%d); the file is read as sRGB.\n", result);
  }
  if (embedded) {
    doc->SetColorProfile(embedded);
    const QVColorProfileStandardProfile standard = QVColorProfileGetStandard(embedded);
    if (metaData && standard > kQVColorProfileStandardOther)
      QVMetaDataSetColorSpace(reinterpret_cast<QVMetaDataRef>(metaData), static_cast<int32_t>(standard));
    QVColorProfileRelease(embedded);
    return;
  }
  if (metaData) QVMetaDataSetColorSpace(reinterpret_cast<QVMetaDataRef>(metaData), kQVColorProfileStandardSRGB);
  QVColorProfileRef standard = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  if (standard) {
    doc->SetColorProfile(standard);
    QVColorProfileRelease(standard);
  }
}

}  // namespace

QV_REGISTER_IMAGE_FORMAT(PNG, CImageFormatPNG);

CImageFormatPNG::CImageFormatPNG() = default;

CImageFormatPNG::~CImageFormatPNG() {
  if (fFileName) CFRelease(fFileName);
}

int CImageFormatPNG::Open(QVStreamRef stream) {
  if (!stream) return Logged(kBadParam);
  if (int result = BindLibrary(&fLibrary)) return result;
  return HoldStream(stream);
}

int CImageFormatPNG::Open(CFURLRef url, CFStringRef mode) {
  int result = OpenFileStream(url, mode);
  if (url && mode) {
    if (fFileName) CFRelease(fFileName);
    fFileName = QVFileMgrGetFileNameNoExtCopy(url);
  }
  return result;
}

int CImageFormatPNG::Close() { return CloseOwnedStream(); }

uint32_t CImageFormatPNG::PixelsPerMetre(int32_t densityUnit, double density) {
  if (!(density > 0) || density > 1e9) return 0;
  if (densityUnit == 2) return static_cast<uint32_t>(density * 100);
  if (densityUnit == 1) return static_cast<uint32_t>(density / 0.0254 + 0.5);
  return 0;
}

int CImageFormatPNG::CreateDoc(CImageDoc** outDoc) {
  if (!outDoc) return Logged(kBadParam);
  *outDoc = nullptr;
  if (!fStream || !fLibrary) return Logged(kFailed);
  QVRef<CImageDoc> doc(new CImageDoc());
  if (int result = ReadDoc(doc.get())) return result;
  *outDoc = doc.Detach();
  return 0;
}

int CImageFormatPNG::ReadDoc(CImageDoc* doc) {
  CImageFormatOptions* options = fOptions;
  PngGlueStream callbacks{fStream, StreamRead, nullptr};
  PngGlueReader* raw = nullptr;
  PngGlueHeader header;
  int result = PngGlueReaderCreate(fLibrary, &callbacks, kMaxSide, &raw, &header);
  std::unique_ptr<PngGlueReader, ReaderDeleter> reader(raw);
  if (result != 0) return Logged(result);
  if ((result = CheckPixelCount(header.width, header.height))) return result;

  double xDensity = header.xPerInch, yDensity = header.yPerInch;
  if (header.xPerInch == 0 || header.yPerInch == 0) xDensity = yDensity = 72;
  const int32_t space = header.outChannels == 4 ? kPngRGB : kPngGray;
  const _QVRect bounds{0, 0, static_cast<int32_t>(header.width), static_cast<int32_t>(header.height)};
  doc->SetImageBounds(bounds);
  doc->fFilterRect = bounds;
  doc->SetImageMode(space, header.outDepth);
  doc->fPlanes = header.outChannels;
  doc->fDensityUnit = 1;
  doc->fDensityX = xDensity;
  doc->fDensityY = yDensity;
  doc->fImageFormat = 8;
  // 16-bit samples come most significant byte first; 8-bit files read as 16 are widened.
  uint32_t writeFlags = kQVImageIOByteSwap, readBackFlags = kQVImageIOByteSwap2;
  if (options && options->fLoad16Bit && header.outDepth == 8) {
    doc->SetOptions(2);
    writeFlags = kQVImageIOWrite8Bit;
    readBackFlags = kQVImageIORead8Bit;
  }

  MetaData* metaData = doc->GetMetaData();
  if (metaData) {
    QVMetaDataRef handle = reinterpret_cast<QVMetaDataRef>(metaData);
    metaData->SetBitsPerSample(header.bitDepth);
    metaData->SetOrientation(1);
    QVMetaDataSetResolutionUnits(handle, 1);
    QVMetaDataSetResolution(handle, QVUtilsFloatToRational(static_cast<float>(xDensity)),
                            QVUtilsFloatToRational(static_cast<float>(yDensity)));
    if (fOwnsStream && GetFilePath()) ReadSidecarFile(GetFilePath(), doc);
    if ((result = ReconcileMetaData(doc))) {
      QVLogUTF8("PNG metadata reconciliation failed: (%d).\n", result);
      return result;
    }
  }
  int32_t orientation = options ? options->fOrientation : 0;
  if (orientation == 0 && metaData) metaData->GetOrientation(&orientation);

  // No pixels for the metadata-only preview, nor for a metadata-only read that asks for no
  // preview (a thumbnail or a size still needs the pixels: the file holds no preview).
  const bool metaDataOnly =
      options && ((options->fPreviewTypes & kQVPreviewMetaDataOnly) ||
                  (options->fMetaDataOnly && (options->fPreviewTypes & ~kQVPreviewMetaData) == 0));
  if (!metaDataOnly) {
    uint64_t length = 0;
    if ((result = QVStreamGetLength(fStream, &length))) return Logged(result);
    if ((result = CheckDataSize(PngLeastStoredBytes(header), length))) return result;
    CImageLayer* layer = doc->AddLayer(fFileName ? fFileName : CFSTR(""), bounds, true, 1, 0, 0);
    QVImageRef image = nullptr;
    // One pass writes each row once, top to bottom: a consumer of the read's rows takes them as
    // they come, unless the image is to be turned after them. Interlaced passes read back.
    const bool streams = header.passes == 1 && !(orientation >= 2 && orientation <= 8);
    if ((result = CreateLayerImage(bounds, doc->GetDepth(), header.outChannels, space, 1, streams, &image)))
      return Logged(result);
    layer->SetImage(image);
    QVImageRelease(image);
    std::vector<uint8_t> row;
    try {
      row.resize(header.rowBytes);
    } catch (const std::bad_alloc&) {
      return Logged(kNoMemory);
    }
    const int64_t expected = int64_t(header.width) * header.outChannels * (header.outDepth / 8);
    if (int64_t(header.rowBytes) != expected) return Logged(kFailed);
    if (fProgress)
      QVProgressDoProgressBeginStage(fProgress, 0, nullptr, header.passes * static_cast<int32_t>(header.height));
    // A file whose data ends early (cut while copied, a download that stopped) keeps the rows it
    // holds; the rest stay empty and the document is marked damaged.
    bool ended = false;
    for (int pass = 0; pass < header.passes && result == 0 && !ended; ++pass) {
      for (uint32_t y = 0; y < header.height && result == 0; ++y) {
        const _QVRect rect{0, static_cast<int32_t>(y), bounds.width, 1};
        // Later passes complete the pixels the earlier ones put in the row.
        if (pass > 0 && (result = QVImageRead2(image, rect, 0, -1, row.data(), expected, readBackFlags))) break;
        if ((result = PngGlueReaderReadRow(reader.get(), row.data())) == kPngGlueEnded) {
          result = 0;
          ended = true;
          MarkDamaged(doc, "PNG", "its image data ends before the last row");
          break;
        }
        if (result) break;
        if ((result = QVImageWrite2(image, rect, 0, -1, row.data(), expected, writeFlags))) break;
        result = ProgressStep(fProgress, pass * static_cast<int32_t>(header.height) + static_cast<int32_t>(y) + 1);
      }
    }
    if (result == 0 && !ended && (result = PngGlueReaderFinish(reader.get())) == kPngGlueEnded) {
      result = 0;
      MarkDamaged(doc, "PNG", "the file ends after its last row");
    }
    // The rows a cut file does not hold go on as zeros, as an image's would read.
    if (result == 0) result = FinishLayerImage(image);
    if (fProgress) {
      int ended = QVProgressDoProgressEndStage(fProgress);
      if (result == 0) result = ended;
    }
    if (result != 0) return Logged(result);
    if (orientation >= 2 && orientation <= 8 &&
        (result = OrientImage(doc, orientation, options ? options->fDataSourceType : 0)))
      return result;
  }
  if (metaData) metaData->SetDimensions(_QVSize{doc->GetWidth(), doc->GetHeight()});
  SettleProfile(doc, header);
  return 0;
}

int CImageFormatPNG::SaveDoc(CImageDoc* doc) {
  if (!doc) return Logged(kBadParam);
  if (!fStream || !fLibrary) return Logged(kFailed);
  CImageLayer* layer = doc->GetLayerAtIndex(0);
  QVImageRef image = layer ? layer->GetImage() : nullptr;
  if (!image) return Logged(kNoImage);
  const int32_t space = doc->GetColorSpaceType();
  const int32_t colour = space == kPngGray ? 1 : 3;
  const bool transparent = QVImageGetTransparency(image) != 0;
  const int32_t planes = QVImageGetNumPlanes(image);
  // Only gray and RGB samples have a PNG form; other colour spaces are refused, not mislabelled.
  if ((space != kPngGray && space != kPngRGB) || planes < colour + (transparent ? 1 : 0)) return Logged(kUnsupported);
  int32_t depth = QVImageGetDepth(image);
  uint32_t flags = kQVImageIOByteSwap2;
  if (doc->GetOptions() == 2 && depth == 16) {
    flags = kQVImageIORead8Bit;
    depth = 8;
  }
  if (depth != 8 && depth != 16) return Logged(kUnsupported);
  const _QVRect bounds = QVImageGetBounds(image);
  const int32_t channels = colour + (transparent ? 1 : 0);
  PngGlueWriteParams params{};
  params.width = static_cast<uint32_t>(bounds.width);
  params.height = static_cast<uint32_t>(bounds.height);
  params.bitDepth = depth;
  params.colorType = space == kPngGray ? (transparent ? 4 : 0) : (transparent ? 6 : 2);
  params.xPerMetre = PixelsPerMetre(doc->fDensityUnit, doc->fDensityX);
  params.yPerMetre = PixelsPerMetre(doc->fDensityUnit, doc->fDensityY);
  // The samples' colour space goes with them: a file without a profile is read as sRGB.
  QVColorProfileRef profile = doc->GetColorProfile();
  CFDataRef icc = profile && QVColorProfileValid(profile) ? QVColorProfileCreateICCData(profile) : nullptr;
  struct IccRelease {
    void operator()(const void* data) const { CFRelease(data); }
  };
  std::unique_ptr<const void, IccRelease> heldIcc(icc);
  // A profile goes only with samples of its colour space (its header's bytes 16..19): PNG
  // refuses an RGB profile on grey samples and a grey one on RGB samples.
  const UInt8* iccBytes = icc ? CFDataGetBytePtr(icc) : nullptr;
  const bool iccFits = iccBytes && CFDataGetLength(icc) >= 128 &&
                       std::memcmp(iccBytes + 16, space == kPngGray ? "GRAY" : "RGB ", 4) == 0;
  if (iccFits) {
    params.icc = CFDataGetBytePtr(icc);
    params.iccBytes = static_cast<size_t>(CFDataGetLength(icc));
  }
  PngGlueStream callbacks{fStream, nullptr, StreamWrite};
  PngGlueWriter* raw = nullptr;
  int result = PngGlueWriterCreate(fLibrary, &callbacks, &params, &raw);
  std::unique_ptr<PngGlueWriter, WriterDeleter> writer(raw);
  if (result != 0) return Logged(result);
  const size_t rowBytes = size_t(bounds.width) * size_t(channels) * size_t(depth / 8);
  std::vector<uint8_t> row, alpha;
  try {
    row.resize(rowBytes);
    if (transparent) alpha.resize(size_t(bounds.width) * size_t(depth / 8));
  } catch (const std::bad_alloc&) {
    return Logged(kNoMemory);
  }
  if (fProgress) QVProgressDoProgressBeginStage(fProgress, 0, nullptr, bounds.height);
  for (int32_t y = 0; y < bounds.height && result == 0; ++y) {
    const _QVRect rect{bounds.x, bounds.y + y, bounds.width, 1};
    // The colour planes, then the transparency (the last plane) when there is one.
    if ((result = QVImageRead2(image, rect, 0, colour - 1, row.data(), int64_t(rowBytes), flags))) break;
    if (transparent) {
      if ((result = QVImageRead2(image, rect, planes - 1, planes - 1, alpha.data(), int64_t(alpha.size()), flags)))
        break;
      const size_t sample = size_t(depth / 8), pixel = size_t(channels) * sample;
      for (int32_t x = bounds.width - 1; x >= 0; --x) {
        std::memmove(&row[size_t(x) * pixel], &row[size_t(x) * size_t(colour) * sample], size_t(colour) * sample);
        std::memcpy(&row[size_t(x) * pixel + size_t(colour) * sample], &alpha[size_t(x) * sample], sample);
      }
    }
    if ((result = PngGlueWriterWriteRow(writer.get(), row.data()))) break;
    result = ProgressStep(fProgress, y + 1);
  }
  if (result == 0) result = PngGlueWriterFinish(writer.get());
  if (fProgress) {
    int ended = QVProgressDoProgressEndStage(fProgress);
    if (result == 0) result = ended;
  }
  return Logged(result);
}
