// Panasonic RW2: directory 0's EXIF, metadata, XMP and IPTC; the orientation combined for the
// previews; the sensor borders, the maker note inside the embedded JPEG's EXIF block (bounded by
// that block) and the lens tables; the embedded JPEG's thumbnail and the JPEG itself.
#include "CImagePreviewExtractorPanasonicRW2.h"

#include <CoreFoundation/CFData.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "CImageDoc.h"
#include "EmbeddedJpegExif.h"
#include "LensTables.h"
#include "MakerExtractorSupport.h"
#include "MakerNoteBlock.h"
#include "MakerNoteSupport.h"
#include "MetaData.h"
#include "MetaDataNameSpaces.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "TiffMetaDataUtils.h"

namespace {

constexpr int32_t kPanasonicModeRGB = 2;
constexpr uint32_t kPanasonicTagIPTC = 0x83BB;
constexpr size_t kPanasonicLensTextMax = 255;

// During static initialisation this object is built from the type key "rw2" and a factory
// function. Each call of the factory makes a fresh extractor, so no state passes from one file to
// the next through the instance.
const PreviewExtractorRegistration kPanasonicRW2Registered("rw2", []() -> CImagePreviewExtractor* {
  return new CImagePreviewExtractorPanasonicRW2();
});

// A memory stream over bytes (a new reference, opened), or null.
QVStreamRef PanasonicMemoryStream(const uint8_t* bytes, size_t length) {
  // CFDataCreate copies the bytes, so the stream does not depend on the caller's buffer staying
  // alive. The local reference to the data is dropped as soon as the stream has been created from
  // it.
  CFDataRef data = CFDataCreate(kCFAllocatorDefault, bytes, CFIndex(length));
  QVStreamRef stream = data ? QVStreamCreateForData(data) : nullptr;
  if (data) CFRelease(data);
  // A stream that fails to open is released here, so a non-null result is open and must go back
  // through PanasonicCloseStream.
  if (stream && QVStreamOpen(stream) != 0) {
    QVStreamRelease(stream);
    stream = nullptr;
  }
  return stream;
}

// Undoes PanasonicMemoryStream: close first, then drop the reference. Null is accepted and does
// nothing.
void PanasonicCloseStream(QVStreamRef stream) {
  if (!stream) return;
  QVStreamClose(stream);
  QVStreamRelease(stream);
}

}  // namespace

CImagePreviewExtractorPanasonicRW2::CImagePreviewExtractorPanasonicRW2() { setLogPrefix("Panasonic extractor: "); }

// The border and size entries 0x0002 to 0x0007 and the ISO entry 0x0017 are read as integers,
// because getPanasonicDimensions and extract() fetch them with EntryFirstInt. A tag used that way
// needs its row here.
TiffBehaviorList CImagePreviewExtractorPanasonicRW2::getPanasonicTagBehaviors() {
  // The IPTC block (0x83BB) is kept as a byte block: readIPTC takes its position and size.
  return {{0x002E, -1, kTiffBehaviorBinary},
          {0x0017, -1, kTiffBehaviorAsLong},
          {0x0002, 0, kTiffBehaviorAsLong},
          {0x0003, 0, kTiffBehaviorAsLong},
          {0x0004, 0, kTiffBehaviorAsLong},
          {0x0005, 0, kTiffBehaviorAsLong},
          {0x0006, 0, kTiffBehaviorAsLong},
          {0x0007, 0, kTiffBehaviorAsLong},
          {int32_t(kPanasonicTagIPTC), 0, kTiffBehaviorBinary}};
}

// Width and height are judged apart, so one can be set while the other stays 0. extract() uses the
// size only when both are above 0. Borders 8 and 4008 on a sensor 4100 wide give a width of 4000.
void CImagePreviewExtractorPanasonicRW2::getPanasonicDimensions(TiffIFD* directory, _QVSize* outSize) {
  *outSize = {0, 0};
  uint32_t sensorWidth = 0, sensorHeight = 0, top = 0, left = 0, bottom = 0, right = 0;
  makernote::EntryFirstInt(directory, 0x0002, &sensorWidth);
  makernote::EntryFirstInt(directory, 0x0003, &sensorHeight);
  makernote::EntryFirstInt(directory, 0x0004, &top);
  makernote::EntryFirstInt(directory, 0x0005, &left);
  makernote::EntryFirstInt(directory, 0x0006, &bottom);
  makernote::EntryFirstInt(directory, 0x0007, &right);
  if (left < right && sensorWidth > 0 && uint64_t(left) + right <= sensorWidth) outSize->width = int32_t(right - left);
  if (top < bottom && sensorHeight > 0 && uint64_t(top) + bottom <= sensorHeight)
    outSize->height = int32_t(bottom - top);
}

