// Canon CRW: the CIFF heaps, every record and sub-heap checked to lie inside its heap, nesting
// bounded and each heap walked once; make, model, shot information, capture time, image size
// and rotation, serial number, focal length and colour space; the embedded JPEG.
#include "CImagePreviewExtractorCanonCRW.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "CImageDoc.h"
#include "DocHandles.h"
#include "MakerExtractorSupport.h"
#include "MakerNoteSupport.h"
#include "MetaData.h"
#include "QVDate.h"
#include "QVDocumentTypes.h"
#include "QVLog.h"
#include "QVMetaData.h"

namespace {

constexpr int32_t kCRWModeRGB = 2;
// The root heap follows the 26-byte header, so this is at once the shortest file accepted, the
// heap start the file must state and the base for root record offsets.
constexpr uint64_t kCIFFRootStart = 26;
constexpr int kCIFFNotCiff = 1054;
constexpr int kCIFFBadDirectory = 1027;

const PreviewExtractorRegistration kCanonCRWRegistered("crw", []() -> CImagePreviewExtractor* {
  return new CImagePreviewExtractorCanonCRW();
});

uint32_t CIFFLittle32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t CIFFLittle16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The exposure bias of a shot-information value; false for values the table does not hold.
bool CIFFExposureBias(uint16_t value, QVRational* out) {
  // The codes run at 32 to a stop, with thirds put on the nearest multiple of four: 16 is 1/2, 32
  // is 1/1, 12 stands for 1/3 and 44 for 4/3.
  static const struct {
    uint16_t value;
    int32_t numerator, denominator;
  } kBias[] = {{0, 0, 0},  {12, 1, 3}, {16, 1, 2}, {20, 2, 3}, {32, 1, 1},
               {44, 4, 3}, {48, 3, 2}, {52, 5, 3}, {64, 2, 1}};
  for (const auto& row : kBias) {
    if (row.value == value) {
      *out = QVRational{row.numerator, row.denominator};
      return true;
    }
  }
  return false;
}

}  // namespace

CIFFParser::CIFFParser(CImagePreviewExtractor* extractor, bool wantsJpeg)
    : fExtractor(extractor), fWantsJpeg(wantsJpeg) {}

CIFFParser::~CIFFParser() {
  if (fImage) QVImageRelease(fImage);
}

int CIFFParser::parse(QVStreamRef stream) {
  int err = QVStreamGetLength(stream, &fFileLength);
  if (!err) err = parseHeader(stream);
  if (err) {
    if (err != kCIFFNotCiff) makernote::LogUnlessCancelled(err);
    return err;
  }
  fVisited.clear();
  err = parseRootBlocks(stream);
  makernote::LogUnlessCancelled(err);
  return err;
}

// Tests "II" at byte 0, the little-endian value 26 at byte 2 and "HEAPCCDR" at byte 6. A stream
// error is returned as itself, never as the not-CIFF code.
int CIFFParser::parseHeader(QVStreamRef stream) {
  if (fFileLength < kCIFFRootStart) return kCIFFNotCiff;
  std::vector<uint8_t> header;
  if (int err = makernote::ReadBytesAt(stream, 0, kCIFFRootStart, &header)) return err;
  if (header[0] != 'I' || header[1] != 'I') {
    QV_LOG_EVENT(kCIFFNotCiff);
    return kCIFFNotCiff;
  }
  QVStreamSetByteOrder(stream, kQVStreamByteOrderLittleEndian);
  if (CIFFLittle32(header.data() + 2) != kCIFFRootStart) {
    QV_LOG_EVENT(kCIFFNotCiff);
    return kCIFFNotCiff;
  }
  if (std::memcmp(header.data() + 6, "HEAPCCDR", 8) != 0) return kCIFFNotCiff;
  return 0;
}

