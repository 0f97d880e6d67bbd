// Canon CR2: the TIFF container's first directory, the EXIF directory and the maker note, the
// embedded XMP packet, and the previews of IFD1 (small) and IFD0 (strip).
#include "CImagePreviewExtractorCanonCR2.h"

#include <string>

#include "CImageDoc.h"
#include "CanonMakerNote.h"
#include "MakerExtractorSupport.h"
#include "MakerNoteSupport.h"
#include "MetaData.h"
#include "MetaDataModel.h"
#include "MetaDataNameSpaces.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "TiffMetaDataUtils.h"

namespace {

// Reads a CR2 as a TIFF document and fills one metadata object from it before a preview is
// decoded. IFD0 comes first, then its EXIF directory and the maker note, which is read with the
// camera model found in IFD0, then XMP and GPS, and Reconcile closes that half. The previews
// follow because storePreview turns an image for the orientation the metadata holds by then. A
// maker note or XMP packet that cannot be read is logged and passed over; an error from the TIFF
// read, IFD0, the EXIF directory, Reconcile or a preview ends the extraction with no document.
constexpr int32_t kCanonModeRGB = 2;

// The constructor enters the factory during static initialisation. The lambda captures nothing,
// which lets it convert to the plain function pointer the registration takes.
const PreviewExtractorRegistration kCanonCR2Registered("cr2", []() -> CImagePreviewExtractor* {
  return new CImagePreviewExtractorCanonCR2();
});

}  // namespace

CImagePreviewExtractorCanonCR2::CImagePreviewExtractorCanonCR2() { setLogPrefix("Canon extractor: "); }

// An orientation in the options wins over the camera's, with 0 standing for not given. Under 6,
// 6000 x 4000 becomes 4000 x 6000, while 4000 x 6000 stays, so a size already turned is not turned
// back.
void CImagePreviewExtractorCanonCR2::adjustDimensions(MetaData* metaData, _QVSize* outSize) const {
  *outSize = {0, 0};
  QVMetaDataOrientation orientation = fOptions ? fOptions->fOrientation : 0;
  if (orientation == 0) metaData->GetCameraOrientation(&orientation);
  if (!metaData->GetDimensions(outSize)) return;
  if ((orientation == 6 || orientation == 8) && outSize->height < outSize->width)
    *outSize = {outSize->height, outSize->width};
}

