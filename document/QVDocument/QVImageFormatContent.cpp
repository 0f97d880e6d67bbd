// Content tests that look inside camera raw containers: raw sensor data in a DNG, the cameras
// that wrote their raw files as TIFF, and whether a file is a raw file at all.
#include <strings.h>

#include "CImageFormatDesc.h"
#include "QVFileMgr.h"
#include "QVGuard.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "TiffDoc.h"

namespace {

// Decides whether an image file holds raw sensor data, by its extension where that is enough and
// by its TIFF tags where it is not. QVImageFormatIsRawFile makes that choice and sends only dng,
// tif and tiff files to the two content tests. Both tests parse the file through ReadStructure
// with one behaviour row and then look at directory 0. ReadStructure closes the stream before it
// returns, so the tests work on what was already parsed.
constexpr uint32_t kContentTagModel = 272, kContentTagPhotometric = 262, kContentTagDefaultScale = 50718;
constexpr uint32_t kContentPhotometricCFA = 32803, kContentPhotometricLinearRaw = 34892;

// Reads the TIFF structure of a file with one behaviour row. rc is the open or read code.
QVRef<TiffDoc> ReadStructure(CFURLRef url, const TiffCustomBehaviors& row, int* rc, bool* openFailed) {
  *openFailed = false;
  QVStreamRef stream = QVStreamCreateForFile(url, CFSTR("r"));
  if (!stream) {
    *rc = kQVResultNoMemory;
    *openFailed = true;
    return {};
  }
  *rc = QVStreamOpen(stream);
  QVRef<TiffDoc> doc;
  if (*rc != 0) {
    *openFailed = true;
  } else {
    doc = QVRef<TiffDoc>(new TiffDoc());
    doc->SetStream(stream);
    doc->SetTagBehaviors({row});
    *rc = doc->Read(0);
    // The document outlives this function, so it must let go of the stream before the stream is
    // closed and released below.
    doc->SetStream(nullptr);
  }
  QVStreamClose(stream);
  QVStreamRelease(stream);
  // A document is handed back only with code 0. Callers must test the code first, since the
  // reference is empty after any failure.
  return *rc == 0 ? doc : QVRef<TiffDoc>();
}

bool IsRawPhotometric(const TiffIFD* dir) {
  const TiffIFDEntry* e = dir ? dir->GetEntry(kContentTagPhotometric) : nullptr;
  // An entry without integer values counts as not raw, and this test also protects the read of
  // element 0 below.
  if (!e || e->GetInts().empty()) return false;
  const uint32_t value = e->GetInts()[0];
  return value == kContentPhotometricCFA || value == kContentPhotometricLinearRaw;
}

}  // namespace

bool QVImageFormatIsTiffRaw(CFURLRef url) {
  QV_REQUIRE_ARG(url, false);
  int rc = 0;
  bool openFailed = false;
  QVRef<TiffDoc> doc = ReadStructure(url, {kTiffTagMakerNote, -1, kTiffBehaviorIFD}, &rc, &openFailed);
  if (rc != 0) {
    // Cancelling is not logged, nor is a range error met while parsing, which only means the file
    // is not such a TIFF. The same range code from opening the file is logged.
    if (rc != kQVResultCancelled && (openFailed || rc != kQVDocErrTiffRange)) QV_LOG_EVENT(rc);
    return false;
  }
  const TiffIFD* ifd0 = doc->GetIFD(0);
  if (!ifd0) return false;
  // A file with an Exif directory must also carry a maker note there. A file without the Exif
  // pointer skips this test and is judged by its model alone.
  if (const TiffIFDEntry* pointer = ifd0->GetEntry(kTiffTagExifIFD)) {
    const TiffIFD* exif = pointer->GetIFD();
    if (!exif || !exif->GetEntry(kTiffTagMakerNote)) return false;
  }
  // These cameras wrote their raw files as .tif.
  const TiffIFDEntry* model = ifd0->GetEntry(kContentTagModel);
  const std::string* text = model ? model->GetString() : nullptr;
  // The whole model text must match, ignoring case: "CANON EOS-1D" passes, "Canon EOS-1D Mark II"
  // does not.
  return text && (strcasecmp(text->c_str(), "Canon EOS-1DS") == 0 || strcasecmp(text->c_str(), "Canon EOS-1D") == 0);
}

// The flag is written only when a test decides something, so the caller must set it to false
// beforehand, as QVImageFormatIsRawFile does.
int QVImageFormatIsDNGRaw(CFURLRef url, bool* outRaw) {
  QV_REQUIRE_ARG(url, kQVResultBadParam);
  QV_REQUIRE_ARG(outRaw, kQVResultBadParam);
  int rc = 0;
  bool openFailed = false;
  QVRef<TiffDoc> doc =
      ReadStructure(url, {int32_t(kContentTagDefaultScale), -1, kTiffBehaviorAsLong}, &rc, &openFailed);
  if (rc != 0) {
    const bool quiet = rc == kQVResultCancelled || (!openFailed && (rc == kQVDocErrTiffRange || rc == -1));
    if (!quiet) QV_LOG_EVENT(rc);
    return rc;
  }
  const TiffIFD* ifd0 = doc->GetIFD(0);
  if (!ifd0) return 0;
  // Raw data in directory 0 settles the answer at once, and the scale and compression tests below
  // are not reached.
  if (IsRawPhotometric(ifd0)) {
    *outRaw = true;
    return 0;
  }
  for (const auto& sub : ifd0->GetSubIFDEntries()) {
    if (IsRawPhotometric(sub.get())) *outRaw = true;
  }
  // A rendered image stands in directory 0 at another scale, or compressed lossily.
  const TiffIFDEntry* scale = ifd0->GetEntry(kContentTagDefaultScale);
  const TiffIFDEntry* compression = ifd0->GetEntry(kTiffTagCompression);
  // A scale value, when present, decides alone and compression is not looked at. With a raw
  // subdirectory, a scale of 1 keeps true and a scale of 2 turns it back to false.
  if (scale && !scale->GetInts().empty()) {
    if (scale->GetInts()[0] != 1) *outRaw = false;
  } else if (compression && !compression->GetInts().empty() && compression->GetInts()[0] == 9) {
    *outRaw = false;
  }
  return 0;
}

bool QVImageFormatIsRawFile(CFURLRef url) {
  if (!url) return false;
  CFStringRef ext = QVFileMgrGetNormalizedExtCopy(url);
  if (!ext) return false;
  bool raw = false;
  if (CFStringCompare(ext, CFSTR("qvphoto"), 0) == kCFCompareEqualTo) {
    raw = true;
  } else if (CFStringCompare(ext, CFSTR("dng"), 0) == kCFCompareEqualTo) {
    bool dngRaw = false;
    // A file that cannot be read counts as not raw, because both the code and the flag must agree.
    raw = QVImageFormatIsDNGRaw(url, &dngRaw) == kQVResultOK && dngRaw;
  } else if (CFStringCompare(ext, CFSTR("tif"), 0) == kCFCompareEqualTo ||
             CFStringCompare(ext, CFSTR("tiff"), 0) == kCFCompareEqualTo) {
    raw = QVImageFormatIsTiffRaw(url);
  } else if (CImageFormatDesc* desc = CImageFormatDesc::GetImageFormatDescWithType(kQVImageFormatRaw)) {
    raw = desc->HasExtension(ext);
  }
  CFRelease(ext);
  return raw;
}
