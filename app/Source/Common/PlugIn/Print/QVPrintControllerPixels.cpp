// Print pixels: the render requests of printing and preview, the full-size render of a photo,
// and the conversion from the working space to the printer's profile (or to sRGB).
#include <QColorSpace>
#include <QImage>

#include "HMExportParams2.h"
#include "HMExportRunner.h"
#include "HMExportSharpeningParams.h"
#include "HMExportSharpeningParamsStyleFactory.h"
#include "GDPhotoSettingsCache.h"
#include "GDStackDocBuilder.h"
#include "GDStackDocCtrlr.h"
#include "HMStackDocBuilder.h"
#include "PCStackDocCtrlr.h"
#include "QVColorProfile.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "QVPrintController.h"
#include "QVPrintViewItem.h"
#include "QVProcess.h"
#include "QVQtCF.h"

namespace {

// Profiles made here, released on every road out.
struct PrintProfileRef {
  // Must not be copied once it holds a profile: each copy would release the same reference.
  QVColorProfileRef profile = nullptr;
  ~PrintProfileRef() {
    if (profile) QVColorProfileRelease(profile);
  }
};

}  // namespace

// Any intent other than relative colorimetric is converted as perceptual.
QVColorProfileRenderIntent QVPrintController::printIntentProfile(QVPrintIntent intent) {
  return intent == kQVPrintIntentRelativeColorimetric ? kQVColorProfileRenderIntentRelative
                                                      : kQVColorProfileRenderIntentPerceptual;
}

// An empty name makes createPixelsWithPrinterProfileApplied convert to sRGB. The name is part of
// shownPictureTag while proofing, so a proof kept from another profile no longer matches and is
// made again at the next paint.
void QVPrintController::setPrintColorProfile(const QString& name) { fPrintColorProfileName = name; }

// The intent is in shownPictureTag too, so a change makes kept pictures that are not burned stale
// without touching the items.
void QVPrintController::setPrintIntent(QVPrintIntent intent) { fPrintIntent = intent; }

void QVPrintController::setDisplayProfile(const QString& name) { fDisplayProfileName = name; }

// Sets the defaults for printing and for display. renderWorkingPixels replaces the scale and drops
// the display profile afterwards, so of these values its renders keep the render ID.
void QVPrintController::createImageParams(QVCoreStackCreateImageParams& params) const {
  if (fPrinting) {
    params.setRenderID(QStringLiteral("print_printing"));
    params.setScale(1.0f);
    params.applyDisplayProfile = false;
    params.displayProfileName.clear();
  } else {
    params.setRenderID(QStringLiteral("print_display"));
    params.setScale(0.3f);
    params.applyDisplayProfile = true;
    params.displayProfileName = fDisplayProfileName;
  }
}

// The pixels must be in the working space, ProPhoto with gamma 2.2, since that is the source
// profile whatever they really hold. On success the caller owns out and releases it; on failure
// out is null.
int QVPrintController::createPixelsWithPrinterProfileApplied(QVImageRef pixels, QVImageRef& out) const {
  out = nullptr;
  if (!pixels) return 1005;
  PrintProfileRef target;
  if (!fPrintColorProfileName.isEmpty()) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(fPrintColorProfileName));
    if (int err = QVColorProfileCreateWithName(name.get(), &target.profile)) {
      if (err != 1007) QV_LOG_EVENT(err);
      return err;
    }
    // A name no installed profile has must not print silently in another space.
    if (!target.profile) {
      QV_LOG_EVENT(1002);
      return 1002;
    }
  } else {
    target.profile = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
    if (!target.profile) {
      QV_LOG_EVENT(1002);
      return 1002;
    }
  }
  PrintProfileRef source;
  source.profile = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  if (!source.profile) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  // The new image takes the creation parameters of the source, so both match in layout and
  // create.bounds covers the whole conversion.
  _QVImageCreateParams create{};
  if (int err = QVImageGetCreateParams(pixels, &create)) {
    QV_LOG_EVENT(err);
    return err;
  }
  QVImageRef made = nullptr;
  if (int err = QVImageCreateWithParams3(&create, &made)) {
    QV_LOG_EVENT(err);
    return err;
  }
  const int err = QVColorProfileConvertProfile2(source.profile, target.profile, pixels, made, create.bounds,
                                                QVProcessGetNumProcessors(), printIntentProfile(fPrintIntent));
  if (err != 0) {
    if (err != 1007) QV_LOG_EVENT(err);
    QVImageRelease(made);
    return err;
  }
  out = made;
  return 0;
}

