// The metadata steps of the format base: sidecar read, reconcile, and metadata brought in
// line with a document before it is written.
#include <cerrno>

#include "CImageDoc.h"
#include "CImageFormat.h"
#include "MetaData.h"
#include "QVColorProfile.h"
#include "QVImageFormatOptions.h"
#include "QVLog.h"
#include "QVMetaDataSidecar.h"
#include "QVUtilsValues.h"

namespace {
// Keeps a document's metadata and its image in agreement. After a read, the sidecar is read into
// the metadata and then reconciled. Before a write, the document's own colour space, size, density
// and depth replace the stored values. In these three steps a document without metadata counts as
// success, so callers need no check first.
constexpr QVMetaDataNameSpace kGlobalSpace = kQVMetaDataNameSpaceGlobal;
}

bool CImageFormat::OrientDimensions(CImageDoc* doc, int32_t orientation) {
  if (!doc || !OrientationSwapsSides(orientation)) return false;
  MetaData* meta = doc->GetMetaData();
  _QVSize size{0, 0};
  // Only a stored size wider than tall is swapped: 4000 x 3000 becomes 3000 x 4000, and a second
  // call then finds it upright and returns false.
  if (!meta || !meta->GetDimensions(&size) || size.width <= size.height) return false;
  meta->SetDimensions(_QVSize{size.height, size.width});
  return true;
}

int CImageFormat::ReadSidecarFile(CFURLRef url, CImageDoc* doc) {
  if (!doc || !doc->GetMetaData() || !url) return kQVResultOK;
  bool found = false;
  int err = QVMetaDataReadXMPSidecarForImage(reinterpret_cast<QVMetaDataRef>(doc->GetMetaData()), url, 0, &found);
  // Most images have no sidecar: that is nothing to read, not a failure.
  return err == ENOENT ? kQVResultOK : err;
}

// The error is logged and also returned, so the caller decides: the PNG reader stops on it, the
// PSD reader goes on.
int CImageFormat::ReconcileMetaData(CImageDoc* doc) {
  if (!doc || !doc->GetMetaData()) return kQVResultOK;
  int err = doc->GetMetaData()->Reconcile();
  if (err) QVLogUTF8("Reconcile of meta data failed: %d.\n", err);
  return err;
}

// Changes the document's own metadata, not a copy. A density unit outside 0 to 2 is refused only
// after orientation, colour space and dimensions are set, so those changes remain on failure.
int CImageFormat::SyncMetaDataForWrite(CImageDoc* doc, bool resetOrientation) {
  if (!doc || !doc->GetMetaData()) return kQVResultOK;
  MetaData* meta = doc->GetMetaData();
  MetaDataModel* model = meta->GetModel();
  if (resetOrientation) meta->SetOrientation(1);

  QVColorProfileRef profile = doc->GetColorProfile();
  // A missing or invalid profile is recorded as sRGB.
  const int32_t colorSpace = profile && QVColorProfileIsValid(profile)
                                 ? static_cast<int32_t>(QVColorProfileGetStandard(profile))
                                 : static_cast<int32_t>(kQVProfileSRGB);
  model->SetValueInt32(kGlobalSpace, CFSTR("ColorSpace"), colorSpace);

  meta->SetDimensions(_QVSize{doc->GetWidth(), doc->GetHeight()});

  // Only the units "none", per inch and per centimetre are stored.
  if (doc->fDensityUnit < 0 || doc->fDensityUnit > 2) return kQVResultBadParam;
  model->SetValueInt32(kGlobalSpace, CFSTR("ResolutionUnit"), doc->fDensityUnit);

  model->SetValueRational(kGlobalSpace, CFSTR("XResolution"),
                          QVUtilsFloatToRational(static_cast<float>(doc->fDensityX)));
  model->SetValueRational(kGlobalSpace, CFSTR("YResolution"),
                          QVUtilsFloatToRational(static_cast<float>(doc->fDensityY)));
  meta->SetBitsPerSample(doc->GetOriginalDepth());
  return kQVResultOK;
}
