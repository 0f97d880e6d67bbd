// The edit module's document controller: copies and snapshots.
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCStackDocSnapShot.h"
#include "PCStackSnapShot.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackChangeMsg.h"
#include "QVCoreStackGroup.h"
#include "QVLog.h"

// Copies a document controller, and records and restores the state of chosen groups in one layer's
// stack. A snapshot is made from a list of class identifiers, such as getGroupIDs gives, and notes
// both the groups found and those absent. Applying it loads the former, removes the latter, then
// restores the target bundle and announces the whole change in one message.
const QString PCStackDocCtrlr::kApplySnapShotMsg = QStringLiteral("applySnapShot");

PCStackDocCtrlr::~PCStackDocCtrlr() = default;

int PCStackDocCtrlr::createCopyPC(PCStackDocCtrlr*& outCopy) const {
  outCopy = nullptr;
  auto* copy = new PCStackDocCtrlr();
  if (int err = copyStateInto(copy)) {
    copy->Release();
    return err;
  }
  copy->copiedWithState = true;
  copy->copiedFrom = this;
  outCopy = copy;
  return 0;
}

int PCStackDocCtrlr::getGroupIDs(int layerIndex, QVCoreStackDocGroupIDs& outIDs) const {
  outIDs.clear();
  PCStackCtrlr* stack = localImageStackCtrlr(layerIndex);
  if (!stack) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  return stack->getGroupIDs(outIDs);
}

int PCStackDocCtrlr::createSnapShot(int layerIndex, const QVCoreStackDocGroupIDs& groupIDs,
                                    PCStackDocSnapShot*& outSnapShot) const {
  outSnapShot = nullptr;
  PCStackCtrlr* stack = localImageStackCtrlr(layerIndex);
  if (!stack) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVRef<PCStackSnapShot> snapshot(new PCStackSnapShot());
  for (const QString& id : groupIDs) {
    // An identifier without a group is recorded too. With A present and B absent, applying the
    // snapshot later reloads A and takes out a B made in between.
    if (QVCoreStackGroup* group = stack->groupWithClassID(id))
      snapshot->addGroup(new PCStackSnapShotGroup(group));
    else
      snapshot->addAbsentGroup(id);
  }
  snapshot->setTargetBundle(stack->targetBundle());
  outSnapShot = new PCStackDocSnapShot(snapshot.get());
  return 0;
}

int PCStackDocCtrlr::applySnapShot(int layerIndex, PCStackDocSnapShot* snapShot) {
  PCStackCtrlr* stack = localImageStackCtrlr(layerIndex);
  PCStackSnapShot* snapshot = snapShot ? snapShot->imageStackSnapShot() : nullptr;
  if (!stack || !snapshot) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVRef<QVCoreStackChangeMsg> message(new QVCoreStackChangeMsg(kApplySnapShotMsg));
  for (int i = 0; i < snapshot->numGroups(); ++i) {
    const PCStackSnapShotGroup* saved = snapshot->groupAtIndex(i);
    QVCoreStackGroup* group = nullptr;
    // The group is asked for by class identifier, not by a kept pointer, and the saved state is
    // then loaded into whatever group the stack gives.
    if (int err = stack->makeGroup(saved->classID(), group)) return err;
    if (int err = saved->load(group, message.get())) return err;
  }
  // A group made after the snapshot goes again (a permanent one cannot, and stays).
  for (const QString& id : snapshot->absentGroups()) {
    QVCoreStackGroup* group = stack->groupWithClassID(id);
    if (!group || group->permanent()) continue;
    // The extra reference keeps the group alive past its removal, since its identifier and bundles
    // are still read for the message.
    QVRef<QVCoreStackGroup> keep = QVRef<QVCoreStackGroup>::Retain(group);
    // A group the stack won't remove is passed over without a change entry, and the apply goes on.
    if (stack->removeGroup(group) != 0) continue;
    for (int b = 0; b < group->numBundles(); ++b)
      message->addChange(kQVCoreStackChangeRemoved, group->classID(), group->bundleAtIndex(b));
  }
  // This follows the loads and removals because they decide which bundles the stack holds; a
  // target no longer among them leaves the current one alone.
  if (QVCoreStackBundle* target = snapshot->targetBundle())
    if (stack->containsBundle(target)) stack->setTargetBundle(target);
  // Sent last, so receivers find the stack in its final state.
  stack->sendMessage(message.get());
  stack->stackChanged(true);
  return 0;
}
