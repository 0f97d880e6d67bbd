// libjpeg bound by soname, and the stream callbacks of its reads and writes.
#include "ImageFormatJPEGDataSrc.h"

#include "CodecLibrary.h"
#include "DocResultCodes.h"
#include "QVLog.h"

namespace {

// Binds the libjpeg functions at run time into one shared table and lets the codec read and write
// a core stream through plain callbacks. JpegBindLibrary fills the table once, by position, so
// these names must stand in the order of the fields of JpegGlueLibrary. An ImageFormatJPEGDataSrc
// holds the stream and passes itself as the callbacks' context; a failure is both returned and
// kept for StreamError.
const char* const kJpegFunctionNames[] = {
#define JPEG_GLUE_NAME(name) #name,
    JPEG_GLUE_FUNCTIONS(JPEG_GLUE_NAME)
#undef JPEG_GLUE_NAME
};
constexpr size_t kJpegFunctionCount = sizeof kJpegFunctionNames / sizeof kJpegFunctionNames[0];
// Guards the cast to void** slots below; it compares sizes alone, not the order of the fields.
static_assert(sizeof(JpegGlueLibrary) == kJpegFunctionCount * sizeof(void*), "one field per bound function");

CodecLibrary& JpegCodecLibrary() {
  static CodecLibrary library(kCodecJpeg, false, CodecLibrary::Retry::kFirstAttemptStands,
                              std::vector<const char*>(kJpegFunctionNames, kJpegFunctionNames + kJpegFunctionCount));
  return library;
}
}  // namespace

int JpegBindLibrary(const JpegGlueLibrary** outLibrary) {
  *outLibrary = nullptr;
  static JpegGlueLibrary functions{};
  static std::once_flag filled;
  CodecLibrary& library = JpegCodecLibrary();
  int result = library.Bind();
  if (result != 0) return result;
  // Reached only after a successful bind; concurrent callers wait until the table is filled, and
  // later ones reuse it.
  std::call_once(filled, [&] {
    void** slots = reinterpret_cast<void**>(&functions);
    for (size_t i = 0; i < kJpegFunctionCount; ++i) slots[i] = library.Function(i);
  });
  *outLibrary = &functions;
  return 0;
}

// Holds its own reference to the stream. A null stream is accepted, and each read or write then
// fails with -1.
ImageFormatJPEGDataSrc::ImageFormatJPEGDataSrc(QVStreamRef stream) : fStream(stream) {
  if (fStream) QVStreamRetain(fStream);
}

ImageFormatJPEGDataSrc::~ImageFormatJPEGDataSrc() {
  if (fStream) QVStreamRelease(fStream);
}

// The context is a bare pointer to this object, which must outlive any use of the callbacks.
JpegGlueStream ImageFormatJPEGDataSrc::Callbacks() { return JpegGlueStream{this, &Read, &Write}; }

int ImageFormatJPEGDataSrc::Read(void* context, unsigned char* buffer, size_t capacity, size_t* count) {
  auto* self = static_cast<ImageFormatJPEGDataSrc*>(context);
  *count = 0;
  // An exception becomes a code here, so none unwinds into the codec that called.
  try {
    uint64_t got = 0;
    int result = self->fStream ? QVStreamRead(self->fStream, buffer, capacity, &got) : -1;
    if (result != 0) {  // the end of a stream is a read of 0 bytes, not a failure
      self->fStreamError = result;
      // A cancellation is recorded and returned like a failure, but not logged. A later success
      // does not clear the recorded code.
      if (result != kCancelled) QV_LOG_EVENT(result);
      return result;
    }
    *count = static_cast<size_t>(got > capacity ? capacity : got);
    return 0;
  } catch (...) {
    self->fStreamError = kJpegGlueReadFailed;
    QV_LOG_EVENT(kJpegGlueReadFailed);
    return kJpegGlueReadFailed;
  }
}

int ImageFormatJPEGDataSrc::Write(void* context, const unsigned char* bytes, size_t count) {
  auto* self = static_cast<ImageFormatJPEGDataSrc*>(context);
  try {
    int result = self->fStream ? QVStreamWrite(self->fStream, bytes, count) : -1;
    if (result != 0) {
      self->fStreamError = result;
      if (result != kCancelled) QV_LOG_EVENT(result);
    }
    return result;
  } catch (...) {
    self->fStreamError = kJpegGlueWriteFailed;
    QV_LOG_EVENT(kJpegGlueWriteFailed);
    return kJpegGlueWriteFailed;
  }
}
