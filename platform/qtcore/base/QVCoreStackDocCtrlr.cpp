// The edit-stack document controller: its document slot.
#include "QVCoreStackDocCtrlr.h"

#include "QVDoc.h"

// Manages the controller's single counted document reference, given up here or when setDoc
// replaces it.
QVCoreStackDocCtrlr::~QVCoreStackDocCtrlr() {
  if (fDoc) QVDocRelease(fDoc);
  fDoc = nullptr;
}

void QVCoreStackDocCtrlr::setDoc(QVDocRef doc) {
  // Retaining first keeps the document alive when the same one is set again.
  if (doc) QVDocRetain(doc);
  if (fDoc) QVDocRelease(fDoc);
  fDoc = doc;
}

int QVCoreStackDocCtrlr::resolutionUnit() const {
  const int unit = fDoc ? QVDocGetDensityUnit(fDoc) : 0;
  // Any unit other than 2, including no document, reads as 1.
  return unit == 2 ? 2 : 1;
}
