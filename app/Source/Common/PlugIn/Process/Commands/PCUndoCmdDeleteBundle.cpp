// The delete filter command over the open layer and catalogued photos.
#include "PCUndoCmdDeleteBundle.h"

#include <QCoreApplication>

#include "PCEditDocsLog.h"
#include "PCScratchDoc.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"

// Takes one filter out of the open stack and out of each photo's stored archive. The base class
// drives both: redo and undo first run the in-memory step on the caller's thread, then the pass
// over the photos. Between redo and undo the removed bundle is held in fRemoved with its index in
// fPosition. The photos instead go back to the original bytes kept in fItems.
PCUndoCmdDeleteBundle::PCUndoCmdDeleteBundle(const QString& groupID, const QString& bundleID,
                                             const QString& displayName, PCStackCtrlr* stack,
                                             const QStringList& photos, IQVNDProgressProvider* provider,
                                             std::function<void()> callback)
    : PCUndoCmdMultiPhoto(photos, provider, std::move(callback)),
      fStack(stack),
      fGroupID(groupID),
      fBundleID(bundleID),
      fDisplayName(displayName) {}

PCUndoCmdDeleteBundle::~PCUndoCmdDeleteBundle() {
  // The pass calls this class's overrides and uses fItems, so it must have ended before these
  // members go; the wait in the base destructor would come too late.
  wait();
  if (fRemoved) fRemoved->Release();
}

QString PCUndoCmdDeleteBundle::progressTitle() const {
  return QCoreApplication::translate("PCUndoCmdDeleteBundle", "Deleting %1").arg(fDisplayName);
}

// Returns 0 even where it fails or finds no filter, because a nonzero code would make the base
// redo skip the photos.
int PCUndoCmdDeleteBundle::redoInMemoryPhoto() {
  if (!fStack) return 0;
  if (fRemoved) fRemoved->Release();
  fRemoved = nullptr;
  QVCoreStackGroup* group = fStack->groupWithClassID(fGroupID);
  QVCoreStackBundle* bundle = group ? group->bundleWithClassID(fBundleID) : nullptr;
  if (!bundle) return 0;
  fPosition = group->indexOfBundle(bundle);
  if (fPosition < 0) {
    PC_LOG_FAILURE(1016);
    return 0;
  }
  // Taken before removeBundle, so the bundle outlives the stack's hold on it.
  bundle->AddRef();
  fRemoved = bundle;
  if (int err = fStack->removeBundle(bundle)) {
    PC_LOG_FAILURE(err);
    fRemoved->Release();
    fRemoved = nullptr;
    return 0;
  }
  setText(QCoreApplication::translate("PCUndoCmdDeleteBundle", "Deleting %1").arg(fDisplayName));
  fStack->stackChanged(false);
  return 0;
}

int PCUndoCmdDeleteBundle::undoInMemoryPhoto() {
  if (fStack && fRemoved && fPosition >= 0) {
    QVCoreStackGroup* group = fStack->groupWithClassID(fGroupID);
    const int err = group ? fStack->insertBundleAtIndex(group, fRemoved, fPosition) : 1016;
    PC_LOG_FAILURE(err);
    if (err == 0) fStack->stackChanged(false);
  }
  // Dropped even if the insertion failed; the next redo looks the bundle up again by its class id.
  if (fRemoved) fRemoved->Release();
  fRemoved = nullptr;
  return 0;
}

int PCUndoCmdDeleteBundle::createNewData(const QByteArray& original, QByteArray& outData) const {
  // Staying empty tells storeNewSettings to leave this photo out.
  outData.clear();
  QVRef<PCStackDocCtrlr> scratch;
  if (int err = PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, original, scratch)) return err;
  PCStackCtrlr* stack = scratch->localImageStackCtrlr(0);
  QVCoreStackGroup* group = stack->groupWithClassID(fGroupID);
  QVCoreStackBundle* bundle = group ? group->bundleWithClassID(fBundleID) : nullptr;
  // A photo without the filter is left as it is.
  if (!bundle) return 0;
  if (int err = stack->removeBundle(bundle)) return err;
  return PCScratchDocBytes(scratch.get(), outData);
}

int PCUndoCmdDeleteBundle::doRedoPersistedPhotos() {
  // Read at the first redo only, so origData stays the state from before the deletion when the
  // step is redone.
  if (!settingsLoaded())
    if (int err = readCurrentSettings(fItems)) return err;
  return storeNewSettings(fItems, "Updating Settings", [this](PCUndoCmdResetPhotoSettingsItem& item) {
    return createNewData(item.origData, item.newData);
  });
}

int PCUndoCmdDeleteBundle::doUndoPersistedPhotos() {
  return storeOriginalSettings(fItems, "Updating Settings", false);
}
