// The main window's preview controls for the modules: the display mode, the before/after
// button with its "Preview Off" overlay, the mask, clipping and focus-peaking display, the
// preview background colour and the document's mask queries.
#include <QSignalBlocker>
#include <QTimer>

#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMEmitter.h"
#include "HMEmitterTypes.h"
#include "HMMainWindow.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMPreviewOffOverlay.h"
#include "HMUtils.h"
#include "HMSettings.h"
#include "KTZPluginInterface.h"
#include "QVCoreViewController.h"
#include "ZarvoDisplayModeToolButton.h"
#include "ZarvoMaskPreviewToolButton.h"
#include "ZarvoPreviewOriginalButton.h"
#include "ui_HMMainWindow.h"

namespace {

// The mode removeDisplayModeButton falls back to; afterDisplayFacet has no case for it, so it
// yields facet 1.
constexpr uint32_t kPreviewControlsSingle = HMFourCC("dSin");

// The current document's view controller; null without a document or controller.
QVCoreViewController* PreviewControlsDocController() {
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  return doc ? doc->viewController() : nullptr;
}

// With the start-up trace: where the pill and the button are on the screen (the program tests
// look and click).
void TracePreviewOff(bool shown, QWidget* pill, QWidget* button) {
  if (!HMUtils::startupTraceEnabled() || !pill || !button) return;
  // Gives "x y width height" in global coordinates: an 80 by 24 widget whose top left corner is at
  // 100, 50 becomes "100 50 80 24".
  const auto box = [](QWidget* widget) {
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(widget->width()).arg(widget->height());
  };
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("window: preview off %1 pill %2 button %3")
                                           .arg(shown ? QStringLiteral("shown") : QStringLiteral("hidden"), box(pill),
                                                box(button)));
}

}  // namespace

// Null when no module is current, so callers test the result before telling the module anything.
KTZPluginInterface* HMMainWindow::activeModule() const {
  HMPlugin* plugin = HMPluginMgr::sharedInstance()->curPlugin();
  return plugin ? plugin->instance() : nullptr;
}

// Hands over all three flags together, so the ones a setter has just switched off are cleared in
// the controller too. It needs a non-null controller and does not repaint; the caller does that
// afterwards.
void HMMainWindow::CopyMaskFlags(QVCoreViewController* controller) const {
  controller->setShowMask(mShowMask);
  controller->setShowClipping(mShowClipping);
  controller->setShowFocusPeaking(mShowFocusPeaking);
}

// ---- display mode ----

void HMMainWindow::addDisplayModeButton(ZarvoToolButton*) {
  // The old connections go first, so a second call does not make one click or one mode change
  // arrive twice.
  disconnect(mDisplayModeActivatedConnection);
  disconnect(mDisplayModeChangedConnection);
  mDisplayModeActivatedConnection = connect(ui->mDisplayModeButton, &ZarvoDisplayModeToolButton::displayModeActivated,
                                            this, &HMMainWindow::onDisplayModeActivated);
  mDisplayModeChangedConnection = connect(HMEmitter::getSharedInstance(), &HMEmitter::displayModeChanged,
                                          ui->mDisplayModeButton, &ZarvoDisplayModeToolButton::setDisplayMode);
}

void HMMainWindow::onDisplayModeActivated(QVPreviewDisplayMode mode) { setDisplayMode(mode, true); }

void HMMainWindow::removeDisplayModeButton(ZarvoToolButton*) {
  disconnect(mDisplayModeActivatedConnection);
  disconnect(mDisplayModeChangedConnection);
  // The emitter no longer reaches the button at this point; setDisplayMode still updates it
  // because it sets the button directly.
  setDisplayMode(QVPreviewDisplayMode(kPreviewControlsSingle), true);
}

void HMMainWindow::setDisplayModeButtonEnabled(bool enabled) { ui->mDisplayModeButton->setEnabled(enabled); }

