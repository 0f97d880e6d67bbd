// The keystone tool: its layer of corner handles, their drags, the Apply button and its keys.
#include "HMKeystoneToolCtrlr2.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QShortcut>

#include <algorithm>
#include <cmath>

#include "HMUtils.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackKeystone.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewKeystoneLayer.h"
#include "QVLog.h"
#include "ZarvoButton.h"

// Lets the user drag four corner handles over the photo and hands the resulting quadrilateral out
// through keystoneApply. The stack supplies the bounds the corners are held to, and the attached
// view supplies the coordinates and the place for the Apply button. InitializeOverlay sets the
// corners, the mouse methods move one at a time, and redraw copies them to the layer. The corners
// are stored clockwise from the top left, while InitializeOverlay and the signal take the bottom
// left before the bottom right. fDefined records that there is something to apply and decides
// whether the button shows.
const char* const HMKeystoneToolCtrlr2::kLayerName = "Keystone Tool";

namespace {
// A corner counts as not given when either value is not finite or is near the float maximum, or
// when both are -1. With only one at -1, as in (-1, 5), it is a real position.
bool KeystoneCornerIsNone(const _QVPointF& p) {
  return !std::isfinite(p.x) || !std::isfinite(p.y) || (p.x == -1.0f && p.y == -1.0f) || p.x >= 3.0e38f ||
         p.y >= 3.0e38f;
}
}  // namespace

HMKeystoneToolCtrlr2::HMKeystoneToolCtrlr2() : fLayer(new QVCoreViewKeystoneLayer()) {
  fLayer->setVisible(false);
  fLayer->setEnabled(false);  // the tool controller hands it the mouse, not the view
}

HMKeystoneToolCtrlr2::~HMKeystoneToolCtrlr2() {
  // Dropping the stack first ends the listening and releases the held references; attach then
  // removes the layer, the event filter and the button.
  setStackCtrlr(nullptr);
  attach(nullptr);
}

void HMKeystoneToolCtrlr2::setStackCtrlr(QVCoreStackCtrlr* stack) {
  if (stack != fStack) {
    // A stack of a document announces its changes through the document.
    if (fStackDoc) {
      fStackDoc->removeListener(this);
      fStackDoc->Release();
      fStackDoc = nullptr;
    } else if (fStack) {
      fStack->removeListener(this);
    }
    // The new stack is retained before the old one is released, so an object reachable only
    // through the old one survives the switch.
    if (stack) stack->AddRef();
    if (fStack) fStack->Release();
    fStack = stack;
    if (stack && stack->docCtrlr()) {
      // The document is kept with its own reference so that the listener is later removed from the
      // same object it was added to.
      fStackDoc = stack->docCtrlr();
      fStackDoc->AddRef();
      fStackDoc->addListener(this);
    } else if (stack) {
      stack->addListener(this);
    }
  }
  // This also runs when the same stack is set again, which refreshes the bounds. With no stack the
  // last bounds stay.
  if (fStack) fBounds = fStack->filteredImageRectAt100();
}

void HMKeystoneToolCtrlr2::stackModelDidChange(QVCoreStackChangeMsg*) {
  if (!fStack) return;
  // Only the bounds follow the change; the corners stay where they are until they are dragged or
  // initialized again.
  fBounds = fStack->filteredImageRectAt100();
  redraw();
}

QVCoreViewController* HMKeystoneToolCtrlr2::attachedController() const { return fController.data(); }

void HMKeystoneToolCtrlr2::attach(QVCoreViewController* controller) {
  if (controller == fController.data()) return;
  if (fController) fController->removeToolLayer(fLayer.get());
  if (fView) fView->removeEventFilter(this);
  dropApplyButton();
  fController = controller;
  fView = controller ? controller->view() : nullptr;
  if (!controller) return;
  controller->addToolLayer(fLayer.get(), kLayerName);
  if (fView) {
    fView->installEventFilter(this);
    // The button is made a sibling of the view where the view has a parent, which is why centring
    // has to allow for the view's own position.
    makeApplyButton(fView->parentWidget() ? fView->parentWidget() : fView.data());
  }
}

ZarvoButton* HMKeystoneToolCtrlr2::applyButton() const { return fApply.data(); }

