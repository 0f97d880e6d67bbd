// Group snapshots: taken and loaded back.
#include "PCStackSnapShotGroup.h"

#include <algorithm>

#include "QVCoreStackBundle.h"
#include "QVCoreStackChangeMsg.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackGroup.h"
#include "QVLog.h"
#include "QVQtCF.h"

// The items keep references to the bundle objects themselves beside their settings, so load can
// put back the very same objects, even ones removed since.
PCStackSnapShotGroup::PCStackSnapShotGroup(QVCoreStackGroup* group)
    : fClassID(group->classID()), fEnabled(group->enabled()), fPreset(group->isPreset()) {
  for (int i = 0; i < group->numBundles(); ++i) fItems.emplace_back(group->bundleAtIndex(i), i);
}

// Brings the group back in two passes: newer bundles out first, then the held ones into their
// places with their settings. Message may be null, and then the changes go unrecorded.
int PCStackSnapShotGroup::load(QVCoreStackGroup* group, QVCoreStackChangeMsg* message) const {
  if (!group || group->classID() != fClassID) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Bundles that came after the snapshot leave the group.
  for (int i = group->numBundles() - 1; i >= 0; --i) {
    QVCoreStackBundle* bundle = group->bundleAtIndex(i);
    // Compared by object, not by class ID: a newer bundle of the same class still leaves.
    const bool held = std::any_of(fItems.begin(), fItems.end(),
                                  [bundle](const PCStackSnapShotItem& item) { return item.bundle() == bundle; });
    if (held) continue;
    // Keeps the bundle alive for the message after the group lets go of it.
    QVRef<QVCoreStackBundle> keep = QVRef<QVCoreStackBundle>::Retain(bundle);
    if (QVCoreStackCtrlr* stack = group->stackCtrlr())
      if (stack->targetBundle() == bundle) stack->setTargetBundle(nullptr);
    group->removeBundleAt(i);
    if (message) message->addChange(kQVCoreStackChangeRemoved, fClassID, bundle);
  }
  // The snapshot's bundles back in their places with their settings.
  for (const PCStackSnapShotItem& item : fItems) {
    QVCoreStackBundle* bundle = item.bundle();
    int at = group->indexOfBundle(bundle);
    if (at < 0) {
      if (bundle->parent()) continue;  // it went to another group meanwhile: leave it there
      // The saved place is cut to the present size: index 4 in a group of two inserts at 2, the
      // end.
      group->insertBundle(bundle, std::min(item.index(), group->numBundles()));
      if (message) message->addChange(kQVCoreStackChangeInserted, fClassID, bundle);
      at = group->indexOfBundle(bundle);
    }
    // Items were taken in ascending order, so settled places stay settled. With A, B, C saved and
    // C, A, B present, A moves to 0 giving A, C, B, then B moves to 1 giving A, B, C.
    const int want = std::min(item.index(), group->numBundles() - 1);
    if (at != want) group->moveBundle(at, want);
    QVQtCF::Ref<CFDictionaryRef> before(bundle->createInfo());
    if (!CFEqual(before.get(), item.info())) {
      bundle->reloadInfo(item.info());
      if (message) {
        message->addChange(kQVCoreStackChangeChanged, fClassID, bundle);
        message->setOldInfo(before.get());
      }
    }
  }
  // The qualified call runs the node's own setEnabled, not an override in the group.
  group->QVCoreStackNode::setEnabled(fEnabled);
  group->setPreset(fPreset);
  return 0;
}