// Returns 0 with the note untouched when the block is too short or has another header; errors are
// kept for failed reads. The header takes 12 bytes and the directory's entry count 2 more, hence
// the minimum of 14.
int CImagePreviewExtractorPanasonicRW2::parseMakerNote(QVStreamRef exif, uint64_t offset, uint64_t size,
                                                       PanasonicMakerNote* note) {
  std::vector<uint8_t> head;
  if (size < 14) return 0;
  if (int err = makernote::ReadBytesAt(exif, offset, 10, &head)) return err;
  // The compared ten bytes include the terminating zero, so a longer word that merely begins the
  // same way does not match.
  if (std::memcmp(head.data(), "Panasonic\0", 10) != 0) return 0;
  const TiffBehaviorList rows = {
      {0x0051, -1, kTiffBehaviorAsAscii}, {0x004B, -1, kTiffBehaviorAsLong}, {0x004C, -1, kTiffBehaviorAsLong}};
  TiffIFD* read = nullptr;
  // The directory is read from the stream of the whole EXIF block, not from a slice of the note,
  // so its position is the note's offset plus the 12 header bytes: a note at 800 has its directory
  // at 812.
  int err = TiffIFD::ReadIFDAtOffsetCopy(exif, offset + 12, rows, &read);
  // The reference is taken over before the error is looked at, so the directory is released on
  // both paths.
  QVRef<TiffIFD> directory(read);
  if (err) return err;
  TiffIFDEntry* lens = directory->GetEntry(0x0051);
  if (lens && lens->GetString()) note->lensModel = *lens->GetString();
  makernote::EntryFirstInt(directory.get(), 0x004B, &note->imageWidth);
  makernote::EntryFirstInt(directory.get(), 0x004C, &note->imageHeight);
  return 0;
}

// Works from the outside in: the JpgFromRaw entry gives the JPEG's place in the file, the EXIF
// block is found in its first bytes, that block is read as a TIFF of its own, and its EXIF
// directory leads to the maker note. A step that finds nothing returns 0 with an empty record; a
// failed read returns its error.
int CImagePreviewExtractorPanasonicRW2::extractMakerNote(QVStreamRef stream, TiffIFD* directory,
                                                         PanasonicMakerNote* note) {
  *note = PanasonicMakerNote();
  TiffIFDEntry* entry = directory ? directory->GetEntry(uint32_t(fJpgFromRawTag)) : nullptr;
  uint64_t position = 0, size = 0;
  if (!entry || !entry->GetBinary(&position, &size) || position == 0 || size == 0) return 0;
  // Only the JPEG's first segments are read: the EXIF block lies before the image data.
  std::vector<uint8_t> jpeg;
  // The search limit caps the read, so a JPEG of many megabytes is not loaded just to reach its
  // metadata. A JPEG shorter than the limit is read whole.
  if (int err = makernote::ReadBytesAt(stream, position, std::min(size, jpegexif::kExifSearchBytes), &jpeg)) return err;
  size_t exifStart = 0, exifLength = 0;
  if (!jpegexif::FindExifBlock(jpeg.data(), jpeg.size(), &exifStart, &exifLength)) return 0;
  // When locating, the EXIF thumbnail is reported as a byte range instead of being decoded. Its
  // offset counts from the EXIF block, so three parts are added to get a file offset: a JPEG at
  // 4096, a block 12 bytes into it and a thumbnail at 1000 give 5108.
  if (isLocating()) {
    uint64_t thumbAt = 0, thumbLength = 0;
    if (jpegexif::FindExifThumbnail(jpeg.data() + exifStart, exifLength, &thumbAt, &thumbLength))
      noteCandidate("JpgFromRaw EXIF", kTiffTagJpegIFOffset, position + exifStart + thumbAt, thumbLength);
  }
  QVStreamRef exif = PanasonicMemoryStream(jpeg.data() + exifStart, exifLength);
  if (!exif) return kQVResultNotCreated;
  QVRef<TiffDoc> tiff(new TiffDoc);
  tiff->SetStream(exif);
  // The maker note is kept as a byte block, because GetBinary below needs its position and size
  // within the EXIF stream.
  tiff->SetTagBehaviors({{int32_t(kTiffTagMakerNote), -1, kTiffBehaviorBinary}});
  int err = tiff->Read();
  TiffIFD* exifDirectory = nullptr;
  if (!err && tiff->GetIFD(0)) {
    if (TiffIFDEntry* e = tiff->GetIFD(0)->GetEntry(kTiffTagExifIFD)) exifDirectory = e->GetIFD();
  }
  TiffIFDEntry* noteEntry = exifDirectory ? exifDirectory->GetEntry(kTiffTagMakerNote) : nullptr;
  if (!err && noteEntry) {
    // Both values count from the start of the EXIF block, since the TIFF was read from a stream
    // holding just that block. They must not be used as offsets in the file. The length test
    // subtracts after checking the position, so it cannot wrap: with 1000 bytes, a note at 900 of
    // size 200 fails because 200 is more than 100.
    uint64_t at = 0, bytes = 0;
    if (!noteEntry->GetBinary(&at, &bytes)) {
      err = 1;
    } else if (at != 0 && bytes != 0 && at <= exifLength && bytes <= exifLength - at) {
      // The note must lie inside the EXIF block it belongs to.
      logLine(2, "found the maker note: %d bytes.\n", int(bytes));
      err = parseMakerNote(exif, at, bytes, note);
    }
  }
  // The stream is closed on the error paths of the TIFF read and the note as well, because those
  // set err instead of returning.
  PanasonicCloseStream(exif);
  return err;
}

