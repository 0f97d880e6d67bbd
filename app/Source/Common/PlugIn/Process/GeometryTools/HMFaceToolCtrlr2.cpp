// The face tool: its layer, the drag of a face's rectangle and the face it marks, the eye and
// mouth points it places and their steps.
#include "HMFaceToolCtrlr2.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <utility>

#include "HMSettings.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "KTZCursorChanger.h"
#include "KTZUndoStack.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundlePortrait.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewOverlayPortrait.h"
#include "QVQtCF.h"
#include "ZarvoPortraitHUD.h"

const char* const HMFaceToolCtrlr2::kLayerName = "Face Tool";

HMFaceToolCtrlr2::HMFaceToolCtrlr2() : fLayer(new QVCoreViewOverlayPortrait()) {
  fLayer->setVisible(false);
  fLayer->setEnabled(false);  // the tool controller hands it the mouse, not the view
  // hitTest measures with the same radius, so the layer and the mouse agree on how large a point
  // is.
  fLayer->setPointRadius(kPointRadius);
}

HMFaceToolCtrlr2::~HMFaceToolCtrlr2() {
  // The layer is owned here, so it has to leave the controller's view before it is destroyed.
  attach(nullptr);
  // The stack may be gone with the module: an unfinished edit is dropped as it is.
  discardPending(false);
  // Its own discardPending(true) finds nothing left, so no undo is run from the destructor.
  Clear();
}

void HMFaceToolCtrlr2::UpdateCursor() {
  if (KTZCursorChanger* changer = cursorChanger()) changer->setArrowCursor();
}

QVCoreViewController* HMFaceToolCtrlr2::attachedController() const { return fController.data(); }

ZarvoPortraitHUD* HMFaceToolCtrlr2::hud() const { return fHUD.data(); }

void HMFaceToolCtrlr2::OrderIn() {
  QWidget* view = fController ? fController->view() : nullptr;
  // The panel is made on the first call that has a view and reused until Clear drops it. Without a
  // view there is no panel, and updateHUD returns at once.
  if (!fHUD && view) {
    fHUD = new ZarvoPortraitHUD(view->parentWidget() ? view->parentWidget() : view);
    // A place of 0 on either side was never set: the panel keeps its own.
    const QPoint at = HMSettings::sharedInstance()->getPortraitHUDPosition();
    if (at.x() != 0 && at.y() != 0) fHUD->move(at);
    connect(fHUD->doneButton(), &QPushButton::clicked, this, &HMFaceToolCtrlr2::onDoneButton);
    // addMouth reads this box, so a mouth counts as open unless the user unticks it.
    fHUD->enhanceTeethBox()->setChecked(true);
  }
  updateHUD();
}

void HMFaceToolCtrlr2::OrderOut() {
  if (fHUD) fHUD->hide();
}