// Without a current document nothing changes, neither mDisplayMode nor the button, so the two stay
// in step.
void HMMainWindow::setDisplayMode(QVPreviewDisplayMode mode, bool notify) {
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  if (!doc) return;
  mDisplayMode = mode;
  // The change is announced only when the document's own call reports true.
  if (doc->setDisplayMode(mode, notify)) HMEmitter::getSharedInstance()->emitDisplayModeChanged(mode);
  // The button's signals are held back while it is set from code, so a displayModeActivated from
  // it cannot lead back here through onDisplayModeActivated.
  const QSignalBlocker blocker(ui->mDisplayModeButton);
  ui->mDisplayModeButton->setDisplayMode(mode);
}

// Turns the display mode into the facet whose mask clippingEnabled and focusPeakingEnabled ask the
// document about. With mDisplayMode at "dSpV" the answer is 16, with "dSBH" it is 8, and a mode
// not listed gives 1.
int32_t HMMainWindow::afterDisplayFacet() const {
  switch (mDisplayMode) {
    case HMFourCC("dSBH"):
    case HMFourCC("dSpH"):
      return 8;
    case HMFourCC("dSBV"):
    case HMFourCC("dSpV"):
      return 16;
    default:
      return 1;
  }
}

// ---- before and after ----

void HMMainWindow::addPreviewButton(const QObject* receiver, const char* slot) {
  // At most one overlay exists at a time. Deleting it also clears the guarded pointer, and a null
  // pointer here is harmless.
  delete mPreviewOffOverlay.data();
  QVCoreViewController* viewer = PreviewControlsDocController();
  // The overlay gets the controller that is current now, or the preview's own one when there is no
  // document controller.
  mPreviewOffOverlay = new HMPreviewOffOverlay(this, viewer ? viewer : mPreviewCtrlr);
  disconnect(mPreviewToggleConnection);
  mPreviewToggleConnection =
      connect(ui->mPreviewButton, &ZarvoPreviewOriginalButton::clicked, this, &HMMainWindow::togglePreviewButton);
  // The toggle is connected before this, and Qt calls directly connected slots in connection
  // order, so the receiver's slot already sees the new mShowPreview. The slot must be given in
  // SLOT() form; removePreviewButton is what takes this connection away.
  if (receiver && slot) connect(ui->mPreviewButton, SIGNAL(clicked()), receiver, slot);
  // The overlay is the timer's context object, so if it is deleted within the 500 ms the trace
  // does not run.
  if (HMUtils::startupTraceEnabled())
    QTimer::singleShot(500, mPreviewOffOverlay.data(), [this] {
      if (mPreviewOffOverlay) TracePreviewOff(mPreviewOffOverlay->isVisible(), mPreviewOffOverlay.data(), ui->mPreviewButton);
    });
}

void HMMainWindow::togglePreviewButton() { setShowPreviewEnabled(!isShowPreviewEnabled()); }

void HMMainWindow::removePreviewButton() {
  // With the pointer cleared, later calls of showPreviewOffOverlay return at once until
  // addPreviewButton makes a new overlay.
  delete mPreviewOffOverlay.data();
  disconnect(mPreviewToggleConnection);
  // Null receiver and null slot match everything connected to clicked(), so this also drops the
  // receiver that was passed to addPreviewButton.
  disconnect(ui->mPreviewButton, SIGNAL(clicked()), nullptr, nullptr);
}

void HMMainWindow::setPreviewButtonState(bool showPreview, bool updateOverlay) {
  // The button is checked when the preview is off: showPreview false gives a checked button, the
  // text "Original" and, with updateOverlay, a visible overlay.
  ui->mPreviewButton->setChecked(!showPreview);
  ui->mPreviewButton->setText(showPreview ? tr("Preview") : tr("Original"));
  if (updateOverlay) showPreviewOffOverlay(!showPreview);
}

void HMMainWindow::showPreviewOffOverlay(bool show) {
  if (!mPreviewOffOverlay) return;
  // The mode is refreshed before the overlay is shown, so it does not appear with the arrangement
  // of an earlier mode.
  mPreviewOffOverlay->updateDisplayMode(QVPreviewDisplayMode(mDisplayMode));
  mPreviewOffOverlay->setVisible(show);
  TracePreviewOff(show, mPreviewOffOverlay.data(), ui->mPreviewButton);
}

