// The AI quick mask tool: segments picked and dropped by clicks, shown and installed.
#include "HMAIQuickMaskToolCtrlr.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

#include "HMEmitterTypes.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "IPCMaskEditing.h"
#include "KTZUndoStack.h"
#include "PCEmitter.h"
#include "PCUndoCmdAIQuickMask.h"
#include "QVAIQuickMask.h"
#include "QVCoreStackMaskBundleColor.h"
#include "QVCoreViewController.h"

namespace {
// Runs a masking session in which clicks add or remove segments of the picture, and at the end
// turns the picked ones into a mask. start() asks the mask-editing controller for the segments and
// lends it a private undo stack; mousePress() and pickAt() change fPicked, and finish() installs
// the mask or gives it up. fRunning gates the clicks and the display, and fPicked is empty outside
// a session. After a change show() redraws the marks and notify() tells the owner.
QString PickTr(const char* text) { return QCoreApplication::translate("HMAIQuickMaskToolCtrlr", text); }

void PickTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("tools: ai quick mask ") + line);
}
}  // namespace

HMAIQuickMaskToolCtrlr::HMAIQuickMaskToolCtrlr() = default;

// Held weakly: a view that goes first leaves the tool without one.
void HMAIQuickMaskToolCtrlr::attachToView(QVCoreViewController* view) { fView = view; }

HMAIQuickMaskToolCtrlr::~HMAIQuickMaskToolCtrlr() {
  // Gives the session up, so the controller is not left with an override pointing at the undo
  // stack that dies with this object.
  if (fRunning) finish(false);
}

// Null when there is no controller or it does not support mask editing; callers test for it.
IPCMaskEditing* HMAIQuickMaskToolCtrlr::editController() const { return dynamic_cast<IPCMaskEditing*>(fController); }

// Returns 0 when the session runs, else the error code. Old picks and segments are dropped first,
// so a failed start leaves nothing of an earlier session.
int HMAIQuickMaskToolCtrlr::start() {
  IPCMaskEditing* controller = editController();
  fPicked.clear();
  fSegments.reset();
  fRunning = false;
  // 1026 stands in when there is no mask-editing controller, and selects the note asking for
  // something to mask.
  int err = controller ? controller->beginQuickMaskStrokes() : 1026;
  if (err == 0) fSegments = controller->targetSegmentsHeld(err);
  fRunning = err == 0;
  if (fRunning) {
    fNote.clear();
    fUndo = std::make_unique<KTZUndoStack>();
    fUndo->setLimit(100);
    // The Edit menu's Undo and Redo follow the tool's history once each step is done or undone.
    connect(fUndo.get(), &QUndoStack::indexChanged, this, [this] {
      if (fController && fController->emitter()) fController->emitter()->emitValidateEditMenu();
    });
    // The controller holds a bare pointer while fUndo owns the stack, so endHistory() has to
    // withdraw it before the stack is freed.
    fController->setOverrideUndoStack(fUndo.get());
    if (fController->emitter()) fController->emitter()->emitValidateEditMenu();
  } else
    fNote = err == 1026 ? PickTr("Add a local adjustment or an effect to mask first.")
                        : PickTr("The photo cannot be masked now.");
  PickTrace(fRunning ? QStringLiteral("started segments %1").arg(fSegments->segmentCount())
                     : QStringLiteral("not started %1").arg(err));
  show();
  notify();
  return err;
}

// Ends the session once; a further call only notifies. Asking to install with nothing picked
// counts as giving up, so no empty mask is installed.
void HMAIQuickMaskToolCtrlr::finish(bool install) {
  IPCMaskEditing* controller = editController();
  if (!fRunning) {
    notify();
    return;
  }
  fRunning = false;
  // Withdrawn before the installation, so the controller no longer has the tool's private stack as
  // its override by then.
  endHistory();
  if (controller) {
    if (install && !fPicked.empty()) {
      // The picked segments' colour mask, painted in or out; no categories: it is made of segments.
      QVCoreStackMaskBundleColor color;
      color.setAIQuickMaskSelection(fPicked);
      color.setInverted(paintOut());
      // Built from fPicked and fSegments, which is why both are cleared only after this. Scaled
      // because the segmentation may have another size than the picture.
      const int err = controller->installQuickMaskStrokes(installedMask().scaled(controller->quickMaskPictureSize()),
                                                          color, PickTr("AI Quick Mask"));
      PickTrace(QStringLiteral("installed %1").arg(err));
    } else {
      controller->endQuickMaskStrokes();
      PickTrace(QStringLiteral("given up"));
    }
  }
  fPicked.clear();
  fSegments.reset();
  notify();
}

bool HMAIQuickMaskToolCtrlr::mousePress(QPointF view, Qt::KeyboardModifiers modifiers) {
  IPCMaskEditing* controller = editController();
  if (!fRunning || !fView || !controller) return false;
  double scale = 1.0;
  const QPointF at = controller->quickMaskPictureOfCanvas(fView->localToWorld100(view), scale);
  // Converting NaN or infinity to int is undefined, so such a point is refused first.
  if (!std::isfinite(at.x()) || !std::isfinite(at.y())) return false;
  // Alt reverses the current mode for this click only.
  const bool add = (modifiers & Qt::AltModifier) ? !fAdding : fAdding;
  // floor() rather than a cast: -0.4 becomes -1, outside the picture, where a cast would give 0
  // and hit the first column.
  return pickAt(QPoint(int(std::floor(at.x())), int(std::floor(at.y()))), add);
}

