// The view's enlargement: the photo handed to the preview worker, the region in view read back.
#include "GDViewTiles.h"

#include <algorithm>

#include "GDResizeBroadcaster.h"
#include "GDResizeMgr.h"
#include "HMImageDataProvider.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"

GDViewTiles::GDViewTiles(QObject* parent) : QObject(parent), fBroadcaster(new GDResizeBroadcaster()) {
  fBroadcaster->addListener(this);
  fMgr = new GDResizeMgr(fBroadcaster);
}

GDViewTiles::~GDViewTiles() {
  // The worker stops before the listener goes.
  fBroadcaster->removeListener(this);
  fMgr->Release();
  fBroadcaster->Release();
  if (fInput) QVImageRelease(fInput);
}

void GDViewTiles::tileDidChangeAsync() {
  // On the worker, under the broadcaster's lock: only posted (by name).
  QMetaObject::invokeMethod(this, "changed", Qt::QueuedConnection);
}

QVImageRef GDViewTiles::createInput(const QImage& photo) {
  if (photo.isNull()) return nullptr;
  // The enlarger works on 16-bit samples.
  QVImageRef eight = HMImageDataProvider::createImageFromPicture(photo);
  if (!eight) return nullptr;
  QVImageRef input = nullptr;
  if (int err = QVImageConvertToDepth(eight, 16, &input)) {
    QV_LOG_EVENT(err);
    input = nullptr;
  }
  QVImageRelease(eight);
  return input;
}

void GDViewTiles::setInput(QVImageRef input) {
  if (input) QVImageRetain(input);
  if (fInput) QVImageRelease(fInput);
  fInput = input;
  fSharp = fInView = 0;
}

void GDViewTiles::idle() {
  fSharp = fInView = 0;
  fMgr->clearReqestedTiles();
}

int GDViewTiles::generation() const { return fMgr->generation(); }

QImage GDViewTiles::region(const GDAlgorithmSettings& settings, double scale, const QRect& outputRegion) {
  fSharp = fInView = 0;
  if (!fInput || !(scale > 0)) return {};
  QVImageRef output = nullptr;
  int32_t taken = 0;
  if (fMgr->resizedCopy(settings, scale, fInput, QRectF(outputRegion), &output, &taken) != 0 || !output) {
    // The quick enlargement comes with the first tile.
    if (output) QVImageRelease(output);
    return {};
  }
  const _QVRect whole = QVImageGetBounds(output);
  const QRect shown = outputRegion.intersected(QRect(whole.x, whole.y, whole.width, whole.height));
  QImage picture;
  if (!shown.isEmpty()) {
    fInView = int(GDResizeMgr::tilesInRect(QRectF(shown)).size());
    fSharp = int(fMgr->doneIn(QRectF(shown)));
    // The region copied out of the output, then made a picture.
    _QVImageCreateParams params{};
    QVImageRef part = nullptr;
    const _QVRect to{0, 0, shown.width(), shown.height()};
    if (QVImageGetCreateParams(output, &params) == 0) {
      params.bounds = to;
      params.dataSourceType = kQVImageDataSourceMemory;
      if (QVImageCreateWithParams3(&params, &part) == 0 && part &&
          QVImageBlit2(output, _QVRect{shown.x(), shown.y(), shown.width(), shown.height()}, part, to, 1, nullptr) ==
              0)
        QVPreviewSvc::pictureOfImage(part, &picture);
    }
    if (part) QVImageRelease(part);
  }
  QVImageRelease(output);
  return picture;
}