// Sets the panel's text, buttons and visibility from the current state, so it is called again
// after each change of face, feature, points or flags. A face is looked at first, then eyes, then
// mouth. With none of them the text stays as it was and Done is shown but disabled.
void HMFaceToolCtrlr2::updateHUD() {
  if (!fHUD) return;
  auto tr = [](const char* text) { return QCoreApplication::translate("HMFaceToolCtrlr2", text); };
  bool doneOn = false, doneShown = true, teeth = false, shown = true;
  if (fFace) {
    doneOn = true;
    fHUD->setText(tr("Please adjust the face box, so only the face is in the box"));
  } else if (fFeature && fEyes) {
    fHUD->setText(tr("Click on the center of each eye"));
    // Done adds the one eye placed (a face may show only one).
    doneOn = placed(kPartLeftEye) || placed(kPartRightEye);
    // Once addEyes has set either flag the eyes count as placed and the panel hides.
    shown = !paramFlag("EyeEnhancerLeftEnabled") && !paramFlag("EyeEnhancerRightEnabled");
  } else if (fFeature) {
    // A mouth needs no Done: the release that places its second corner adds it.
    doneShown = false;
    teeth = true;
    fHUD->setText(tr("Click on the corners of the mouth"));
    shown = !paramFlag("MouthEnhancerMouthEnabled");
  }
  fHUD->doneButton()->setEnabled(doneOn);
  fHUD->doneButton()->setVisible(doneShown);
  fHUD->enhanceTeethBox()->setVisible(teeth);
  // Resized only after the text and the shown children are settled, since both change the size the
  // panel needs.
  fHUD->adjustSize();
  fHUD->setVisible(shown);
  if (shown) fHUD->raise();
  if (shown && HMUtils::startupTraceEnabled()) {
    // On the screen: the panel's rectangle and its Done button's middle.
    const QPoint at = fHUD->mapToGlobal(QPoint(0, 0));
    const QPoint done = fHUD->doneButton()->mapToGlobal(fHUD->doneButton()->rect().center());
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: face panel %1 %2 %3 %4 done %5 %6 %7")
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(fHUD->width())
                                             .arg(fHUD->height())
                                             .arg(done.x())
                                             .arg(done.y())
                                             .arg(fHUD->text()));
  }
}

// Finishes what is being marked. A face with bounds is reported through faceAdded, and one without
// ends in doneAsked. Eyes are added even when only one is placed. For a mouth, or in the middle of
// placing a point, nothing happens.
void HMFaceToolCtrlr2::onDoneButton() {
  if (fFace) {
    // setBox writes each change of the box to the skin, so the skin's bounds are the box as last
    // adjusted.
    const QRectF face = QVCoreStackBundlePortrait::faceBounds(fFace);
    if (!face.isEmpty() && fBoxPart == kPartNone && !fDragging) {
      // Marked: the skin keeps these bounds when the tool lets it go.
      fBoundsAtStart = face;
      if (HMUtils::startupTraceEnabled())
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: face marked %1 %2 %3 %4")
                                                 .arg(qRound(face.x()))
                                                 .arg(qRound(face.y()))
                                                 .arg(qRound(face.width()))
                                                 .arg(qRound(face.height())));
      // The last thing done: a receiver may end the session, which clears this tool.
      emit faceAdded(_QVRectF{float(face.x()), float(face.y()), float(face.width()), float(face.height())});
      return;
    }
    // No box drawn: the tool is left with nothing marked.
    emit doneAsked();
    return;
  }
  // addEyes stands last because it changes the flags; the tests before it must have passed by
  // then.
  if (!fFeature || !fEyes || fPlacing || !addEyes(true)) return;
  // Read after addEyes, which has set each flag to whether that eye is placed, so the step's name
  // fits what was added.
  const bool both = paramFlag("EyeEnhancerLeftEnabled") && paramFlag("EyeEnhancerRightEnabled");
  // The step goes on the undo stack before the signals below, because a receiver that clears this
  // tool would otherwise have the pending edit undone.
  pushUndo(QCoreApplication::translate("HMFaceToolCtrlr2", both ? "Place Eyes" : "Place Eye"));
  fPart = kPartNone;
  updateHUD();
  redraw();
  emit featuresAdded();
  // The receivers may have ended the session already; then this asks for nothing.
  emit doneAsked();
}

// Return and Enter are taken even while the Done button is disabled; the tests in onDoneButton
// decide whether anything happens.
bool HMFaceToolCtrlr2::keyPress(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  onDoneButton();
  return true;
}

// Moves the layer from the old controller to the new one; null only detaches. A box being drawn is
// given up, as its ends are in the old view's coordinates.
void HMFaceToolCtrlr2::attach(QVCoreViewController* controller) {
  if (controller == fController.data()) return;
  if (fController) fController->removeToolLayer(fLayer.get());
  fController = controller;
  fDragging = false;
  if (controller) controller->addToolLayer(fLayer.get(), kLayerName);
}

