// The edit view's preview controls: the zoom slider and stops, J held for clipping, the settling
// of the visible region, preview on/off, compare and display modes, backgrounds, solo mode, and the
// Apply and Cancel of a host run.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleToolCtrlr.h"
#include "KTZHost.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCSubView.h"
#include "PCView.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "ZarvoSmallBigSliderWidget.h"

namespace {
// Carries zoom both ways between the host's slider and the view controller: slider gestures go out
// as magnifications, and a region change that has come to rest is written back to the slider with
// its signals blocked. connectPreviewControls ties the two together and keeps the connections in
// fPreviewConnections, so that it can run again for another controller or host. The remaining
// slots turn menu and button actions into calls on the host, and those guarded by HasHost log a
// missing host and do nothing more.
constexpr int kSettleMs = 500;
constexpr int kMaxZoomPercent = 400;
// The first character lands in the highest byte, so "dSin" becomes 0x6453696E. The array reference
// accepts just four characters and the closing zero, so a code of another length does not compile,
// and the uint8_t casts keep a negative char from spilling into the higher bytes.
constexpr uint32_t FourCC(const char (&code)[5]) {
  return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 | uint32_t(uint8_t(code[2])) << 8 |
         uint32_t(uint8_t(code[3]));
}
constexpr uint32_t kSingle = FourCC("dSin"), kSideBySide = FourCC("dSBH"), kSplitLeftRight = FourCC("dSpH"),
                   kAboveBelow = FourCC("dSBV"), kSplitTopBottom = FourCC("dSpV"), kCropTool = FourCC("P2cr");

// The magnification of a zoom stop (0: fit).
float StopMagnification(uint32_t stop) {
  if (stop == FourCC("zAct") || stop == FourCC("z100")) return 1.0f;
  if (stop == FourCC("z50p")) return 0.5f;
  if (stop == FourCC("z25p")) return 0.25f;
  // Codes not matched above, "zFit" among them, end here and so mean fit.
  return 0.0f;
}

// Whether the view has the host an operation needs (1003 logged when not).
bool HasHost(KTZHost* host) {
  if (host) return true;
  PC_LOG_FAILURE(1003);
  return false;
}
}  // namespace

void PCView::connectPreviewControls() {
  // Dropping the old connections first keeps a second call from doubling them, which would run
  // each slot twice per signal.
  disconnectPreviewControls();
  // The timer is made once and outlives reconnection: its own connection is not in
  // fPreviewConnections, and disconnecting only stops it.
  if (!fSettleTimer) {
    fSettleTimer = new QTimer(this);
    fSettleTimer->setSingleShot(true);
    // Never early: a coarse timer may fire 5 % before its time.
    fSettleTimer->setTimerType(Qt::PreciseTimer);
    connect(fSettleTimer, &QTimer::timeout, this, [this] { settleRegion(); });
  }
  QVCoreViewController* viewController = ViewController();
  if (viewController) {
    fPreviewConnections << connect(viewController, &QVCoreViewController::roiChangedRI, this, [this] { onROIChangedRI(); });
    fPreviewConnections << connect(viewController, &QVCoreViewController::keyPressEventSignal, this,
                                   &PCView::onKeyPressedEvent);
    fPreviewConnections << connect(viewController, &QVCoreViewController::keyReleaseEventSignal, this,
                                   &PCView::onKeyReleaseEvent);
  }
  if (QVCoreView* preview = fController ? fController->coreView() : nullptr) preview->installEventFilter(this);
  ZarvoSmallBigSliderWidget* slider = fHost ? fHost->smoothZoomSliderWidget() : nullptr;
  if (!slider) return;
  // The slider counts in whole percent and the fraction is cut off: a fit of 0.378 gives the range
  // 37 to 400. Without a view controller the range starts at 1.
  const int fit = viewController ? int(viewController->calcFitMag() * 100.0f) : 1;
  slider->setRange(fit, kMaxZoomPercent);
  slider->setSingleStep(10);
  slider->setPageStep(25);
  slider->setInvertedAppearance(false);
  slider->setTracking(true);
  slider->setToolTip(QCoreApplication::translate("PCView", "Set the preview magnification"));
  fPreviewConnections << connect(slider, &QSlider::sliderPressed, this, &PCView::onZoomSliderPressed);
  fPreviewConnections << connect(slider, &QSlider::sliderMoved, this, &PCView::onZoomSliderMoved);
  fPreviewConnections << connect(slider, &QSlider::sliderReleased, this, &PCView::onZoomSliderReleased);
  // The slider starts at the present magnification, since no region change may come to set it.
  if (viewController) updateZoomControlsByMag(viewController->magnification());
  // Where the slider lies and its range, each time it is drawn at a new place, for the program's
  // scripts (one watch per slider).
  if (!slider->property("zoomSliderTraced").toBool()) {
    slider->setProperty("zoomSliderTraced", true);
    HMPlaceTrace::watch(slider, QStringLiteral("edit: zoom slider"), [slider] {
      return QStringLiteral("range %1 %2 value %3").arg(slider->minimum()).arg(slider->maximum()).arg(slider->value());
    });
  }
}

