// The master opacity command: the shown stack looked up at each step, the opacity set, the
// preview and the navigator asked to draw again, the document's settings stored for the photo.
#include "BRUndoCmdMasterOpacity.h"

#include "HMConstants.h"
#include "KTZHost.h"
#include "PCEditDocsLog.h"
#include "PCStackCtrlr.h"
#include "PCUndoCmdMultiPhoto.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreViewController.h"
#include "QVNDPresetWrapper.h"
#include "QVQtCF.h"

namespace {
// Moves the opacity of the shown document's blending options between two values and stores the
// whole document as the photo's settings. undo and redo both start with lookUpTargets, which
// refills the borrowed document, stack and item pointers that update and updateSettings then use.
// Nothing found in one step is relied on in the next, as the host may show another document by
// then.
const CFStringRef kOpacityKey = CFSTR("BlendingOptionsOpacity");
const QString kBlendingOptions = QStringLiteral("blending_options");
}  // namespace

BRUndoCmdMasterOpacity::BRUndoCmdMasterOpacity(KTZHost* host, const QString& photoGuid, float oldOpacity,
                                               float newOpacity)
    : fHost(host), fPhotoGuid(photoGuid), fOldOpacity(oldOpacity), fNewOpacity(newOpacity) {}

QVCoreStackItem* BRUndoCmdMasterOpacity::blendingOptionsItem(QVCoreStackCtrlr* stack) {
  if (!stack) return nullptr;
  // The targeted bundle takes precedence; the effects group is searched only when that bundle has
  // no such item, and the first match in index order wins.
  if (QVCoreStackBundle* target = stack->targetBundle())
    if (QVCoreStackItem* item = target->stackItemWithClassID(kBlendingOptions)) return item;
  auto* pcStack = dynamic_cast<PCStackCtrlr*>(stack);
  QVCoreStackGroup* effects = pcStack ? pcStack->effectsGroup() : nullptr;
  if (!effects) return nullptr;
  // A null bundle marks the end of the group.
  for (int i = 0; QVCoreStackBundle* bundle = effects->bundleAtIndex(i); ++i)
    if (QVCoreStackItem* item = bundle->stackItemWithClassID(kBlendingOptions)) return item;
  return nullptr;
}

void BRUndoCmdMasterOpacity::lookUpTargets() {
  QVCoreViewController* view = fHost ? fHost->coreViewController() : nullptr;
  fDocCtrlr = view ? dynamic_cast<QVCoreStackDocCtrlr*>(view->dataProvider()) : nullptr;
  fStackCtrlr = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  fBlendingItem = blendingOptionsItem(fStackCtrlr);
}

void BRUndoCmdMasterOpacity::undo() {
  lookUpTargets();
  if (!fBlendingItem) return;
  fBlendingItem->setParamFloat(kOpacityKey, fOldOpacity);
  update();
}

void BRUndoCmdMasterOpacity::redo() {
  lookUpTargets();
  // The first call changes no opacity and only stores the document as it stands. With old 100 and
  // new 60, undo later sets 100, and from the second redo on 60 is set here.
  if (!fFirstRedo && fBlendingItem) {
    fBlendingItem->setParamFloat(kOpacityKey, fNewOpacity);
    update();
  }
  fFirstRedo = false;
  updateSettings();
}

void BRUndoCmdMasterOpacity::update() {
  // The stack is told of the change before the two views are asked for new images.
  if (fStackCtrlr) fStackCtrlr->stackChanged(false);
  if (fHost) {
    if (QVCoreViewController* view = fHost->coreViewController()) view->setNeedsImage(nullptr);
    if (QVCoreViewController* nav = fHost->coreViewControllerNav()) nav->setNeedsImage(nullptr);
  }
  updateSettings();
}

void BRUndoCmdMasterOpacity::updateSettings() {
  if (!fDocCtrlr) {
    PC_LOG_FAILURE(1026);
    // fLastStore keeps the code of the latest attempt, including this one where there was no
    // document to archive.
    fLastStore = 1026;
    return;
  }
  CFDataRef archive = nullptr;
  int err = fDocCtrlr->createArchive(archive);
  // Owns the archive from here on, so it is released whether or not createArchive succeeded, and
  // after its bytes were read for the record.
  QVQtCF::Ref<CFDataRef> held(archive);
  if (err == 0) {
    const QString key = HMConstants::currentNDESettingsKey();
    QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(QVQtCF::toByteArray(archive), fPhotoGuid));
    record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
    record->setPluginIDs({key});
    err = PCUndoCmdMultiPhoto::storeSettings(fPhotoGuid, key, record.get());
  }
  PC_LOG_FAILURE(err);
  fLastStore = err;
}
