// The Pentax DNG extractor: the camera's maker note kept in DNGPrivateData ("PENTAX " block)
// gives a preview, the colour space and the lens type; previews of IFD0 and SubIFD2 besides.
#include "CImagePreviewExtractorPentaxDNG.h"

#include <cstring>

#include "CImageDoc.h"
#include "DocHandles.h"
#include "MakerExtractorSupport.h"
#include "MetaData.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "TiffMetaDataUtils.h"

namespace {
// The first two tags belong to the file's directories, the other four to the directory inside the
// maker note. The two groups are looked up in different TiffIFD objects.
enum : uint32_t {
  kPentaxTagMakerNote = 0x927C,
  kPentaxTagPrivateData = 0xC634,
  kPentaxNotePreviewLength = 0x0003,
  kPentaxNotePreviewStart = 0x0004,
  kPentaxNoteColorSpace = 0x0037,
  kPentaxNoteLensType = 0x003F
};
// The mark is eight bytes long, including the space and the final zero, and is compared with
// memcmp because of that zero.
constexpr char kPentaxMark[8] = {'P', 'E', 'N', 'T', 'A', 'X', ' ', '\0'};

// Passes the code through unchanged, so it can wrap a return value. A cancelled request is not
// logged, as it is no failure of the file.
int PentaxLogged(int err) {
  if (err && err != kQVResultCancelled) QV_LOG_EVENT(err);
  return err;
}

// On false the output keeps its old value. parsePentaxMakerNote reuses one variable for several
// tags, so it must test the result before using the value.
bool NoteInt(TiffIFD* note, uint32_t tag, uint32_t* out) {
  TiffIFDEntry* e = note->GetEntry(tag);
  if (!e || e->GetValueKind() != TiffIFDEntry::kInt || e->GetInts().empty()) return false;
  *out = e->GetInts()[0];
  return true;
}
}  // namespace

// The lookup is a replaceable service. With none installed the result is false and the name empty,
// the same as for an unknown lens. The name is cleared first, so an older one cannot survive.
bool findPentaxLens(uint8_t type0, uint8_t type1, std::string* outName) {
  outName->clear();
  PentaxLensLookup lookup = GetPreviewMakerServices().pentaxLens;
  return lookup && lookup(type0, type1, outName);
}

CImagePreviewExtractorPentaxDNG::CImagePreviewExtractorPentaxDNG() { setLogPrefix("Pentax extractor: "); }

// Both tags are kept as byte blocks, so that extractPentaxMakerNote can ask for the position and
// size of the data instead of its values.
TiffBehaviorList CImagePreviewExtractorPentaxDNG::GetPentaxTagBehaviors() {
  return {{int32_t(kPentaxTagMakerNote), -1, kTiffBehaviorBinary},
          {int32_t(kPentaxTagPrivateData), -1, kTiffBehaviorBinary}};
}

// The preview's position and length are read as 32-bit numbers. The lens type is read as signed
// bytes, which parsePentaxMakerNote casts back to unsigned: -4 becomes 252.
TiffBehaviorList CImagePreviewExtractorPentaxDNG::GetPentaxMakerNoteTagBehaviors() {
  return {{int32_t(kPentaxNotePreviewLength), -1, kTiffBehaviorAsLong},
          {int32_t(kPentaxNotePreviewStart), -1, kTiffBehaviorAsLong},
          {int32_t(kPentaxNoteColorSpace), -1, kTiffBehaviorAsShort},
          {int32_t(kPentaxNoteLensType), -1, kTiffBehaviorAsSByte}};
}

// Null arguments return 1 before the record is touched. After that the record is reset, so a file
// without the private data returns 0 and leaves zeros and an empty lens name, which extract()
// takes as nothing found.
int CImagePreviewExtractorPentaxDNG::extractPentaxMakerNote(TiffIFD* first, QVStreamRef stream,
                                                            PentaxMakerNote* record) {
  if (!first || !stream) {
    QV_LOG_EVENT(1);
    return 1;
  }
  *record = PentaxMakerNote{};
  TiffIFDEntry* entry = first->GetEntry(kPentaxTagPrivateData);
  if (!entry) return 0;
  uint64_t position = 0, size = 0;
  if (!entry->GetBinary(&position, &size)) {
    QV_LOG_EVENT(1);
    return 1;
  }
  if (position == 0 || size == 0) return 0;
  int err = parsePentaxMakerNote(stream, position, size, record);
  if (err == 0) logLine(2, "found maker note: %d bytes.\n", int(size));
  return err;
}

