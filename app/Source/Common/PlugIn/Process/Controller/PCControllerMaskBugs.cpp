// The edit controller's mask bugs: the target bundle's gradients read, placed on the photo and
// changed as one step on the module's undo stack per edit.
#include <QColor>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <memory>

#include "PCController.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "QVQtCF.h"

namespace {
// The bundle's mask with new bugs, loaded through its stack so the renders follow; 0 or the
// stack's code.
int LoadBundleMaskBugs(QVCoreStackCtrlr* stack, QVCoreStackBundle* bundle,
                       const std::vector<QVPreviewBugModelHolder>& bugs, QSize photo) {
  // The bugs are set on a copy, so the live bundle changes only through the stack's reload.
  QVRef<QVCoreStackBundle> copy(bundle->createCopy());
  if (!copy || !copy->maskGroup()) return 1026;
  // A false return counts as nothing to load, so the caller gets 0 and no reload runs.
  if (!copy->maskGroup()->setBugs(bugs, photo)) return 0;
  QVQtCF::Ref<CFDictionaryRef> info(copy->createInfo());
  return stack->reloadBundleMask(bundle, info.get());
}

// The photo's size at 100 %, rounded to whole pixels; without a bundle or a stack it is a default
// QSize, which callers catch with isEmpty().
QSize OrientedPhotoOf(const QVCoreStackBundle* bundle) {
  QVCoreStackCtrlr* stack = bundle ? bundle->stackCtrlr() : nullptr;
  if (!stack) return {};
  const _QVRectF whole = stack->origImageRectAt100();
  return QSize(int(std::lround(whole.width)), int(std::lround(whole.height)));
}
}  // namespace

std::vector<QVPreviewBugModelHolder> PCController::targetMaskBugs() const {
  const QVCoreStackBundle* bundle = maskPixelsBundle();
  return bundle && bundle->maskGroup() ? bundle->maskGroup()->bugs() : std::vector<QVPreviewBugModelHolder>();
}

QSize PCController::maskBugPhoto() const { return OrientedPhotoOf(maskPixelsBundle()); }

// The place is a fraction of the photo's width and height: x = 1000 on a photo 4000 wide gives
// 0.25. It is not clamped, so a point off the photo falls outside 0 to 1. On false, place is left
// as it was.
bool PCController::maskBugPlaceOfCanvas(QPointF canvas, QPointF& place) const {
  const QVCoreStackBundle* bundle = maskPixelsBundle();
  const QSize photo = OrientedPhotoOf(bundle);
  if (photo.isEmpty()) return false;
  double scale = 1.0;
  const QPointF at = canvasToBundleMask(bundle, photo, canvas, photo, scale);
  if (!std::isfinite(at.x()) || !std::isfinite(at.y())) return false;
  place = QPointF(at.x() / photo.width(), at.y() / photo.height());
  return true;
}

bool PCController::canvasOfMaskBugPlace(QPointF place, QPointF& canvas) const {
  // The map from the canvas to the photo is the crop's and the transform's (affine, or nearly so
  // with lens corrections): a few Newton steps from the place itself find the canvas point.
  const QSize photo = maskBugPhoto();
  if (photo.isEmpty()) return false;
  const QPointF target(place.x() * photo.width(), place.y() * photo.height());
  QPointF x = target;
  for (int step = 0; step < 6; ++step) {
    QPointF p, px, py;
    // Two more samples, one canvas pixel right and one down, give the map's local slope by
    // differences, with no need to know the crop or transform.
    if (!maskBugPlaceOfCanvas(x, p) || !maskBugPlaceOfCanvas(x + QPointF(1, 0), px) ||
        !maskBugPlaceOfCanvas(x + QPointF(0, 1), py))
      return false;
    const auto pixels = [&](QPointF q) { return QPointF(q.x() * photo.width(), q.y() * photo.height()); };
    const QPointF f = pixels(p) - target, a = pixels(px) - pixels(p), b = pixels(py) - pixels(p);
    const double det = a.x() * b.y() - b.x() * a.y();
    // A map that is flat here can't be inverted, and the division below would blow up.
    if (std::fabs(det) < 1e-12) return false;
    // Solves a * d.x + b * d.y = f by Cramer's rule. For a map that only adds (100, 50) and a
    // target of (400, 300), the first f is (100, 50) and det is 1, so x moves to (300, 250), and
    // the second step finds f = 0.
    const QPointF d((b.y() * f.x() - b.x() * f.y()) / det, (-a.y() * f.x() + a.x() * f.y()) / det);
    x -= d;
    // f was measured before this step's correction, so the point returned is already one
    // correction better than the one tested. If six steps don't get there, the last point is still
    // returned, provided it is finite.
    if (std::hypot(f.x(), f.y()) < 0.01) break;
  }
  canvas = x;
  return std::isfinite(x.x()) && std::isfinite(x.y());
}

// Opens an edit: the bundle's settings are recorded as the undo state, then showMaskBugs or
// showMaskColorRange may run many times before endMaskBugEdit or cancelMaskBugEdit closes it. An
// edit still open is cancelled first, which puts its settings back.
int PCController::beginMaskBugEdit() {
  if (fMaskBugCommand) cancelMaskBugEdit();
  QVCoreStackBundle* bundle = maskPixelsBundle();
  QVCoreStackCtrlr* stack = bundle ? bundle->stackCtrlr() : nullptr;
  if (!stack) return 1026;
  fMaskBugCommand = new QVCoreStackCmdBundleChange(stack, bundle->group(), bundle);
  fMaskBugCommand->loadOrigInfoFromBundle(bundle);
  fMaskBugBundle = bundle;
  // Keeps the bundle alive should it leave the stack during the edit; finishMaskBugEdit releases
  // it.
  bundle->AddRef();
  return 0;
}

