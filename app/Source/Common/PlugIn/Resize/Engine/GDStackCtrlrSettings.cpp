// The resize stack controller's settings: which parts differ from the defaults, the resets of a
// part, snapshots of the resize group and the host application's dictionary.
#include "GDModel.h"
#include "GDStackBundleChildAlgorithm.h"
#include "GDStackBundleDocumentSize.h"
#include "GDStackBundleFilmGrain.h"
#include "GDStackBundleSharpening.h"
#include "GDStackCtrlr.h"
#include "GDStackGroupResize.h"
#include "GDStackSettings.h"
#include "PCStackSnapShot.h"
#include "QVLog.h"

int GDStackCtrlr::availableSettings(GDStackSettings& settings) const {
  int mask = 0;
  if (const GDStackBundleDocumentSize* size = documentSizeBundle()) {
    if (!size->documentSize().isDefault()) mask |= 0x01;
    if (!size->isDefaultCrop()) mask |= 0x04;
  }
  auto differs = [](const QVCoreStackBundle* bundle) { return bundle && (bundle->enabled() || !bundle->isDefault()); };
  if (differs(sharpeningBundle())) mask |= 0x08;
  if (differs(filmGrainBundle())) mask |= 0x10;
  if (differs(tilingBundle())) mask |= 0x20;
  if (differs(galleryWrapBundle())) mask |= 0x40;
  settings.setSettingsFlags(mask);
  settings.setRects(croppedImageRectAt100(), const_cast<GDStackCtrlr*>(this)->filteredImageRectAt100());
  return 0;
}

QStringList GDStackCtrlr::groupIDsForStackPart(GDStackPart) { return {GDModel::kGroupResize}; }

int GDStackCtrlr::reset(GDStackPart part, bool) {
  if (part == GDStackPartNone) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  GDStackGroupResize* group = resizeGroup();
  if (!group) return 0;
  for (int i = 0; i < group->numBundles();) {
    QVCoreStackBundle* bundle = group->bundleAtIndex(i);
    if (!bundle->permanent()) {
      // Not one of the group's own: it leaves (the walk stays at the same index).
      if (int err = removeBundle(bundle)) return err;
      continue;
    }
    auto* size = dynamic_cast<GDStackBundleDocumentSize*>(bundle);
    if (size && part == GDStackPartSize) {
      size->resetName(QString::fromLatin1(GDBundleDocumentSize::kPartSize));
    } else if (size && part == GDStackPartAlgorithm) {
      size->resetName(QString::fromLatin1(GDBundleDocumentSize::kPartAlgorithm));
    } else if (part == GDStackPartAll) {
      bundle->reset();
      if (bundle->canDisable()) bundle->setEnabled(false);
    }
    ++i;
  }
  linkAlgorithm();
  stackChanged(true);
  return 0;
}

int GDStackCtrlr::createSnapShot(const QStringList& groupIDs, PCStackSnapShot*& outSnapShot) {
  outSnapShot = nullptr;
  auto* snapShot = new PCStackSnapShot();
  for (const QString& id : groupIDs) {
    QVCoreStackGroup* group = groupWithClassID(id);
    if (!group)
      if (int err = makeGroup(id, group)) {
        snapShot->Release();
        return err;
      }
    snapShot->addGroup(new PCStackSnapShotGroup(group));
  }
  if (QVCoreStackGroup* target = QVCoreStackGroupFromBundle(targetBundle()))
    if (groupIDs.contains(target->classID())) snapShot->setTargetBundle(targetBundle());
  outSnapShot = snapShot;
  return 0;
}

int GDStackCtrlr::createSnapShotForPart(GDStackPart part, PCStackSnapShot*& outSnapShot) {
  return createSnapShot(groupIDsForStackPart(part), outSnapShot);
}

int GDStackCtrlr::applySnapShot(const PCStackSnapShot& snapShot) {
  for (int i = 0; i < snapShot.numGroups(); ++i) {
    const PCStackSnapShotGroup* held = snapShot.groupAtIndex(i);
    QVCoreStackGroup* group = groupWithClassID(held->classID());
    if (!group)
      if (int err = makeGroup(held->classID(), group)) return err;
    if (int err = held->load(group)) return err;
  }
  if (QVCoreStackBundle* target = snapShot.targetBundle())
    if (containsBundle(target)) setTargetBundle(target);
  linkAlgorithm();
  stackChanged(true);
  return 0;
}

int GDStackCtrlr::createPhotoshopInfo(CFMutableDictionaryRef& outInfo) const {
  outInfo = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                      &kCFTypeDictionaryValueCallBacks);
  if (!outInfo) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  int err = 0;
  if (const GDStackBundleDocumentSize* size = documentSizeBundle()) err = size->savePhotoShopInfo(outInfo);
  if (err == 0)
    if (const GDStackBundleSharpening* sharpening = sharpeningBundle()) err = sharpening->savePhotoShopInfo(outInfo);
  if (err == 0)
    if (const GDStackBundleFilmGrain* grain = filmGrainBundle()) err = grain->savePhotoShopInfo(outInfo);
  if (err != 0) {
    CFRelease(outInfo);
    outInfo = nullptr;
  }
  return err;
}
