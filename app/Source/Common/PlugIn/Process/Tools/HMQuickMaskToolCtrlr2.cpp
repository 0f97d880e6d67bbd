// The quick mask tool: its strokes, Apply, Done and Reset, the floating panel and the outline.
#include "HMQuickMaskToolCtrlr2.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPainter>
#include <QPen>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "HMSettings.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "KTZUndoStack.h"
#include "PCEmitter.h"
#include "PCLiquifyPenBrush.h"
#include "PCUndoCmdQuickMask.h"
#include "IPCMaskEditing.h"
#include "QVCoreStackMaskBundleColor.h"
#include "QVCoreStackQuickMask.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewLayerQuickMask.h"
#include "ZarvoQuickMaskHUD.h"

namespace {
// Paints rough keep and drop strokes into fMarks, a grey picture, and has the edit controller
// refine them into fMask. start opens the session and its undo stack, mouse points pass through
// pictureOfView into paintTo, apply refines, and finish installs the mask or gives it up. A
// stroke, a pass or a reset becomes one step by taking state() before the change and calling
// pushStep after it; restore puts such a state back. fRunning gates the session, fBusy blocks
// input during a pass, and fStrokesSinceApply helps decide which commands are allowed.
QString QuickTr(const char* text) { return QCoreApplication::translate("HMQuickMaskToolCtrlr2", text); }

void QuickTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("tools: quick mask ") + line);
}


// Looks for an exact value, so it relies on the marks holding nothing but 0, 128 and 255. The
// search ends at width() because rows of a QImage can be padded beyond it; a null image has no
// rows and gives false.
bool HasMark(const QImage& marks, uint8_t value) {
  for (int y = 0; y < marks.height(); ++y) {
    const uint8_t* row = marks.constScanLine(y);
    if (std::find(row, row + marks.width(), value) != row + marks.width()) return true;
  }
  return false;
}
}  // namespace

HMQuickMaskToolCtrlr2::HMQuickMaskToolCtrlr2() {
  fLayer = QVRef<QVCoreViewLayerQuickMask>(new QVCoreViewLayerQuickMask());
  fLayer->setEnabled(false);  // the tool controller hands it the mouse, not the view
  fLayer->setVisible(false);
  updateBrushSize();
}

// finish comes first, while the layer, panel and undo stack still exist; it calls into the edit
// controller, which is not owned and so must still be alive. The panel may already have gone with
// its parent widget, in which case the QPointer is null and delete does nothing.
HMQuickMaskToolCtrlr2::~HMQuickMaskToolCtrlr2() {
  if (fRunning) finish(false);
  if (fView && fLayer) fView->removeToolLayer(fLayer.get());
  delete fHUD.data();
}

IPCMaskEditing* HMQuickMaskToolCtrlr2::editController() const { return dynamic_cast<IPCMaskEditing*>(fController); }

void HMQuickMaskToolCtrlr2::attachToView(QVCoreViewController* view) {
  if (view == fView) return;
  if (fView) fView->removeToolLayer(fLayer.get());
  fView = view;
  if (fView) fView->addToolLayer(fLayer.get(), kLayerName);
}

int HMQuickMaskToolCtrlr2::start() {
  IPCMaskEditing* controller = editController();
  fMarks = QImage();
  fMask = QImage();
  fStrokesSinceApply = false;
  fRunning = false;
  const int err = controller ? controller->beginQuickMaskStrokes() : 1026;
  if (err == 0) {
    fMarks = QImage(controller->quickMaskPictureSize(), QImage::Format_Grayscale8);
    fMarks.fill(128);
    fRunning = true;
    fNote.clear();
    fUndo = std::make_unique<KTZUndoStack>();
    fUndo->setLimit(50);
    // The Edit menu's Undo and Redo follow the tool's history once each step is done or undone.
    connect(fUndo.get(), &QUndoStack::indexChanged, this, [this] {
      if (IPCMaskEditing* c = editController(); c && fController->emitter()) fController->emitter()->emitValidateEditMenu();
    });
    // The controller gets a bare pointer to a stack this tool owns, so finish has to take it back
    // before fUndo is reset.
    fController->setOverrideUndoStack(fUndo.get());
    if (fController->emitter()) fController->emitter()->emitValidateEditMenu();
  } else {
    fNote = err == 1026 ? QuickTr("Add a local adjustment or an effect to mask first.")
                        : QuickTr("The photo cannot be masked now.");
  }
  fLayer->setVisible(true);
  QuickTrace(fRunning ? QStringLiteral("started") : QStringLiteral("not started %1").arg(err));
  updateHUD();
  notify();
  return err;
}

