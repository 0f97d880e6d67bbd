// The super select tool: hover, clicks on the tool's own undo, and the addition.
#include "HMSuperSelectToolCtrlr.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>

#include "HMEmitterTypes.h"
#include "HMSuperSelectDiagnostics.h"
#include "HMSuperSelectFilterMenu.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "KTZUndoStack.h"
#include "PCUndoCmdAIQuickMask.h"
#include "IPCMaskEditing.h"
#include "KTZCursorChanger.h"
#include "PCEmitter.h"
#include "QVAIQuickMask.h"
#include "QVCoreStackMaskBundleColor.h"
#include "QVCoreViewController.h"
#include "QVLog.h"

namespace {
// Free functions have no tr() of the class, so the class name is given as the translation context
// by hand.
QString SelectTr(const char* text) { return QCoreApplication::translate("HMSuperSelectToolCtrlr", text); }

// The callers build their text before this test, so a trace line costs its formatting even while
// tracing is off.
void SelectTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("tools: super select ") + line);
}

}  // namespace

HMSuperSelectToolCtrlr::HMSuperSelectToolCtrlr() {
  fPreviewTimer.setSingleShot(true);
  // Milliseconds the pointer has to rest. Being single shot, the timer fires once for each start.
  fPreviewTimer.setInterval(50);
  connect(&fPreviewTimer, &QTimer::timeout, this, &HMSuperSelectToolCtrlr::onShowPreviewTimeOut);
}

HMSuperSelectToolCtrlr::~HMSuperSelectToolCtrlr() {
  // The controller may still hold fUndo as its override stack, so a running selection is ended
  // before the stack is freed. The controller therefore has to outlive a running selection.
  if (fRunning) finish(false);
}

void HMSuperSelectToolCtrlr::UpdateCursor() {
  if (KTZCursorChanger* cursors = cursorChanger()) cursors->setArrowCursor();
}

// Null both without a controller and for one that lacks this interface. A non-null result also
// proves that fController is set, which later code relies on.
IPCMaskEditing* HMSuperSelectToolCtrlr::editController() const { return dynamic_cast<IPCMaskEditing*>(fController); }

int HMSuperSelectToolCtrlr::start() {
  IPCMaskEditing* controller = editController();
  // A selection still running is ended first, while its undo stack and picks are intact; the lines
  // below would otherwise clear them under it.
  if (fRunning) finish(false);
  fPicked.clear();
  fHovered = 0;
  fSegments.reset();
  fApply.reset();
  // The mode is kept in the application's settings, so a paint-out choice would carry over into
  // the next selection without this.
  HMSettings::sharedInstance()->setSuperSelectBrushMode(kQVBrushModePaintIn);
  int err = controller ? controller->beginSuperSelectPicture() : 1026;
  if (err == 0) fSegments = controller->targetSegmentsHeld(err);
  fRunning = err == 0;
  fDiagnosticsNote.clear();
  fDiagnosticsPath.clear();
  if (fRunning) {
    // What became of the last addition, when it added nothing, is said until the next click.
    fNote = std::exchange(fLaterNote, QString());
  } else {
    fNote = SelectTr("Open a photo to select its parts.");
  }
  SelectTrace(fRunning ? QStringLiteral("started segments %1").arg(fSegments->segmentCount())
                       : QStringLiteral("not started %1").arg(err));
  show();
  notify();
  return err;
}

// Safe to call when nothing runs: it then only tells the listener. Otherwise the undo stack is
// taken from the controller, the parts are added or the overlay ended, and the selection's state
// is cleared last because the addition still reads it.
void HMSuperSelectToolCtrlr::finish(bool add) {
  IPCMaskEditing* controller = editController();
  if (!fRunning) {
    notify();
    return;
  }
  stopPreview();
  // Read before fRunning is cleared, since canAdd() is false once the selection no longer runs.
  const bool adding = add && canAdd();
  fRunning = false;
  // The override is taken away only while it is still this tool's stack; one set by someone else
  // is left in place.
  if (controller && fUndo && fController->overrideUndoStack() == fUndo.get()) {
    fController->setOverrideUndoStack(nullptr);
    // Out of the selection first: the added step goes to the document's history.
    fController->setModal(kKTZModalNone);
    if (fController->emitter()) fController->emitter()->emitValidateEditMenu();
  }
  if (controller) {
    if (adding) {
      const QImage made = addedMask();
      // A colour mask of the segments picked, painted in or out; no categories: it is made of segments.
      QVCoreStackMaskBundleColor color;
      color.setAIQuickMaskSelection(fPicked);
      color.setInverted(paintOut());
      // A local adjustment is always a new one; an effect goes where the effects column inserts.
      const bool effect = fApply.group == PCModel::kGroupEffects;
      // A negative insert index becomes 0.
      const int at = std::max(0, fController->getEffectsInsertIndex());
      // Three cases, in this order. An empty class means a browser preset, identified by its id
      // alone. An effect, or a local adjustment with a style, goes through the filter call, where
      // an adjustment passes position 0. What remains is the bare local adjustment.
      int err = 0;
      if (fApply.classID.isEmpty())
        err = controller->addSuperSelectPreset(made, color, fApply.presetID, at);
      else if (effect || !fApply.presetID.isEmpty())
        err = controller->addSuperSelectFilter(made, color, effect, fApply.classID, fApply.presetID, effect ? at : 0);
      else
        err = controller->addSuperSelectAdjustment(made, color);
      // A preset with nothing that takes a mask adds nothing: the bar says so.
      if (err == 1016 && fApply.classID.isEmpty()) fLaterNote = SelectTr("Nothing in this preset can be limited to the parts selected");
      SelectTrace(QStringLiteral("added %1 parts %2").arg(fPicked.size()).arg(err));
    } else {
      // Also reached when Add was asked for with nothing picked: the selection then just ends.
      controller->endQuickMaskStrokes();
      SelectTrace(QStringLiteral("ended"));
    }
  }
  // Freed only now that the controller no longer points at it.
  fUndo.reset();
  fPicked.clear();
  fHovered = 0;
  fSegments.reset();
  fApply.reset();
  notify();
}