// A heap is read from its end: the last four bytes give the directory's offset from the heap
// start, and there stand a 16-bit count and the ten-byte records. In a heap of 100 bytes the
// offset word is at 96, so the directory may begin at 94 at the latest, which leaves room for a
// count of zero.
int CIFFParser::readDirectory(QVStreamRef stream, uint64_t start, uint64_t length,
                              std::vector<CIFFRecord>* outRecords) {
  outRecords->clear();
  // Six bytes are the count and the offset word together; the test also keeps the subtractions of
  // 4 and 6 below from wrapping around.
  if (length < 6) return kCIFFBadDirectory;
  std::vector<uint8_t> bytes;
  if (int err = makernote::ReadBytesAt(stream, start + length - 4, 4, &bytes)) return err;
  const uint64_t directory = CIFFLittle32(bytes.data());
  // The directory and its records lie inside the heap, before the offset word.
  if (directory > length - 6) {
    QV_LOG_EVENT(kCIFFBadDirectory);
    return kCIFFBadDirectory;
  }
  if (int err = makernote::ReadBytesAt(stream, start + directory, 2, &bytes)) return err;
  const uint64_t count = CIFFLittle16(bytes.data());
  // With length 100 and directory 64, 30 bytes remain, which admits three records and refuses
  // four.
  if (count * 10 > length - 6 - directory) {
    QV_LOG_EVENT(kCIFFBadDirectory);
    return kCIFFBadDirectory;
  }
  if (int err = makernote::ReadBytesAt(stream, start + directory + 2, count * 10, &bytes)) return err;
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* p = bytes.data() + i * 10;
    CIFFRecord record;
    record.tag = CIFFLittle16(p);
    // The same eight bytes are kept raw and also read as size and offset, because the tag's
    // storage bits decide later which view applies.
    std::memcpy(record.data, p + 2, 8);
    record.size = CIFFLittle32(p + 2);
    record.offset = CIFFLittle32(p + 6);
    // A record's data must lie inside its heap.
    if (!record.InRecord() && (record.offset > length || record.size > length - record.offset)) {
      QVLogUTF8("Canon extractor: record 0x%04x leaves its heap; passed over.\n", unsigned(record.tag));
      // A bad record costs only itself. The offset is tested before it is subtracted from length,
      // so large values cannot wrap past the check.
      continue;
    }
    outRecords->push_back(record);
  }
  return 0;
}

int CIFFParser::parseRootBlocks(QVStreamRef stream) {
  std::vector<CIFFRecord> records;
  int err = readDirectory(stream, kCIFFRootStart, fFileLength - kCIFFRootStart, &records);
  if (err) return err;
  // The root does not pass through parseBlocks, so its range is entered here; a sub-heap that
  // names the same range is then refused.
  fVisited.insert({kCIFFRootStart, fFileLength - kCIFFRootStart});
  for (const CIFFRecord& record : records) {
    if (record.InRecord()) continue;
    const uint64_t position = kCIFFRootStart + record.offset;
    if (record.tag == 0x300A) {
      // Parent tag 0 matches neither parent that parseValueDataInDirEntry looks for, so small
      // values directly in this heap are ignored.
      err = parseBlocks(stream, 0, position, record.size, 1);
    } else if (record.tag == 0x2007 && fWantsJpeg) {
      err = extractEmbeddedJpeg(stream, position, record.size);
    }
    if (err) return err;
  }
  return 0;
}

// A heap too deep or already read answers 0, so the walk goes on with its siblings, while a bad
// directory or a read error ends the whole parse. The root starts this at depth 1, so depths 1 to
// 8 are read and 9 is passed over.
int CIFFParser::parseBlocks(QVStreamRef stream, uint16_t parentTag, uint64_t start, uint64_t length, int depth) {
  if (depth > kCIFFMaxDepth) {
    QVLogUTF8("Canon extractor: heap at %llu nested too deep; passed over.\n", (unsigned long long)start);
    return 0;
  }
  // A heap is known by its place and length: a first sub-heap starts where its parent does.
  if (!fVisited.insert({start, length}).second) {
    QVLogUTF8("Canon extractor: heap at %llu read before; passed over.\n", (unsigned long long)start);
    return 0;
  }
  std::vector<CIFFRecord> records;
  int err = readDirectory(stream, start, length, &records);
  if (err) return err;
  std::vector<CIFFRecord> heaps;
  for (const CIFFRecord& record : records) {
    // 0x300B masked with 0x3800 gives 0x3000 and is a heap; 0x2007 gives 0x2000 and is plain data.
    if (record.SubHeap() && !record.InRecord()) {
      heaps.push_back(record);
    } else if (record.InRecord() || record.size <= 8) {
      parseValueDataInDirEntry(parentTag, record);
    } else if ((err = parseValueData(stream, start, record))) {
      makernote::LogUnlessCancelled(err);
      return err;
    }
  }
  for (const CIFFRecord& heap : heaps) {
    if ((err = parseBlocks(stream, heap.tag, start + heap.offset, heap.size, depth + 1))) return err;
  }
  return 0;
}

// Tags are compared before any read, so records of no interest cost no input. A record over 1 MiB
// is passed over without failing the file.
int CIFFParser::parseValueData(QVStreamRef stream, uint64_t heapStart, const CIFFRecord& record) {
  const uint16_t tag = record.tag;
  if (tag != 0x080A && tag != 0x102A && tag != 0x180E && tag != 0x1810) return 0;
  if (record.size > kCIFFRecordMaxBytes) return 0;
  std::vector<uint8_t> block;
  if (int err = makernote::ReadBytesAt(stream, heapStart + record.offset, record.size, &block)) return err;
  switch (tag) {
    case 0x080A:
      parseMakeModel(block);
      return 0;
    case 0x102A:
      parseCanonShotInfo(block);
      return 0;
    case 0x180E:
      return parseDateCaptured(block);
    default:
      parseImageInfo(block);
      return 0;
  }
}