void HMKeystoneToolCtrlr2::makeApplyButton(QWidget* parent) {
  fApply = new ZarvoButton(parent);
  fApply->setObjectName(QStringLiteral("keystoneApplyButton"));
  fApply->setText(QCoreApplication::translate("HMKeystoneToolCtrlr2", "Apply"));
  fApply->adjustSize();
  fApply->hide();
  connect(fApply.data(), &QPushButton::clicked, this, &HMKeystoneToolCtrlr2::onApplyButtonClicked);
  // Qt treats Return and the keypad's Enter as different keys, so each gets a shortcut.
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
    auto* shortcut = new QShortcut(key, fApply.data());
    connect(shortcut, &QShortcut::activated, this, &HMKeystoneToolCtrlr2::onApplyButtonClicked);
    // When another shortcut claims the same key, Qt emits this signal in place of activated, so
    // without this connection the key would do nothing here.
    connect(shortcut, &QShortcut::activatedAmbiguously, this, [this, key]() {
      const QString line = QStringLiteral(
                               "HMKeystoneToolCtrlr2::Init(): \"Apply keystone\" shortcut (%1) was "
                               "activated ambiguously")
                               .arg(key.toString(QKeySequence::PortableText));
      qDebug("%s", qPrintable(line));
      QVLogUTF8("%s", line.toUtf8().constData());
      onApplyButtonClicked();
    });
  }
  centerAndRaiseApplyButton();
}

void HMKeystoneToolCtrlr2::dropApplyButton() {
  if (!fApply) return;
  fApply->disconnect(this);
  delete fApply.data();  // its shortcuts go with it
}

void HMKeystoneToolCtrlr2::InitializeOverlay(const _QVPointF& topLeft, const _QVPointF& topRight,
                                             const _QVPointF& bottomLeft, const _QVPointF& bottomRight) {
  const _QVRectF b = fBounds;
  const _QVPointF picture[4] = {
      {b.x, b.y}, {b.x + b.width, b.y}, {b.x + b.width, b.y + b.height}, {b.x, b.y + b.height}};
  const _QVPointF given[4] = {topLeft, topRight, bottomRight, bottomLeft};
  fDefined = false;
  for (int i = 0; i < 4; ++i) {
    // A missing corner falls back to the matching corner of the picture. If all four end up there,
    // fDefined stays false and the button stays hidden, which is how ResetState clears the tool.
    fCorners[i] = KeystoneCornerIsNone(given[i]) ? picture[i] : given[i];
    if (fCorners[i].x != picture[i].x || fCorners[i].y != picture[i].y) fDefined = true;
  }
  updateApplyButton();
  redraw();
}

void HMKeystoneToolCtrlr2::ResetState() {
  const _QVPointF none{-1.0f, -1.0f};
  InitializeOverlay(none, none, none, none);
}

void HMKeystoneToolCtrlr2::SetEnabled(bool enabled) {
  fEnabled = enabled;
  // Disabling during a drag ends it, so later moves are ignored until a new press.
  if (!enabled) fPressed = false, fActive = 0;
  updateApplyButton();
}

void HMKeystoneToolCtrlr2::SetVisible(bool visible) {
  fVisible = visible;
  fLayer->setVisible(visible);
  updateApplyButton();
  redraw();
}

int HMKeystoneToolCtrlr2::testGripperHit(QPointF local) const {
  if (!fController) return 0;
  static const int kCodes[4] = {kTopLeft, kTopRight, kBottomRight, kBottomLeft};
  int best = 0;
  double nearest = kGripReach;
  for (int i = 0; i < 4; ++i) {
    const QPointF at = fController->world100ToLocal(QPointF(fCorners[i].x, fCorners[i].y));
    const double d = std::hypot(at.x() - local.x(), at.y() - local.y());
    // The closest handle within kGripReach wins; at equal distances the later one in clockwise
    // order does, because the comparison includes equality.
    if (d <= nearest) nearest = d, best = kCodes[i];
  }
  return best;
}

_QVPointF HMKeystoneToolCtrlr2::constrainPos(_QVPointF p, const _QVRectF& r) {
  // Points up to half a pixel outside are kept as they are; beyond that both coordinates are
  // clamped. With bounds from 0 to 100, (100.4, 50) stays, while (100.4, 120) becomes (100, 100).
  if (p.x >= r.x - 0.5f && p.x <= r.x + r.width + 0.5f && p.y >= r.y - 0.5f && p.y <= r.y + r.height + 0.5f) return p;
  return {std::clamp(p.x, r.x, r.x + r.width), std::clamp(p.y, r.y, r.y + r.height)};
}

