// The main window's soft-proof controls for the modules: the button, the switch, the proof's
// profile and options in the soft-proof state, and handing the proof to the current document's
// view.
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMMainWindow.h"
#include "HMSettings.h"
#include "KTZPluginInterface.h"
#include "HMSoftProof.h"
#include "HMUtils.h"
#include "QVCoreStackSoftProof.h"
#include "QVCoreViewController.h"
#include "ZarvoSoftProofToolButton.h"
#include "ui_HMMainWindow.h"

// Keeps three things in step: the proof state in mSoftProof, the footer button and the proof shown
// by the current view. The setters change the state first and then call softProofUpdate, the one
// place that hands the proof and its background colour to a view controller. A click arrives
// through toggleSoftProofButton at toggleSoftProof, which settles mask and preview before
// switching. Without mSoftProof the getters answer off, zero or an empty name, and the option
// setters return early.
void HMMainWindow::addSoftProofButton() {
  connect(ui->mSoftProofButton, &ZarvoSoftProofToolButton::clicked, this, &HMMainWindow::toggleSoftProofButton,
          Qt::UniqueConnection);
}

// The null arguments match every signal and receiver, so this ends all connections from the
// button, not just the click made in addSoftProofButton.
void HMMainWindow::removeSoftProofButton() { disconnect(ui->mSoftProofButton, nullptr, nullptr, nullptr); }

void HMMainWindow::toggleSoftProofButton() { toggleSoftProof(); }

void HMMainWindow::setSoftProofButtonEnabled(bool enabled) { ui->mSoftProofButton->setEnabled(enabled); }

bool HMMainWindow::isSoftProofEnabled() { return mSoftProof && mSoftProof->isEnabled(); }

void HMMainWindow::setSoftProofEnabled(bool enabled) {
  if (mSoftProof) mSoftProof->setEnabled(enabled);
  // setChecked does not emit clicked, so this does not lead back into toggleSoftProof.
  ui->mSoftProofButton->setChecked(enabled);
  softProofUpdate();
  // Test tooling: the proof a program test waits for.
  if (mSoftProof && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("softproof: %1 %2 %3 button %4 %5 %6 %7")
            .arg(enabled ? QStringLiteral("on") : QStringLiteral("off"), mSoftProof->proofProfileName())
            .arg(mSoftProof->proofIntent())
            .arg(ui->mSoftProofButton->mapToGlobal(QPoint(0, 0)).x())
            .arg(ui->mSoftProofButton->mapToGlobal(QPoint(0, 0)).y())
            .arg(ui->mSoftProofButton->width())
            .arg(ui->mSoftProofButton->height()));
}

void HMMainWindow::toggleSoftProof() {
  // Read from the proof state and not from the button, as a checkable button has already flipped
  // by the time clicked arrives.
  const bool wasOn = isSoftProofEnabled();
  if (!wasOn) {
    // Only switching on turns the mask off and the preview on; switching off leaves both as they
    // are.
    setShowMaskEnabled(false);
    setShowPreviewEnabled(true);
  }
  setSoftProofEnabled(!wasOn);
}

void HMMainWindow::setSoftProofProfileName(const QString& name) {
  if (!mSoftProof) return;
  mSoftProof->setProofProfileName(name);
  softProofUpdate();
}

QString HMMainWindow::softProofProfileName() { return mSoftProof ? mSoftProof->proofProfileName() : QString(); }

void HMMainWindow::setSoftProofIntent(QVColorProfileRenderIntent intent) {
  if (!mSoftProof) return;
  mSoftProof->setProofIntent(intent);
  softProofUpdate();
}

QVColorProfileRenderIntent HMMainWindow::softProofIntent() { return mSoftProof ? mSoftProof->proofIntent() : 0; }

void HMMainWindow::setSoftProofSimulatePaperAndInk(bool simulate) {
  if (!mSoftProof) return;
  mSoftProof->setSimulatePaperAndInk(simulate);
  softProofUpdate();
}

bool HMMainWindow::softProofSimulatePaperAndInk() { return mSoftProof && mSoftProof->simulatePaperAndInk(); }

void HMMainWindow::setSoftProofGamutCheck(bool check) {
  if (!mSoftProof) return;
  mSoftProof->setGamutCheck(check);
  softProofUpdate();
}

bool HMMainWindow::softProofGamutCheck() { return mSoftProof && mSoftProof->gamutCheck(); }

void HMMainWindow::softProofUpdate() {
  // 1.
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  QVCoreViewController* controller = doc ? doc->viewController() : nullptr;
  // The edit module's photo is drawn by the window's own preview controller; with no photo there
  // no view is touched.
  if (!controller && mPreviewCtrlr && mPreviewCtrlr->dataProvider()) controller = mPreviewCtrlr;
  if (!controller) return;
  // 2.
  CopyMaskFlags(controller);
  // 3-4.
  QVCoreStackSoftProof* proof = nullptr;
  QColor background;
  if (isSoftProofEnabled()) {
    // This call's reference is held until the module has been told and the view repainted, then
    // released at the end. With the proof off, the pointer stays null and there is nothing to
    // release.
    proof = mSoftProof->createStackSoftProof();
    controller->setSoftProof(proof);
    background = mSoftProof->paperColor();
  } else {
    controller->setSoftProof(nullptr);
    // Switching off also brings back the background from the settings, which the paper colour had
    // replaced.
    background = HMSettings::sharedInstance()->previewBackgroundColor();
  }
  controller->setBackgroundColor(background);
  // 5.
  if (KTZPluginInterface* module = activeModule()) module->didChangeSoftProofMode();
  controller->repaint();
  if (proof) proof->release();
}