// Identity strips the storage bits, so a tag of 0x580B is compared as 0x180B. The parent heap
// counts as well: the same identity under another parent is ignored.
void CIFFParser::parseValueDataInDirEntry(uint16_t parentTag, const CIFFRecord& record) {
  if (!fMetaData) return;
  if (parentTag == 0x3004 && record.Identity() == 0x180B) {
    makernote::SetMetaText(fMetaData, &MetaData::SetCameraSerialNumber,
                           std::to_string(int32_t(CIFFLittle32(record.data))));
  } else if (parentTag == 0x300B) {
    parseExifValues(record.Identity(), record.data);
  }
}

void CIFFParser::parseExifValues(uint16_t identity, const uint8_t* data) {
  if (identity == 0x1029) {
    if (data[2] != 0) fMetaData->SetFocalLength(QVRational{data[2], data[3] != 0 ? int32_t(data[3]) : 1});
  } else if (identity == 0x10B4) {
    if (data[0] == 1) QVMetaDataSetColorSpace(Ref(fMetaData), kQVColorProfileStandardSRGB);
    if (data[0] == 2) QVMetaDataSetColorSpace(Ref(fMetaData), kQVColorProfileStandardAdobeRGB1998);
  }
}

// The block holds two zero-terminated strings in a row: with "AB", zero, "CD", the make ends at 2
// and the model starts at 3. Both are cut at 63 characters. Without a zero in the first 64 bytes
// the model's start is unknown, so it stays empty.
void CIFFParser::parseMakeModel(const std::vector<uint8_t>& block) {
  if (!fMetaData) return;
  const size_t makeLimit = std::min<size_t>(block.size(), 64);
  size_t makeEnd = 0;
  while (makeEnd < makeLimit && block[makeEnd] != 0) ++makeEnd;
  const bool terminated = makeEnd < makeLimit;
  if (!terminated && makeEnd == 64) makeEnd = 63;
  std::string make(block.begin(), block.begin() + long(makeEnd));
  std::string model;
  if (terminated) {
    size_t at = makeEnd + 1;
    while (at < block.size() && block[at] != 0 && model.size() < 63) model.push_back(char(block[at++]));
  }
  makernote::SetMetaText(fMetaData, &MetaData::SetMake, make);
  makernote::SetMetaText(fMetaData, &MetaData::SetModel, model);
}

// The block is an array of 16-bit words. Each group checks that its highest index exists, so a
// short block yields the values it does hold.
void CIFFParser::parseCanonShotInfo(const std::vector<uint8_t>& block) {
  if (!fMetaData) return;
  const size_t words = block.size() / 2;
  auto word = [&](size_t i) { return CIFFLittle16(block.data() + i * 2); };
  if (words > 2) {
    // With v1 nonzero it scales v2 as a percentage: 200 and 400 give 800. With v1 zero, v2 is
    // logarithmic at 32 to a stop, and the shift drops the fraction: 192 gives 2^6 * 3.125 = 200.
    const uint16_t v1 = word(1), v2 = word(2);
    const int32_t iso =
        v1 != 0 ? int32_t(uint32_t(v2) * v1 / 100) : int32_t(std::pow(2.0, double(v2 >> 5)) * 100.0 * 0.03125);
    fMetaData->SetISO(iso);
  }
  if (words > 6) {
    QVRational bias{0, 0};
    if (CIFFExposureBias(word(6), &bias)) fMetaData->SetExposureBias(bias);
  }
  if (words > 21) {
    // The word is an exponent in 64ths, and the result is rounded up to a tenth: 192 gives 8.0,
    // while 160 gives 5.657 and is stored as 5.7.
    const double fNumber = std::ceil(std::pow(2.0, double(int16_t(word(21))) / 64.0) * 10.0) / 10.0;
    fMetaData->SetAperture(QVUtilsFloatToRational(float(fNumber)));
  }
  if (words > 22) {
    // The exponent is signed, in 32nds: 224 gives 2^-7, or 1/128 s, and -32 gives 2 s.
    const double seconds = std::pow(2.0, -double(int16_t(word(22))) / 32.0);
    fMetaData->SetShutterSpeed(QVUtilsFloatToRational(float(seconds)));
  }
}

int CIFFParser::parseDateCaptured(const std::vector<uint8_t>& block) {
  if (!fMetaData || block.size() < 4) return 0;
  QVDateRef date = nullptr;
  const int err = QVDateCreateWithUnixTime(int64_t(CIFFLittle32(block.data())), &date);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  fMetaData->SetDateTimeOriginal(date);
  QVDateRelease(date);
  return 0;
}

