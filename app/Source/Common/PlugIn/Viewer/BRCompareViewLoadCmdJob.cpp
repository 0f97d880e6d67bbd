// The compare build: the document's composite into an image data provider sized as the photo.
#include "BRCompareViewLoadCmdJob.h"

#include "HMImageDataProvider.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVLog.h"

// Turns a rendered document into a data provider and holds a reference to both until the job is
// destroyed. run calls the replaceable build, hands the result to setDocCtrlr and passes a failure
// code back to the load thread.
BRCompareViewLoadCmdJob::~BRCompareViewLoadCmdJob() {
  setDoc(nullptr);
  setDocCtrlr(nullptr);
}

void BRCompareViewLoadCmdJob::setDoc(QVDocRef doc) {
  // Retaining first keeps the document alive when the same one is set again.
  if (doc) QVDocRetain(doc);
  if (fDoc) QVDocRelease(fDoc);
  fDoc = doc;
}

void BRCompareViewLoadCmdJob::setDocCtrlr(QVCoreViewDataProvider* provider) {
  if (provider) provider->AddRef();
  if (fDocCtrlr) fDocCtrlr->Release();
  fDocCtrlr = provider;
}

int BRCompareViewLoadCmdJob::build(QVCoreViewDataProvider*& out) {
  out = nullptr;
  QVImageRef image = fDoc ? QVDocGetCompositeOrFirstLayerImage(fDoc) : nullptr;
  if (!image) return 1026;
  auto* provider = new HMImageDataProvider();
  provider->setImage(image);
  // A 1500 pixel wide render with a canvas width of 6000 reports 6000; each side falls back to the
  // picture's own on its own.
  const float w = canvasSize.width > 0 ? float(canvasSize.width) : float(QVImageGetWidth(image));
  const float h = canvasSize.height > 0 ? float(canvasSize.height) : float(QVImageGetHeight(image));
  provider->setOriginalRect(_QVRectF{0, 0, w, h});
  out = provider;
  return 0;
}

int BRCompareViewLoadCmdJob::run() {
  QVCoreViewDataProvider* built = nullptr;
  const int rc = build(built);
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  setDocCtrlr(built);
  // setDocCtrlr took its own reference, so the one from build is given back here.
  if (built) built->Release();
  return 0;
}