void PCView::disconnectPreviewControls() {
  for (const QMetaObject::Connection& connection : fPreviewConnections) disconnect(connection);
  fPreviewConnections.clear();
  // The filter comes off the preview of the controller held at this moment, so this has to run
  // before fController is replaced.
  if (QVCoreView* preview = fController ? fController->coreView() : nullptr) preview->removeEventFilter(this);
  if (fSettleTimer) fSettleTimer->stop();
}

void PCView::onZoomSliderPressed() {
  // Opens the zoom gesture that onZoomSliderReleased closes with smoothZoomEnd; the moves in
  // between belong to it.
  if (QVCoreViewController* viewController = ViewController()) viewController->smoothZoomBegin(true);
}

void PCView::onZoomSliderMoved(int value) {
  if (QVCoreViewController* viewController = ViewController()) viewController->smoothZoomChangedMag(float(value) / 100.0f);
}

void PCView::onZoomSliderReleased() {
  QVCoreViewController* viewController = ViewController();
  ZarvoSmallBigSliderWidget* slider = fHost ? fHost->smoothZoomSliderWidget() : nullptr;
  if (!viewController) return;
  // The final value is sent once more before the gesture ends, so that the zoom closes on the
  // place where the handle was let go.
  if (slider) viewController->smoothZoomChangedMag(float(slider->value()) / 100.0f);
  viewController->smoothZoomEnd();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: zoom slider released at %1 magnification %2")
                                             .arg(slider ? slider->value() : -1)
                                             .arg(double(viewController->magnification()), 0, 'f', 3));
}

void PCView::updateZoomControlsByMag(float magnification) {
  ZarvoSmallBigSliderWidget* slider = fHost ? fHost->smoothZoomSliderWidget() : nullptr;
  QVCoreViewController* viewController = ViewController();
  if (!slider) return;
  // The fit magnification depends on the view's size, so the lower end is worked out again at each
  // update; without a view controller the present minimum stays.
  const int fit = viewController ? int(viewController->calcFitMag() * 100.0f) : slider->minimum();
  if (fit != slider->minimum()) slider->setRange(fit, kMaxZoomPercent);
  {
    // Blocked signals keep this value from being taken for the user's own zoom. The slider clamps
    // it to its range: a magnification of 5.0 gives 500 and shows as 400.
    const QSignalBlocker quiet(slider);
    slider->setValue(int(magnification * 100.0f));
  }
  // The host is known to exist here because the slider came from it.
  fHost->updateWindowTitle();
}

float PCView::zoomStopMagnification(QVPreviewZoomStop stop) { return StopMagnification(uint32_t(stop)); }

void PCView::setPreviewZoomSlot(QVPreviewZoomStop stop) {
  const float magnification = StopMagnification(uint32_t(stop));
  if (fTools) {
    // The tool controller receives 0 for fit as it is, together with whether a resize is under
    // way; the branch below has to separate fit from a real magnification itself.
    fTools->setZoomByMag(fResizing, magnification);
  } else if (QVCoreViewController* viewController = ViewController()) {
    if (magnification > 0.0f)
      viewController->zoomToMag(magnification, false);
    else
      viewController->zoomToFit(false);
  }
}

void PCView::zoomFitSlot() { setPreviewZoomSlot(QVPreviewZoomStop(FourCC("zFit"))); }
void PCView::zoomActualSizeSlot() { setPreviewZoomSlot(QVPreviewZoomStop(FourCC("zAct"))); }

void PCView::zoomInSlot() {
  if (fTools)
    fTools->zoomIn();
  else if (QVCoreViewController* viewController = ViewController())
    viewController->zoomIn(false);
}

void PCView::zoomOutSlot() {
  if (fTools)
    fTools->zoomOut();
  else if (QVCoreViewController* viewController = ViewController())
    viewController->zoomOut(false);
}

void PCView::onKeyPressedEvent(QKeyEvent* event) {
  // Holding a key sends repeated presses, so auto-repeat is passed over and the mask is switched
  // on once.
  if (!event || event->key() != Qt::Key_J || event->isAutoRepeat() || event->modifiers() != Qt::NoModifier) return;
  if (fHost) fHost->enableClippingMask(true);
}

void PCView::onKeyReleaseEvent(QKeyEvent* event) {
  // Auto-repeat can send releases while the key is still down; acting on one would switch the mask
  // off in mid-hold.
  if (!event || event->key() != Qt::Key_J || event->isAutoRepeat() || event->modifiers() != Qt::NoModifier) return;
  if (fHost) fHost->enableClippingMask(false);
}