void HMMainWindow::setPreviewButtonEnabled(bool enabled) { ui->mPreviewButton->setEnabled(enabled); }

// The flag, the button and the overlay are updated even when there is no controller to draw with;
// only the steps after the null test need one.
void HMMainWindow::setShowPreviewEnabled(bool on) {
  mShowPreview = on;
  setPreviewButtonState(on, true);
  QVCoreViewController* controller = PreviewControlsDocController();
  if (!controller) controller = mPreviewCtrlr;
  if (!controller) return;
  if (isSoftProofEnabled()) setSoftProofEnabled(false);
  controller->setShowPreview(on);
  // The module is told after the controller has the new value and before the repaint, so what it
  // changes in response can show in that same repaint.
  if (KTZPluginInterface* module = activeModule()) module->didChangePreviewMode();
  controller->repaint();
}

bool HMMainWindow::isShowPreviewEnabled() { return mShowPreview; }

// ---- mask, clipping and focus peaking ----

void HMMainWindow::addMaskModeButton() {
  // The unique connection makes repeated calls harmless: two connections would toggle the mask
  // twice per click and leave it as it was.
  connect(ui->mMaskModeButton, &ZarvoMaskPreviewToolButton::clicked, this, &HMMainWindow::toggleMaskModeButton,
          Qt::UniqueConnection);
}

// Drops every connection from any of the button's signals, not just the toggle made in
// addMaskModeButton.
void HMMainWindow::removeMaskModeButton() { disconnect(ui->mMaskModeButton, nullptr, nullptr, nullptr); }

void HMMainWindow::toggleMaskModeButton() { setShowMaskEnabled(!isShowMaskEnabled()); }

void HMMainWindow::toggleMaskMode() { setShowMaskEnabled(!isShowMaskEnabled()); }

void HMMainWindow::updateMaskModeButton(bool checked) { setMaskModeButtonChecked(checked); }

void HMMainWindow::setMaskModeButtonState(bool, bool) {}

void HMMainWindow::setMaskModeButtonChecked(bool checked) { ui->mMaskModeButton->setChecked(checked); }

void HMMainWindow::setMaskModeButtonEnabled(bool enabled) { ui->mMaskModeButton->setEnabled(enabled); }

// Mask, clipping and focus peaking exclude one another. With clipping on, a call with true leaves
// mask on and clipping off; a call with false clears only the mask and leaves the other two as
// they are.
void HMMainWindow::setShowMaskEnabled(bool on) {
  mShowMask = on;
  mShowClipping = mShowClipping && !on;
  mShowFocusPeaking = mShowFocusPeaking && !on;
  setMaskModeButtonChecked(on);
  if (isSoftProofEnabled()) setSoftProofEnabled(false);
  // The flags and the button are already updated here; without a document controller nothing is
  // told or repainted, and the stored flags remain.
  if (QVCoreViewController* controller = PreviewControlsDocController()) {
    CopyMaskFlags(controller);
    if (KTZPluginInterface* module = activeModule()) module->didChangeMaskPreviewMode();
    controller->repaint();
  }
}

bool HMMainWindow::isShowMaskEnabled() { return mShowMask; }

void HMMainWindow::setShowClippingEnabled(bool on) {
  mShowClipping = on;
  mShowMask = mShowMask && !on;
  mShowFocusPeaking = mShowFocusPeaking && !on;
  // The button follows mShowMask rather than the clipping flag: switching clipping on unchecks it,
  // switching clipping off leaves it as it was.
  setMaskModeButtonChecked(mShowMask);
  // The edit module draws its photo in the preview's own view, not in one of the document's.
  QVCoreViewController* controller = PreviewControlsDocController();
  if (!controller) controller = mPreviewCtrlr;
  if (controller) {
    CopyMaskFlags(controller);
    controller->repaint();
  }
}

bool HMMainWindow::isShowClippingEnabled() { return mShowClipping; }