// Works on the bundle remembered at the start of the edit, not on the present target, and pushes
// no undo step.
int PCController::showMaskBugs(const std::vector<QVPreviewBugModelHolder>& bugs) {
  QVCoreStackBundle* bundle = fMaskBugBundle;
  QVCoreStackCtrlr* stack = bundle ? bundle->stackCtrlr() : nullptr;
  if (!stack || !stack->containsBundle(bundle)) return 1026;
  const int err = LoadBundleMaskBugs(stack, bundle, bugs, OrientedPhotoOf(bundle));
  if (err) QV_LOG_EVENT(err);
  return err;
}

// Closes the edit for both outcomes: a null text restores the recorded settings, any other text
// names the undo step.
void PCController::finishMaskBugEdit(const QString* text, const StepWrap& wrap) {
  // The members are cleared before any reload or push, so a call arriving during those finds no
  // open edit. The unique_ptr frees the command on the paths that don't push it.
  std::unique_ptr<QVCoreStackCmdBundleChange> command(fMaskBugCommand);
  fMaskBugCommand = nullptr;
  QVCoreStackBundle* bundle = fMaskBugBundle;
  fMaskBugBundle = nullptr;
  if (!bundle) return;
  QVCoreStackCtrlr* stack = bundle->stackCtrlr();
  if (command && stack && stack->containsBundle(bundle)) {
    if (!text) {
      // Given up: the settings before put back.
      if (command->origInfo()) stack->reloadBundle(bundle, command->origInfo());
    } else {
      command->loadInfoFromBundle(bundle);
      // An edit that ends where it began leaves no undo step.
      if (!CFEqual(command->origInfo(), command->info())) {
        command->setText(*text);
        // Pushing onto a QUndoStack calls redo at once, but the bundle already shows the new
        // settings.
        command->setSkipFirstRedo(true);
        QUndoCommand* change = command.release();
        pushLayerCommand(wrap ? wrap(change) : change);
      }
    }
  }
  bundle->Release();
}

void PCController::endMaskBugEdit(const QString& text) { finishMaskBugEdit(&text); }

void PCController::cancelMaskBugEdit() { finishMaskBugEdit(nullptr); }

// A whole edit in one call; if the bugs can't be loaded, the cancel restores the settings and the
// error is returned.
int PCController::setTargetMaskBugs(const std::vector<QVPreviewBugModelHolder>& bugs, const QString& text) {
  if (int err = beginMaskBugEdit()) return err;
  if (int err = showMaskBugs(bugs)) {
    cancelMaskBugEdit();
    return err;
  }
  endMaskBugEdit(text);
  return 0;
}

bool PCController::maskBugColorRangeOffered() const {
  const QVCoreStackBundle* bundle = maskPixelsBundle();
  const QVCoreStackGroup* group = bundle ? bundle->group() : nullptr;
  if (!group) return false;
  return group->classID() == PCModel::groupClassID(PCModel::kGroupEffects) ||
         group->classID() == PCModel::groupClassID(PCModel::kGroupAdjustment) ||
         group->classID() == PCModel::groupClassID(PCModel::kGroupLayer);
}

// The colour is reported even when the range is not in force, so inForce must be read with it. On
// false, none of the outputs are written.
bool PCController::targetMaskColorRange(QColor& colour, bool& inForce, int& tolerance) const {
  const QVCoreStackBundle* bundle = maskPixelsBundle();
  const QVCoreStackMaskGroup* mask = bundle ? bundle->maskGroup() : nullptr;
  if (!mask) return false;
  int red = 0, green = 0, blue = 0, alpha = 0;
  mask->colorRangeColor(red, green, blue, alpha);
  colour = QColor(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
  inForce = mask->hasColorRange();
  tolerance = mask->colorRangeTolerance();
  return true;
}

// Needs an edit opened by beginMaskBugEdit, otherwise it returns 1026. A null colour keeps the
// stored one.
int PCController::showMaskColorRange(bool inForce, const QColor* colour, int tolerance) {
  QVCoreStackBundle* bundle = fMaskBugBundle;
  QVCoreStackCtrlr* stack = bundle ? bundle->stackCtrlr() : nullptr;
  if (!stack || !stack->containsBundle(bundle)) return 1026;
  QVRef<QVCoreStackBundle> copy(bundle->createCopy());
  QVCoreStackMaskGroup* mask = copy ? copy->maskGroup() : nullptr;
  if (!mask) return 1026;
  int red = 0, green = 0, blue = 0, alpha = 0;
  mask->colorRangeColor(red, green, blue, alpha);
  if (colour) red = colour->red(), green = colour->green(), blue = colour->blue();
  // The alpha carries the on and off state, so switching the range off keeps its red, green and
  // blue for later.
  bool changed = mask->setColorRangeColor(red, green, blue, inForce ? 255 : QVCoreStackMaskGroup::kNoColorAlpha);
  // The setter stands left of the || so that it runs even when the colour has already changed; the
  // other way round it would be skipped. A tolerance of 130 is stored as 100.
  changed = mask->setColorRangeTolerance(std::clamp(tolerance, 0, 100)) || changed;
  if (!changed) return 0;
  QVQtCF::Ref<CFDictionaryRef> info(copy->createInfo());
  const int err = stack->reloadBundle(bundle, info.get());
  if (err) QV_LOG_EVENT(err);
  return err;
}