void HMFaceToolCtrlr2::setFace(QVCoreStackItem* skin) {
  // Taken before the old reference is released, so that setting the same skin again cannot destroy
  // it in between.
  if (skin) skin->AddRef();
  if (fFace) {
    // A box adjusted but never marked leaves the skin's bounds as they were.
    QVCoreStackBundlePortrait::setFaceBounds(fFace, fBoundsAtStart);
    fFace->Release();
  }
  fFace = skin;
  // Read after the old bounds were put back above, so setting the same skin again starts from its
  // marked bounds and not from an unfinished box.
  fBoundsAtStart = QVCoreStackBundlePortrait::faceBounds(skin);
  fBox = fBoundsAtStart;
  // Face and feature exclude each other. Each setter clears the other only when given an item, so
  // the two calls do not go round in a circle.
  if (skin) setFeature(nullptr, false);
  updateHUD();
}

// Holds a reference to the item and releases the former one. Which points are meant depends on
// eyes: addEyes, addMouth, hitTest and redraw all choose by fEyes.
void HMFaceToolCtrlr2::setFeature(QVCoreStackItem* item, bool eyes) {
  if (item) item->AddRef();
  if (fFeature) fFeature->Release();
  fFeature = item;
  fEyes = eyes;
  fPart = kPartNone;
  if (item) setFace(nullptr);
  // The points are drawn while a feature is being placed.
  fLayer->setVisible(item != nullptr);
  updateHUD();
  redraw();
}

void HMFaceToolCtrlr2::setEyes(QVCoreStackItem* eyes) { setFeature(eyes, true); }

void HMFaceToolCtrlr2::setMouth(QVCoreStackItem* mouth) { setFeature(mouth, false); }

// Picks the point a press places when it hits no existing one. Eyes are split at the middle of the
// face: in a face from x 100 to 300, a press at 150 is the left eye and one at 200 the right. For
// a mouth the first press is the left corner and later ones the right, even when the right is
// already placed.
int HMFaceToolCtrlr2::partToPlaceAt(bool eyes, QPointF point, const QRectF& face, bool leftMouthPlaced) {
  if (face.isEmpty() || !face.contains(point)) return kPartNone;
  if (!eyes) return leftMouthPlaced ? kPartRightMouth : kPartLeftMouth;
  return point.x() < face.center().x() ? kPartLeftEye : kPartRightEye;
}

// Null for a part that is not an eye or mouth point; pointOf and setPointOf rely on this to ignore
// box parts.
const char* HMFaceToolCtrlr2::pointKey(int part) {
  switch (part) {
    case kPartRightEye:
      return "EyeEnhancerRightCenter";
    case kPartLeftEye:
      return "EyeEnhancerLeftCenter";
    case kPartLeftMouth:
      return "MouthEnhancerLeft";
    case kPartRightMouth:
      return "MouthEnhancerRight";
    default:
      return nullptr;
  }
}

void HMFaceToolCtrlr2::setCursorForPart(KTZCursorChanger* changer, int part) {
  if (!changer) return;
  switch (part) {
    case kPartRightEye:
      changer->setRightEyeCursor();
      break;
    case kPartLeftEye:
      changer->setLeftEyeCursor();
      break;
    case kPartLeftMouth:
      changer->setLeftMouthCursor();
      break;
    case kPartRightMouth:
      changer->setRightMouthCursor();
      break;
    case kPartBoxTopLeft:
    case kPartBoxBottomRight:
      changer->setArrows135Cursor();
      break;
    case kPartBoxTopRight:
    case kPartBoxBottomLeft:
      changer->setArrows45Cursor();
      break;
    case kPartBoxTop:
    case kPartBoxBottom:
      changer->setArrows90Cursor();
      break;
    case kPartBoxLeft:
    case kPartBoxRight:
      changer->setArrows0Cursor();
      break;
    case kPartBoxInside:
      changer->setHandPointingCursor();
      break;
    default:
      changer->setArrowCursor();
      break;
  }
}