// Keeps the same exclusion as the mask and clipping setters: with the mask on, a call with true
// ends with focus peaking on, the mask off and its button unchecked.
void HMMainWindow::setShowFocusPeakingEnabled(bool on) {
  mShowFocusPeaking = on;
  mShowMask = mShowMask && !on;
  mShowClipping = mShowClipping && !on;
  setMaskModeButtonChecked(mShowMask);
  // The edit module draws its photo in the preview's own view, not in one of the document's.
  QVCoreViewController* controller = PreviewControlsDocController();
  if (!controller) controller = mPreviewCtrlr;
  if (controller) {
    CopyMaskFlags(controller);
    controller->repaint();
  }
}

bool HMMainWindow::isShowFocusPeakingEnabled() { return mShowFocusPeaking; }

// Asks the document for its mask mode at the current facet, whereas isShowClippingEnabled returns
// the window's own flag; the two are separate states. False without a document.
bool HMMainWindow::clippingEnabled() {
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  return doc && doc->maskMode(QVPreviewDisplayModeFacet(afterDisplayFacet())) == kQVPreviewContentClippingMask;
}

bool HMMainWindow::focusPeakingEnabled() {
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  return doc && doc->maskMode(QVPreviewDisplayModeFacet(afterDisplayFacet())) == kQVPreviewContentFocusPeaking;
}

void HMMainWindow::enableClippingMask(bool enabled) {
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  // For a document with another previewer type, or with no document, the request is dropped and
  // the flags stay unchanged.
  if (doc && doc->previewType() == kKTZPreviewerMain) setShowClippingEnabled(enabled);
}

void HMMainWindow::enableFocusPeakingMask(bool enabled) {
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  if (doc && doc->previewType() == kKTZPreviewerMain) setShowFocusPeakingEnabled(enabled);
}

// The result 0 stands for "no document"; the facet is cast without a range check, so the caller
// must pass a valid one.
uint32_t HMMainWindow::maskMode(int32_t facet) const {
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  return doc ? uint32_t(doc->maskMode(QVPreviewDisplayModeFacet(facet))) : 0u;
}

void HMMainWindow::setMaskMode(uint32_t mode, int32_t facet) {
  if (HMDoc* doc = HMDocMgr::sharedInstance()->current())
    doc->setMaskMode(QVPreviewContentMode(mode), QVPreviewDisplayModeFacet(facet), true);
}

KTZPreviewerToolName HMMainWindow::currentToolMode() { return kKTZPreviewerToolUnknown; }

// ---- background ----

void HMMainWindow::setPreviewBackgroundColor(QColor color) {
  // The setting and the signal come first and do not depend on a document, so a colour chosen with
  // none open is still kept.
  HMSettings::sharedInstance()->setPreviewBackgroundColor(color);
  HMEmitter::getSharedInstance()->emitPreviewBackgroundColorChanged(color);
  if (isSoftProofEnabled()) setSoftProofEnabled(false);
  if (QVCoreViewController* controller = PreviewControlsDocController()) {
    controller->setBackgroundColor(color);
    controller->fullRedraw();
  }
}

QColor HMMainWindow::previewBackgroundColor() { return HMSettings::sharedInstance()->previewBackgroundColor(); }

void HMMainWindow::previewBackgroundColorBlack() { setPreviewBackgroundColor(QColor(Qt::black)); }

void HMMainWindow::previewBackgroundColorWhite() { setPreviewBackgroundColor(QColor(Qt::white)); }

// Darker than Qt's own lightGray, which is 192 per channel; 128 per channel is the value of
// Qt::darkGray.
void HMMainWindow::previewBackgroundColorLightGray() { setPreviewBackgroundColor(QColor(128, 128, 128)); }

void HMMainWindow::previewBackgroundColorDarkGray() { setPreviewBackgroundColor(QColor(20, 20, 20)); }

bool HMMainWindow::applyLensCorrectionByDefault() { return HMSettings::sharedInstance()->applyLensCorrectionToRaw(); }
