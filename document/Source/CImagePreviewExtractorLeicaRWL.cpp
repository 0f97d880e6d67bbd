// Leica RWL: directories, EXIF, the ISO tag 0x0017, colour from the file name, then the JpgFromRaw
// preview of the first directory (already upright for the D-LUX (Typ 109)).
#include "CImagePreviewExtractorLeicaRWL.h"

#include "CImageDoc.h"
#include "MakerExtractorSupport.h"
#include "MakerNoteBlock.h"
#include "MakerNoteSupport.h"
#include "MetaData.h"
#include "MetaDataNameSpaces.h"
#include "QVLog.h"
#include "TiffMetaDataUtils.h"

namespace {

constexpr uint32_t kRwlTagISO = 0x0017;

const PreviewExtractorRegistration kLeicaRWLRegistered("rwl", []() -> CImagePreviewExtractor* {
  return new CImagePreviewExtractorLeicaRWL();
});

}  // namespace

CImagePreviewExtractorLeicaRWL::CImagePreviewExtractorLeicaRWL() { setLogPrefix("Leica extractor: "); }

TiffBehaviorList CImagePreviewExtractorLeicaRWL::GetLeicaTagBehaviors() {
  return {{0x2E, -1, kTiffBehaviorBinary}, {int32_t(kRwlTagISO), -1, kTiffBehaviorAsShort}};
}

int CImagePreviewExtractorLeicaRWL::extract(CImageDoc** outDoc) {
  *outDoc = nullptr;
  QVRef<TiffDoc> tiff;
  QVRef<CImageDoc> doc;
  MetaData* metaData = nullptr;
  int err = makernote::BeginTiffExtraction(this, GetLeicaTagBehaviors(), false, &tiff, &doc, &metaData);
  if (err) return err;
  // Every failure releases the document.
  TiffIFD* first = tiff->GetIFD(0);
  if (TiffIFDEntry* e = first ? first->GetEntry(kTiffTagExifIFD) : nullptr; e && e->GetIFD()) {
    if ((err = TiffMetaDataUtils::LoadIFD(metaData->GetModel(), e->GetIFD(), metans::kEXIF)))
      return makernote::LoggedFailure(err);
    logLine(1, "found EXIF in IFD0\n");
    const std::vector<QVRef<TiffIFD>> subs = first->GetSubIFDEntries();
    setDirectoryName("SubIFD0");
    if (!subs.empty() && (err = extractRawCompositeMetaData(subs[0].get(), doc.get())))
      return makernote::LoggedFailure(err);
  }
  uint32_t iso = 0;
  if (makernote::EntryFirstInt(first, kRwlTagISO, &iso)) metaData->SetISO(int32_t(iso));
  setDirectoryName("IFD0");
  if ((err = extractRawCompositeMetaData(first, doc.get()))) return err;
  if ((err = extractRawGPSCoordinates(first, metaData))) return err;
  if ((err = metaData->Reconcile())) return makernote::LoggedFailure(err);
  const bool forced = fOptions && fOptions->fOrientation != 0;
  if (forced) metaData->SetOrientation(fOptions->fOrientation);
  makernote::StoreStandardProfile(
      doc.get(), metaData,
      makernote::NameBeginsWithUnderscore(fName) ? kQVColorProfileStandardAdobeRGB1998 : kQVColorProfileStandardSRGB);
  if (isExtractionSatisfied(doc.get())) {
    *outDoc = doc.Detach();
    return 0;
  }
  QVImageRef image = nullptr;
  QVColorProfileRef profile = nullptr;
  err = makernote::PreviewReadOutcome(extractJpgFromRaw(fStream, first, &image, &profile));
  if (err == 0 && image) {
    logLine(1, "found preview in IFD0. Size: %dx%d\n", QVImageGetWidth(image), QVImageGetHeight(image));
    CFStringRef model = metaData->GetModelCopy();
    const bool upright = !forced && makernote::EqualsNoCase(makernote::Utf8(model), "D-LUX (Typ 109)");
    if (model) CFRelease(model);
    err = storePreview(doc.get(), image, upright, true);
  }
  if (image) QVImageRelease(image);
  if (profile) QVColorProfileRelease(profile);
  if (err) return makernote::LoggedFailure(err);
  *outDoc = doc.Detach();
  return 0;
}