// Gives (-1, -1) when there is no view or controller to convert with. The scale is required by the
// call but not used here.
QPointF HMSuperSelectToolCtrlr::pictureOf(QPointF view) const {
  IPCMaskEditing* controller = editController();
  if (!fView || !controller) return QPointF(-1, -1);
  double scale = 1.0;
  return controller->quickMaskPictureOfCanvas(fView->localToWorld100(view), scale);
}

// Returns 0 for no segment, also while no selection runs. The picture's size goes along because
// the segment map has a size of its own.
uint16_t HMSuperSelectToolCtrlr::segmentUnder(QPointF picture) const {
  IPCMaskEditing* controller = editController();
  if (!fRunning || !fSegments || !controller) return 0;
  const QSize size = controller->quickMaskPictureSize();
  return fSegments->segmentUnder(picture.x(), picture.y(), size.width(), size.height());
}

// Over the photo the arrow stays, whatever drew another cursor meanwhile.
bool HMSuperSelectToolCtrlr::hover(QPointF view) {
  UpdateCursor();
  return fRunning && hoverAt(pictureOf(view));
}

bool HMSuperSelectToolCtrlr::click(QPointF view) {
  UpdateCursor();
  // The point is converted only while a selection runs, as && stops at the first false.
  return fRunning && clickAt(pictureOf(view));
}

// Null when nothing is picked. Painted out, the values are turned over first, so 255 on a picked
// part becomes 0 and the rest 255. The default scaling takes the nearest pixel and so adds no
// values in between.
QImage HMSuperSelectToolCtrlr::addedMask() const {
  IPCMaskEditing* controller = editController();
  QImage made = mask();
  if (made.isNull() || !controller) return QImage();
  if (paintOut()) made.invertPixels();
  return made.scaled(controller->quickMaskPictureSize());
}

bool HMSuperSelectToolCtrlr::hoverAt(QPointF picture) {
  // While a menu's preview is shown the selection stays as it is.
  if (!fRunning || fPreviewing) return false;
  const uint16_t segment = segmentUnder(picture);
  if (segment == fHovered) return false;
  // A part already picked has no highlight of its own, so the old one counts as visible only if it
  // wasn't picked. Moving from picked part 3 to picked part 5 makes both tests false: fHovered
  // becomes 5, but nothing is redrawn.
  const bool shown = fHovered && std::find(fPicked.begin(), fPicked.end(), fHovered) == fPicked.end();
  fHovered = segment;
  const bool showing = segment && std::find(fPicked.begin(), fPicked.end(), segment) == fPicked.end();
  // Only a highlight that comes or goes is drawn again.
  if (!shown && !showing) return false;
  SelectTrace(QStringLiteral("hover %1").arg(segment));
  show();
  // The bar names the segment under the pointer for the developer.
  if (HMSuperSelectDiagnostics::segmentInfoShown()) notify();
  return true;
}

