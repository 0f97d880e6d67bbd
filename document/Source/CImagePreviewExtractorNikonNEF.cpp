// Nikon NEF: directories, EXIF, XMP, the maker note's lens and shot fields, then the previews.
#include "CImagePreviewExtractorNikonNEF.h"

#include <cstdio>

#include "CImageDoc.h"
#include "MakerExtractorSupport.h"
#include "MakerNoteSupport.h"
#include "MetaData.h"
#include "MetaDataModel.h"
#include "MetaDataNameSpaces.h"
#include "QVDocumentTypes.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "TiffMetaDataUtils.h"

namespace {

constexpr int32_t kNikonModeRGB = 2;

// This object's constructor runs during static initialisation and registers the factory under
// "nef"; each call of the factory makes a new extractor.
const PreviewExtractorRegistration kNikonNEFRegistered("nef", []() -> CImagePreviewExtractor* {
  return new CImagePreviewExtractorNikonNEF();
});

}  // namespace

CImagePreviewExtractorNikonNEF::CImagePreviewExtractorNikonNEF() { setLogPrefix("Nikon extractor: "); }

// A missing EXIF directory or tag, or a zero offset or size, gives 0 and leaves *note as it was.
// The caller therefore passes in a fresh record and cannot tell these cases from a note that was
// read.
int CImagePreviewExtractorNikonNEF::extractMakerNotePreview(const std::string& cameraModel, QVStreamRef stream,
                                                            TiffIFD* exifDirectory, NikonMakerNote* note) {
  TiffIFDEntry* entry = exifDirectory ? exifDirectory->GetEntry(kTiffTagMakerNote) : nullptr;
  uint64_t offset = 0, size = 0;
  if (!entry || !entry->GetBinary(&offset, &size) || offset == 0 || size == 0) return 0;
  logLine(2, "found a preview in the maker note: %d bytes.\n", int(size));
  return nikon::parseNikonMakerNote(cameraModel, stream, offset, size, note);
}