// Separates two kinds of trouble: a failed file read is returned as an error, while a block that
// is out of bounds, too short, differently marked or has an unreadable directory gives 0, so
// extract() can still try the other previews.
int CImagePreviewExtractorPentaxDNG::parsePentaxMakerNote(QVStreamRef stream, uint64_t position, uint64_t size,
                                                          PentaxMakerNote* record) {
  uint64_t length = 0;
  if (int err = QVStreamGetLength(stream, &length)) return err;
  // The position is tested first so that the subtraction cannot wrap: in a file of 1000 bytes, a
  // block at 900 of size 200 is refused because 200 is more than 100. Bounding the size by the
  // file also bounds the buffer allocated next. The minimum of 16 bytes covers the byte order at 8
  // and 9 read below.
  if (position > length || size > length - position || size < sizeof kPentaxMark + 8) return 0;
  // The note is read from its own copy: its directory's offsets count from the block's byte order mark.
  std::vector<uint8_t> block(size);
  uint64_t got = 0;
  int err = QVStreamSetPos(stream, position);
  if (!err) err = QVStreamRead(stream, block.data(), size, &got);
  if (err) return PentaxLogged(err);
  if (got != size || std::memcmp(block.data(), kPentaxMark, sizeof kPentaxMark) != 0) return 0;
  // The note's offsets count from its "PENTAX " mark; the byte order follows the mark and the
  // directory follows the byte order.
  CFDataRef data = CFDataCreate(kCFAllocatorDefault, block.data(), CFIndex(size));
  QVStreamRef note = data ? QVStreamCreateForData(data) : nullptr;
  if (data) CFRelease(data);
  if (!note) return PentaxLogged(kQVResultNotCreated);
  // Only "MM" selects big-endian; other values are read as little-endian.
  const bool big = block[8] == 'M' && block[9] == 'M';
  TiffIFD* directory = nullptr;
  err = QVStreamOpen(note);
  // The order must be set before the directory is read, since its count, tags and offsets are
  // decoded with it. Offset 0 of this stream is the first byte of the mark, so the directory lies
  // at 8 + 2 = 10.
  QVStreamSetByteOrder(note, big ? kQVStreamByteOrderBigEndian : kQVStreamByteOrderLittleEndian);
  if (!err)
    err = TiffIFD::ReadIFDAtOffsetCopy(note, sizeof kPentaxMark + 2, GetPentaxMakerNoteTagBehaviors(), &directory);
  QVStreamClose(note);
  QVStreamRelease(note);
  if (err) {
    logLine(1, "maker note not read (%d).\n", err);
    return 0;
  }
  QVRef<TiffIFD> held(directory);
  uint32_t value = 0;
  if (NoteInt(directory, kPentaxNotePreviewLength, &value)) record->previewLength = value;
  // The stored offset counts from the block, so the block's file position is added: a block at
  // 5000 and an offset of 700 give 5700. The sum is made in 64 bits; one that does not fit 32 bits
  // leaves the position 0, and extract() then skips this preview.
  if (NoteInt(directory, kPentaxNotePreviewStart, &value) && position + value <= UINT32_MAX)
    record->previewPosition = uint32_t(position + value);
  // Values other than 0 and 1 leave the field 0, which extract() treats as not given.
  if (NoteInt(directory, kPentaxNoteColorSpace, &value)) {
    if (value == 0) record->colorSpace = kQVColorProfileStandardSRGB;
    if (value == 1) record->colorSpace = kQVColorProfileStandardAdobeRGB1998;
  }
  if (TiffIFDEntry* lens = directory->GetEntry(kPentaxNoteLensType);
      lens && lens->GetValueKind() == TiffIFDEntry::kInt && lens->GetInts().size() >= 2) {
    record->lensType[0] = uint8_t(lens->GetInts()[0]);
    record->lensType[1] = uint8_t(lens->GetInts()[1]);
    findPentaxLens(record->lensType[0], record->lensType[1], &record->lensName);
  }
  return 0;
}