// Brings pixels of any profile into the working space. The caller gets one reference to release on
// either road, but pixels already in that space come back as the same image, not a copy, so
// writing to the result would change the input as well.
int QVPrintController::createProphoto22Pixels(QVColorProfileRef profile, QVImageRef pixels, QVImageRef& out) {
  out = nullptr;
  if (!pixels) return 1005;
  if (profile && QVColorProfileGetStandard(profile) == kQVColorProfileStandardProPhoto22) {
    out = QVImageRetain(pixels);
    return 0;
  }
  PrintProfileRef working;
  working.profile = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  if (!working.profile) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  _QVImageCreateParams create{};
  if (int err = QVImageGetCreateParams(pixels, &create)) return err;
  QVImageRef made = nullptr;
  if (int err = QVImageCreateWithParams3(&create, &made)) return err;
  const int err = QVColorProfileConvertProfile2(profile, working.profile, pixels, made, create.bounds,
                                                QVProcessGetNumProcessors(), 0);
  if (err != 0) {
    if (err != 1007) QV_LOG_EVENT(err);
    QVImageRelease(made);
    return err;
  }
  out = made;
  return 0;
}

int QVPrintController::printerPicture(QVImageRef pixels, QImage& out) const {
  QVImageRef converted = nullptr;
  if (int err = createPixelsWithPrinterProfileApplied(pixels, converted)) return err;
  QImage picture;
  const int err = QVPreviewSvc::pictureOfImage(converted, &picture);
  QVImageRelease(converted);
  if (err != 0) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  // The picture says which space its pixels are in, so whatever reads it leaves them as they are.
  if (printerManagedColor()) {
    // setColorSpace only labels the picture. Converting here would change pixels that already went
    // through the printer conversion a second time.
    picture.setColorSpace(QColorSpace(QColorSpace::SRgb));
  } else {
    PrintProfileRef target;
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(fPrintColorProfileName));
    // A profile or ICC data that cannot be had here does not fail the print; the picture just goes
    // out without a label.
    if (QVColorProfileCreateWithName(name.get(), &target.profile) == 0 && target.profile) {
      QVQtCF::Ref<CFDataRef> icc(QVColorProfileCreateICCData(target.profile));
      if (icc.get()) picture.setColorSpace(QColorSpace::fromIccProfile(QVQtCF::toByteArray(icc.get())));
    }
  }
  out = picture;
  return 0;
}

