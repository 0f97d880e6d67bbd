// The resize stack's identities, unique archives and clones: what a copied or pasted resize
// setting is told apart by, and clones over shared or own pixels.
#include <QUuid>

#include "GDStackCtrlr.h"
#include "GDStackMips.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVImage.h"
#include "QVLog.h"
#include "QVProcess.h"

int GDStackCtrlr::makeUnique() {
  const QString model = modelID();
  const QString run = QUuid::createUuid().toString(QUuid::WithoutBraces);
  for (int g = 0; g < numGroups(); ++g) {
    QVCoreStackGroup* group = groupAtIndex(g);
    // Bundles of one class may stand twice in a group: their place tells them apart.
    for (int b = 0; b < group->numBundles(); ++b)
      if (int err = group->bundleAtIndex(b)->makeUnique(model, run + QLatin1Char('.') + QString::number(b))) {
        QV_LOG_EVENT(err);
        return err;
      }
    if (int err = group->makeUnique(model, run)) {
      QV_LOG_EVENT(err);
      return err;
    }
  }
  setUniqueID(model + QLatin1Char(':') + run);
  return 0;
}

int GDStackCtrlr::createUniqueArchive(CFDataRef data, CFDataRef& outData) {
  outData = nullptr;
  QVRef<GDStackCtrlr> stack(new GDStackCtrlr());
  int err = stack->configureModel();
  if (err == 0) err = stack->loadArchive(data);
  if (err == 0) err = stack->makeUnique();
  if (err == 0) err = stack->createArchive(outData);
  if (err) QV_LOG_EVENT(err);
  return err;
}

int GDStackCtrlr::createClonedStackCtrlr(GDStackCtrlr*& outClone, bool unique) const {
  outClone = nullptr;
  QVRef<GDStackCtrlr> clone(new GDStackCtrlr(*this));
  // A clone renders on one processor fewer than the machine has (at least one).
  clone->setMaxCPUs(QVProcessGetNumProcessors() - 1);
  if (unique) {
    // Pixels and preview levels of its own: nothing the source later changes reaches it.
    if (fBase) {
      QVImageRef own = nullptr;
      if (QVImageCreateCopy(fBase, &own) != 0 || !own) {
        QV_LOG_EVENT(1002);
        return 1002;
      }
      if (clone->fMips) clone->fMips->Release();
      clone->fMips = new GDStackMips();
      const _QVRectF rect = fImageRect;
      const int err = clone->loadWorkingImage(own);
      QVImageRelease(own);
      if (err) {
        QV_LOG_EVENT(err);
        return err;
      }
      clone->setBaseImageRectAt100(rect);
    }
    if (int err = clone->makeUnique()) return err;
  }
  outClone = clone.Detach();
  return 0;
}