// Also runs when start failed or the session is already over: it then only hides the layer and
// panel, stores the panel's place and notifies. A running session with install set but no mask yet
// is ended like one given up.
void HMQuickMaskToolCtrlr2::finish(bool install) {
  IPCMaskEditing* controller = editController();
  fStroking = false;
  fLayer->setVisible(false);
  if (fHUD) {
    HMSettings::sharedInstance()->setQuickMaskHUDPosition(fHUD->pos());
    fHUD->hide();
  }
  if (!fRunning) {
    notify();
    return;
  }
  fRunning = false;
  // The override is removed only when it is still this tool's stack, so one set from elsewhere
  // stays.
  if (controller && fUndo && fController->overrideUndoStack() == fUndo.get()) {
    fController->setOverrideUndoStack(nullptr);
    if (fController->emitter()) fController->emitter()->emitValidateEditMenu();
  }
  if (controller) {
    if (install && !fMask.isNull()) {
      // The colour mask keeps the strokes it was refined from, at the picture's size.
      QVCoreStackMaskBundleColor color;
      color.setKeepBrushMask(QVCoreStackQuickMask::createBrushImage(fMarks, QVCoreStackQuickMask::kKeep, 1.0, fMarks.rect()));
      color.setDropBrushMask(QVCoreStackQuickMask::createBrushImage(fMarks, QVCoreStackQuickMask::kDrop, 1.0, fMarks.rect()));
      color.setRefineEdge(refineEdge());
      const int err = controller->installQuickMaskStrokes(fMask, color, QuickTr("Quick Mask"));
      QuickTrace(QStringLiteral("installed %1").arg(err));
    } else {
      controller->endQuickMaskStrokes();
      QuickTrace(QStringLiteral("given up"));
    }
  }
  fMarks = QImage();
  fMask = QImage();
  fUndo.reset();
  if (fView && fView->view()) fView->view()->update();
  notify();
}

// The caller has already made the change, so state() here is the after side. Pushing a command
// onto a QUndoStack runs its redo at once, and the skip keeps that from applying the change a
// second time.
void HMQuickMaskToolCtrlr2::pushStep(PCUndoCmdQuickMask::Kind kind, const State& before) {
  if (!fUndo) return;
  auto* step = new PCUndoCmdQuickMask(kind, this, fStrokeKeep);
  step->setBefore(before);
  step->setAfter(state());
  step->setSkipFirstRedo(true);
  fUndo->pushCommand(step);
}

void HMQuickMaskToolCtrlr2::restore(const State& state) {
  if (!fRunning || state.marks.size() != fMarks.size()) return;
  fMarks = state.marks;
  fMask = state.mask;
  fStrokesSinceApply = state.strokes;
  QuickTrace(QStringLiteral("restored"));
  show();
  updateHUD();
  notify();
}

bool HMQuickMaskToolCtrlr2::pictureOfView(QPointF view, QPointF& picture, double& scale) const {
  IPCMaskEditing* controller = editController();
  if (!fView || !controller || !fRunning) return false;
  picture = controller->quickMaskPictureOfCanvas(fView->localToWorld100(view), scale);
  // Canvas pixels per view point, so the brush's screen size becomes the picture's.
  const float mag = fView->effectiveMag();
  // If the controller gives 0.25 picture pixels per canvas pixel and the view stands at 0.5, the
  // scale becomes 0.5, and a brush 40 points across covers 20 picture pixels. A magnification of 0
  // leaves the scale undivided.
  scale /= mag > 0.0f ? double(mag) : 1.0;
  return std::isfinite(picture.x()) && std::isfinite(picture.y());
}

bool HMQuickMaskToolCtrlr2::mousePress(QPointF view, Qt::KeyboardModifiers modifiers, double width) {
  if (!fRunning || fBusy || !fView) return false;
  QPointF at;
  double scale = 1.0;
  if (!pictureOfView(view, at, scale)) return false;
  // Fixed at the press for the whole stroke: letting go of Alt or changing the mode midway does
  // not alter it.
  fStrokeKeep = (modifiers & Qt::AltModifier) ? !fKeep : fKeep;
  // QImage data is shared until written, so this copy is cheap; the first painting detaches fMarks
  // from it and leaves the picture before the stroke intact.
  fStrokeBefore = state();
  fStroking = true;
  fLast = view;
  fLastWidth = width;
  paintTo(view, width);
  return true;
}

bool HMQuickMaskToolCtrlr2::mouseMove(QPointF view, double width) {
  fLayer->setBrushCenter(view);
  if (fView && fView->view()) fView->view()->update();
  if (!fStroking) return false;
  paintTo(view, width);
  return true;
}

