// The metadata steps of the format base: sidecar read, reconcile, and metadata brought in
// line with a document before it is written.
#include "CImageDoc.h"
#include "CImageFormat.h"
#include "MetaData.h"

bool CImageFormat::OrientDimensions(CImageDoc* doc, int32_t orientation) {
  if (!doc || !OrientationSwapsSides(orientation) || !doc->GetMetaData()) return false;
  return false;
}

int CImageFormat::ReadSidecarFile(CFURLRef, CImageDoc* doc) {
  if (!doc || !doc->GetMetaData()) return kQVResultOK;
  return kQVResultOK;
}

int CImageFormat::ReconcileMetaData(CImageDoc* doc) {
  if (!doc || !doc->GetMetaData()) return kQVResultOK;
  return kQVResultOK;
}

int CImageFormat::SyncMetaDataForWrite(CImageDoc* doc, bool) {
  if (!doc || !doc->GetMetaData()) return kQVResultOK;
  return kQVResultOK;
}