// Returns whether a segment was hit, not whether the selection changed. With 3 and 7 picked,
// adding 7 again returns true but leaves no undo step.
bool HMAIQuickMaskToolCtrlr::pickAt(QPoint picture, bool add) {
  IPCMaskEditing* controller = editController();
  if (!fRunning || !fSegments || !controller) return false;
  const QSize size = controller->quickMaskPictureSize();
  // The picture and the segmentation are made from the same render; their sizes may still differ.
  const uint16_t segment = fSegments->segmentUnder(picture.x(), picture.y(), size.width(), size.height());
  if (segment == 0) return false;
  const std::vector<uint16_t> before = fPicked;
  const auto it = std::find(fPicked.begin(), fPicked.end(), segment);
  if (add && it == fPicked.end()) fPicked.push_back(segment);
  if (!add && it != fPicked.end()) fPicked.erase(it);
  if (fPicked != before) pushStep(add ? PickTr("Select Part") : PickTr("Deselect Part"), before);
  PickTrace(QStringLiteral("%1 segment %2 picked %3").arg(add ? "added" : "removed").arg(segment).arg(fPicked.size()));
  show();
  notify();
  return true;
}

QImage HMAIQuickMaskToolCtrlr::mask() const {
  return fSegments && !fPicked.empty() ? fSegments->segmentsMask(fPicked) : QImage();
}

QImage HMAIQuickMaskToolCtrlr::installedMask() const {
  QImage made = mask();
  if (!made.isNull() && paintOut()) made.invertPixels();
  return made;
}

// Kept in the shared settings, not in the tool, so start() does not reset it. Any mode other than
// paint in counts as paint out.
bool HMAIQuickMaskToolCtrlr::paintOut() const {
  return HMSettings::sharedInstance()->aiQuickMaskBrushMode() != kQVBrushModePaintIn;
}

// No redraw is needed: show() draws mask(), which ignores the mode. The inversion is applied only
// by installedMask() when the mask is installed.
void HMAIQuickMaskToolCtrlr::setPaintOut(bool paintOut) {
  HMSettings::sharedInstance()->setAIQuickMaskBrushMode(paintOut ? kQVBrushModePaintOut : kQVBrushModePaintIn);
  PickTrace(paintOut ? QStringLiteral("mode paint out") : QStringLiteral("mode paint in"));
  notify();
}

// The callback comes last, when the session has already been taken down.
void HMAIQuickMaskToolCtrlr::done() {
  finish(true);
  if (finished) finished();
}

void HMAIQuickMaskToolCtrlr::reset() {
  // Keeps a step that changes nothing out of the history.
  if (fPicked.empty()) return;
  const std::vector<uint16_t> before = fPicked;
  fPicked.clear();
  pushStep(PickTr("Reset AI Quick Mask"), before);
  show();
  notify();
}

// The way back in for undo and redo: replaces the whole selection and pushes no step of its own.
void HMAIQuickMaskToolCtrlr::setSelection(const std::vector<uint16_t>& picked) {
  if (!fRunning) return;
  fPicked = picked;
  PickTrace(QStringLiteral("picked %1").arg(fPicked.size()));
  show();
  notify();
}

// Call it after fPicked has changed: the new selection is read from there, the old one is passed
// in. The lambda may hold this because the tool owns the stack and thereby its steps.
void HMAIQuickMaskToolCtrlr::pushStep(const QString& text, const std::vector<uint16_t>& before) {
  if (!fUndo) return;
  auto* step = new PCUndoCmdAIQuickMask(text, [this](const PCUndoCmdAIQuickMask::Selection& picked) { setSelection(picked); });
  step->setSelectionBefore(before);
  step->setSelection(fPicked);
  // An undo stack calls redo() as a command is pushed, but this change has already been made.
  step->setSkipFirstRedo(true);
  fUndo->pushCommand(step);
}

void HMAIQuickMaskToolCtrlr::endHistory() {
  if (!fUndo) return;
  // Withdraws the override only if it is still this tool's; a stack set by someone else since then
  // is left alone.
  if (fController && fController->overrideUndoStack() == fUndo.get()) {
    fController->setOverrideUndoStack(nullptr);
    if (fController->emitter()) fController->emitter()->emitValidateEditMenu();
  }
  fUndo.reset();
}

void HMAIQuickMaskToolCtrlr::setAdding(bool adding) {
  fAdding = adding;
  notify();
}

void HMAIQuickMaskToolCtrlr::show() {
  IPCMaskEditing* controller = editController();
  if (!fRunning || !controller) return;
  const QSize size = controller->quickMaskPictureSize();
  QImage marks(size, QImage::Format_Grayscale8);
  marks.fill(128);
  const QImage picked = mask();
  // Both images have the picture's size. With nothing picked a null image is passed, as there is
  // no mask to scale.
  controller->showQuickMaskStrokes(marks, picked.isNull() ? QImage() : picked.scaled(size));
}

void HMAIQuickMaskToolCtrlr::notify() {
  if (changed) changed();
}