// False when no feature is set. The name created here is released by its Ref on return.
bool HMFaceToolCtrlr2::paramFlag(const char* key) const {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return fFeature && fFeature->paramBool(name.get());
}

void HMFaceToolCtrlr2::setParamFlag(const char* key, bool on) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  if (fFeature) fFeature->setParamBool(name.get(), on);
}

// Gives the origin when there is no feature or the part has no point, which placed() then reads as
// not placed.
QPointF HMFaceToolCtrlr2::pointOf(int part) const {
  const char* key = pointKey(part);
  if (!fFeature || !key) return {};
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  const _QVPointF at = fFeature->paramQVPointF(name.get());
  return QPointF(at.x, at.y);
}

void HMFaceToolCtrlr2::setPointOf(int part, QPointF at) {
  const char* key = pointKey(part);
  if (!fFeature || !key) return;
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  fFeature->setParamQVPointF(name.get(), _QVPointF{float(at.x()), float(at.y())});
}

bool HMFaceToolCtrlr2::placed(int part) const {
  // A point at the origin was never placed.
  const QPointF at = pointOf(part);
  // Either coordinate off zero is enough. mouseMove keeps points at 0.5 or more, well above this
  // tolerance.
  return std::fabs(at.x()) > 1e-4 || std::fabs(at.y()) > 1e-4;
}

// Finds the part under a position in the view. Distances are measured in view coordinates, so the
// reach of a grip does not change with the zoom. With a face box the order is corners, sides,
// inside, then the rest of the photo; otherwise only placed points count.
int HMFaceToolCtrlr2::hitTest(QPointF local) const {
  if (!fController) return kPartNone;
  if (fFace && !fBox.isEmpty()) {
    const QPointF corners[4] = {fController->world100ToLocal(fBox.topLeft()),
                                fController->world100ToLocal(fBox.topRight()),
                                fController->world100ToLocal(fBox.bottomRight()),
                                fController->world100ToLocal(fBox.bottomLeft())};
    // Corners are tried before sides, so on a small box where both are in reach the corner wins.
    // The index is added to the first corner's code, so the codes must run top left, top right,
    // bottom right, bottom left as this array does.
    for (int i = 0; i < 4; ++i) {
      const QPointF d = corners[i] - local;
      if (std::hypot(d.x(), d.y()) <= kPointRadius) return kPartBoxTopLeft + i;
    }
    // The middles of the sides, in the order of their part codes: top, bottom, left, right.
    const QPointF sides[4] = {(corners[0] + corners[1]) / 2, (corners[3] + corners[2]) / 2,
                              (corners[0] + corners[3]) / 2, (corners[1] + corners[2]) / 2};
    for (int i = 0; i < 4; ++i) {
      const QPointF d = sides[i] - local;
      if (std::hypot(d.x(), d.y()) <= kPointRadius) return kPartBoxTop + i;
    }
    if (QRectF(corners[0], corners[2]).normalized().contains(local)) return kPartBoxInside;
    const QPointF at = fController->localToWorld100(local);
    return QRectF(QPointF(0, 0), fController->photoSize()).contains(at) ? kPartBoxOutside : kPartNone;
  }
  if (!fFeature) return kPartNone;
  const int parts[2] = {fEyes ? kPartRightEye : kPartLeftMouth, fEyes ? kPartLeftEye : kPartRightMouth};
  int best = kPartNone;
  // Starting from the radius means a point farther away can never be picked. Of two points in
  // reach the nearer wins, and at equal distance the later in parts.
  double nearest = kPointRadius;
  for (int part : parts) {
    if (!placed(part)) continue;
    const QPointF d = fController->world100ToLocal(pointOf(part)) - local;
    const double distance = std::hypot(d.x(), d.y());
    if (distance <= nearest) {
      nearest = distance;
      best = part;
    }
  }
  return best;
}

