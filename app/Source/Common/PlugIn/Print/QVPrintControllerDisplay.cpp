// Preview display: print-sized pixels taken into their item, the debounced redraw of the print
// window, and each item's picture for a preview page in the screen's colours.
#include <QColorSpace>
#include <QDateTime>
#include <QImage>
#include <QTimer>

#include "QVColorProfile.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "QVPrintController.h"
#include "QVPrintViewItem.h"
#include "QVProcess.h"
#include "QVQtCF.h"

namespace {

// A burst of redraw requests gives one redraw once it has been quiet this long.
constexpr qint64 kPreviewQuietMs = 200;

struct PreviewProfileRef {
  QVColorProfileRef profile = nullptr;
  ~PreviewProfileRef() {
    if (profile) QVColorProfileRelease(profile);
  }
};

}  // namespace

void QVPrintController::printPixelsLoaded(const QVExploreKey& key, int32_t token, QVImageRef pixels,
                                          const QImage& shown, const QString& shownTag) {
  std::lock_guard<std::recursive_mutex> hold(fLock);
  QVPrintViewItem* item = fViewItems.find(key);
  // Dropped when the item went or asked again since (its newer render brings the pixels).
  if (!item || item->loadToken != token || !pixels) return;
  item->setPrintPixels(pixels);
  item->setColorProfile(nullptr);  // the working space
  item->displayProfileBurned = false;
  // The screen's picture made on the worker serves while the screen is still the one it was for.
  if (!shown.isNull() && shownTag == shownPictureTag(false)) {
    item->shownPicture = shown;
    item->shownTag = shownTag;
  }
  item->loadToken = 0;
  item->reloadNeeded = false;
  item->sourceKind = 1;
  item->proxyQuality = 4;
  queueCommand(PrintPixelsReady, key);
}

void QVPrintController::startUpdateTimer() {
  fLastUpdateRequest = fClock();
  if (!fUpdateTimer->isActive()) fUpdateTimer->start();
}

bool QVPrintController::updatePending() const { return fUpdateTimer->isActive(); }

void QVPrintController::onUpdateTimeout() {
  if (!fUpdateTimer->isActive()) return;  // nothing asked since the last redraw
  if (fClock() - fLastUpdateRequest <= kPreviewQuietMs) return;
  fUpdateTimer->stop();
  emit previewsChanged();
}

int QVPrintController::displayPicture(QVImageRef pixels, QImage& out) const {
  return displayPictureFor(pixels, fDisplayProfileName, fPrintIntent, out);
}

int QVPrintController::displayPictureFor(QVImageRef pixels, const QString& displayProfile, QVPrintIntent intent,
                                         QImage& out) {
  PreviewProfileRef target;
  if (!displayProfile.isEmpty()) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(displayProfile));
    if (QVColorProfileCreateWithName(name.get(), &target.profile) != 0) target.profile = nullptr;
  }
  const bool srgb = !target.profile;
  if (srgb) target.profile = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  PreviewProfileRef source;
  source.profile = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  if (!target.profile || !source.profile) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  _QVImageCreateParams create{};
  if (int err = QVImageGetCreateParams(pixels, &create)) return err;
  QVImageRef made = nullptr;
  if (int err = QVImageCreateWithParams3(&create, &made)) return err;
  int err = QVColorProfileConvertProfile2(source.profile, target.profile, pixels, made, create.bounds,
                                          QVProcessGetNumProcessors(), printIntentProfile(intent));
  if (err == 0) err = QVPreviewSvc::pictureOfImage(made, &out);
  QVImageRelease(made);
  if (err != 0) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  if (srgb) out.setColorSpace(QColorSpace(QColorSpace::SRgb));
  return 0;
}

void QVPrintController::setSoftProofEnabled(bool on) {
  const bool proof = on && !printerManagedColor();
  if (proof == fSoftProof) return;
  fSoftProof = proof;
  {
    std::lock_guard<std::recursive_mutex> hold(fLock);
    fViewItems.setSoftProof(proof);
  }
  startUpdateTimer();
}

int QVPrintController::proofPicture(QVImageRef pixels, QImage& out) const {
  QVImageRef printed = nullptr;
  if (int err = createPixelsWithPrinterProfileApplied(pixels, printed)) return err;
  PreviewProfileRef printer;
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(fPrintColorProfileName));
  if (QVColorProfileCreateWithName(name.get(), &printer.profile) != 0 || !printer.profile) {
    QVImageRelease(printed);
    return 1002;
  }
  PreviewProfileRef screen;
  if (!fDisplayProfileName.isEmpty()) {
    QVQtCF::Ref<CFStringRef> display(QVQtCF::createString(fDisplayProfileName));
    if (QVColorProfileCreateWithName(display.get(), &screen.profile) != 0) screen.profile = nullptr;
  }
  const bool srgb = !screen.profile;
  if (srgb) screen.profile = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  _QVImageCreateParams create{};
  int err = QVImageGetCreateParams(printed, &create);
  QVImageRef shown = nullptr;
  if (err == 0) err = QVImageCreateWithParams3(&create, &shown);
  // What the printer's space holds, shown as it is (the printer's gamut is what it can print).
  if (err == 0)
    err = QVColorProfileConvertProfile2(printer.profile, screen.profile, printed, shown, create.bounds,
                                        QVProcessGetNumProcessors(), kQVColorProfileRenderIntentRelative);
  if (err == 0) err = QVPreviewSvc::pictureOfImage(shown, &out);
  if (shown) QVImageRelease(shown);
  QVImageRelease(printed);
  if (err != 0) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  if (srgb) out.setColorSpace(QColorSpace(QColorSpace::SRgb));
  return 0;
}

int QVPrintController::printItemPreview(QVPrintViewItem* item, QVProgressRef progress, QImage& out) const {
  Q_UNUSED(progress);
  if (!item) return 1026;
  std::lock_guard<std::recursive_mutex> hold(fLock);
  QVImageRef pixels = item->printPixels();
  if (!pixels) return 0;
  // Made once for what the screen shows now: a repaint of the pages converts nothing again.
  const QString tag = shownPictureTag(item->displayProfileBurned);
  if (!item->shownPicture.isNull() && item->shownTag == tag) {
    out = item->shownPicture;
    return 0;
  }
  QImage picture;
  // Proxies and the unavailable picture are display pictures already; renders are in the
  // working space.
  const int err = item->displayProfileBurned ? QVPreviewSvc::pictureOfImage(pixels, &picture)
                 : fSoftProof && !printerManagedColor() ? proofPicture(pixels, picture)
                                                        : displayPicture(pixels, picture);
  if (err != 0) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  item->shownPicture = picture;
  item->shownTag = tag;
  out = picture;
  return 0;
}

QString QVPrintController::shownPictureTag(bool burned) const {
  if (burned) return QStringLiteral("burned");
  const bool proof = fSoftProof && !printerManagedColor();
  return QStringLiteral("%1|%2|%3")
      .arg(proof ? QStringLiteral("proof ") + fPrintColorProfileName : QStringLiteral("screen"))
      .arg(int(fPrintIntent))
      .arg(fDisplayProfileName);
}
