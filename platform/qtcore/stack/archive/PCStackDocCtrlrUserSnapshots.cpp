// The edit module's document controller: the user snapshots of its layers.
#include "PCStackArchive.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCStackUserSnapshot.h"
#include "PCStackUserSnapshotMgr.h"
#include "PCUserSnapshotApplyInfo.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "model/QVStackDictionary.h"

namespace {
// These keys must match the ones the stack controller writes and reads; "groups" is the same key
// as kStackArchiveGroups there. With another spelling the form's transform group or crop bundle
// would not be found.
const CFStringRef kSnapshotFormGroups = CFSTR("groups");
const CFStringRef kSnapshotFormBundles = CFSTR("bundles");
const CFStringRef kSnapshotFormClassID = CFSTR("classID");

// Logging and returning the code together lets a caller refuse in one return statement.
int RefuseSnapshot(const char* why) {
  QVLogUTF8("PCStackDocCtrlr: a user snapshot is refused: %s (1005)", why);
  return 1005;
}

// The comparison is exact, with no tolerance: a side that differs in its last float bit makes the
// rectangles differ, and a NaN side equals nothing, not even itself.
bool SnapshotSameRect(const _QVRectF& a, const _QVRectF& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The form with its crop bundle replaced by crop (null: the form's crop bundle taken out, so the
// load puts the permanent bundle back at its defaults).
void SetCropOfSnapshotForm(CFMutableDictionaryRef form, CFDictionaryRef crop) {
  bool wrong = false;
  CFArrayRef groups = QVStackDictionary::array(form, kSnapshotFormGroups, &wrong);
  // The caller's form is a shallow copy, so its groups array still belongs to the archive that was
  // read. The changes go into a new array, which replaces the old one at the end; a form without
  // groups starts from an empty array.
  CFMutableArrayRef newGroups =
      groups ? CFArrayCreateMutableCopy(nullptr, 0, groups) : CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  QVQtCF::Ref<CFMutableArrayRef> keepGroups(newGroups);
  const QString transformID = PCModel::groupClassID(PCModel::kGroupTransform);
  bool placed = false;
  for (CFIndex g = 0; g < CFArrayGetCount(newGroups); ++g) {
    CFTypeRef value = CFArrayGetValueAtIndex(newGroups, g);
    // A value that is no dictionary stays in the array untouched, so loadInfo still sees it and
    // refuses the form.
    if (!value || CFGetTypeID(value) != CFDictionaryGetTypeID()) continue;
    auto group = static_cast<CFDictionaryRef>(value);
    if (QVStackDictionary::string(group, kSnapshotFormClassID) != transformID) continue;
    CFArrayRef bundles = QVStackDictionary::array(group, kSnapshotFormBundles, &wrong);
    CFMutableArrayRef newBundles = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    QVQtCF::Ref<CFMutableArrayRef> keepBundles(newBundles);
    // The given crop goes in front and the old crop is skipped below: [a, old crop, b] becomes
    // [crop, a, b], or [a, b] when crop is null. The load takes over this order.
    if (crop) CFArrayAppendValue(newBundles, crop);
    for (CFIndex b = 0; bundles && b < CFArrayGetCount(bundles); ++b) {
      CFTypeRef bundle = CFArrayGetValueAtIndex(bundles, b);
      const bool isCrop =
          bundle && CFGetTypeID(bundle) == CFDictionaryGetTypeID() &&
          QVStackDictionary::string(static_cast<CFDictionaryRef>(bundle), kSnapshotFormClassID) == PCModel::kBundleCrop;
      if (!isCrop) CFArrayAppendValue(newBundles, bundle);
    }
    // The group dictionary is shared with the archive's form too, so the new bundle list goes into
    // a copy, which keeps the group's other keys.
    CFMutableDictionaryRef copy = CFDictionaryCreateMutableCopy(nullptr, 0, group);
    CFDictionarySetValue(copy, kSnapshotFormBundles, newBundles);
    CFArraySetValueAtIndex(newGroups, g, copy);
    // The array holds its own reference by now; this drops the one from the create call.
    CFRelease(copy);
    placed = true;
  }
  // Without a transform group in the form, a crop needs a new group to stand in. With a null crop
  // nothing has to be added, since a whole load resets the permanent bundles of groups that the
  // form lacks.
  if (!placed && crop) {
    CFMutableDictionaryRef group =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    QVStackDictionary::setString(group, kSnapshotFormClassID, transformID);
    CFDictionarySetValue(group, CFSTR("enabled"), kCFBooleanTrue);
    // CFArrayCreate wants a C array of values, and the address of crop serves as an array of one.
    QVQtCF::Ref<CFArrayRef> bundles(
        CFArrayCreate(nullptr, reinterpret_cast<const void**>(&crop), 1, &kCFTypeArrayCallBacks));
    CFDictionarySetValue(group, kSnapshotFormBundles, bundles.get());
    CFArrayAppendValue(newGroups, group);
    CFRelease(group);
  }
  CFDictionarySetValue(form, kSnapshotFormGroups, newGroups);
}
}  // namespace

// Stores the layer's present settings and the present canvas rectangle under a new name. The
// checks run before the archive is made, so a refusal leaves the layer's list as it was. The name
// is trimmed for the blank test alone and is stored and compared as given: "A" and " A" can stand
// side by side.
int PCStackDocCtrlr::makeUserSnapshot(int layerIndex, const QString& name) {
  QVCoreStackLayer* layer = layerAtIndex(layerIndex);
  if (!layer || !layer->stackCtrlr()) return RefuseSnapshot("no such layer");
  if (name.trimmed().isEmpty()) return RefuseSnapshot("a name without a visible character");
  if (layer->userSnapshotMgr().snapshotWithName(name)) return RefuseSnapshot("the name is taken");
  CFDataRef archive = nullptr;
  if (int err = layer->stackCtrlr()->createArchive(archive)) return err;
  // The archive comes with a reference that this method owns; the snapshot retains its own, and
  // keep drops this one on return.
  QVQtCF::Ref<CFDataRef> keep(archive);
  QVRef<PCStackUserSnapshot> snapshot(new PCStackUserSnapshot(name, archive, canvasRect100()));
  const int index = layer->userSnapshotMgr().addSnapshot(snapshot.get());
  // The first argument tells the kind of change as these methods use it: 0 for an added snapshot,
  // 1 for a deleted one, 2 for a renamed or updated one.
  announceUserSnapshot(0, layer, index);
  return 0;
}

int PCStackDocCtrlr::renameUserSnapshot(int layerIndex, PCStackUserSnapshot* snapshot, const QString& name) {
  QVCoreStackLayer* layer = layerAtIndex(layerIndex);
  // A missing layer and a snapshot that is not in the layer's list both end as -1 and get the same
  // refusal.
  const int index = layer ? layer->userSnapshotMgr().indexOfSnapshot(snapshot) : -1;
  if (index < 0) return RefuseSnapshot("the layer has no such snapshot");
  if (name.trimmed().isEmpty()) return RefuseSnapshot("a name without a visible character");
  PCStackUserSnapshot* named = layer->userSnapshotMgr().snapshotWithName(name);
  // The search may find the snapshot itself. Renaming it to the name it has is therefore accepted,
  // and announced like any other rename.
  if (named && named != snapshot) return RefuseSnapshot("the name is taken");
  snapshot->setName(name);
  announceUserSnapshot(2, layer, index);
  return 0;
}

// Puts the layer's present settings and canvas into an existing snapshot. The object, its name and
// its place in the list stay, so pointers and indexes to it remain good.
int PCStackDocCtrlr::updateUserSnapshot(int layerIndex, PCStackUserSnapshot* snapshot) {
  QVCoreStackLayer* layer = layerAtIndex(layerIndex);
  const int index = layer ? layer->userSnapshotMgr().indexOfSnapshot(snapshot) : -1;
  if (index < 0 || !layer->stackCtrlr()) return RefuseSnapshot("the layer has no such snapshot");
  CFDataRef archive = nullptr;
  if (int err = layer->stackCtrlr()->createArchive(archive)) return err;
  QVQtCF::Ref<CFDataRef> keep(archive);
  // Data and canvas are set together, after the archive was made: an error from createArchive
  // leaves the old pair in place.
  snapshot->setData(archive);
  snapshot->setCanvasRect(canvasRect100());
  announceUserSnapshot(2, layer, index);
  return 0;
}

int PCStackDocCtrlr::deleteUserSnapshot(int layerIndex, PCStackUserSnapshot* snapshot) {
  QVCoreStackLayer* layer = layerAtIndex(layerIndex);
  // The manager's reference may be the last one, and removal drops it. This one keeps the snapshot
  // alive until the method returns.
  QVRef<PCStackUserSnapshot> keep = QVRef<PCStackUserSnapshot>::Retain(snapshot);
  const int index = layer ? layer->userSnapshotMgr().removeSnapshot(snapshot) : -1;
  if (index < 0) return RefuseSnapshot("the layer has no such snapshot");
  // The index is the place the snapshot had before removal. After taking 1 out of three, the
  // former 2 already stands at 1 when this is announced.
  announceUserSnapshot(1, layer, index);
  return 0;
}

// Finds out what applying the snapshot would alter, so that the choice can go into
// applyUserSnapshot's info. The layer itself is only read.
int PCStackDocCtrlr::preflightApplyUserSnapshot(int layerIndex, const PCStackUserSnapshot* snapshot,
                                                PCUserSnapshotApplyInfo& outDiffers) const {
  // Set before the first return, so the caller reads defined flags after a refusal too.
  outDiffers = PCUserSnapshotApplyInfo{false, false, false, false};
  PCStackCtrlr* stack = localImageStackCtrlr(layerIndex);
  if (!stack || !snapshot || !snapshot->data()) return RefuseSnapshot("no such layer or snapshot");
  // The snapshot read into a copy of the layer's stack, compared with the layer.
  QVCoreStackCtrlr* copy = nullptr;
  if (int err = stack->createCopy(copy)) return err;
  QVRef<QVCoreStackCtrlr> trial(copy);
  if (int err = trial->loadArchive(snapshot->data())) return err;
  outDiffers.orientation = trial->orientation() != stack->orientation();
  QVCoreStackCropInfo mine, theirs;
  stack->cropInfo(mine);
  trial->cropInfo(theirs);
  outDiffers.crop = mine != theirs;
  const _QVRectF canvas = snapshot->canvasRect();
  // A record stored without a canvas has the rectangle 0, 0, 0, 0 and reports no canvas
  // difference.
  outDiffers.canvas = canvas.width > 0 && canvas.height > 0 && !SnapshotSameRect(canvas, canvasRect100());
  return 0;
}

// Replaces the layer's settings by the snapshot's. The flags in info say what else is taken from
// it: where orientation or crop is false, the layer's own value is written into the form before
// the load, because a whole load would otherwise bring the snapshot's.
int PCStackDocCtrlr::applyUserSnapshot(int layerIndex, const PCStackUserSnapshot* snapshot,
                                       const PCUserSnapshotApplyInfo& info) {
  PCStackCtrlr* stack = localImageStackCtrlr(layerIndex);
  if (!stack || !snapshot || !snapshot->data()) return RefuseSnapshot("no such layer or snapshot");
  CFDictionaryRef root = nullptr, form = nullptr;
  if (int err = PCStackArchive::readStack(snapshot->data(), root, form)) return err;
  QVQtCF::Ref<CFDictionaryRef> keepRoot(root);
  // The form lives inside root, which keepRoot releases, and may not be changed; the choices go
  // into a mutable copy.
  CFMutableDictionaryRef chosen = CFDictionaryCreateMutableCopy(nullptr, 0, form);
  QVQtCF::Ref<CFMutableDictionaryRef> keepChosen(chosen);
  if (!info.orientation) QVStackDictionary::setInteger(chosen, CFSTR("orientation"), stack->orientation());
  if (!info.crop) {
    QVCoreStackBundle* crop = stack->cropBundle();
    QVQtCF::Ref<CFDictionaryRef> cropInfo(crop ? crop->createInfo() : nullptr);
    // When the stack has no crop bundle, cropInfo is null and the form's crop is taken out.
    SetCropOfSnapshotForm(chosen, cropInfo.get());
  }
  const _QVRectF canvas = snapshot->canvasRect();
  // Both sides must measure at least 1, so the 0 by 0 canvas of a record without one never causes
  // a resize, even when info asks for it.
  const bool canvasChanges =
      info.canvas && canvas.width >= 1.0f && canvas.height >= 1.0f && !SnapshotSameRect(canvas, canvasRect100());
  // Read on a copy first: a snapshot that does not read leaves the layer as it was.
  QVCoreStackCtrlr* copy = nullptr;
  if (int err = stack->createCopy(copy)) return err;
  QVRef<QVCoreStackCtrlr> trial(copy);
  if (int err = trial->loadInfo(chosen, false)) return err;
  if (int err = stack->loadInfo(chosen, false)) return err;
  // The canvas is resized after the settings went in, and not at all when one of the loads failed.
  if (canvasChanges) return resizeCanvas(canvas, docResolutionX(), docDensityUnits(), true);
  return 0;
}

// Makes a snapshot that belongs to no layer's list and is not announced. The caller owns the
// reference, and outSnapshot stays null on an error. Its name is empty, and createFromInfo refuses
// a blank name, so it needs one before its record can be read back.
int PCStackDocCtrlr::createSnapshotDocAndLayer(int layerIndex, PCStackUserSnapshot*& outSnapshot) const {
  outSnapshot = nullptr;
  PCStackCtrlr* stack = localImageStackCtrlr(layerIndex);
  if (!stack) return RefuseSnapshot("no such layer");
  CFDataRef archive = nullptr;
  if (int err = stack->createArchive(archive)) return err;
  QVQtCF::Ref<CFDataRef> keep(archive);
  outSnapshot = new PCStackUserSnapshot(QString(), archive, canvasRect100());
  return 0;
}
