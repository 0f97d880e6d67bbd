// The resize document's snapshots for undo: a layer's resize groups with the stack's rectangle
// and orientation, restored with the document's orientation and canvas; merges of an archive as
// a snapshot, and the resets of a layer's part.
#include "GDStackCtrlr.h"
#include "GDStackDocCtrlr.h"
#include "PCStackDocSnapShot.h"
#include "PCStackSnapShot.h"
#include "QVCoreStackChangeMsg.h"
#include "QVLog.h"

// Takes and restores a layer's settings as document snapshots. Both creators go through one
// helper, which lets the stack take its own snapshot and pairs it with a second one holding the
// picture's rectangle and orientation. Restoring works from the outside in: the document is
// turned, its canvas set, then the stack's part applied. Merging an archive loads it into a
// temporary document, snapshots that and applies the result here, so a merge follows the same path
// as an undo.
void GDStackDocCtrlr::getGroupIDs(int layerIndex, QVCoreStackDocGroupIDs& outIDs) const {
  outIDs.clear();
  if (GDStackCtrlr* stack = localImageStackCtrlr(layerIndex)) stack->getGroupIDs(outIDs);
}

namespace {
// The document snapshot around a stack snapshot taken by take (one reference in out, handed out
// before the stack is asked).
template <typename Take>
int DocSnapShot(GDStackCtrlr* stack, Take take, PCStackDocSnapShot*& out) {
  // Set before any check, so the caller owns a reference even when an error is returned and must
  // release it then too.
  out = new PCStackDocSnapShot();
  if (!stack) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  PCStackSnapShot* image = nullptr;
  if (int err = take(stack, image)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  // Takes over the reference that take returned, so it is dropped on leaving the helper.
  QVRef<PCStackSnapShot> held(image);
  QVRef<PCStackSnapShot> document(new PCStackSnapShot());
  document->setImageRect(image->imageRect());
  document->setOrientation(image->orientation());
  out->setImageStackSnapShot(image);
  out->setDocStackSnapShot(document.get());
  return 0;
}
}  // namespace

int GDStackDocCtrlr::createSnapShot(int layerIndex, const QVCoreStackDocGroupIDs& groupIDs,
                                    PCStackDocSnapShot*& outSnapShot) const {
  return DocSnapShot(
      localImageStackCtrlr(layerIndex),
      [&](GDStackCtrlr* stack, PCStackSnapShot*& image) { return stack->createSnapShot(groupIDs, image); },
      outSnapShot);
}

int GDStackDocCtrlr::createSnapShotForPart(GDStackPart part, PCStackDocSnapShot*& outSnapShot) const {
  return DocSnapShot(
      targetCtrlr(),
      [&](GDStackCtrlr* stack, PCStackSnapShot*& image) { return stack->createSnapShotForPart(part, image); },
      outSnapShot);
}

int GDStackDocCtrlr::applySnapShot(int layerIndex, PCStackDocSnapShot* snapShot) {
  if (!snapShot) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Orientation 0 means none to restore. The turn comes before the canvas and the stack, and a
  // failure here leaves both untouched.
  if (snapShot->orientation() != 0 && snapShot->orientation() != orientation())
    if (int err = rotate(snapShot->orientation(), false, true)) {
      QV_LOG_EVENT(err);
      return err;
    }
  // An empty canvas rectangle leaves the document's canvas as it is.
  const _QVRectF canvas = snapShot->canvasRect100();
  if (canvas.width > 0 && canvas.height > 0) {
    const int units = docDensityUnits() == kQVDensityPerCentimetre ? 2 : 1;
    if (int err = resizeCanvas(canvas, docResolutionX(), units, false)) {
      QV_LOG_EVENT(err);
      return err;
    }
  }
  GDStackCtrlr* stack = localImageStackCtrlr(layerIndex);
  // A missing layer or a snapshot without a stack part is skipped and still returns 0.
  if (stack && snapShot->imageStackSnapShot())
    if (int err = stack->applySnapShot(*snapShot->imageStackSnapShot())) {
      if (err != 1007) QV_LOG_EVENT(err);
      return err;
    }
  // Views and panes refresh from the whole layer.
  if (stack && snapShot->docStackSnapShot()) {
    QVRef<QVCoreStackChangeMsg> message(new QVCoreStackChangeMsg());
    stack->sendMessage(message.get());
  }
  return 0;
}

int GDStackDocCtrlr::mergeArchive(int layerIndex, CFDataRef data, PCStackDocSnapShot** outBefore,
                                  PCStackDocSnapShot** outAfter) {
  // Both results stay null unless the whole merge succeeds.
  if (outBefore) *outBefore = nullptr;
  if (outAfter) *outAfter = nullptr;
  if (!data || !localImageStackCtrlr(layerIndex)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVRef<GDStackDocCtrlr> source(new GDStackDocCtrlr());
  if (int err = source->loadArchive(data)) return err;
  const _QVRectF canvas = source->canvasRect100();
  // The source is turned to this document's orientation before its snapshot is taken, so that its
  // settings arrive in the directions used here.
  if (source->orientation() != 0 && orientation() != 0 && canvas.width > 0 && canvas.height > 0 &&
      source->orientation() != orientation())
    if (int err = source->rotate(orientation(), false, false)) {
      QV_LOG_EVENT(err);
      return err;
    }
  // The ids come from the archive, so the before snapshot covers the same groups as the one
  // applied.
  QVCoreStackDocGroupIDs ids;
  source->getGroupIDs(0, ids);
  PCStackDocSnapShot* raw = nullptr;
  int err = source->createSnapShot(0, ids, raw);
  QVRef<PCStackDocSnapShot> after(raw);
  if (err) return err;
  QVRef<PCStackDocSnapShot> before;
  // This has to be taken before the apply below, which changes the layer's settings.
  if (outBefore) {
    raw = nullptr;
    err = createSnapShot(layerIndex, ids, raw);
    before = QVRef<PCStackDocSnapShot>(raw);
    if (err) return err;
  }
  after->setMerge(true);
  if ((err = applySnapShot(layerIndex, after.get()))) return err;
  // The references pass to the caller here; on the earlier returns the holders release them.
  if (outBefore) *outBefore = before.Detach();
  if (outAfter) *outAfter = after.Detach();
  return 0;
}

int GDStackDocCtrlr::reset(int layerIndex, GDStackPart part, bool flag) {
  GDStackCtrlr* stack = localImageStackCtrlr(layerIndex);
  if (!stack) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  return stack->reset(part, flag);
}