// Hovering makes the part under the pointer the current one, which redraw fills. The redraw is
// limited to a change of part, while the panel and cursor are refreshed on each call.
void HMFaceToolCtrlr2::updateCursorAtPoint(QPointF local) {
  const int part = hitTest(local);
  if (part != fPart) {
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: face part %1").arg(part));
    fPart = part;
    redraw();  // the point at hand is drawn filled
  }
  updateHUD();
  setCursorForPart(cursorChanger(), part);
}

// Turns the eye effect on from the placed points. Both eyes are needed unless allowOne is set,
// which only Done does; a release passes false, so the first eye alone leaves the edit open.
// Nothing is changed when it returns false.
bool HMFaceToolCtrlr2::addEyes(bool allowOne) {
  if (!fFeature || !fEyes) return false;
  const bool left = placed(kPartLeftEye), right = placed(kPartRightEye);
  if (!(left && right) && !(allowOne && (left || right))) return false;
  // An eye that was not placed is switched off explicitly, so a flag left from before does not
  // stay on.
  setParamFlag("EyeEnhancerLeftEnabled", left);
  setParamFlag("EyeEnhancerRightEnabled", right);
  setParamFlag("EyeEnhancerEnabled", true);
  // The flags alone do not renew the picture; the bundle's effect image has to be invalidated too.
  if (fTarget) fTarget->invalidateEffectImage();
  return true;
}

bool HMFaceToolCtrlr2::addMouth() {
  if (!fFeature || fEyes || !placed(kPartLeftMouth) || !placed(kPartRightMouth)) return false;
  QPointF first = pointOf(kPartLeftMouth), second = pointOf(kPartRightMouth);
  // The corners may be clicked in either order. With the first at x 240 and the second at 180 they
  // change places, so the left one always has the smaller x.
  if (second.x() < first.x()) std::swap(first, second);
  setPointOf(kPartLeftMouth, first);
  setPointOf(kPartRightMouth, second);
  // A mouth added without Enhance Teeth is a closed one.
  setParamFlag("MouthEnhancerMouthClosed", fHUD && !fHUD->enhanceTeethBox()->isChecked());
  setParamFlag("MouthEnhancerMouthEnabled", true);
  setParamFlag("MouthEnhancerEnabled", true);
  if (fTarget) fTarget->invalidateEffectImage();
  return true;
}

// Closes the pending edit as one undo step. fPending is cleared first, so the next press records a
// new original state. Without an undo stack or target the command is deleted, but the changes stay
// applied.
void HMFaceToolCtrlr2::pushUndo(const QString& text) {
  if (!fPending) return;
  QVCoreStackCmdBundleChange* command = fPending;
  fPending = nullptr;
  KTZUndoStack* undo = moduleCtrlr() ? moduleCtrlr()->undoStack() : nullptr;
  if (!undo || !fTarget) {
    delete command;
    return;
  }
  // The state before was recorded at the first press, and this records the state after. The bundle
  // already holds the change, so the command is marked as applied before it is pushed.
  command->loadInfoFromBundle(fTarget);
  command->setAlreadyApplied(true);
  command->setLabelText(text);
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: face step ") + text);
  undo->pushCommand(command);
}

// Drops an edit that never became a step. With restore the command first puts the bundle back;
// without it the stack is not touched.
void HMFaceToolCtrlr2::discardPending(bool restore) {
  if (!fPending) return;
  QVCoreStackCmdBundleChange* command = fPending;
  fPending = nullptr;
  // The points placed since the edit began go back to what they were.
  if (restore) command->undo();
  delete command;
}

void HMFaceToolCtrlr2::setTargetBundle(QVCoreStackBundle* bundle) {
  // The new reference is taken first, in case it is the bundle already held.
  if (bundle) bundle->AddRef();
  if (fTarget) fTarget->Release();
  fTarget = bundle;
}