bool HMSuperSelectToolCtrlr::clickAt(QPointF picture) {
  if (fPreviewing) return false;
  // Also 0 when no selection runs, so the test below covers that case as well.
  const uint16_t segment = segmentUnder(picture);
  if (segment == 0) return false;
  // The undo step needs the selection from before the click. With 3 and 7 picked, a click on 7
  // keeps {3, 7} here and leaves {3}.
  std::vector<uint16_t> before = fPicked;
  const auto it = std::find(fPicked.begin(), fPicked.end(), segment);
  // Kept as a flag because the iterator is no longer valid once the vector changes, while the
  // step's name and the trace still need the answer.
  const bool adding = it == fPicked.end();
  if (adding)
    fPicked.push_back(segment);
  else
    fPicked.erase(it);
  fHovered = segment;
  fNote.clear();
  // The first click puts the tool's own undo in front of the document's until the selection ends.
  IPCMaskEditing* controller = editController();
  // Made once per selection; later clicks push onto the same stack until finish() frees it.
  if (!fUndo && controller) {
    fUndo = std::make_unique<KTZUndoStack>();
    fUndo->setLimit(100);
    // The Edit menu's Undo and Redo follow the tool's steps.
    connect(fUndo.get(), &QUndoStack::indexChanged, this, [this] {
      if (IPCMaskEditing* c = editController(); c && fController->emitter()) fController->emitter()->emitValidateEditMenu();
    });
    fController->setOverrideUndoStack(fUndo.get());
    // While parts are being picked the module's menus, its right page and export are off: only
    // the tool's own steps are undone and redone, and nothing else changes the photo meanwhile.
    fController->setModal(kKTZModalRightPageOff);
  }
  // Undo and redo hand a whole selection to setPicked() instead of toggling one part, so they
  // restore the order of the picks too.
  if (fUndo) {
    auto* step = new PCUndoCmdAIQuickMask(adding ? SelectTr("Select Part") : SelectTr("Deselect Part"),
                                          [this](const PCUndoCmdAIQuickMask::Selection& picked) { setPicked(picked); });
    step->setSelectionBefore(before);
    step->setSelection(fPicked);
    // The click has already changed fPicked, and show() and notify() follow below, so the first
    // redo has nothing left to do.
    step->setSkipFirstRedo(true);
    fUndo->pushCommand(step);
  }
  SelectTrace(QStringLiteral("%1 segment %2 picked %3").arg(adding ? "added" : "removed").arg(segment).arg(fPicked.size()));
  show();
  notify();
  return true;
}

// Pushes no step of its own, since it is what the steps call. It does nothing once the selection
// has ended.
void HMSuperSelectToolCtrlr::setPicked(const std::vector<uint16_t>& picked) {
  if (!fRunning) return;
  fPicked = picked;
  SelectTrace(QStringLiteral("picked %1").arg(fPicked.size()));
  show();
  notify();
}

QImage HMSuperSelectToolCtrlr::mask() const {
  return fSegments && !fPicked.empty() ? fSegments->segmentsMask(fPicked) : QImage();
}

bool HMSuperSelectToolCtrlr::paintOut() const {
  return HMSettings::sharedInstance()->superSelectBrushMode() == kQVBrushModePaintOut;
}

// The overlay isn't redrawn: show() tints the picked parts alike in both modes, and only the mask
// that is added differs.
void HMSuperSelectToolCtrlr::setPaintOut(bool paintOut) {
  HMSettings::sharedInstance()->setSuperSelectBrushMode(paintOut ? kQVBrushModePaintOut : kQVBrushModePaintIn);
  SelectTrace(paintOut ? QStringLiteral("mode paint out") : QStringLiteral("mode paint in"));
  notify();
}

bool HMSuperSelectToolCtrlr::canEditFeather() const {
  const IPCMaskEditing* controller = editController();
  // A negative feather means that the target has no mask to feather.
  return fRunning && fPicked.empty() && controller && controller->targetMaskFeather() >= 0;
}

// A 0 can be a real feather of 0 or mean that it can't be edited; canEditFeather() tells them
// apart.
int HMSuperSelectToolCtrlr::featherValue() const { return canEditFeather() ? editController()->targetMaskFeather() : 0; }

void HMSuperSelectToolCtrlr::startFeatherChange(int value) {
  if (canEditFeather()) editController()->featherTargetMask(value, false);
}

void HMSuperSelectToolCtrlr::endFeatherChange(int value) {
  if (!canEditFeather()) return;
  // The last argument is true only here, for the settled value; the values on the way pass false
  // and don't notify.
  const int err = editController()->featherTargetMask(value, true);
  SelectTrace(QStringLiteral("feather %1 %2").arg(featherValue()).arg(err));
  notify();
}

void HMSuperSelectToolCtrlr::add() {
  // Asked before finish(), which clears the picks. A note that finish() leaves in fLaterNote is
  // then taken up by start().
  const bool any = canAdd();
  finish(true);
  // A fresh selection, as when the tool was picked.
  start();
  if (!any) SelectTrace(QStringLiteral("nothing to add"));
}

void HMSuperSelectToolCtrlr::done() {
  finish(false);
  // Called last, when the selection's state is already cleared.
  if (finished) finished();
}

