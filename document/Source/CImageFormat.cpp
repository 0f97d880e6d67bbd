// The common base of the image readers and writers: fields, the orientation steps and the
// sample conversions every format shares.
#include "CImageFormat.h"

#include "CImageDoc.h"
#include "CImageFormatDesc.h"
#include "CImageLayer.h"
#include "QVGuard.h"
#include "QVImageLimits.h"
#include "QVLog.h"

// Holds the counted references of one read or write (stream, path, progress, options) and gives
// the readers their shared steps. A URL is turned into a file stream and goes through the virtual
// stream Open, where a format calls HoldStream; a flag then tells a stream made here from a
// caller's. After decoding, the orientation steps build a turned image and put it back into the
// document. The sample conversions work in place and keep no state.
CImageFormat::CImageFormat() : fOptions(new CImageFormatOptions) {}

CImageFormat::~CImageFormat() {
  if (fStream) QVStreamRelease(fStream);
  if (fFilePath) CFRelease(fFilePath);
  if (fProgress) QVProgressRelease(fProgress);
  if (fOptions) fOptions->Release();
}

int CImageFormat::Open(QVStreamRef) { return kQVResultGeneric; }

int CImageFormat::HoldStream(QVStreamRef stream) {
  if (!stream) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  // Retained before the old one is released, so passing the stream already held does not drop its
  // last reference.
  QVStreamRetain(stream);
  if (fStream) QVStreamRelease(fStream);
  fStream = stream;
  fOwnsStream = false;
  // The stream stays held when opening it fails; the next HoldStream or the destructor releases
  // it.
  const int result = QVStreamOpen(fStream);
  if (result != 0 && result != kQVResultCancelled) QV_LOG_EVENT(result);
  return result;
}

int CImageFormat::OpenFileStream(CFURLRef url, CFStringRef mode) {
  if (!url || !mode) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  QVStreamRef stream = QVStreamCreateForFile(url, mode);
  if (!stream) {
    QV_LOG_EVENT(kQVResultNoMemory);
    return kQVResultNoMemory;
  }
  SetFilePath(url);
  // Virtual: the format's own Open runs here, and its HoldStream clears fOwnsStream, so ownership
  // can be settled only after it returns.
  const int result = Open(stream);
  // Owned only when the format holds it: a format that failed before holding it keeps
  // whatever stream it held, and that one stays the caller's.
  fOwnsStream = fStream == stream;
  // Drops the reference from the creation; a format that held the stream has its own.
  QVStreamRelease(stream);
  return result;
}

int CImageFormat::CloseOwnedStream() {
  return fStream && fOwnsStream ? QVStreamClose(fStream) : 0;
}

void CImageFormat::SetProgress(QVProgressRef progress) {
  if (progress) QVProgressRetain(progress);
  if (fProgress) QVProgressRelease(fProgress);
  fProgress = progress;
}

void CImageFormat::SetOptions(CImageFormatOptions* options) {
  // Same order as for the stream: the new object gains its reference first, so setting the current
  // options again keeps them alive. Null leaves the format without options, which CreateLayerImage
  // allows for.
  if (options) options->AddRef();
  if (fOptions) fOptions->Release();
  fOptions = options;
}

void CImageFormat::SetFilePath(CFURLRef url) {
  if (url) CFRetain(url);
  if (fFilePath) CFRelease(fFilePath);
  fFilePath = url;
}

QVImageFormatType CImageFormat::GetTypeFromName(CFStringRef name) { return CImageFormatDesc::GetTypeFromName(name); }

QVImageFormatType CImageFormat::GetTypeFromPath(CFURLRef url) {
  if (!url) return kQVImageFormatUnknown;
  CFStringRef name = CFURLCopyLastPathComponent(url);
  if (!name) return kQVImageFormatUnknown;
  QVImageFormatType type = GetTypeFromName(name);
  CFRelease(name);
  return type;
}

int CImageFormat::CheckPixelCount(int64_t width, int64_t height) {
  if (width < 1 || height < 1) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  // Both sides fit in 32 bits when they come from a header, so the product cannot overflow;
  // larger sides are refused before multiplying.
  const int64_t limit = QVImageGetPixelLimit();
  // The limit itself still passes: with a limit of 100 pixels, 20 x 5 is accepted and 21 x 5
  // refused.
  if (width > limit || height > limit || width * height > limit) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  return kQVResultOK;
}

int CImageFormat::CheckDataSize(uint64_t needed, uint64_t available) {
  if (available >= needed) return kQVResultOK;
  QVLogUTF8("Image file too short: its header needs at least %llu bytes of data, the file has %llu.\n",
            static_cast<unsigned long long>(needed), static_cast<unsigned long long>(available));
  QV_LOG_EVENT(kQVDocErrShortData);
  return kQVDocErrShortData;
}

int CImageFormat::CreateLayerImage(const _QVRect& bounds, int32_t depth, int32_t planes, QVColorSpaceType space,
                                   int32_t transparency, bool streams, QVImageRef* outImage) const {
  // Both conditions are needed: a reader that does not stream gets a stored image even when a row
  // consumer is set.
  if (streams && fRowSink)
    return QVImageCreateRowSink(bounds, depth, planes, space, transparency, fRowSink, fRowSinkRefCon, outImage);
  return QVImageCreateWithParams2(bounds, depth, planes, space, transparency, fOptions ? fOptions->fDataSourceType : 0,
                                  outImage);
}