// Ends the session and leaves the tool ready for another. The pending edit is undone first, while
// the feature and the target bundle are still held, and they are released afterwards.
void HMFaceToolCtrlr2::Clear() {
  discardPending(true);
  fPart = kPartNone;
  fBox = QRectF();
  fBoxPart = kPartNone;
  if (fHUD) {
    // The panel lives on until the event loop deletes it, so its button is cut off from this tool
    // now.
    disconnect(fHUD->doneButton(), nullptr, this, nullptr);
    HMSettings::sharedInstance()->setPortraitHUDPosition(fHUD->pos());
    fHUD->hide();
    // Clear may run inside the Done button's own click, when a receiver of the signals ends the
    // session. Deleting the panel directly would destroy the button while it is still emitting.
    fHUD->deleteLater();
    fHUD = nullptr;
  }
  // Also gives the skin back its starting bounds when the box was not marked.
  setFace(nullptr);
  setFeature(nullptr, false);
  setTargetBundle(nullptr);
  fDragging = false;
  fPlacing = false;
  fLayer->setVisible(false);
  redraw();
}

// Turns two drag ends, in any order, into a rectangle cut to the photo. From (80, 50) to (-20, 10)
// on a 100 by 100 photo this gives x 0, y 10, width 80, height 40. Less than a pixel left either
// way gives an empty rectangle.
QRectF HMFaceToolCtrlr2::photoRect(QPointF a, QPointF b, QSizeF size) {
  const QRectF drag = QRectF(a, b).normalized();
  const QRectF photo(QPointF(0, 0), size);
  const QRectF on = drag.intersected(photo);
  if (on.width() < 1.0 || on.height() < 1.0) return {};
  return on;
}

// Starts one of three actions that mouseMove and mouseRelease carry on: placing a point
// (fPlacing), dragging a grip of the box (fBoxPart) or drawing a new box (fDragging). With a
// feature set, only the first is possible.
bool HMFaceToolCtrlr2::mousePress(QPointF local) {
  if (!fController || !fTarget || fController->photoSize().isEmpty()) return false;
  if (fFeature) {
    // Only a portrait bundle knows the face's rectangle; with another kind, points already placed
    // can be moved but no new ones placed.
    auto* portrait = dynamic_cast<QVCoreStackBundlePortrait*>(fTarget);
    int part = hitTest(local);
    if (part == kPartNone && portrait)
      part = partToPlaceAt(fEyes, fController->localToWorld100(local), portrait->faceRect(),
                           placed(kPartLeftMouth));
    // Off the face and off every point: nothing to place.
    if (part == kPartNone) return true;
    QVCoreStackCtrlr* stack = moduleCtrlr() ? moduleCtrlr()->stackCtrlr() : nullptr;
    // One command spans all presses until the feature is added, so both eyes become a single step.
    // The original state must be loaded before the first point moves, and a second press must not
    // load it again.
    if (!fPending && stack) {
      fPending = new QVCoreStackCmdBundleChange(stack, fTarget->group(), fTarget);
      fPending->loadOrigInfoFromBundle(fTarget);
    }
    fPart = part;
    // Set before the call to mouseMove, which then puts the point under the press at once, so a
    // click without a drag places it too.
    fPlacing = true;
    mouseMove(local);
    setCursorForPart(cursorChanger(), part);
    return true;
  }
  // On the box: a corner or a side resizes it, inside moves it; elsewhere a new box is drawn.
  const int part = hitTest(local);
  if (isBoxGrip(part)) {
    fBoxPart = part;
    fPart = part;
    // The grab point is kept in photo coordinates, along with the box as it was, so each move can
    // work from the press.
    fGrab = fController->localToWorld100(local);
    fBoxAtPress = fBox;
    setCursorForPart(cursorChanger(), part);
    return true;
  }
  fDragging = true;
  fFrom = fTo = local;
  // Setting a face clears the feature and so hides the layer; it has to be shown for the box.
  fLayer->setVisible(true);
  redraw();
  return true;
}