int CImagePreviewExtractorCanonCR2::extract(CImageDoc** outDoc) {
  *outDoc = nullptr;
  QVRef<TiffDoc> tiff(new TiffDoc);
  tiff->SetStream(fStream);
  tiff->SetTagBehaviors(canon::getCanonTagBehaviors());
  int err = tiff->Read();
  if (err) {
    makernote::LogUnlessCancelled(err);
    return err;
  }
  // This reference releases the document on each early return; only Detach at the end passes it on
  // to the caller.
  QVRef<CImageDoc> doc(new CImageDoc);
  doc->SetImageMode(kCanonModeRGB, 8);
  MetaData* metaData = getOrCreateMetaData();
  if (!metaData) return kQVResultNotCreated;
  doc->SetMetaData(metaData);
  logLine(2, "found %d IFD's\n", int(tiff->GetIFDCount()));
  auto fail = [](int code) {
    makernote::LogUnlessCancelled(code);
    return code;
  };
  TiffIFD* first = tiff->GetIFD(0);
  std::string cameraModel;
  if (first) {
    setDirectoryName("IFD0");
    if ((err = extractRawCompositeMetaData(first, doc.get()))) return fail(err);
    // The container's own size is the raw data's, not the picture's.
    metaData->GetModel()->RemoveEntry(metans::kGlobal, kQVMetaDataImageLength);
    metaData->GetModel()->RemoveEntry(metans::kGlobal, kQVMetaDataImageWidth);
    CFStringRef model = metaData->GetModelCopy();
    cameraModel = makernote::Utf8(model);
    if (model) CFRelease(model);
    if (TiffIFDEntry* e = first->GetEntry(kTiffTagExifIFD); e && e->GetIFD()) {
      if ((err = TiffMetaDataUtils::LoadIFD(metaData->GetModel(), e->GetIFD(), metans::kEXIF))) return fail(err);
      logLine(2, "found EXIF in IFD0\n");
      // Runs before the previews, so a profile set here keeps the strip's own profile out further
      // down.
      setColorProfileFromExif(metaData, doc.get());
      CanonMakerNote note;
      const int noteErr = canon::extractMakerNote(cameraModel, fStream, e->GetIFD(), &note);
      if (noteErr) {
        logLine(1, "maker note not read (%d)\n", noteErr);
      } else {
        if (note.focusDistance > 0) metaData->SetFocusDistance(note.focusDistance);
        makernote::SetMetaText(metaData, &MetaData::SetLensMake, note.lensMake);
        makernote::SetMetaText(metaData, &MetaData::SetLensModel, note.lensModel);
        // Fetched only to learn whether a serial number exists; the maker note's number fills a
        // gap and does not replace one.
        CFStringRef serial = metaData->GetCameraSerialNumberCopy();
        if (serial) {
          CFRelease(serial);
        } else if (note.serialNumber != 0) {
          makernote::SetMetaText(metaData, &MetaData::SetCameraSerialNumber, std::to_string(note.serialNumber));
        }
        QVMetaDataOrientation camera = 0;
        // An orientation already in the metadata stays; the maker note's is the fallback.
        if (note.cameraOrientation != 0 && !metaData->GetCameraOrientation(&camera))
          metaData->SetCameraOrientation(note.cameraOrientation);
      }
    }
  }
  _QVSize adjusted{0, 0};
  // Taken before the XMP packet is read, so it can be compared with the size that packet leaves
  // behind.
  adjustDimensions(metaData, &adjusted);
  if (first) {
    if (TiffIFDEntry* xmp = first->GetEntry(kTiffTagXML)) {
      if (int xmpErr = readXMP(metaData, xmp)) {
        CFStringRef name = fName ? fName : CFSTR("");
        logLine(1, "Failed to parse embedded xmp for %s (error: %d).\n", makernote::Utf8(name).c_str(), xmpErr);
      }
    }
  }
  _QVSize current{0, 0};
  metaData->GetDimensions(&current);
  // Both sides must grow: 6000 x 4000 replaces 3000 x 2000, but a turned 4000 x 6000 does not
  // replace 6000 x 4000, because its width is smaller.
  if (adjusted.width > 0 && adjusted.height > 0 && adjusted.width > current.width && adjusted.height > current.height)
    metaData->SetDimensions(adjusted);
  if (first) extractGPS(first, metaData);
  if ((err = metaData->Reconcile())) return fail(err);
  // Must be in place before the first storePreview, which turns the image by it.
  if (fOptions && fOptions->fOrientation != 0) metaData->SetOrientation(fOptions->fOrientation);
  debugLogGps("Canon", 0, metaData);

  canon::completeLensMake(metaData, cameraModel, canon::canonFixedLensSubstitution);

  // Previews while the request is not met: the small JPEG of IFD1, then IFD0's strip.
  TiffIFD* second = tiff->GetIFD(1);
  if (!isExtractionSatisfied(doc.get()) && second && getThumbnail()) {
    setDirectoryName("IFD1");
    QVImageRef image = nullptr;
    QVColorProfileRef profile = nullptr;
    err = makernote::PreviewReadOutcome(checkForOldStylePreview(fStream, second, 0, &image, &profile));
    if (!err && image) {
      logLine(2, "found small preview in IFD1. Size: %dx%d\n", QVImageGetWidth(image), QVImageGetHeight(image));
      err = storePreview(doc.get(), image, false, true);
    }
    // Released ahead of the error check, so a failed store leaks neither reference.
    if (image) QVImageRelease(image);
    if (profile) QVColorProfileRelease(profile);
    if (err) return fail(err);
  }
  // Asked again because the small preview may already have met the request.
  if (!isExtractionSatisfied(doc.get()) && first) {
    setDirectoryName("IFD0");
    QVImageRef image = nullptr;
    QVColorProfileRef profile = nullptr;
    err = makernote::PreviewReadOutcome(checkForNewStylePreview(fStream, first, &image, &profile));
    if (!err && image) {
      logLine(2, "found preview in IFD %d. Size: %dx%d\n", 0, QVImageGetWidth(image), QVImageGetHeight(image));
      err = storePreview(doc.get(), image, false, true);
      if (!err && profile && !doc->GetColorProfile()) doc->SetColorProfile(profile);
    }
    if (image) QVImageRelease(image);
    if (profile) QVColorProfileRelease(profile);
    if (err) return fail(err);
  }
  if (logs(2)) {
    CFStringRef make = metaData->GetLensMakeCopy(), model = metaData->GetLensModelCopy();
    logLine(2, "Canon RAW:\nModel: %s\nLens Make: %s\nLens Model: %s\n\n", cameraModel.c_str(),
            makernote::Utf8(make).c_str(), makernote::Utf8(model).c_str());
    if (make) CFRelease(make);
    if (model) CFRelease(model);
  }
  *outDoc = doc.Detach();
  return 0;
}
