// The document-size bundle node: its factory, copies, its settings in the bundle's settings
// dictionary and its host keys.
#include "GDStackBundleDocumentSize.h"

#include "GDResizeMgr.h"
#include "GDStackCtrlr.h"
#include "GDStackDocCtrlr.h"
#include "QVCoreFilterMgr.h"
#include "QVLog.h"
#include "QVUtilsDictionary.h"

// Carries a document-size record and the enlarged preview made from it. The record leaves through
// createOwnInfo and savePhotoShopInfo and comes in through readOwnInfo. For the preview,
// previewROIChanged passes the visible rectangle to requestNewImage, which queues tiles with a
// GDResizeMgr and keeps a reference to the picture made so far.
GDStackBundleDocumentSize::GDStackBundleDocumentSize(const QString& classID)
    : QVCoreStackBundle(classID, QVCoreFilterMgr::sharedInstance()->bundleDesc(classID)) {}

// If this drops the manager's last reference, its destructor waits for the worker thread to finish
// the tile in hand.
GDStackBundleDocumentSize::~GDStackBundleDocumentSize() {
  if (fPreviewMgr) fPreviewMgr->Release();
  if (fPreview) QVImageRelease(fPreview);
}

QVCoreStackNode* GDStackBundleDocumentSize::create(const QString& classID) {
  return new GDStackBundleDocumentSize(classID);
}

QVCoreStackBundle* GDStackBundleDocumentSize::createCopy() const { return new GDStackBundleDocumentSize(*this); }

CFDictionaryRef GDStackBundleDocumentSize::createOwnInfo() const { return fSize.createInfo(); }

int GDStackBundleDocumentSize::readOwnInfo(CFDictionaryRef own, bool apply) {
  // Without apply nothing is read or checked, and the record stays as it is.
  if (!apply) return 0;
  // Missing keys read as 0, as in every resize settings archive.
  CFDictionaryRef none = own ? nullptr
                             : CFDictionaryCreate(kCFAllocatorDefault, nullptr, nullptr, 0,
                                                  &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  const int err = fSize.loadInfo(own ? own : none);
  // CFRelease must not be given null, and the empty dictionary exists only when own was null.
  if (none) CFRelease(none);
  return err;
}

int GDStackBundleDocumentSize::savePhotoShopInfo(CFMutableDictionaryRef info) const {
  if (!info) return 1005;
  const GDBundleDocumentSize& b = fSize;
  const _QVRectF crop = b.cropRect();
  const GDAlgorithmSettings& a = b.algorithmSettings();
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("ResolutionPref"), b.docResolution());
  QVUtilsCFDictionarySetValueInt(info, CFSTR("DocResUnitsPref"), b.docDensityUnits() == kQVDensityPerInch ? 0 : 1);
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("WidthPref"), b.width(kDimPixels));
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("HeightPref"), b.height(kDimPixels));
  // A fixed 0 that goes with the width and height above, which are written in pixels whatever unit
  // the record shows.
  QVUtilsCFDictionarySetValueInt(info, CFSTR("UnitsPref"), 0);
  QVUtilsCFDictionarySetValueBool(info, CFSTR("ConstrainPref"), true);
  QVUtilsCFDictionarySetValueBool(info, CFSTR("LockCropPref"), false);
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("LeftUnscaledPref"), crop.x);
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("TopUnscaledPref"), crop.y);
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("WidthUnscaledPref"), crop.width);
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("HeightUnscaledPref"), crop.height);
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("CropAnglePref"), 0.0);
  // One factor serves both axes, in keeping with ConstrainPref.
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("WidthMagPref"), b.imageScaleFactor());
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("HeightMagPref"), b.imageScaleFactor());
  QVUtilsCFDictionarySetValueInt(info, CFSTR("Algorithm"), a.algorithm);
  // From 255 on these two keys are not written, and values the dictionary already holds for them
  // stay.
  if (a.algorithm < kGDAlgorithmAIFirst) {
    QVUtilsCFDictionarySetValueInt(info, CFSTR("BiasYPref"), a.biasY);
    QVUtilsCFDictionarySetValueInt(info, CFSTR("ThresholdPref"), a.threshold);
  }
  QVUtilsCFDictionarySetValueInt(info, CFSTR("Smoothness"), b.smoothness());
  return 0;
}

int GDStackBundleDocumentSize::requestNewImage(const QRectF& rect, bool& changed) {
  changed = false;
  const double scale = imageScaleFactor();
  // Written as a negated comparison so that a NaN scale is turned away too. The preview already
  // held is kept.
  if (fPaused || !(scale > 1.0)) return 0;
  auto* stack = dynamic_cast<GDStackCtrlr*>(stackCtrlr());
  QVImageRef base = stack ? stack->baseImage() : nullptr;
  if (!base) return 0;
  // Made on first use, so a node that is never enlarged starts no worker thread.
  if (!fPreviewMgr) {
    auto* doc = dynamic_cast<GDStackDocCtrlr*>(stack->docCtrlr());
    fPreviewMgr = new GDResizeMgr(doc ? doc->broadcaster() : nullptr);
  }
  QVImageRef image = nullptr;
  int32_t count = 0;
  const int err = fPreviewMgr->resizedCopy(fSize.algorithmSettings(), scale, base, rect, &image, &count);
  if (err) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  // The image comes with one reference, which is either kept in fPreview or released below. Tiles
  // are drawn into the same picture, so the pointer alone does not show progress: the same image
  // with a count of 4 after 3 is a change. A null image leaves the held preview in place.
  if (image && (count != fPreviewCount || image != fPreview)) {
    if (fPreview) QVImageRelease(fPreview);
    fPreview = image;
    fPreviewCount = count;
    changed = true;
  } else if (image) {
    QVImageRelease(image);
  }
  return 0;
}

int GDStackBundleDocumentSize::previewROIChanged(const QRectF& rect) {
  bool changed = false;
  const int err = requestNewImage(rect, changed);
  // Invalidated only on a change, so a request that brings nothing new causes no redraw.
  if (changed) invalidateEffectImage();
  return err;
}

void GDStackBundleDocumentSize::pausePreviewResizing() {
  if (fPaused) return;
  fPaused = true;
  // Only the queue is emptied: a job the worker has already taken runs to its end, and the waiting
  // tiles stay requested, so a later request can queue them again.
  if (fPreviewMgr) fPreviewMgr->clearReqestedTiles();
}