bool HMKeystoneToolCtrlr2::mousePress(QPointF local) {
  if (!fController || !fController->view() || !fEnabled || !fVisible) return false;
  fActive = testGripperHit(local);
  fPressed = fActive != 0;
  // The press is taken even when it misses the handles, but fPressed is then false and the
  // following move and release are reported as not handled.
  return true;
}

bool HMKeystoneToolCtrlr2::mouseMove(QPointF local) {
  if (!fController || !fController->view() || !fPressed) return false;
  const QPointF world = fController->localToWorld100(local);
  const _QVPointF p = constrainPos({float(world.x()), float(world.y())}, fBounds);
  int index = -1;
  switch (fActive) {
    case kTopLeft:
      index = 0;
      break;
    case kTopRight:
      index = 1;
      break;
    case kBottomRight:
      index = 2;
      break;
    case kBottomLeft:
      index = 3;
      break;
    default:
      return true;
  }
  fCorners[index] = p;
  fDefined = true;
  redraw();
  return true;
}

bool HMKeystoneToolCtrlr2::mouseRelease(QPointF local) {
  const bool was = fPressed;
  // The release point is applied as a last move, which has to come before fPressed is cleared
  // because mouseMove ignores calls without it.
  if (was) mouseMove(local);
  fPressed = false;
  fActive = 0;
  if (fController && fController->view()) updateApplyButton();
  if (was && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: keystone corners %1 %2 %3 %4 %5 %6 %7 %8 %9")
                                             .arg(double(fCorners[0].x))
                                             .arg(double(fCorners[0].y))
                                             .arg(double(fCorners[1].x))
                                             .arg(double(fCorners[1].y))
                                             .arg(double(fCorners[2].x))
                                             .arg(double(fCorners[2].y))
                                             .arg(double(fCorners[3].x))
                                             .arg(double(fCorners[3].y))
                                             .arg(QVCoreStackKeystone::refused(fCorners) ? "refused" : "ok"));
  return was;
}

void HMKeystoneToolCtrlr2::onApplyButtonClicked() {
  // The button's state is read before fDefined is cleared, since a shortcut can also lead here and
  // must not apply corners the button does not offer.
  const bool shown = fApply && fApply->isVisible() && fApply->isEnabled();
  fDefined = false;
  if (shown) {
    // The corners are copied first so that a slot which resets the tool while the signal is being
    // delivered cannot change the values being passed.
    const _QVPointF tl = fCorners[0], tr = fCorners[1], br = fCorners[2], bl = fCorners[3];
    emit keystoneApply(tl, tr, bl, br);
  }
  updateApplyButton();
}

void HMKeystoneToolCtrlr2::updateApplyButton() {
  if (!fApply) return;
  // Showing and enabling are separate: a refused shape leaves the button in sight but inactive.
  fApply->setVisible(fDefined && fVisible);
  // Corners that are no quadrilateral the correction can straighten are not offered.
  fApply->setEnabled(fEnabled && !QVCoreStackKeystone::refused(fCorners));
  centerAndRaiseApplyButton();
}

void HMKeystoneToolCtrlr2::centerAndRaiseApplyButton() {
  if (!fApply || !fView) return;
  const QRect view = fView->geometry(), button = fApply->geometry();
  const QPoint origin = fApply->parentWidget() == fView.data() ? QPoint(0, 0) : view.topLeft();
  // QRect's right is left + width - 1, so these differences are one less than the sizes. A view
  // 800 wide and a button 100 wide give 399 - 49 = 350 from the origin.
  fApply->move(origin.x() + (view.right() - view.left()) / 2 - (button.right() - button.left()) / 2,
               origin.y() + (view.bottom() - view.top()) / 2 - (button.bottom() - button.top()) / 2);
  fApply->raise();
}

bool HMKeystoneToolCtrlr2::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fView.data() && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
    updateApplyButton();
  // The event is only observed, so the view still gets its own show and resize handling.
  return QObject::eventFilter(watched, event);
}

void HMKeystoneToolCtrlr2::redraw() const {
  // The layer draws the corners as they are now; corners the correction refuses show red.
  QPointF corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = QPointF(fCorners[i].x, fCorners[i].y);
  fLayer->setCorners(corners);
  // The check is repeated at each redraw, so the refused state follows the corner during a drag,
  // whereas the mouse methods update the button only on release.
  fLayer->setRefused(QVCoreStackKeystone::refused(fCorners));
  if (QVCoreView* view = fController ? fController->view() : nullptr) view->update();
}