// Draws the whole overlay anew from fPicked, fHovered and fPreviewing, so it has to follow each
// change that should be visible. The tint is built at the segment map's size and scaled to the
// picture at the end.
void HMSuperSelectToolCtrlr::show() {
  IPCMaskEditing* controller = editController();
  if (!fRunning || !controller || !fSegments) return;
  const bool tinted = !fPreviewing;
  const QSize size = controller->quickMaskPictureSize();
  QImage marks(size, QImage::Format_Grayscale8);
  marks.fill(128);
  // The parts picked in full, the one under the pointer lighter.
  // While a preview is shown the parts are seen through it, not tinted.
  std::vector<uint16_t> shown = tinted ? fPicked : std::vector<uint16_t>();
  const bool hovering =
      tinted && fHovered && std::find(fPicked.begin(), fPicked.end(), fHovered) == fPicked.end();
  QImage tint = shown.empty() ? QImage(fSegments->width(), fSegments->height(), QImage::Format_Grayscale8)
                              : fSegments->segmentsMask(shown);
  // A new QImage has undefined pixels, so the blank tint has to be cleared before the highlight is
  // drawn into it.
  if (shown.empty()) tint.fill(0);
  if (hovering) {
    // The hovered part isn't among the picked ones. Its pixels are raised from 0 to 110, while a
    // pixel at 255 keeps its value through the max.
    const QImage light = fSegments->segmentsMask({fHovered});
    for (int y = 0; y < tint.height() && y < light.height(); ++y) {
      uint8_t* row = tint.scanLine(y);
      const uint8_t* l = light.constScanLine(y);
      for (int x = 0; x < tint.width() && x < light.width(); ++x)
        if (l[x]) row[x] = std::max<uint8_t>(row[x], 110);
    }
  }
  controller->showQuickMaskStrokes(marks, tint.scaled(size));
}

int HMSuperSelectToolCtrlr::dumpSegmentInfo() {
  IPCMaskEditing* controller = editController();
  QString path;
  const int err = fSegments && controller
                      ? HMSuperSelectDiagnostics::dumpSegments(*fSegments, controller->superSelectDocumentName(), &path)
                      : 1026;
  // The note shows only the file's name; the full path is kept beside it, and is empty after a
  // failure.
  fDiagnosticsNote = err ? SelectTr("Segments not written (%1)").arg(err) : SelectTr("Written: %1").arg(QFileInfo(path).fileName());
  fDiagnosticsPath = path;
  SelectTrace(QStringLiteral("dump segments %1 %2").arg(err).arg(path));
  notify();
  return err;
}

int HMSuperSelectToolCtrlr::dumpRefineMask() {
  IPCMaskEditing* controller = editController();
  QString path;
  // The same mask Add would use, turned over when painting out. The selection stays as it is.
  const QImage made = addedMask();
  const int err = controller && !made.isNull()
                      ? HMSuperSelectDiagnostics::dumpMask(made, controller->superSelectDocumentName(), &path)
                      : 1026;
  fDiagnosticsNote = err ? SelectTr("Mask not written (%1)").arg(err) : SelectTr("Written: %1").arg(QFileInfo(path).fileName());
  fDiagnosticsPath = path;
  SelectTrace(QStringLiteral("dump mask %1 %2").arg(err).arg(path));
  notify();
  return err;
}

int HMSuperSelectToolCtrlr::rebuildAIQuickMask() {
  if (!fController || !fRunning) return 1026;
  // The picks are labels of the old map and mean nothing in a new one, so the selection ends
  // before the rebuild.
  finish(false);
  QVAIQuickMask* rebuilt = nullptr;
  const int err = fController->rebuildTargetQuickMask(rebuilt);
  // Code 1007 is still returned and noted, but not logged as an event.
  if (err && err != 1007) QV_LOG_EVENT(err);
  // Begun again even after a failed rebuild. The note is written afterwards because start() clears
  // it.
  const int begun = start();
  fDiagnosticsNote = err ? SelectTr("Segments not rebuilt (%1)").arg(err)
                         : SelectTr("Segments rebuilt: %1").arg(fSegments ? fSegments->segmentCount() : 0);
  SelectTrace(QStringLiteral("rebuilt %1 segments %2").arg(err).arg(fSegments ? fSegments->segmentCount() : 0));
  notify();
  // The rebuild's error comes first; otherwise the result is that of the new start.
  return err ? err : begun;
}

QString HMSuperSelectToolCtrlr::segmentInfo() const {
  // With nothing under the pointer the text is still given, for segment 0, as "Segment (0-0)". It
  // is empty only when no selection runs or there are no segments.
  return fSegments && fRunning ? HMSuperSelectDiagnostics::segmentText(*fSegments, fHovered) : QString();
}

void HMSuperSelectToolCtrlr::notify() {
  if (changed) changed();
}
