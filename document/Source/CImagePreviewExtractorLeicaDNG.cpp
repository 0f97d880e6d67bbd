// The Leica DNG extractor: metadata of the first directory and the full-resolution
// sub-directories, then the first directory's preview or the largest one that serves.
#include "CImagePreviewExtractorLeicaDNG.h"

#include <cstdio>

#include "CImageDoc.h"
#include "DocHandles.h"
#include "MetaData.h"
#include "MetaDataModel.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "TiffMetaDataUtils.h"

namespace {
constexpr int32_t kLeicaModeRGB = 2;
constexpr uint32_t kLeicaTagNewSubfileType = 254;

int LeicaLogged(int err) {
  if (err && err != kQVResultCancelled) QV_LOG_EVENT(err);
  return err;
}
}  // namespace

CImagePreviewExtractorLeicaDNG::CImagePreviewExtractorLeicaDNG() { setLogPrefix("DNG extractor: "); }

int CImagePreviewExtractorLeicaDNG::extract(CImageDoc** outDoc) {
  *outDoc = nullptr;
  // This extractor writes only its first-level lines whatever the image-format level says.
  setLogLevel(1);
  QVRef<CImageDoc> doc(new CImageDoc);
  doc->SetImageMode(kLeicaModeRGB, 8);
  QVRef<TiffDoc> tiff(new TiffDoc);
  tiff->SetStream(fStream);
  int err = tiff->Read();
  if (err) {
    *outDoc = doc.Detach();
    return LeicaLogged(err);
  }
  MetaData* metaData = getOrCreateMetaData();
  if (!metaData) {
    *outDoc = doc.Detach();
    return kQVResultNotCreated;
  }
  doc->SetMetaData(metaData);
  logLine(2, "found %d IFD's\n", int(tiff->GetIFDCount()));
  TiffIFD* first = tiff->GetIFD(0);
  auto handOut = [&](int code) {
    *outDoc = doc.Detach();
    return code;
  };
  if (!first) return handOut(LeicaLogged(kQVDocErrNoReaderOrDocument));

  bool exifColorSpace = false;
  if (TiffIFDEntry* e = first->GetEntry(kTiffTagExifIFD); e && e->GetIFD()) {
    if ((err = TiffMetaDataUtils::LoadIFD(metaData->GetModel(), e->GetIFD(), kQVMetaDataNameSpaceEXIF)))
      return handOut(err);
    logLine(2, "found EXIF in IFD0.\n");
    int32_t colorSpace = 0;
    if (metaData->GetModel()->GetValueInt32(kQVMetaDataNameSpaceEXIF, kQVMetaDataColorSpace, &colorSpace) &&
        colorSpace != 0) {
      const uint32_t code = TiffMetaDataUtils::ColorSpaceToProfile(uint32_t(colorSpace), e->GetIFD());
      QVMetaDataSetColorSpace(Ref(metaData), int32_t(code ? code : uint32_t(colorSpace)));
      if (QVColorProfileRef profile = code ? QVColorProfileCreateStandard(code) : nullptr) {
        doc->SetColorProfile(profile);
        QVColorProfileRelease(profile);
      }
      exifColorSpace = true;
    } else {
      setColorProfileFromExif(metaData, doc.get());
    }
  }
  setDirectoryName("IFD0");
  if ((err = extractRawCompositeMetaData(first, doc.get()))) return handOut(LeicaLogged(err));
  if (TiffIFDEntry* xmp = first->GetEntry(kTiffTagXML)) LeicaLogged(readXMP(metaData, xmp));

  const std::vector<QVRef<TiffIFD>> subs = first->GetSubIFDEntries();
  for (size_t i = subs.size(); i-- > 0;) {
    TiffIFDEntry* subfile = subs[i]->GetEntry(kLeicaTagNewSubfileType);
    if (!subfile || subfile->GetValueKind() != TiffIFDEntry::kInt || subfile->GetInt32() != 0) continue;
    if ((err = extractRawCompositeMetaData(subs[i].get(), doc.get()))) return handOut(LeicaLogged(err));
  }
  int pending = LeicaLogged(extractRawGPSCoordinates(first, metaData));
  if (fOptions && fOptions->fOrientation != 0) metaData->SetOrientation(fOptions->fOrientation);

  auto store = [&](QVImageRef image, QVColorProfileRef profile) {
    int rc = storePreview(doc.get(), image, false, true);
    if (rc == 0 && profile && !exifColorSpace) doc->SetColorProfile(profile);
    return LeicaLogged(rc);
  };
  if (!isExtractionSatisfied(doc.get())) {
    QVImageRef image = nullptr;
    QVColorProfileRef profile = nullptr;
    err = checkForNewStylePreview(fStream, first, &image, &profile);
    bool done = false;
    if (image) {
      const int32_t w = QVImageGetWidth(image), h = QVImageGetHeight(image);
      logLine(2, "found preview in SubIFD. Size: %dx%d\n", w, h);
      pending = store(image, profile);
      done = pending != 0 || shouldWeExtractThisPreview(w, h) || getThumbnail();
    }
    if (image) QVImageRelease(image);
    if (profile) QVColorProfileRelease(profile);
    char label[32];
    for (size_t i = subs.size(); !done && i-- > 0;) {
      std::snprintf(label, sizeof label, "SubIFD%zu", i);
      setDirectoryName(label);
      image = nullptr;
      profile = nullptr;
      checkForNewStylePreview(fStream, subs[i].get(), &image, &profile);
      if (image) {
        const int32_t w = QVImageGetWidth(image), h = QVImageGetHeight(image);
        logLine(2, "found preview in SubIFD %d. Size: %dx%d\n", int(i), w, h);
        if (shouldWeExtractThisPreview(w, h)) {
          pending = store(image, profile);
          done = true;
        }
      }
      if (image) QVImageRelease(image);
      if (profile) QVColorProfileRelease(profile);
    }
  }
  if (pending) return handOut(pending);
  return handOut(LeicaLogged(metaData->Reconcile()));
}