// Sixteen bytes are needed because the rotation occupies bytes 12 to 15. The size is kept in fSize
// as well, from which extract sets the document's bounds.
void CIFFParser::parseImageInfo(const std::vector<uint8_t>& block) {
  if (!fMetaData || block.size() < 16) return;
  const int32_t width = int32_t(CIFFLittle32(block.data())), height = int32_t(CIFFLittle32(block.data() + 4));
  if (width > 0 && height > 0) {
    fMetaData->SetDimensions(_QVSize{width, height});
    fSize = _QVSize{width, height};
  }
  int32_t rotation = int32_t(CIFFLittle32(block.data() + 12));
  // Degrees become orientation codes; any other value goes through unchanged and is kept only if
  // the validity check accepts it.
  QVMetaDataOrientation orientation = rotation == 90 ? 6 : rotation == 180 ? 3 : rotation == 270 ? 8 : rotation;
  if (QVMetaDataCheckOrientationValid(orientation)) fMetaData->SetCameraOrientation(orientation);
}

int CIFFParser::extractEmbeddedJpeg(QVStreamRef stream, uint64_t position, uint64_t size) {
  // When noteCandidate answers true the JPEG is not decoded, and fImage stays as it was.
  if (fExtractor->noteCandidate("CIFF", 0x2007, position, size)) return 0;
  CImageDoc* doc = nullptr;
  int err =
      makernote::PreviewReadOutcome(fExtractor->extractJpegAtOffset(stream, position, size, nullptr, nullptr, &doc));
  QVRef<CImageDoc> held(doc);
  if (err) return err;
  if (!doc) return 0;
  CImageLayer* layer = doc->GetLayerAtIndex(0);
  QVImageRef image = layer && layer->GetImage() ? layer->GetImage() : doc->GetThumbnail();
  if (image) {
    if (fImage) QVImageRelease(fImage);
    // The document that lends the image is released on return, so the parser keeps its own
    // reference. A later JPEG record replaces the image of an earlier one.
    fImage = QVImageRetain(image);
  }
  return 0;
}

CImagePreviewExtractorCanonCRW::CImagePreviewExtractorCanonCRW() { setLogPrefix("Canon extractor: "); }

int CImagePreviewExtractorCanonCRW::extract(CImageDoc** outDoc) {
  *outDoc = nullptr;
  const bool wantsJpeg = !fOptions || fOptions->fSkipThumbnail == 0;
  QVRef<CImageDoc> doc(new (std::nothrow) CImageDoc);
  if (!doc) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  doc->SetImageMode(kCRWModeRGB, 8);
  // The parser writes into the caller's metadata or the document's own; no sidecar is read here.
  if (fMetaData) doc->SetMetaData(fMetaData);
  MetaData* metaData = doc->GetMetaData();
  CIFFParser parser(this, wantsJpeg);
  parser.setMetaData(metaData);
  int err = parser.parse(fStream);
  // A file of another kind is no failure: the caller gets success and a null document.
  if (err == kCIFFNotCiff) return 0;
  if (err) return err;
  // The picture size the camera recorded is the document's too.
  if (parser.size().width > 0) doc->SetImageBounds(_QVRect{0, 0, parser.size().width, parser.size().height});
  QVMetaDataOrientation camera = 0;
  // A missing or zero camera orientation becomes 1 first, so the choice below has a value to fall
  // back on when the options ask for none.
  if (!metaData->GetCameraOrientation(&camera) || camera == 0) metaData->SetCameraOrientation(1);
  if (fOptions) {
    if (fOptions->fOrientation != 0)
      metaData->SetOrientation(fOptions->fOrientation);
    else if (metaData->GetCameraOrientation(&camera) && camera != 0)
      metaData->SetOrientation(camera);
  }
  if (wantsJpeg && !isLocating()) {
    if ((err = storePreview(doc.get(), parser.image(), false, true))) return err;
  }
  if ((err = metaData->Reconcile())) {
    makernote::LogUnlessCancelled(err);
    return err;
  }
  int32_t colorSpace = 0;
  // The colour space found in the metadata picks the profile; without one the document is given
  // sRGB.
  if (QVMetaDataGetColorSpace(Ref(metaData), &colorSpace) && colorSpace != 0) {
    if (QVColorProfileRef profile = QVColorProfileCreateStandard(QVColorProfileStandardProfile(colorSpace))) {
      doc->SetColorProfile(profile);
      QVColorProfileRelease(profile);
    }
  } else {
    makernote::StoreStandardProfile(doc.get(), metaData, kQVColorProfileStandardSRGB);
  }
  *outDoc = doc.Detach();
  return 0;
}
