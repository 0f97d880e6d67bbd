// GoPro raw files: a TIFF structure read for its metadata only, whatever kinds are wanted.
#include "CImagePreviewExtractorGoPro.h"

#include "CImageDoc.h"
#include "MakerExtractorSupport.h"
#include "MetaData.h"
#include "MetaDataNameSpaces.h"
#include "QVLog.h"
#include "TiffMetaDataUtils.h"

namespace {

constexpr int32_t kGoProModeRGB = 2;

const PreviewExtractorRegistration kGoProRegistered("gpr", []() -> CImagePreviewExtractor* {
  return new CImagePreviewExtractorGoPro();
});

int GoProFailed(int err) {
  makernote::LogUnlessCancelled(err);
  return err;
}

}  // namespace

CImagePreviewExtractorGoPro::CImagePreviewExtractorGoPro() { setLogPrefix("GoPro extractor: "); }

int CImagePreviewExtractorGoPro::extract(CImageDoc** outDoc) {
  *outDoc = nullptr;
  QVRef<TiffDoc> tiff(new TiffDoc);
  tiff->SetStream(fStream);
  tiff->SetTagBehaviors(GetGoProCustomTagBehaviors());
  int err = tiff->Read();
  if (err) return GoProFailed(err);
  QVRef<CImageDoc> doc(new CImageDoc);
  doc->SetImageMode(kGoProModeRGB, 8);
  MetaData* metaData = getOrCreateMetaData();
  if (!metaData) return kQVResultNotCreated;
  doc->SetMetaData(metaData);
  logLine(2, "found %d IFD's\n", int(tiff->GetIFDCount()));
  TiffIFD* first = tiff->GetIFD(0);
  if (!first) {
    *outDoc = doc.Detach();
    return 0;
  }
  // Every failure from here on releases the document.
  if (TiffIFDEntry* e = first->GetEntry(kTiffTagExifIFD); e && e->GetIFD()) {
    if ((err = TiffMetaDataUtils::LoadIFD(metaData->GetModel(), e->GetIFD(), metans::kEXIF))) return GoProFailed(err);
    logLine(2, "found EXIF in IFD0.\n");
    if ((err = setColorProfileFromExif(metaData, doc.get()))) return GoProFailed(err);
  }
  if (TiffIFDEntry* xmp = first->GetEntry(kTiffTagXML)) {
    if ((err = readXMP(metaData, xmp))) return GoProFailed(err);
  }
  setDirectoryName("IFD0");
  if ((err = extractRawCompositeMetaData(first, doc.get()))) return GoProFailed(err);
  if (int gps = extractRawGPSCoordinates(first, metaData)) makernote::LogUnlessCancelled(gps);
  if ((err = metaData->Reconcile())) return GoProFailed(err);
  *outDoc = doc.Detach();
  return 0;
}