void CImageFormat::MarkDamaged(CImageDoc* doc, const char* format, const char* what) {
  // Any damage code already there is kept, so the first one recorded wins.
  if (!doc || doc->fReadDamage != 0) return;
  doc->fReadDamage = kQVDocErrDamaged;
  QVLogUTF8("%s: the file is damaged (%s); what could be read is kept.\n", format, what);
}

namespace {
using Turn = int (*)(QVImageRef, QVImageDataSourceType, QVImageRef*);

// The turn, then whether a horizontal flip follows it, for each orientation.
struct OrientStep {
  Turn turn;
  bool flip;
};

OrientStep StepFor(int32_t orientation) {
  switch (orientation) {
    case 2:
      return {nullptr, true};
    case 3:
      return {QVImageRotate180, false};
    case 4:
      return {QVImageRotate180, true};
    case 5:
      return {QVImageRotate90CW, true};
    case 6:
      return {QVImageRotate90CW, false};
    case 7:
      return {QVImageRotate90CCW, true};
    case 8:
      return {QVImageRotate90CCW, false};
    // Orientations 0 and 1 and values outside 1 to 8 all mean no change.
    default:
      return {nullptr, false};
  }
}
}  // namespace

int CImageFormat::CreateOrientedImage(QVImageRef image, int32_t orientation, QVImageDataSourceType kind,
                                      QVImageRef* outImage) {
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  *outImage = nullptr;
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  const OrientStep step = StepFor(orientation);
  // With nothing to do the same image comes back, so kind has no effect here and the caller still
  // has one reference to release.
  if (!step.turn && !step.flip) {
    *outImage = QVImageRetain(image);
    return kQVResultOK;
  }
  QVImageRef turned = nullptr;
  if (step.turn) {
    if (int err = step.turn(image, kind, &turned)) return err;
  } else {
    // A flip alone takes a reference to the input, so the release after the flip is right for both
    // branches.
    turned = QVImageRetain(image);
  }
  if (!step.flip) {
    *outImage = turned;
    return kQVResultOK;
  }
  // The flip comes after the turn; for 5 and 7 the other order would give the opposite diagonal
  // mirror.
  int err = QVImageFlipHorizontal(turned, kind, outImage);
  QVImageRelease(turned);
  return err;
}

int CImageFormat::OrientThumbnail(CImageDoc* doc, int32_t orientation) {
  if (!doc || !doc->GetThumbnail() || orientation <= 1) return kQVResultOK;
  QVImageRef oriented = nullptr;
  if (int err = CreateOrientedImage(doc->GetThumbnail(), orientation, kQVImageDataSourceMemory, &oriented)) return err;
  // The document's thumbnail is replaced only after the turn succeeded; on failure the old one
  // stays.
  doc->SetThumbnail(oriented);
  QVImageRelease(oriented);
  return kQVResultOK;
}

int CImageFormat::OrientImage(CImageDoc* doc, int32_t orientation, QVImageDataSourceType kind) {
  if (!doc || orientation <= 1) return kQVResultOK;
  CImageLayer* layer = doc->GetLayerAtIndex(0);
  if (!layer || !layer->GetImage()) return kQVResultOK;
  QVImageRef oriented = nullptr;
  if (int err = CreateOrientedImage(layer->GetImage(), orientation, kind, &oriented)) return err;
  // Read from the turned image, so a quarter turn of 6000 x 4000 gives 4000 x 6000 to layer,
  // document and filter alike.
  const _QVRect bounds = QVImageGetBounds(oriented);
  layer->SetImage(oriented);
  layer->SetBounds(bounds);
  doc->SetImageBounds(bounds);
  doc->fFilterRect = bounds;
  QVImageRelease(oriented);
  return kQVResultOK;
}

void CImageFormat::Invert(void* buffer, int32_t bitsPerSample, size_t byteCount) {
  if (!buffer) return;
  // 16-bit samples go word by word and leave an odd last byte as it is; every other depth is
  // complemented byte by byte.
  if (bitsPerSample == 16) {
    auto* words = static_cast<uint16_t*>(buffer);
    for (size_t i = 0; i < byteCount / 2; ++i) words[i] = static_cast<uint16_t>(~words[i]);
  } else {
    auto* bytes = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < byteCount; ++i) bytes[i] = static_cast<uint8_t>(~bytes[i]);
  }
}

// Scales 0..65535 to 0..32768 with rounding: 65535 gives 32768, 32767 gives 16384, and both 1 and
// 2 give 1. The largest sum is exactly 2^31, which fits 32 bits.
void CImageFormat::ConvertFFFFto8000(void* buffer, size_t byteCount) {
  if (!buffer) return;
  auto* words = static_cast<uint16_t*>(buffer);
  for (size_t i = 0; i < byteCount / 2; ++i)
    words[i] = static_cast<uint16_t>((uint32_t{words[i]} * 32768u + 32768u) >> 16);
}

void CImageFormat::Convert8000toFFFF(void* buffer, size_t byteCount) {
  if (!buffer) return;
  auto* words = static_cast<uint16_t*>(buffer);
  for (size_t i = 0; i < byteCount / 2; ++i) {
    // 32768 becomes 65535 and 16384 becomes 32767, the fraction being cut. Even 65535 * 65535 fits
    // in unsigned 32 bits.
    const uint32_t v = (uint32_t{words[i]} * 65535u) >> 15;
    // Words above 32768 would pass 65535 and wrap when narrowed, so they are held at the top.
    words[i] = static_cast<uint16_t>(v > 65535u ? 65535u : v);
  }
}