// Runs the resize settings as a document made over the pixels. The pixels must be in the working
// space, and the result is brought back to it, so callers can go on as if no resize had happened.
// The caller keeps pixels and settings, and owns out.
int QVPrintController::createResizedImage(QVImageRef pixels, CFDataRef settings, __QVProgress* progress,
                                          QVImageRef& out) const {
  out = nullptr;
  if (!pixels) return 1005;
  PrintProfileRef working;
  working.profile = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  if (!working.profile) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  GDStackDocCtrlr* made = nullptr;
  if (int err = GDStackDocBuilder::makeDocCtrlr(pixels, working.profile, settings, &made, -1,
                                                QVProcessGetNumProcessors())) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  // Takes over the document's reference, so each return below releases it.
  QVRef<GDStackDocCtrlr> resize(made);
  QVImageRef resized = nullptr;
  if (int err = resize->createImage(&resized, progress)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  // When the document already works in ProPhoto 2.2, out is resized itself with a second
  // reference, so the release below still leaves the caller's one.
  const int err = createProphoto22Pixels(resize->colorProfile(), resized, out);
  QVImageRelease(resized);
  return err;
}

// The style is not looked up here; an unknown one shows up as an error only when a photo is
// sharpened.
void QVPrintController::setSharpeningPreset(bool enabled, const QString& styleID) {
  fSharpeningEnabled = enabled;
  fSharpeningPresetName = styleID;
}

// Sharpens the picture in place. With sharpening off it returns 0 and leaves the picture alone, so
// printItemPrinter can call it every time.
int QVPrintController::createSharpenedPicture(QImage& picture) const {
  if (!fSharpeningEnabled) return 0;
  HMExportSharpeningParams* style = nullptr;
  if (int err = HMExportSharpeningParamsStyleFactory::getStyle(fSharpeningPresetName.toStdString(), style)) {
    // The lookup may hand out a style along with its error, and that reference has to be given
    // back too.
    if (style) style->Release();
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  // A style that is gone fails the photo rather than printing it unsharpened.
  if (!style) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  // Takes over the reference from getStyle, so the style is released after the sharpening and on
  // every return below.
  QVRef<HMExportSharpeningParams> held(style);
  held->setEnabled(true);
  QVRef<HMExportParams2> params(new HMExportParams2());
  params->setSharpeningParams(held.get());
  const int err = HMExportRunner::sharpen(params.get(), picture);
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}

// The one render behind both the preview workers and printing. It gives 16 bit pixels in the
// working space, which the later conversions take as their source. A cached document replaces
// building one from the catalogue. The caller releases out, which is null on failure.
int QVPrintController::renderWorkingPixels(const QVExploreKey& key, const QString& globalID, float scale,
                                           QVProgressRef progress, QVImageRef& out,
                                           QVCoreStackDocCtrlr* cached) const {
  out = nullptr;
  if (!key.isValid()) return 1005;
  QVCoreStackCreateImageParams params(QStringLiteral("print"));
  createImageParams(params);
  params.setScale(scale);
  // Overrides what createImageParams set for display. With the screen's profile applied here, the
  // pixels would no longer be in the working space and the next conversion would start from the
  // wrong colours.
  params.applyDisplayProfile = false;
  params.displayProfileName.clear();
  params.outputDepth = 16;
  params.threads = QVProcessGetNumProcessors();
  params.progress = progress;
  QVRef<QVCoreStackDocCtrlr> doc;
  if (cached) {
    // The cached document belongs to the item, so it is retained here, while the one built below
    // is taken over as it is. Either way doc releases exactly one reference.
    doc = QVRef<QVCoreStackDocCtrlr>::Retain(cached);
  } else {
    HMStackDocBuilder builder;
    builder.setCancelProgress(progress);
    builder.applyLensCorrection = fLensCorrectionDefault;
    builder.loadAllLayers = true;
    if (int err = builder.loadDocLrMigration(key, nullptr, true)) {
      if (err != 1007) QV_LOG_EVENT(err);
      return err;
    }
    PCStackDocCtrlr* made = nullptr;
    if (int err = builder.createDocCtrlr(made)) {
      if (err != 1007) QV_LOG_EVENT(err);
      return err;
    }
    if (!made) return 1002;
    doc = QVRef<QVCoreStackDocCtrlr>(made);
  }
  QVCoreImage* rendered = nullptr;
  if (int err = doc->createImage(params, rendered)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  // held gives up the rendered image at the end of the function, so the pixels are retained
  // separately below to outlive it.
  QVRef<QVCoreImage> held(rendered);
  if (!held || !held->image()) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  // The render is in the working space (no output profile asked): ProPhoto with gamma 2.2. The
  // photo's own resize settings, when it has some, size it before anything else sees it.
  QVImageRef pixels = QVImageRetain(held->image());
  // A photo without a global ID cannot be looked up for resize settings and keeps its rendered
  // size.
  if (!globalID.isEmpty()) {
    CFDataRef settings = nullptr;
    if (int err = GDPhotoSettingsCache::sharedInstance()->settingForPhotoCopy(globalID, settings)) {
      QVImageRelease(pixels);
      if (err != 1007) QV_LOG_EVENT(err);
      return err;
    }
    // Null settings without an error mean that the photo has none.
    if (settings) {
      QVImageRef resized = nullptr;
      const int err = createResizedImage(pixels, settings, progress, resized);
      // Settings and unresized pixels are both released before the error is looked at, so a failed
      // resize leaves nothing held.
      CFRelease(settings);
      QVImageRelease(pixels);
      if (err) return err;
      pixels = resized;
    }
  }
  out = pixels;
  return 0;
}

// The order is render, printer profile, then sharpening, so the sharpening works on the full-size
// picture in its final colours. out is emptied first and filled last, so after any failure it is a
// null image.
int QVPrintController::printItemPrinter(QVPrintViewItem* item, QVProgressRef progress, QImage& out) const {
  out = QImage();
  if (!item || !item->key.isValid()) return 1005;
  // A sharpening style that cannot be had fails the photo before its render.
  if (fSharpeningEnabled && fSharpeningPresetName.isEmpty()) return 1005;
  // The item's document is used only with sourceKind 3, which loadCachedItem sets for a full-size
  // one. A raw proxy has kind 2 and would print with less detail, so the document is then built
  // anew.
  QVImageRef pixels = nullptr;
  // The printer always gets every pixel of the photo.
  QVCoreStackDocCtrlr* cached = item->docCtrlr() && item->sourceKind == 3 ? item->docCtrlr() : nullptr;
  if (int err = renderWorkingPixels(item->key, item->globalID, 1.0f, progress, pixels, cached)) return err;
  QImage picture;
  // The error is kept until the pixels are released, so they are freed whether or not the
  // conversion worked.
  const int converted = printerPicture(pixels, picture);
  QVImageRelease(pixels);
  if (converted) return converted;
  if (int err = createSharpenedPicture(picture)) return err;
  out = picture;
  return 0;
}
