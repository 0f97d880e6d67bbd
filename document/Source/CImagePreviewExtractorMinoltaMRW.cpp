// Minolta MRW: a big-endian header ("\0MRM", sensor-data offset) and tagged blocks; the TIFF
// block gives the camera's metadata, the picture block the image size.
#include "CImagePreviewExtractorMinoltaMRW.h"

#include <CoreFoundation/CFData.h>

#include <cstring>

#include "CImageDoc.h"
#include "MakerExtractorSupport.h"
#include "MakerNoteSupport.h"
#include "MetaData.h"
#include "MetaDataNameSpaces.h"
#include "QVLog.h"
#include "TiffMetaDataUtils.h"

namespace {

constexpr int32_t kMrwModeRGB = 2;
constexpr uint32_t kMrwHeaderBytes = 8, kMrwBlockHeadBytes = 8, kMrwPRDMinBytes = 16;
constexpr char kMrwMagic[4] = {'\0', 'M', 'R', 'M'};

const PreviewExtractorRegistration kMinoltaMRWRegistered("mrw", []() -> CImagePreviewExtractor* {
  return new CImagePreviewExtractorMinoltaMRW();
});

uint32_t MrwBig32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

bool MrwTag(const uint8_t* head, const char* name) { return head[0] == 0 && std::memcmp(head + 1, name, 3) == 0; }

}  // namespace

CImagePreviewExtractorMinoltaMRW::CImagePreviewExtractorMinoltaMRW() { setLogPrefix("Minolta extractor: "); }

int CImagePreviewExtractorMinoltaMRW::parseHeader(QVStreamRef stream, bool* outHasMagic) {
  *outHasMagic = false;
  std::vector<uint8_t> head;
  int err = makernote::ReadBytesAt(stream, 0, kMrwHeaderBytes, &head);
  if (err == kQVDocErrTiffRange) return 0;  // shorter than a header: no magic
  if (err) return makernote::LoggedFailure(err);
  if (std::memcmp(head.data(), kMrwMagic, sizeof kMrwMagic) != 0) return 0;
  *outHasMagic = true;
  fSensorDataOffset = MrwBig32(head.data() + 4);
  return 0;
}

int CImagePreviewExtractorMinoltaMRW::parsePRD(QVStreamRef stream, uint32_t length) {
  if (length < kMrwPRDMinBytes) return 0;
  if (length > kMaxPRDBytes) return makernote::LoggedFailure(kQVDocErrTiffRange);
  uint64_t at = 0;
  if (int err = QVStreamGetPos(stream, &at)) return makernote::LoggedFailure(err);
  std::vector<uint8_t> data;
  if (int err = makernote::ReadBytesAt(stream, at, length, &data)) return makernote::LoggedFailure(err);
  fImageHeight = int32_t(data[12]) << 8 | data[13];
  fImageWidth = int32_t(data[14]) << 8 | data[15];
  return 0;
}

int CImagePreviewExtractorMinoltaMRW::parseTTW(QVStreamRef stream, uint32_t length, CImageDoc* doc) {
  if (length > kMaxTTWBytes) return makernote::LoggedFailure(kQVDocErrTiffRange);
  uint64_t at = 0;
  if (int err = QVStreamGetPos(stream, &at)) return makernote::LoggedFailure(err);
  std::vector<uint8_t> data;
  if (int err = makernote::ReadBytesAt(stream, at, length, &data)) return makernote::LoggedFailure(err);
  CFDataRef bytes = CFDataCreate(kCFAllocatorDefault, data.data(), CFIndex(data.size()));
  QVStreamRef block = bytes ? QVStreamCreateForData(bytes) : nullptr;
  if (bytes) CFRelease(bytes);
  if (!block) return makernote::LoggedFailure(kQVResultNotCreated);
  int err = QVStreamOpen(block);
  if (!err) {
    QVRef<TiffDoc> tiff(new TiffDoc);
    tiff->SetStream(block);
    err = tiff->Read();
    TiffIFD* first = err ? nullptr : tiff->GetIFD(0);
    MetaData* metaData = doc->GetMetaData();
    if (first) {
      setDirectoryName("TTW IFD0");
      err = extractRawCompositeMetaData(first, doc);
      if (TiffIFDEntry* e = first->GetEntry(kTiffTagExifIFD); !err && e && e->GetIFD())
        err = TiffMetaDataUtils::LoadIFD(metaData->GetModel(), e->GetIFD(), metans::kEXIF);
      if (!err) err = metaData->Reconcile();
    }
    QVStreamClose(block);
  }
  QVStreamRelease(block);
  return err ? makernote::LoggedFailure(err) : 0;
}