bool HMFaceToolCtrlr2::mouseMove(QPointF local) {
  if (fPlacing) {
    const QSizeF size = fController ? fController->photoSize() : QSizeF();
    // Without a photo there is no range to keep the point in, so the point stays where it was.
    if (size.isEmpty()) return true;
    const QPointF at = fController->localToWorld100(local);
    // Kept on the photo, and never at the origin that stands for "not placed".
    setPointOf(fPart, QPointF(std::clamp(at.x(), 0.5, size.width()), std::clamp(at.y(), 0.5, size.height())));
    redraw();
    return true;
  }
  if (fBoxPart != kPartNone) {
    if (!fController) return true;
    // Always computed from the box at the press and the whole distance moved, not step by step. A
    // box pushed against the photo's edge therefore follows the pointer again when it comes back.
    setBox(boxDragged(fBoxAtPress, fBoxPart, fController->localToWorld100(local) - fGrab, fController->photoSize()));
    redraw();
    return true;
  }
  if (!fDragging) {
    // Hover: what a press would do there.
    if (fFeature || fFace) updateCursorAtPoint(local);
    return false;
  }
  fTo = local;
  redraw();
  return true;
}

bool HMFaceToolCtrlr2::mouseRelease(QPointF local) {
  if (fPlacing) {
    // Takes in the final position while fPlacing still sends mouseMove to the point.
    mouseMove(local);
    fPlacing = false;
    // Kept aside because updateCursorAtPoint below may change fPart.
    const int part = fPart;
    if (HMUtils::startupTraceEnabled()) {
      const QPointF at = pointOf(part);
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: face point %1 %2 %3")
                                               .arg(QString::fromLatin1(pointKey(part)))
                                               .arg(qRound(at.x()))
                                               .arg(qRound(at.y())));
    }
    // Stays false when only the first of two points is down; fPending then remains open for the
    // next press.
    bool added = false;
    if (part == kPartLeftMouth || part == kPartRightMouth) {
      added = addMouth();
      if (added) pushUndo(QCoreApplication::translate("HMFaceToolCtrlr2", "Place Mouth"));
    } else if (addEyes(false)) {
      added = true;
      pushUndo(QCoreApplication::translate("HMFaceToolCtrlr2", "Place Eyes"));
    }
    updateCursorAtPoint(local);
    // The point just set is no longer at hand, so it is drawn unfilled until the mouse moves over
    // it again.
    fPart = kPartNone;
    redraw();
    // The last thing done: a receiver may end the session, which clears this tool.
    if (added) emit featuresAdded();
    return true;
  }
  if (fBoxPart != kPartNone) {
    // Has to come before fBoxPart is reset, or the last movement would not reach the box.
    mouseMove(local);
    fBoxPart = kPartNone;
    traceBox();
    updateCursorAtPoint(local);
    return true;
  }
  if (!fDragging) return false;
  fDragging = false;
  fTo = local;
  redraw();
  // Too short in either direction counts as a click: an earlier box stays as it was and, with
  // fDragging off, is drawn again.
  if (std::fabs(fTo.x() - fFrom.x()) < kShortestSide || std::fabs(fTo.y() - fFrom.y()) < kShortestSide) return true;
  if (!fController) return true;
  const QRectF face =
      photoRect(fController->localToWorld100(fFrom), fController->localToWorld100(fTo), fController->photoSize());
  if (face.isEmpty()) return true;
  // The box stays to be adjusted by its corners and sides or moved; Done (or Return) marks the face.
  setBox(face);
  traceBox();
  updateCursorAtPoint(local);
  redraw();
  return true;
}

void HMFaceToolCtrlr2::traceBox() const {
  if (!HMUtils::startupTraceEnabled()) return;
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: face box %1 %2 %3 %4")
                                           .arg(qRound(fBox.x()))
                                           .arg(qRound(fBox.y()))
                                           .arg(qRound(fBox.width()))
                                           .arg(qRound(fBox.height())));
}