bool HMQuickMaskToolCtrlr2::mouseRelease(QPointF view, double width) {
  if (!fStroking) return false;
  paintTo(view, width);
  fStroking = false;
  pushStep(PCUndoCmdQuickMask::kStroke, fStrokeBefore);
  QuickTrace(QStringLiteral("stroke %1").arg(fStrokeKeep ? QStringLiteral("keep") : QStringLiteral("drop")));
  updateHUD();
  notify();
  return true;
}

void HMQuickMaskToolCtrlr2::paintTo(QPointF view, double width) {
  QPointF from, to;
  double scale = 1.0, unused = 1.0;
  // A point that cannot be mapped leaves fLast alone, so the next good one is joined to the last
  // point painted.
  if (!pictureOfView(fLast, from, unused) || !pictureOfView(view, to, scale)) return;
  // The size on the screen scaled by the pen's pressure as every brush takes it, on the picture.
  const auto across = [this, scale](double share) {
    return std::max(1.0, double(PCLiquifyPenBrush::scaled(fSize, 0, share, true, false).size) * scale);
  };
  const double wide0 = across(fLastWidth), wide1 = across(width);
  QPainter painter(&fMarks);
  // Smoothed edges would leave greys between the three mark values, which HasMark would not count.
  painter.setRenderHint(QPainter::Antialiasing, false);
  const int level = fStrokeKeep ? 255 : 0;
  const QColor colour(level, level, level);
  if (wide0 == wide1) {
    painter.setPen(QPen(colour, wide1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(from, to);
  } else {
    // A pen's stroke widens and narrows between its points: discs along the segment, their
    // width taken between its ends, close enough to leave no gap.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
    // Widths of 8 and 16 over a length of 20 give a step of 2 and a count of 10, so 11 discs with
    // radii from 4 to 8. The lower bounds keep the step at half a pixel or more and the count,
    // which t is divided by, from reaching 0.
    const double step = std::max(0.5, 0.25 * std::min(wide0, wide1));
    const int count = std::max(1, int(std::ceil(length / step)));
    for (int i = 0; i <= count; ++i) {
      const double t = double(i) / double(count);
      const double r = 0.5 * (wide0 + (wide1 - wide0) * t);
      painter.drawEllipse(from + (to - from) * t, r, r);
    }
  }
  painter.end();
  fLast = view;
  fLastWidth = width;
  fStrokesSinceApply = true;
  show();
}

void HMQuickMaskToolCtrlr2::show() {
  if (IPCMaskEditing* controller = editController()) controller->showQuickMaskStrokes(fMarks, fMask);
}

bool HMQuickMaskToolCtrlr2::canApply() const {
  if (!fRunning || fBusy) return false;
  // Before the first pass both kinds are needed; after it any new stroke refines.
  return HasMark(fMarks, 255) && HasMark(fMarks, 0) && (fMask.isNull() || fStrokesSinceApply);
}

bool HMQuickMaskToolCtrlr2::canComplete() const { return fRunning && !fBusy && !fStrokesSinceApply && !fMask.isNull(); }

bool HMQuickMaskToolCtrlr2::canReset() const { return fRunning && !fBusy && (fStrokesSinceApply || !fMask.isNull()); }

void HMQuickMaskToolCtrlr2::apply() {
  IPCMaskEditing* controller = editController();
  if (!controller || !canApply()) return;
  const State before = state();
  // New strokes, Apply, Done and Reset are refused while fBusy is set, so they cannot change the
  // marks being refined. On an error the mask, the flag and the history remain as they were, and
  // Apply can be tried again.
  fBusy = true;
  QImage made;
  const int err = controller->refineQuickMaskStrokes(fMarks, made);
  fBusy = false;
  if (err == 0) {
    fMask = made;
    fStrokesSinceApply = false;
    pushStep(PCUndoCmdQuickMask::kApply, before);
  }
  QuickTrace(QStringLiteral("applied %1").arg(err));
  show();
  updateHUD();
  notify();
}

void HMQuickMaskToolCtrlr2::done() {
  if (!canComplete()) return;
  // The session is closed before finished runs, so if picking another tool calls finish again, it
  // finds fRunning false and installs nothing twice.
  finish(true);
  if (finished) finished();
}

void HMQuickMaskToolCtrlr2::reset() {
  if (!canReset()) return;
  const State before = state();
  fMarks.fill(128);
  fMask = QImage();
  fStrokesSinceApply = false;
  pushStep(PCUndoCmdQuickMask::kReset, before);
  show();
  updateHUD();
  notify();
}

void HMQuickMaskToolCtrlr2::setKeep(bool keep) {
  if (keep != fKeep) QuickTrace(keep ? QStringLiteral("mode keep") : QStringLiteral("mode drop"));
  fKeep = keep;
  updateBrushSize();
  notify();
}

void HMQuickMaskToolCtrlr2::setBrushSize(int size) {
  size = std::clamp(size, kSizeMin, kSizeMax);
  if (size != fSize) QuickTrace(QStringLiteral("size %1").arg(size));
  fSize = size;
  updateBrushSize();
  notify();
}

void HMQuickMaskToolCtrlr2::setShowHUD(bool showIt) {
  HMSettings::sharedInstance()->setShowQuickMaskHUD(showIt);
  QuickTrace(showIt ? QStringLiteral("panel on") : QStringLiteral("panel off"));
  updateHUD();
  notify();
}

bool HMQuickMaskToolCtrlr2::showHUD() const { return HMSettings::sharedInstance()->showQuickMaskHUD(); }

void HMQuickMaskToolCtrlr2::setOverlayOpacity(float opacity) {
  opacity = std::clamp(opacity, 0.0f, 1.0f);
  HMSettings::sharedInstance()->setQuickMaskOverlayOpacity(opacity);
  // Outside a session there are no strokes to tint, so the value is just stored.
  if (IPCMaskEditing* controller = fRunning ? editController() : nullptr)
    controller->setQuickMaskStrokesOpacity(opacity);
  QuickTrace(QStringLiteral("overlay opacity %1").arg(int(opacity * 100.0f + 0.5f)));
  notify();
}

float HMQuickMaskToolCtrlr2::overlayOpacity() const { return HMSettings::sharedInstance()->quickMaskOverlayOpacity(); }

void HMQuickMaskToolCtrlr2::setRefineEdge(bool refine) {
  HMSettings::sharedInstance()->setQuickMaskRefineEdge(refine);
  QuickTrace(refine ? QStringLiteral("refine edge on") : QStringLiteral("refine edge off"));
  notify();
}

bool HMQuickMaskToolCtrlr2::refineEdge() const { return HMSettings::sharedInstance()->quickMaskRefineEdge(); }

void HMQuickMaskToolCtrlr2::updateHUD() {
  QWidget* preview = fView ? fView->view() : nullptr;
  QWidget* parent = preview ? preview->parentWidget() : nullptr;
  // Made in the first running session whose view has a parent widget, then kept and hidden between
  // sessions. That parent owns it; if the parent is destroyed fHUD turns null and a new panel is
  // made here.
  if (!fHUD && parent && fRunning) {
    fHUD = new ZarvoQuickMaskHUD(parent);
    const QPoint at = HMSettings::sharedInstance()->getQuickMaskHUDPosition();
    // A stored place counts only when both coordinates differ from 0: (300, 200) is used, while
    // (0, 200) falls back to 16 points in from the view's corner.
    fHUD->move(at.x() != 0 && at.y() != 0 ? at : QPoint(preview->x() + 16, preview->y() + 16));
    connect(fHUD->applyButton(), &QPushButton::clicked, this, [this] { apply(); });
    connect(fHUD->doneButton(), &QPushButton::clicked, this, [this] { done(); });
    connect(fHUD->dontShowHUDButton(), &QCheckBox::stateChanged, this,
            [this](int state) { setShowHUD(state != Qt::Checked); });
  }
  if (!fHUD) return;
  const bool shown = fRunning && HMSettings::sharedInstance()->showQuickMaskHUD();
  {
    // Without the blocker a changed check mark would emit stateChanged, and its handler would run
    // setShowHUD and so updateHUD again from inside this call.
    const QSignalBlocker blocker(fHUD->dontShowHUDButton());
    fHUD->dontShowHUDButton()->setChecked(!HMSettings::sharedInstance()->showQuickMaskHUD());
  }
  fHUD->applyButton()->setEnabled(canApply());
  fHUD->doneButton()->setEnabled(canComplete());
  fHUD->setVisible(shown);
  if (shown) fHUD->raise();
}

void HMQuickMaskToolCtrlr2::notify() {
  // Calling an empty std::function throws, so the test lets the tool work with no listener set.
  if (changed) changed();
}

void HMQuickMaskToolCtrlr2::updateBrushSize() {
  // The quick mask's brush has no feather: one circle.
  const double outer = 0.5 * fSize;
  fLayer->setOuterRadius(outer);
  fLayer->setInnerRadius(outer);
  fLayer->setRoundBrushMode(fKeep ? QVCoreViewLayerQuickMask::kModePaintIn : QVCoreViewLayerQuickMask::kModePaintOut);
  if (fLayer->brushShown() && fView && fView->view()) fView->view()->update();
}
