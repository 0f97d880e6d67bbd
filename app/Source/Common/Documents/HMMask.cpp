// One mask of a layer.
#include "HMMask.h"

#include <atomic>

#include "HMLayersLog.h"
#include "QVGeometry.h"
#include "QVImageDataSource.h"
#include "QVLayer.h"
#include "QVPreviewMask.h"

namespace {
// Keeps a mask's pixels reachable from up to three places that have to agree: the image reference,
// the mip data source built over it and an optional core mask. initWithImage sets up the first
// two, setNativeMask attaches the third, and UpdateWithNewImage hands a replacement to whichever
// exist. MakeMutable goes the other way and takes the image back from the core mask. The mip calls
// pass to the data source and do nothing until there is one.
std::atomic<int> sMaskID{0};
}

// fetch_add returns the value before the addition, so the first mask gets id 1. The atomic counter
// keeps masks made on different threads from drawing the same number.
HMMask::HMMask() : fID(sMaskID.fetch_add(1) + 1) {}

HMMask::~HMMask() {
  if (fDataSource) fDataSource->Release();
  if (fMaskImage) QVImageRelease(fMaskImage);
  if (fNativeMask) QVMaskRelease(fNativeMask);
}

int HMMask::initWithImage(QVImageRef image, HMMaskType type, bool) {
  setMaskImage(image);
  fType = type;
  if (fDataSource) fDataSource->Release();
  fDataSource = new QVImageDataSource();
  const int err = fDataSource->initialize(kHMDataSourceTypeMask, nullptr, image);
  if (err != 0) HM_LAYERS_FAIL(err, "HMMask::initWithImage() ");
  return err;
}

int HMMask::initWithRect(const _QVRect& rect, int depth, HMMaskType type, bool flag) {
  QVImageRef image = nullptr;
  int err = QVImageCreateWithParams2(rect, depth, 1, kQVColorSpaceGray, 0, kQVImageDataSourceUnset, &image);
  // A create call that reports success but gives no image counts as a failure, so the fill never
  // receives null.
  if (err == 0 && !image) err = -1;
  if (err == 0) err = QVPreviewMaskFillMaskImage(image, 1.0f, flag);
  if (err == 0) err = initWithImage(image, type, false);
  // initWithImage has taken its own reference through setMaskImage, so the local one goes on
  // success and failure alike.
  if (image) QVImageRelease(image);
  if (err != 0) HM_LAYERS_FAIL(err, "HMMask::initWithRect() ");
  return err;
}

void HMMask::setMaskImage(QVImageRef image) {
  // Retain first: if the same image is set again, releasing it first could free it.
  if (image) QVImageRetain(image);
  if (fMaskImage) QVImageRelease(fMaskImage);
  fMaskImage = image;
}

void HMMask::setNativeMask(QVMaskRef mask) {
  if (mask) QVMaskRetain(mask);
  if (fNativeMask) QVMaskRelease(fNativeMask);
  fNativeMask = mask;
}

int HMMask::UpdateWithNewImage(QVImageRef image, const _QVRect& rect) {
  setMaskImage(image);
  if (fNativeMask) {
    QVMaskSetImage(fNativeMask, image);
    QVMaskSetBounds(fNativeMask, rect);
  }
  if (fDataSource) fDataSource->updateImage(image);
  return 0;
}

int HMMask::createCopy(HMMask*& copy) const {
  copy = nullptr;
  auto* made = new HMMask();
  QVImageRef image = nullptr;
  int err = QVImageCreateCopy(fMaskImage, &image);
  if (err == 0 && !image) err = -1;
  if (err == 0) {
    // The copy is marked grey before the data source is built over it.
    QVImageSetColorSpaceType(image, kQVColorSpaceGray);
    err = made->initWithImage(image, fType, false);
  }
  if (image) QVImageRelease(image);
  if (err != 0) {
    HM_LAYERS_FAIL(err, "HMMask::createCopy() ");
    // Gives up the half-built mask; copy was set to null at the top and stays so on failure.
    made->Release();
    return err;
  }
  copy = made;
  return 0;
}

int HMMask::MakeMutable() {
  if (!fNativeMask) return 0;
  const int err = QVMaskMakeMutable(fNativeMask);
  if (err != 0) return err;
  // The core mask may hold a different image after this call, so it is read again, and the mask
  // and level zero of the data source follow it.
  QVImageRef image = QVMaskGetImage(fNativeMask);
  setMaskImage(image);
  if (fDataSource) fDataSource->replaceLevelZeroImage(image);
  return 0;
}

void HMMask::MarkAllMipsForRebuild() {
  if (fDataSource) fDataSource->MarkAllMipsForRebuild();
}

void HMMask::RebuildRectInMips(const _QVRect& rect, const QVOrientation& orientation) {
  RebuildRectInMipsFromMip(rect, 0, orientation);
}

void HMMask::RebuildRectInMipsFromMip(const _QVRect& rect, int level, const QVOrientation& orientation) {
  if (fDataSource) fDataSource->RebuildRectInMipsFromMip(rect, level, orientation);
}