void PCView::onROIChangedRI() {
  if (fController) fController->roiDidChange();
  // Starting a running timer begins its wait again, so changes at 0, 200 and 400 ms settle once,
  // at 900 ms.
  if (fSettleTimer) fSettleTimer->start(kSettleMs);
}

bool PCView::settleRegion() {
  // With a mouse button down the slider is left alone, so a handle being dragged does not jump.
  // The controller is told that the region has settled in either case, and the result says whether
  // the buttons were free.
  const bool free = QGuiApplication::mouseButtons() == Qt::NoButton;
  if (free)
    if (QVCoreViewController* viewController = ViewController()) updateZoomControlsByMag(viewController->magnification());
  if (fController) fController->roiDidStablize();
  return free;
}

// The flag holds between the two resize calls and is read by setPreviewZoomSlot.
void PCView::onViewWillResize(int, int) { fResizing = true; }
void PCView::onViewDidResize(int, int) { fResizing = false; }

bool PCView::eventFilter(QObject* watched, QEvent* event) {
  // A resize of the preview changes the visible region too, so it takes the same path as a scroll
  // or zoom. Returning false lets the event go on to the preview.
  if (event->type() == QEvent::Resize && fController && watched == fController->coreView()) onROIChangedRI();
  return false;
}

void PCView::onPreviewToggle() {
  if (HasHost(fHost)) fHost->setShowPreviewEnabled(!fHost->isShowPreviewEnabled());
}

void PCView::setPreviewEnabled(bool enabled, bool showOverlay) {
  if (fHost) fHost->setPreviewButtonState(enabled, showOverlay);
}

void PCView::onPreviewButtonSlot() {
  // Sends the host's present state back to the button with the overlay on; the preview itself is
  // not switched here.
  if (fHost) setPreviewEnabled(fHost->isShowPreviewEnabled(), true);
}

void PCView::onTogglePreviewCompareMode() {
  if (!HasHost(fHost)) return;
  // While the crop tool is current the comparison is refused with a beep and the display mode
  // stays.
  if (KTZToolManager* tools = fHost->toolManager(); tools && tools->CurrentToolName() == kCropTool) {
    QApplication::beep();
    return;
  }
  // From single the toggle goes to the left-right split, and from another mode back to single. The
  // mode left is not remembered: side by side, toggled twice, ends in the split.
  fHost->setDisplayMode(QVPreviewDisplayMode(uint32_t(fHost->displayMode()) == kSingle ? kSplitLeftRight : kSingle),
                        true);
}

void PCView::onTogglePreviewMapMode() { HasHost(fHost); }

void PCView::onPreviewModeSingle() {
  if (HasHost(fHost)) fHost->setDisplayMode(QVPreviewDisplayMode(kSingle), true);
}
void PCView::onPreviewModeLeftRight() {
  if (HasHost(fHost)) fHost->setDisplayMode(QVPreviewDisplayMode(kSideBySide), true);
}
void PCView::onPreviewModeLeftRightSplit() {
  if (HasHost(fHost)) fHost->setDisplayMode(QVPreviewDisplayMode(kSplitLeftRight), true);
}
void PCView::onPreviewModeTopBottom() {
  if (HasHost(fHost)) fHost->setDisplayMode(QVPreviewDisplayMode(kAboveBelow), true);
}
void PCView::onPreviewModeTopBottomSplit() {
  if (HasHost(fHost)) fHost->setDisplayMode(QVPreviewDisplayMode(kSplitTopBottom), true);
}

void PCView::onBlackBackgroundSlot() {
  if (HasHost(fHost)) fHost->setPreviewBackgroundColor(QColor(0, 0, 0));
}
void PCView::onDarkGrayBackgroundSlot() {
  if (HasHost(fHost)) fHost->setPreviewBackgroundColor(QColor(20, 20, 20));
}
void PCView::onLightGrayBackgroundSlot() {
  if (HasHost(fHost)) fHost->setPreviewBackgroundColor(QColor(128, 128, 128));
}
void PCView::onWhiteBackgroundSlot() {
  if (HasHost(fHost)) fHost->setPreviewBackgroundColor(QColor(255, 255, 255));
}

void PCView::onToggleSoloModeSlot() {
  if (!fController) return;
  // The new state is worked out once, before either side is told, so host and controller get the
  // same value; without a host the controller still switches.
  const bool solo = !fController->soloMode();
  if (fHost) fHost->setPanesSoloEnabled(solo);
  fController->setSoloMode(solo);
}

void PCView::applySlot() {
  if (HasHost(fHost)) fHost->exitPlugin(KTZExitMode(2));
}
void PCView::cancelSlot() {
  if (HasHost(fHost)) fHost->exitPlugin(KTZExitMode(1));
}