// Loads the metadata, reads the maker note, sets colour and lens, then tries three preview sources
// in turn: directory 0, the maker note and the second SubIFD. Each source is tried only while it
// is still needed. The document is handed over at the end, so an error leaves *outDoc null.
int CImagePreviewExtractorPentaxDNG::extract(CImageDoc** outDoc) {
  *outDoc = nullptr;
  QVRef<TiffDoc> tiff;
  QVRef<CImageDoc> doc;
  MetaData* metaData = nullptr;
  int err = makernote::BeginTiffExtraction(this, GetPentaxTagBehaviors(), false, &tiff, &doc, &metaData);
  if (err) return err;
  TiffIFD* first = tiff->GetIFD(0);
  // A file without a directory 0 still succeeds, with a document that has no previews.
  if (!first) {
    *outDoc = doc.Detach();
    return 0;
  }
  if (TiffIFDEntry* e = first->GetEntry(kTiffTagExifIFD); e && e->GetIFD()) {
    if ((err = TiffMetaDataUtils::LoadIFD(metaData->GetModel(), e->GetIFD(), kQVMetaDataNameSpaceEXIF)))
      return PentaxLogged(err);
    logLine(2, "found EXIF in IFD0.\n");
  }
  if (TiffIFDEntry* xmp = first->GetEntry(kTiffTagXML)) {
    if ((err = readXMP(metaData, xmp))) return PentaxLogged(err);
  }
  setDirectoryName("IFD0");
  if ((err = extractRawCompositeMetaData(first, doc.get()))) return PentaxLogged(err);
  if ((err = extractRawGPSCoordinates(first, metaData))) return PentaxLogged(err);
  if ((err = metaData->Reconcile())) return PentaxLogged(err);
  // The caller's orientation is set after Reconcile, so it has the last word over the file's own.
  if (fOptions && fOptions->fOrientation != 0) metaData->SetOrientation(fOptions->fOrientation);

  PentaxMakerNote note;
  if ((err = extractPentaxMakerNote(first, fStream, &note))) return PentaxLogged(err);
  const std::vector<QVRef<TiffIFD>> subs = first->GetSubIFDEntries();
  // The first SubIFD's fields are read after those of directory 0, into the same document.
  if (!subs.empty() && (err = extractRawCompositeMetaData(subs[0].get(), doc.get()))) return PentaxLogged(err);

  const QVColorProfileStandardProfile code =
      note.colorSpace ? note.colorSpace : QVColorProfileStandardProfile(kQVColorProfileStandardSRGB);
  if (QVColorProfileRef profile = QVColorProfileCreateStandard(code)) {
    doc->SetColorProfile(profile);
    QVColorProfileRelease(profile);
  }
  // The metadata's colour space is written only when the note named none and sRGB was assumed.
  // Otherwise just the document's profile above is set.
  if (!note.colorSpace) QVMetaDataSetColorSpace(Ref(metaData), int32_t(kQVColorProfileStandardSRGB));
  if (!note.lensName.empty()) {
    CFStringRef model = CFStringCreateWithCString(kCFAllocatorDefault, note.lensName.c_str(), kCFStringEncodingUTF8);
    // CFStringCreateWithCString returns null when the bytes are not valid UTF-8; the lens fields
    // are then left alone.
    if (model) {
      metaData->SetLensModel(model);
      if (CFStringRef make = QVMetaDataGuessLensMakeCopy(model)) {
        metaData->SetLensMake(make);
        CFRelease(make);
      }
      CFRelease(model);
    }
  }

  // A null image counts as success, so a source without a preview simply leads on to the next one.
  // The image is not released here; the caller runs drop() afterwards.
  auto store = [&](QVImageRef image, int32_t level, const char* what) {
    if (!image) return 0;
    logLine(level, "found %s. Size: %dx%d\n", what, QVImageGetWidth(image), QVImageGetHeight(image));
    return PentaxLogged(storePreview(doc.get(), image, false, true));
  };
  QVImageRef image = nullptr;
  QVColorProfileRef profile = nullptr;
  // Releases and clears the shared pair, so the next source starts from null. It runs before the
  // store result is returned, which keeps a failed store from leaking the image.
  auto drop = [&] {
    if (image) QVImageRelease(image);
    if (profile) QVColorProfileRelease(profile);
    image = nullptr;
    profile = nullptr;
  };
  if (getThumbnail()) {
    if ((err = checkForNewStylePreview(fStream, first, &image, &profile))) return PentaxLogged(err);
    err = store(image, 1, "preview in IFD0");
    drop();
    if (err) return err;
  }
  if (!isExtractionSatisfied(doc.get()) && note.previewPosition != 0 && note.previewLength != 0) {
    // When noteCandidate returns true the byte range has been dealt with, and the JPEG is not
    // decoded here.
    if (!noteCandidate("MakerNote", kPentaxNotePreviewStart, note.previewPosition, note.previewLength)) {
      if ((err = extractJpegAtOffset(fStream, note.previewPosition, note.previewLength, nullptr, &image)))
        return PentaxLogged(err);
      err = store(image, 2, "thumbnail in MakerNote");
      drop();
      if (err) return err;
    }
  }
  // The second SubIFD is subs[1], so at least two are needed. The directory name counts from 0 and
  // the log text from 1; both mean the same directory.
  if (!isExtractionSatisfied(doc.get()) && subs.size() >= 2) {
    setDirectoryName("SubIFD1");
    if ((err = checkForNewStylePreview(fStream, subs[1].get(), &image, &profile))) return PentaxLogged(err);
    err = store(image, 2, "preview in SubIFD2");
    drop();
    if (err) return err;
  }
  *outDoc = doc.Detach();
  return 0;
}