int CImagePreviewExtractorMinoltaMRW::parseBlock(QVStreamRef stream, CImageDoc* doc, bool* outEndReached) {
  *outEndReached = false;
  uint64_t at = 0;
  if (int err = QVStreamGetPos(stream, &at)) return makernote::LoggedFailure(err);
  std::vector<uint8_t> head;
  int err = makernote::ReadBytesAt(stream, at, kMrwBlockHeadBytes, &head);
  if (err == kQVDocErrTiffRange) {
    *outEndReached = true;  // the blocks end with the file
    return 0;
  }
  if (err) return makernote::LoggedFailure(err);
  const uint32_t length = MrwBig32(head.data() + 4);
  const uint64_t dataStart = at + kMrwBlockHeadBytes;
  uint64_t fileLength = 0;
  if ((err = QVStreamGetLength(stream, &fileLength))) return makernote::LoggedFailure(err);
  const bool known = MrwTag(head.data(), "PRD") || MrwTag(head.data(), "TTW") || MrwTag(head.data(), "WBG") ||
                     MrwTag(head.data(), "RIF");
  if (!known) {
    *outEndReached = true;
    return 0;
  }
  if (length > fileLength - dataStart) {
    logLine(1, "block of %u bytes at %llu runs past the file\n", length, static_cast<unsigned long long>(at));
    return makernote::LoggedFailure(kQVDocErrTiffRange);
  }
  if ((err = QVStreamSetPos(stream, dataStart))) return makernote::LoggedFailure(err);
  if (MrwTag(head.data(), "PRD"))
    err = parsePRD(stream, length);
  else if (MrwTag(head.data(), "TTW"))
    err = parseTTW(stream, length, doc);
  if (err) return err;
  return makernote::LoggedFailure(QVStreamSetPos(stream, dataStart + length));
}

int CImagePreviewExtractorMinoltaMRW::extract(CImageDoc** outDoc) {
  *outDoc = nullptr;
  bool magic = false;
  int err = parseHeader(fStream, &magic);
  if (err) return err;
  QVRef<CImageDoc> doc(new CImageDoc);
  doc->SetImageMode(kMrwModeRGB, 8);
  MetaData* metaData = getOrCreateMetaData();
  if (!metaData) return kQVResultNotCreated;
  doc->SetMetaData(metaData);
  if ((err = QVStreamSetPos(fStream, magic ? kMrwHeaderBytes : sizeof kMrwMagic))) {
    *outDoc = doc.Detach();
    return makernote::LoggedFailure(err);
  }
  bool end = false;
  uint64_t last = 0;
  for (int blocks = 0; blocks < kMaxBlocks && !end; ++blocks) {
    if ((err = parseBlock(fStream, doc.get(), &end))) break;
    uint64_t now = 0;
    if ((err = QVStreamGetPos(fStream, &now))) break;
    if (now <= last) break;  // a block that does not advance ends the walk
    last = now;
  }
  _QVSize size{0, 0};
  if ((!metaData->GetDimensions(&size) || size.width <= 0 || size.height <= 0) && fImageWidth > 0 && fImageHeight > 0) {
    metaData->SetDimensions(_QVSize{fImageWidth, fImageHeight});
    doc->SetImageBounds(_QVRect{0, 0, fImageWidth, fImageHeight});
  }
  *outDoc = doc.Detach();
  return err;
}
