// Shared steps of the makers' raw extractors.
#include "MakerExtractorSupport.h"

#include "DocHandles.h"
#include "MakerNoteSupport.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "TiffMetaDataUtils.h"

namespace makernote {

void SetMetaText(MetaData* metaData, void (MetaData::*set)(CFStringRef), const std::string& text) {
  if (CFStringRef value = CreateString(text)) {
    (metaData->*set)(value);
    CFRelease(value);
  }
}

void StoreStandardProfile(CImageDoc* doc, MetaData* metaData, QVColorProfileStandardProfile code) {
  if (QVColorProfileRef profile = QVColorProfileCreateStandard(code)) {
    doc->SetColorProfile(profile);
    QVColorProfileRelease(profile);
  }
  QVMetaDataSetColorSpace(Ref(metaData), int32_t(code));
}

bool NameBeginsWithUnderscore(CFStringRef name) {
  return name && CFStringGetLength(name) > 0 && CFStringGetCharacterAtIndex(name, 0) == '_';
}

void LogUnlessCancelled(int err) {
  if (err && err != kQVResultCancelled) QV_LOG_EVENT(err);
}

int BeginTiffExtraction(CImagePreviewExtractor* extractor, const TiffBehaviorList& rows, bool lenient,
                        QVRef<TiffDoc>* outTiff, QVRef<CImageDoc>* outDoc, MetaData** outMetaData,
                        bool logReadFailure) {
  *outMetaData = nullptr;
  QVRef<TiffDoc> tiff(new TiffDoc);
  tiff->SetStream(extractor->getStream());
  tiff->SetTagBehaviors(rows);
  tiff->SetLenient(lenient);
  if (int err = tiff->Read()) return logReadFailure ? LoggedFailure(err) : err;
  QVRef<CImageDoc> doc(new CImageDoc);
  doc->SetImageMode(kQVColorSpaceRGB, 8);
  MetaData* metaData = extractor->getOrCreateMetaData();
  if (!metaData) return kQVResultNotCreated;
  doc->SetMetaData(metaData);
  extractor->logLine(2, "found %d IFD's\n", int(tiff->GetIFDCount()));
  *outTiff = std::move(tiff);
  *outDoc = std::move(doc);
  *outMetaData = metaData;
  return 0;
}

int LoadFirstExif(CImagePreviewExtractor* extractor, TiffIFD* first, MetaData* metaData, TiffIFD** outExif) {
  *outExif = nullptr;
  TiffIFDEntry* entry = first ? first->GetEntry(kTiffTagExifIFD) : nullptr;
  if (!entry || !entry->GetIFD()) return 0;
  if (int err = TiffMetaDataUtils::LoadIFD(metaData->GetModel(), entry->GetIFD(), kQVMetaDataNameSpaceEXIF)) return err;
  extractor->logLine(2, "found EXIF in IFD0.\n");
  *outExif = entry->GetIFD();
  return 0;
}

int LoggedFailure(int err) {
  LogUnlessCancelled(err);
  return err;
}

int StoreOldStylePreview(CTiffBasedRawPreviewExtractor* extractor, CImageDoc* doc, TiffIFD* directory,
                         const char* label, int32_t level) {
  extractor->setDirectoryName(label);
  QVImageRef image = nullptr;
  QVColorProfileRef profile = nullptr;
  int rc =
      PreviewReadOutcome(extractor->checkForOldStylePreview(extractor->getStream(), directory, 0, &image, &profile));
  if (rc == 0 && image) {
    extractor->logLine(level, "found preview in %s. Size: %dx%d\n", label, QVImageGetWidth(image),
                       QVImageGetHeight(image));
    rc = extractor->storePreview(doc, image, false, true);
  }
  if (image) QVImageRelease(image);
  if (profile) QVColorProfileRelease(profile);
  return rc;
}

int PreviewReadOutcome(int rc) {
  if (rc == 0 || rc == kQVResultCancelled) return rc;
  QVLogUTF8("Raw preview not usable (%d); the extraction goes on\n", rc);
  return 0;
}

}  // namespace makernote
