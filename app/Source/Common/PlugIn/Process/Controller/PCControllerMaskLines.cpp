// The edit controller's line masks: the target bundle's closed shapes read and replaced as one
// step on the module's undo stack.
#include <cmath>

#include "PCController.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackMaskGroup.h"
#include "QVLog.h"
#include "QVQtCF.h"

std::vector<QVLineMaskShape> PCController::targetMaskLines() const {
  const QVCoreStackBundle* bundle = maskPixelsBundle();
  return bundle && bundle->maskGroup() ? bundle->maskGroup()->lineShapes() : std::vector<QVLineMaskShape>();
}

int PCController::setTargetMaskLines(const std::vector<QVLineMaskShape>& shapes, const QString& text,
                                     const StepWrap& wrap) {
  const QSize photo = maskBugPhoto();
  // The bug edit's step serves any change of the bundle's mask record.
  if (int err = beginMaskBugEdit()) return err;
  QVCoreStackBundle* bundle = maskPixelsBundle();
  QVCoreStackCtrlr* stack = bundle ? bundle->stackCtrlr() : nullptr;
  QVRef<QVCoreStackBundle> copy(bundle ? bundle->createCopy() : nullptr);
  if (!stack || !copy || !copy->maskGroup()) {
    cancelMaskBugEdit();
    return 1026;
  }
  if (copy->maskGroup()->setLineShapes(shapes, photo)) {
    QVQtCF::Ref<CFDictionaryRef> info(copy->createInfo());
    if (const int err = stack->reloadBundle(bundle, info.get())) {
      QV_LOG_EVENT(err);
      cancelMaskBugEdit();
      return err;
    }
  }
  finishMaskBugEdit(&text, wrap);
  return 0;
}