// Metadata comes first, then the previews in the order IFD0, maker note, SubIFDs, each step
// skipped once the request is satisfied. *outDoc stays null on every error and receives the
// document at the very end.
int CImagePreviewExtractorNikonNEF::extract(CImageDoc** outDoc) {
  *outDoc = nullptr;
  QVRef<TiffDoc> tiff(new TiffDoc);
  tiff->SetStream(fStream);
  tiff->SetTagBehaviors(nikon::getNikonTagBehaviors());
  int err = tiff->Read();
  if (err) return err;
  QVRef<CImageDoc> doc(new CImageDoc);
  doc->SetImageMode(kNikonModeRGB, 8);
  MetaData* metaData = getOrCreateMetaData();
  if (!metaData) return kQVResultNotCreated;
  doc->SetMetaData(metaData);
  logLine(2, "found %d IFD's\n", int(tiff->GetIFDCount()));
  TiffIFD* first = tiff->GetIFD(0);
  if (!first) return kQVDocErrNoReaderOrDocument;
  auto fail = [](int code) {
    makernote::LogUnlessCancelled(code);
    return code;
  };
  TiffIFD* exif = nullptr;
  if (TiffIFDEntry* e = first->GetEntry(kTiffTagExifIFD)) exif = e->GetIFD();
  if (exif) {
    if ((err = TiffMetaDataUtils::LoadIFD(metaData->GetModel(), exif, metans::kEXIF))) return fail(err);
    logLine(2, "found EXIF in IFD0.\n");
  }
  if (TiffIFDEntry* xmp = first->GetEntry(kTiffTagXML)) {
    // A bad XMP packet is logged and passed over, while errors in the EXIF or directory metadata
    // end the extraction.
    if (int xmpErr = readXMP(metaData, xmp))
      logLine(1, "Failed to parse embedded xmp for %s (error: %d).\n", makernote::Utf8(fName).c_str(), xmpErr);
  }
  setDirectoryName("IFD0");
  if ((err = extractRawCompositeMetaData(first, doc.get()))) return fail(err);
  if ((err = metaData->Reconcile())) return fail(err);
  syncOrientation(metaData);
  // The copy belongs to this method, so it is released after the conversion; CFRelease must not be
  // given null.
  CFStringRef modelText = metaData->GetModelCopy();
  const std::string cameraModel = makernote::Utf8(modelText);
  if (modelText) CFRelease(modelText);

  const std::vector<QVRef<TiffIFD>> subs = first->GetSubIFDEntries();
  NikonMakerNote note;
  if (exif) {
    const int noteErr = extractMakerNotePreview(cameraModel, fStream, exif, &note);
    if (noteErr) {
      logLine(1, "maker note not read (%d)\n", noteErr);
      // A failed note does not end the extraction. The record is reset so that half-read values,
      // above all the preview's offset and length, do not reach the steps below.
      note = NikonMakerNote();
    } else {
      if (note.colorSpace != 0) {
        QVColorProfileStandardProfile code = QVColorProfileStandardProfile(note.colorSpace);
        // A file name that begins with an underscore replaces the note's colour space with Adobe
        // RGB, but just when the note names one: with 0 no profile is stored here.
        if (makernote::NameBeginsWithUnderscore(fName)) code = kQVColorProfileStandardAdobeRGB1998;
        makernote::StoreStandardProfile(doc.get(), metaData, code);
      }
      if (note.focusDistance > 0) metaData->SetFocusDistance(note.focusDistance);
      makernote::SetMetaText(metaData, &MetaData::SetLensModel, note.lensModel);
      std::string lensMake = note.lensMake;
      // A make given by the note wins. Otherwise it is derived from the model text: "AF-S Nikkor
      // 50mm" with an empty make gives "NIKON".
      if (lensMake.empty() &&
          (makernote::ContainsNoCase(note.lensModel, "NIKKOR") || makernote::ContainsNoCase(note.lensModel, "NIKON")))
        lensMake = "NIKON";
      makernote::SetMetaText(metaData, &MetaData::SetLensMake, lensMake);
      makernote::SetMetaText(metaData, &MetaData::SetCameraSerialNumber, note.serialNumber);
      if (note.iso != 0) metaData->SetISO(int32_t(note.iso));
      // Zero is a real white balance value here and a negative one means none, unlike ISO above,
      // where 0 means none.
      if (note.whiteBalance >= 0) metaData->SetWhiteBalance(uint16_t(note.whiteBalance));
      metaData->SetFlash(uint16_t(note.flash));
    }
    // SubIFD1 is read here, even after a failed note, because the preview loop below may stop
    // before it gets to index 1.
    if (subs.size() > 1) {
      setDirectoryName("SubIFD1");
      if ((err = extractRawCompositeMetaData(subs[1].get(), doc.get()))) return fail(err);
    }
  }
  extractGPS(first, metaData);

  // Stores one found image, logging its size under `label`.
  auto store = [&](QVImageRef image, const char* label) -> int {
    // No image is not an error: the search goes on with the next place.
    if (!image) return 0;
    logLine(2, "found preview in %s. Size: %dx%d\n", label, QVImageGetWidth(image), QVImageGetHeight(image));
    return storePreview(doc.get(), image, false, true);
  };
  // Takes over both references whatever the outcome, so the callers release nothing, even when the
  // read failed after setting one of them.
  auto take = [&](int readErr, QVImageRef image, QVColorProfileRef profile, const char* label) -> int {
    int rc = readErr ? readErr : store(image, label);
    if (image) QVImageRelease(image);
    if (profile) QVColorProfileRelease(profile);
    return rc;
  };
  if (!isExtractionSatisfied(doc.get()) && getThumbnail()) {
    setDirectoryName("IFD0");
    QVImageRef image = nullptr;
    QVColorProfileRef profile = nullptr;
    const int rc = makernote::PreviewReadOutcome(checkForNewStylePreview(fStream, first, &image, &profile));
    if ((err = take(rc, image, profile, "IFD0"))) return fail(err);
  }
  // noteCandidate stands last, so it is asked about a non-empty range alone; when it answers true,
  // the JPEG is not read here.
  if (!isExtractionSatisfied(doc.get()) && note.previewOffset != 0 && note.previewLength != 0 &&
      !noteCandidate("MakerNote", 0x0201, note.previewOffset, note.previewLength)) {
    QVImageRef image = nullptr;
    QVColorProfileRef profile = nullptr;
    const int rc = makernote::PreviewReadOutcome(
        extractJpegAtOffset(fStream, note.previewOffset, note.previewLength, &image, &profile));
    if ((err = take(rc, image, profile, "Maker note"))) return fail(err);
  }
  // The longest label is "SubIFD" with a 20-digit index and the terminator, 27 bytes, so it fits.
  char label[32];
  // The request is tested again before each pass, so directories after the one that satisfies it
  // are not read for metadata or GPS either.
  for (size_t i = 0; i < subs.size() && !isExtractionSatisfied(doc.get()); ++i) {
    std::snprintf(label, sizeof label, "SubIFD%zu", i);
    setDirectoryName(label);
    if ((err = extractRawCompositeMetaData(subs[i].get(), doc.get()))) return fail(err);
    extractGPS(subs[i].get(), metaData);
    debugLogGps("Nikon", int32_t(i), metaData);
    QVImageRef image = nullptr;
    QVColorProfileRef profile = nullptr;
    const int rc = makernote::PreviewReadOutcome(checkForOldStylePreview(fStream, subs[i].get(), 0, &image, &profile));
    if ((err = take(rc, image, profile, label))) return fail(err);
  }
  if (logs(2)) {
    CFStringRef make = metaData->GetLensMakeCopy(), model = metaData->GetLensModelCopy();
    logLine(2, "Nikon RAW:\nModel: %s\nLens Make: %s\nLens Model: %s\n\n", cameraModel.c_str(),
            makernote::Utf8(make).c_str(), makernote::Utf8(model).c_str());
    if (make) CFRelease(make);
    if (model) CFRelease(model);
  }
  *outDoc = doc.Detach();
  // Success does not mean that a preview was found: the document may hold metadata alone.
  return 0;
}