// True for the parts that can be dragged. The two ranges depend on the order of the part codes and
// leave out the eye and mouth points, kPartNone and kPartBoxOutside.
bool HMFaceToolCtrlr2::isBoxGrip(int part) {
  return (part >= kPartBoxTop && part <= kPartBoxRight) || (part >= kPartBoxTopLeft && part <= kPartBoxInside);
}

// Keeps the drawn box and the skin's bounds the same while adjusting. The change is provisional:
// setFace puts fBoundsAtStart back unless Done has marked the box.
void HMFaceToolCtrlr2::setBox(const QRectF& box) {
  fBox = box;
  QVCoreStackBundlePortrait::setFaceBounds(fFace, box);
}

// Gives the box after a grip has moved by a distance in photo coordinates. The side or corner
// opposite the grip stays put. A box from x 100 to 300 whose left side moves by 250 would run from
// 350 to 300, and is turned over to 300 to 350.
QRectF HMFaceToolCtrlr2::boxDragged(const QRectF& box, int part, QPointF by, QSizeF photo) {
  QRectF to = box;
  switch (part) {
    case kPartBoxTop:
      to.setTop(box.top() + by.y());
      break;
    case kPartBoxBottom:
      to.setBottom(box.bottom() + by.y());
      break;
    case kPartBoxLeft:
      to.setLeft(box.left() + by.x());
      break;
    case kPartBoxRight:
      to.setRight(box.right() + by.x());
      break;
    case kPartBoxTopLeft:
      to.setTopLeft(box.topLeft() + by);
      break;
    case kPartBoxTopRight:
      to.setTopRight(box.topRight() + by);
      break;
    case kPartBoxBottomRight:
      to.setBottomRight(box.bottomRight() + by);
      break;
    case kPartBoxBottomLeft:
      to.setBottomLeft(box.bottomLeft() + by);
      break;
    // On a photo 1000 wide, a 200 wide box at x 700 moved by 200 stops at 800. The upper limit is
    // held at 0 or more, since std::clamp needs a range that is not reversed when the box is
    // larger than the photo.
    case kPartBoxInside: {
      // Moved whole, kept on the photo.
      const double x = std::clamp(box.x() + by.x(), 0.0, std::max(0.0, photo.width() - box.width()));
      const double y = std::clamp(box.y() + by.y(), 0.0, std::max(0.0, photo.height() - box.height()));
      return QRectF(QPointF(x, y), box.size());
    }
    default:
      return box;
  }
  // A corner or side dragged past the opposite one turns the box over; it stays on the photo and
  // at least a pixel wide.
  to = to.normalized().intersected(QRectF(QPointF(0, 0), photo));
  // A drag that leaves less than a pixel gives back the box passed in, which during a drag is the
  // one at the press.
  if (to.width() < 1.0 || to.height() < 1.0) return box;
  return to;
}

void HMFaceToolCtrlr2::redraw() const {
  // The layer shows the points placed (the one at hand filled), the face's box to adjust, or the
  // box being drawn.
  if (fFeature) {
    QList<QPointF> points;
    int atHand = -1;
    for (const int part : {fEyes ? kPartLeftEye : kPartLeftMouth, fEyes ? kPartRightEye : kPartRightMouth}) {
      if (!placed(part)) continue;
      // An index into the list, not a part code: with only the right eye placed and at hand it is
      // 0, because the left eye is skipped.
      if (part == fPart) atHand = int(points.size());
      points << pointOf(part);
    }
    fLayer->showPoints(points, atHand);
  } else if (fFace && !fDragging && !fBox.isEmpty()) {
    fLayer->showBox(fBox);
  } else if (fDragging) {
    fLayer->showDrawnBox(fFrom, fTo);
  } else {
    fLayer->showNothing();
  }
  if (QVCoreView* view = fController ? fController->view() : nullptr) view->update();
}

