// The DNG reader and writer: binding of the DNG library and the raw engine's colour functions,
// opening and closing a handle, and the sidecar merge.
#include "CImageFormatDNG.h"

#include <mutex>

#include "CodecLibrary.h"
#include "ImageFormatFactory.h"
#include "QVFileMgr.h"
#include "QVLog.h"

QV_REGISTER_IMAGE_FORMAT(DNG, CImageFormatDNG);

namespace {
constexpr int kDNGNotBound = 1026;

std::mutex& DNGBindingMutex() {
  static std::mutex m;
  return m;
}

// Every use tries again until the library and all its functions are bound.
CodecLibrary& DNGLibrary() {
  static CodecLibrary library(
      kCodecQuendra, true, CodecLibrary::Retry::kUntilBound,
      {"QVDNGInit", "QVDNGMergeSidecar", "QVDNGOpen", "QVDNGRead2", "QVDNGSave2", "QVDNGRetain", "QVDNGRelease",
       "QVDNGGetDimensions", "QVDNGGetPlanes", "QVDNGGetMetadata", "QVDNGMetadataRelease", "QVDNGMakeThumbnail",
       "QVDNGCreateComposite", "QVDNGCreateLinearRGB", "QVDNGSetImage"});
  return library;
}

DNGLibraryFunctions gDNG;
LumoraDNGFunctions gEngine;
bool gBound = false;

// Logged unless it is success or a cancel.
int DNGResult(int result) {
  if (result != 0 && result != kQVResultCancelled) QV_LOG_EVENT(result);
  return result;
}
}  // namespace

const DNGLibraryFunctions* CImageFormatDNG::Functions() { return gBound ? &gDNG : nullptr; }
const LumoraDNGFunctions* CImageFormatDNG::Engine() { return gBound ? &gEngine : nullptr; }

int CImageFormatDNG::InitLibrary() {
  std::lock_guard<std::mutex> lock(DNGBindingMutex());
  int result = 0;
  if (!gBound) {
    // The table is filled once, by the first successful binding of the library.
    result = DNGLibrary().BindTable(&gDNG, sizeof gDNG / sizeof(void*));
    LumoraDNGFunctions engine;
    if (result == 0) result = engine.Load();
    if (result != 0) {
      QVLogUTF8("Failed to load libquendra! (Error: %d)\n", result);
      return result;
    }
    gEngine = engine;
    gBound = true;
  }
  result = gDNG.init();
  if (result != 0 && result != kQVResultCancelled) QV_LOG_EVENT(result);
  return result;
}

int CImageFormatDNG::MergeSidecar(CFURLRef url, CFDataRef xmp) {
  if (int err = InitLibrary()) return err;
  return DNGResult(gDNG.mergeSidecar(url, xmp));
}

CImageFormatDNG::CImageFormatDNG() { InitLibrary(); }

CImageFormatDNG::~CImageFormatDNG() {
  Close();
  CloseOwnedStream();
}

int CImageFormatDNG::Open(QVStreamRef stream) {
  if (!stream) return DNGResult(kQVResultBadParam);
  const DNGLibraryFunctions* dng = Functions();
  if (!dng) return DNGResult(kDNGNotBound);
  if (int err = HoldStream(stream)) return DNGResult(err);
  if (fDNG) dng->release(fDNG);
  fDNG = dng->open(fStream);
  if (!fDNG) return DNGResult(kQVResultNotCreated);
  return 0;
}

int CImageFormatDNG::Open(CFURLRef url, CFStringRef mode) {
  if (!url) return DNGResult(kQVResultBadParam);
  SetFilePath(url);
  const int err = OpenFileStream(url, mode ? mode : CFSTR("r"));
  if (err && err != kQVResultCancelled) QV_LOG_EVENT(err);
  return err;
}

int CImageFormatDNG::Close() {
  if (fDNG) {
    if (const DNGLibraryFunctions* dng = Functions()) dng->release(fDNG);
    fDNG = nullptr;
  }
  return 0;
}