// The text is cut to 255 characters and then stripped of trailing spaces and zero bytes, as
// fixed-length camera text is often padded. The comparison is exact, including case. On false
// nothing has been written, and extract() stores the text itself as the lens model.
bool CImagePreviewExtractorPanasonicRW2::panasonicLensSubstitution(MetaData* metaData, const std::string& lensText) {
  std::string text = lensText.substr(0, kPanasonicLensTextMax);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  for (const PanasonicLensRow& row : LensTables::Shared().panasonicLenses) {
    if (row.text == text) {
      makernote::SetMetaText(metaData, &MetaData::SetLensModel, row.model);
      makernote::SetMetaText(metaData, &MetaData::SetLensMake, row.make);
      return true;
    }
  }
  return false;
}

// Matches the camera model exactly and stops at the first row found. It runs after the lens text
// was handled, so a matching row replaces the lens model set there. The make is replaced only by
// rows that say so.
void CImagePreviewExtractorPanasonicRW2::panasonicCompactLensSubstitution(MetaData* metaData,
                                                                          const std::string& cameraModel) {
  for (const PanasonicFixedLensRow& row : LensTables::Shared().panasonicFixedLenses) {
    if (row.cameraModel == cameraModel) {
      makernote::SetMetaText(metaData, &MetaData::SetLensModel, row.lensModel);
      if (row.setsMake) makernote::SetMetaText(metaData, &MetaData::SetLensMake, row.lensMake);
      return;
    }
  }
}

