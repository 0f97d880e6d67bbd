// GoPro raw files: a TIFF structure read for its metadata only, whatever kinds are wanted.
#include "CImagePreviewExtractorGoPro.h"

#include "CImageDoc.h"
#include "MakerExtractorSupport.h"
#include "MetaData.h"
#include "MetaDataNameSpaces.h"
#include "QVLog.h"
#include "TiffMetaDataUtils.h"

namespace {

const PreviewExtractorRegistration kGoProRegistered("gpr", []() -> CImagePreviewExtractor* {
  return new CImagePreviewExtractorGoPro();
});

}  // namespace

CImagePreviewExtractorGoPro::CImagePreviewExtractorGoPro() { setLogPrefix("GoPro extractor: "); }

int CImagePreviewExtractorGoPro::extract(CImageDoc** outDoc) {
  *outDoc = nullptr;
  QVRef<TiffDoc> tiff;
  QVRef<CImageDoc> doc;
  MetaData* metaData = nullptr;
  int err = makernote::BeginTiffExtraction(this, GetGoProCustomTagBehaviors(), false, &tiff, &doc, &metaData);
  if (err) return err;
  TiffIFD* first = tiff->GetIFD(0);
  if (!first) {
    *outDoc = doc.Detach();
    return 0;
  }
  // Every failure from here on releases the document.
  TiffIFD* exif = nullptr;
  if ((err = makernote::LoadFirstExif(this, first, metaData, &exif))) return makernote::LoggedFailure(err);
  if (exif) {
    if ((err = setColorProfileFromExif(metaData, doc.get()))) return makernote::LoggedFailure(err);
  }
  if (TiffIFDEntry* xmp = first->GetEntry(kTiffTagXML)) {
    if ((err = readXMP(metaData, xmp))) return makernote::LoggedFailure(err);
  }
  setDirectoryName("IFD0");
  if ((err = extractRawCompositeMetaData(first, doc.get()))) return makernote::LoggedFailure(err);
  if (int gps = extractRawGPSCoordinates(first, metaData)) makernote::LogUnlessCancelled(gps);
  if ((err = metaData->Reconcile())) return makernote::LoggedFailure(err);
  *outDoc = doc.Detach();
  return 0;
}