// Metadata is gathered first, then the orientation, dimensions and lens, and the previews come
// last because storing them depends on the orientation. A null *outDoc accompanies every error,
// since the document is handed over only at the end and its holder releases it on an early return.
int CImagePreviewExtractorPanasonicRW2::extract(CImageDoc** outDoc) {
  *outDoc = nullptr;
  auto fail = [](int code) {
    makernote::LogUnlessCancelled(code);
    return code;
  };
  QVRef<TiffDoc> tiff(new TiffDoc);
  tiff->SetStream(fStream);
  tiff->SetTagBehaviors(getPanasonicTagBehaviors());
  int err = tiff->Read();
  if (err) return fail(err);
  QVRef<CImageDoc> doc(new CImageDoc);
  doc->SetImageMode(kPanasonicModeRGB, 8);
  MetaData* metaData = getOrCreateMetaData();
  if (!metaData) return kQVResultNotCreated;
  doc->SetMetaData(metaData);
  TiffIFD* first = tiff->GetIFD(0);
  setDirectoryName("IFD0");
  if (first) {
    if (TiffIFDEntry* e = first->GetEntry(kTiffTagExifIFD); e && e->GetIFD()) {
      if ((err = TiffMetaDataUtils::LoadIFD(metaData->GetModel(), e->GetIFD(), metans::kEXIF))) return fail(err);
      logLine(2, "found EXIF in IFD0.\n");
    }
    if ((err = extractRawCompositeMetaData(first, doc.get()))) return fail(err);
    if ((err = extractGPS(first, metaData))) return fail(err);
    if (TiffIFDEntry* xmp = first->GetEntry(kTiffTagXML); xmp && (err = readXMP(metaData, xmp))) return fail(err);
    if (TiffIFDEntry* iptc = first->GetEntry(kPanasonicTagIPTC); iptc && (err = readIPTC(metaData, iptc)))
      return fail(err);
    // Reconcile comes after EXIF, the directory's own fields, GPS, XMP and IPTC have been loaded,
    // so it works on all of them together.
    if ((err = metaData->Reconcile())) return fail(err);
  }

  // The orientation the previews are turned by: the shown one combined with the camera's.
  if (fOptions && fOptions->fOrientation != 0) metaData->SetOrientation(fOptions->fOrientation);
  // Three cases follow. With a shown orientation, it is combined with the camera's and the
  // original is kept in saved. With only a camera orientation, that one is used as it is. With
  // neither, the metadata stays unchanged and both saved and camera are 0.
  QVMetaDataOrientation camera = 0, shown = 0, saved = 0;
  if (!metaData->GetCameraOrientation(&camera)) camera = 0;
  bool combined = false;
  if (metaData->GetOrientation(&shown) && shown != 0) {
    saved = shown;
    metaData->SetOrientation(MetaData::AdjustOrientation90(camera, shown));
    combined = true;
  } else if (camera != 0) {
    metaData->SetOrientation(camera);
  }

  uint32_t iso = 0;
  if (makernote::EntryFirstInt(first, 0x0017, &iso)) metaData->SetISO(int32_t(iso));
  _QVSize size{0, 0};
  if (first) getPanasonicDimensions(first, &size);
  if (size.width > 0 && size.height > 0) {
    doc->SetImageBounds(_QVRect{0, 0, size.width, size.height});
    metaData->SetDimensions(size);
  }
  PanasonicMakerNote note;
  // A maker note that cannot be read does not end the extraction. The record is reset, so
  // half-read values are not used, and the sensor size and the fallback lens text apply.
  if (int noteErr = extractMakerNote(fStream, first, &note)) {
    logLine(1, "maker note not read (%d)\n", noteErr);
    note = PanasonicMakerNote();
  }
  // The note's size replaces the one worked out from the sensor borders, so this block must stay
  // after it. Both values have to be non-zero and fit the signed 32-bit fields of _QVSize;
  // otherwise the earlier size stands.
  if (note.imageWidth != 0 && note.imageHeight != 0 && note.imageWidth <= INT32_MAX && note.imageHeight <= INT32_MAX) {
    const _QVSize noted{int32_t(note.imageWidth), int32_t(note.imageHeight)};
    doc->SetImageBounds(_QVRect{0, 0, noted.width, noted.height});
    metaData->SetDimensions(noted);
  }

  CFStringRef modelText = metaData->GetModelCopy();
  const std::string cameraModel = makernote::Utf8(modelText);
  if (modelText) CFRelease(modelText);
  // An empty lens text becomes "N/A" before the lookup, so the table may hold a row for it;
  // without such a row "N/A" itself becomes the lens model.
  const std::string lensText = note.lensModel.empty() ? std::string("N/A") : note.lensModel;
  if (!panasonicLensSubstitution(metaData, lensText))
    makernote::SetMetaText(metaData, &MetaData::SetLensModel, lensText);
  panasonicCompactLensSubstitution(metaData, cameraModel);
  // The make is guessed only when neither the tables nor the metadata loaded earlier supplied one.
  // The first five characters decide, with case: "LUMIX G" matches and "Lumix G" does not. Other
  // prefixes give an empty make.
  CFStringRef lensMake = metaData->GetLensMakeCopy();
  if (!lensMake) {
    const std::string prefix = lensText.substr(0, 5);
    const char* make = prefix == "OLYMP"   ? "Olympus"
                       : prefix == "LUMIX" ? "Panasonic"
                       : prefix == "LEICA" ? "Leica"
                                           : "";
    makernote::SetMetaText(metaData, &MetaData::SetLensMake, make);
  } else {
    CFRelease(lensMake);
  }

  if (first && !isExtractionSatisfied(doc.get())) {
    // A locating run skips this step, because extractMakerNote has already reported the
    // thumbnail's byte range.
    if (getThumbnail() && !isLocating()) {
      QVRef<CImageFormatOptions> options(new CImageFormatOptions);
      // These options ask for the embedded JPEG's thumbnail and metadata, which leaves its full
      // image to the second step below.
      options->fPreviewTypes = kQVPreviewThumbnail;
      options->fMetaDataOnly = 1;
      options->fDataSourceType = 1;
      CImageDoc* read = nullptr;
      err = makernote::PreviewReadOutcome(extractJpgFromRaw(fStream, first, options.get(), &read));
      QVRef<CImageDoc> jpeg(read);
      if (!err && jpeg && jpeg->GetThumbnail()) {
        logLine(1, "found thumbnail in JpgFromRaw IFD0. Size: %dx%d\n", QVImageGetWidth(jpeg->GetThumbnail()),
                QVImageGetHeight(jpeg->GetThumbnail()));
        // Passing !combined tells storePreview whether the orientation was merged above. The flag
        // and the orientation now in the metadata belong together, so change neither alone.
        err = storePreview(doc.get(), jpeg->GetThumbnail(), !combined, true);
      }
      if (err) return fail(err);
    }
    // Checked again because the thumbnail just stored may already satisfy the request, in which
    // case the full JPEG need not be decoded.
    if (!isExtractionSatisfied(doc.get())) {
      QVImageRef image = nullptr;
      QVColorProfileRef profile = nullptr;
      MetaData* jpegMeta = nullptr;
      err = makernote::PreviewReadOutcome(extractJpgFromRaw(fStream, first, &image, &profile, &jpegMeta));
      QVRef<MetaData> heldMeta(jpegMeta);
      if (!err && image) {
        if (jpegMeta) jpegMeta->CopyGPS(metans::kGPS, metaData);
        logLine(1, "found preview in JpgFromRaw IFD0. Size: %dx%d\n", QVImageGetWidth(image), QVImageGetHeight(image));
        // The profile follows the file name, not the one returned with the JPEG. By the camera
        // naming convention a leading underscore marks Adobe RGB: "_1000123.RW2" gets that profile
        // and "P1000123.RW2" gets sRGB.
        makernote::StoreStandardProfile(doc.get(), metaData,
                                        makernote::NameBeginsWithUnderscore(fName) ? kQVColorProfileStandardAdobeRGB1998
                                                                                   : kQVColorProfileStandardSRGB);
        err = storePreview(doc.get(), image, !combined, true);
      }
      // Image and profile are released before the error is looked at, so a failed store does not
      // leak them.
      if (image) QVImageRelease(image);
      if (profile) QVColorProfileRelease(profile);
      if (err) return fail(err);
    }
    // The combined orientation served just to turn the previews. The shown value is put back, so
    // the metadata handed out describes the picture and not the turning of its previews.
    if (saved != 0)
      metaData->SetOrientation(saved);
    else if (camera != 0)
      metaData->SetOrientation(camera);
  }
  if (logs(2)) {
    CFStringRef make = metaData->GetLensMakeCopy(), model = metaData->GetLensModelCopy();
    logLine(2, "Panasonic RAW:\nModel: %s\nLens Make: %s\nLens Model: %s\n\n", cameraModel.c_str(),
            makernote::Utf8(make).c_str(), makernote::Utf8(model).c_str());
    // The Copy getters return owned references that may be null, and CFRelease must not be given
    // null.
    if (make) CFRelease(make);
    if (model) CFRelease(model);
  }
  *outDoc = doc.Detach();
  return 0;
}
