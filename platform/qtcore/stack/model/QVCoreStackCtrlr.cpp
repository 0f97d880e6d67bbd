// The stack controller: groups, bundles, target, live updates, crop and orientation, messages.
#include "QVCoreStackCtrlr.h"

#include <algorithm>
#include <cmath>

#include "QVCoreFilterMgr.h"
#include "QVCoreRotateParams.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackChangeMsg.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackListener.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVQtCF.h"
#include "model/QVCoreFilterDesc.h"
#include "model/QVStackThread.h"
#include "model/QVStackViewRoad.h"
#include "render/QVStackRenderer.h"

namespace {
// Holds a photo's groups of bundles and carries most edits along one path: change the model, send
// a message that says what changed, then raise the generation in stackChanged. With a document
// controller both reports go to it; otherwise they go to the listeners, on the main thread only.
// The crop lives in the crop bundle's first item, in pixels of the turned picture at 100 %, so
// rotate has to move it along. didConfigure finds its default target only once configureModel or
// an archive has made that bundle.
const CFStringRef kStackCropApplied = CFSTR("CropApplied");
const CFStringRef kStackCropAngle = CFSTR("CropAngle");
const CFStringRef kStackCropX = CFSTR("CropX");
const CFStringRef kStackCropY = CFSTR("CropY");
const CFStringRef kStackCropWidth = CFSTR("CropWidth");
const CFStringRef kStackCropHeight = CFSTR("CropHeight");
const CFStringRef kStackCropPresetCategory = CFSTR("CropPresetCategory");
const CFStringRef kStackCropPresetName = CFSTR("CropPresetName");
const CFStringRef kStackCropPresetIndex = CFSTR("CropPresetIndex");
const CFStringRef kStackCropPresetSwapped = CFSTR("CropPresetSwapped");
const CFStringRef kStackCropPresetHorizontal = CFSTR("CropPresetHorizontal");
const CFStringRef kStackCropPresetVertical = CFSTR("CropPresetVertical");
const CFStringRef kStackCropPresetUnits = CFSTR("CropPresetUnits");
const CFStringRef kStackCropPresetMode = CFSTR("CropPresetMode");

// Values 5 to 8 are the EXIF orientations with a quarter turn: a 6000 x 4000 photo at 6 is shown
// as 4000 x 6000.
bool SwapsSides(QVMetaDataOrientation orientation) { return orientation >= 5 && orientation <= 8; }
}  // namespace

QVCoreStackCtrlr::QVCoreStackCtrlr() = default;

// Makes a detached stack: groups are copied deeply, but listeners, document controller, live
// bundle and renderer are not taken over. The generation is read through generation(), so a stack
// inside a document passes on the document's number.
QVCoreStackCtrlr::QVCoreStackCtrlr(const QVCoreStackCtrlr& other)
    : QVCoreViewDataProvider(),
      fOrientation(other.fOrientation),
      fBaseSize(other.fBaseSize),
      fGeneration(other.generation()),
      fPixels(other.fPixels),
      fLiquifyUnderWay(other.fLiquifyUnderWay),
      fSupportsKelvin(other.fSupportsKelvin),
      fAsShotKelvin(other.fAsShotKelvin),
      fAsShotTint(other.fAsShotTint),
      fUnknown(other.fUnknown ? CFDictionaryCreateMutableCopy(nullptr, 0, other.fUnknown) : nullptr),
      fUniqueID(other.fUniqueID) {
  for (QVCoreStackGroup* group : other.fGroups) {
    QVCoreStackGroup* copy = group->createCopy();
    adoptGroup(copy, -1);
    // adoptGroup took its own reference, so the one from createCopy is given back.
    copy->Release();
  }
  // The copy's target is the bundle at the same place.
  if (QVCoreStackGroup* group = QVCoreStackGroupFromBundle(other.fTargetBundle)) {
    const int g = int(std::find(other.fGroups.begin(), other.fGroups.end(), group) - other.fGroups.begin());
    if (g < int(fGroups.size()))
      if (QVCoreStackBundle* bundle = fGroups[size_t(g)]->bundleAtIndex(group->indexOfBundle(other.fTargetBundle)))
        setTargetBundle(bundle);
  }
}

QVCoreStackCtrlr::~QVCoreStackCtrlr() {
  if (fTargetBundle) fTargetBundle->Release();
  if (fLiveBundle) fLiveBundle->Release();
  for (QVCoreStackGroup* group : fGroups) {
    // Cleared before the release, because someone else may still hold the group and must not reach
    // a destroyed controller through it.
    group->fCtrlr = nullptr;
    group->Release();
  }
  if (fUnknown) CFRelease(fUnknown);
  if (fRenderer) fRenderer->Release();
}

// ---- groups ----

void QVCoreStackCtrlr::adoptGroup(QVCoreStackGroup* group, int index) {
  // Any index out of range, -1 included, asks for a place by weight: beside weights 10, 20, 20, 30
  // a new group of 20 lands at index 3.
  if (index < 0 || index > int(fGroups.size())) {
    // By weight: after every group of a weight not above its own.
    index = 0;
    while (index < int(fGroups.size()) && fGroups[size_t(index)]->weight() <= group->weight()) ++index;
  }
  group->AddRef();
  group->fCtrlr = this;
  fGroups.insert(fGroups.begin() + index, group);
}

QVCoreStackGroup* QVCoreStackCtrlr::groupAtIndex(int index) const {
  return (index >= 0 && index < int(fGroups.size())) ? fGroups[size_t(index)] : nullptr;
}

QVCoreStackGroup* QVCoreStackCtrlr::groupWithClassID(const QString& classID) const {
  for (QVCoreStackGroup* group : fGroups)
    if (group->classID() == classID) return group;
  return nullptr;
}

QVCoreStackGroup* QVCoreStackCtrlr::groupWithClassID(int group) const {
  return groupWithClassID(PCModel::groupClassID(group));
}

// Finds the group or makes it, so it can be called repeatedly. On success the pointer is borrowed
// from the stack and the caller must not release it.
int QVCoreStackCtrlr::makeGroup(const QString& classID, QVCoreStackGroup*& outGroup) {
  outGroup = groupWithClassID(classID);
  if (outGroup) return 0;
  QVCoreStackGroup* group = QVCoreStackGroup::createWithClassID(classID);
  if (!group) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const int err = insertGroupAtIndex(group, -1);
  // The stack holds its own reference once the insertion succeeded; after a failure this release
  // frees the new group.
  group->Release();
  if (err == 0) outGroup = group;
  return err;
}

// Keeps two rules: a group belongs to one stack at most, and a class ID occurs once in a stack. No
// message is sent.
int QVCoreStackCtrlr::insertGroupAtIndex(QVCoreStackGroup* group, int index) {
  if (!group || group->fCtrlr || groupWithClassID(group->classID())) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  adoptGroup(group, index);
  return 0;
}

int QVCoreStackCtrlr::removeGroup(QVCoreStackGroup* group) {
  auto at = std::find(fGroups.begin(), fGroups.end(), group);
  if (at == fGroups.end()) return 1005;
  if (group->permanent()) return 1025;
  // The target is dropped while the group still belongs to the stack, so it never points at a
  // bundle that has left.
  for (int i = 0; i < group->numBundles(); ++i) dropTarget(group->bundleAtIndex(i));
  fGroups.erase(at);
  group->fCtrlr = nullptr;
  group->Release();
  return 0;
}

int QVCoreStackCtrlr::getGroupIDs(QStringList& outIDs) const {
  outIDs.clear();
  for (QVCoreStackGroup* group : fGroups) outIDs << group->classID();
  return 0;
}

CFDictionaryRef QVCoreStackCtrlr::bundleInfoWithClassID(const QString& classID) const {
  return bundleInfoWithClassIDStatic(classID);
}

CFDictionaryRef QVCoreStackCtrlr::bundleInfoWithClassIDStatic(const QString& classID) {
  const QVCoreStackBundleDesc* desc = QVCoreFilterMgr::sharedInstance()->bundleDesc(classID);
  // The dictionary stays the description's own and is handed out without a retain.
  return desc ? desc->info : nullptr;
}

QVCoreStackBundleInfo QVCoreStackCtrlr::bundleInfoWithClassID(const QString& groupID, const QString& classID) const {
  return bundleInfoWithClassIDStatic(groupID, classID);
}

QVCoreStackBundleInfo QVCoreStackCtrlr::bundleInfoWithClassIDStatic(const QString& groupID, const QString& classID) {
  QVCoreStackBundleInfo info;
  const QVCoreStackBundleDesc* desc = QVCoreFilterMgr::sharedInstance()->bundleDesc(classID);
  // A known bundle asked for under the wrong group is answered like an unknown one, with the info
  // as constructed.
  if (!desc || desc->groupClassID != groupID) return info;
  info.valid = true;
  info.classID = desc->id;
  info.displayName = desc->name;
  info.paneID = desc->paneID;
  info.styleCategoryID = desc->styleCategoryID;
  info.styleCategoryName = desc->styleCategoryName;
  info.singleInstance = desc->singleInstance;
  info.hidden = desc->hidden;
  info.namesEditable = desc->namesEditable;
  info.placeholder = desc->placeholder;
  info.infoText = desc->infoText;
  info.detailsText = desc->detailsText;
  info.keywords = desc->keywords;
  info.excluded = desc->excluded;
  return info;
}

QVCoreStackBundle* QVCoreStackCtrlr::bundleForPath(const QString& groupID, const QString& classID) const {
  QVCoreStackGroup* group = groupWithClassID(groupID);
  return group ? group->bundleWithClassID(classID) : nullptr;
}

// The caller gets a reference of its own and has to release it after inserting the bundle. The
// photo's white is applied here, so a bundle made after setPhotoWhite knows it too.
int QVCoreStackCtrlr::createBundleInstance(const QString& classID, QVCoreStackBundle*& outBundle) const {
  outBundle = QVCoreStackBundle::createWithClassID(classID);
  if (!outBundle) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  applyPhotoFacts(outBundle);
  return 0;
}

void QVCoreStackCtrlr::applyPhotoFacts(QVCoreStackBundle* bundle) const {
  if (auto* tone = dynamic_cast<QVCoreStackBundleColorTone*>(bundle)) {
    tone->setSupportsKelvin(fSupportsKelvin);
    tone->setAsShotWhite(fAsShotKelvin, fAsShotTint);
  }
}

void QVCoreStackCtrlr::setPhotoWhite(bool supportsKelvin, float asShotKelvin, float asShotTint) {
  fSupportsKelvin = supportsKelvin;
  // The two values are taken as a pair: if either is NaN or infinite, both earlier ones stay,
  // while the Kelvin flag is still updated.
  if (std::isfinite(asShotKelvin) && std::isfinite(asShotTint)) {
    fAsShotKelvin = asShotKelvin;
    fAsShotTint = asShotTint;
  }
  for (QVCoreStackGroup* group : fGroups)
    for (int i = 0; i < group->numBundles(); ++i) applyPhotoFacts(group->bundleAtIndex(i));
}

// Judged by the back pointers alone, so a bundle without a group or in another stack's group gives
// false.
bool QVCoreStackCtrlr::containsBundle(const QVCoreStackBundle* bundle) const {
  QVCoreStackGroup* group = bundle ? bundle->group() : nullptr;
  return group && group->fCtrlr == this;
}

// The bundle must not have a parent yet. A failed insertion returns before anything is announced.
int QVCoreStackCtrlr::insertBundleAtIndex(QVCoreStackGroup* group, QVCoreStackBundle* bundle, int index) {
  if (!group || group->fCtrlr != this || !bundle || bundle->parent()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  if (int err = group->insertBundle(bundle, index)) return err;
  QVRef<QVCoreStackChangeMsg> message(new QVCoreStackChangeMsg());
  message->addChange(kQVCoreStackChangeInserted, group->classID(), bundle);
  sendMessage(message.get());
  stackChanged(true);
  return 0;
}

int QVCoreStackCtrlr::removeBundle(QVCoreStackBundle* bundle) {
  if (!containsBundle(bundle)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  if (bundle->permanent()) {
    QV_LOG_EVENT(1025);
    return 1025;
  }
  // Leaving the group may drop the last other reference, and the message below still needs the
  // bundle.
  QVRef<QVCoreStackBundle> keep = QVRef<QVCoreStackBundle>::Retain(bundle);
  // Read before the removal, since the group is needed afterwards for the message.
  QVCoreStackGroup* group = bundle->group();
  dropTarget(bundle);
  if (fLiveBundle == bundle) endLiveUpdate();
  group->removeBundleAt(group->indexOfBundle(bundle));
  QVRef<QVCoreStackChangeMsg> message(new QVCoreStackChangeMsg());
  message->addChange(kQVCoreStackChangeRemoved, group->classID(), bundle);
  sendMessage(message.get());
  stackChanged(true);
  return 0;
}

int QVCoreStackCtrlr::moveBundle(QVCoreStackGroup* group, int from, int to) {
  if (!group || group->fCtrlr != this) return 1005;
  if (int err = group->moveBundle(from, to)) return err;
  QVRef<QVCoreStackChangeMsg> message(new QVCoreStackChangeMsg());
  // Looked up after the move, so the message names the bundle now standing at the new index.
  message->addChange(kQVCoreStackChangeMoved, group->classID(), group->bundleAtIndex(to));
  sendMessage(message.get());
  stackChanged(true);
  return 0;
}

// The old settings go in after addChange because they attach to the latest change. The message
// retains them, so callers may release theirs on return.
void QVCoreStackCtrlr::announceBundleChange(QVCoreStackBundle* bundle, CFDictionaryRef oldInfo) {
  QVRef<QVCoreStackChangeMsg> message(new QVCoreStackChangeMsg());
  QVCoreStackGroup* group = bundle->group();
  message->addChange(kQVCoreStackChangeChanged, group ? group->classID() : QString(), bundle);
  message->setOldInfo(oldInfo);
  sendMessage(message.get());
  stackChanged(true);
}

int QVCoreStackCtrlr::reloadBundle(QVCoreStackBundle* bundle, CFDictionaryRef settings) {
  if (!containsBundle(bundle)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Taken before the reload, as the old settings can't be recovered afterwards. If the reload
  // fails, nothing is announced.
  QVQtCF::Ref<CFDictionaryRef> before(bundle->createInfo());
  if (int err = bundle->reloadInfo(settings)) return err;
  announceBundleChange(bundle, before.get());
  return 0;
}

// Tracks an unbroken run of mask changes. In a stack without a document, a mask change from
// generation 7 to 8 stores 7 and 8; a second one extends the run to 9 and keeps the start at 7.
// Any other change moves to 10, and masksOnlySince then gives 0.
int QVCoreStackCtrlr::reloadBundleMask(QVCoreStackBundle* bundle, CFDictionaryRef settings) {
  const uint64_t before = generation();
  // Has to be decided before the reload, which raises the generation itself.
  const bool running = fMasksOnlyTo != 0 && fMasksOnlyTo == before;
  if (int err = reloadBundle(bundle, settings)) return err;
  if (!running) fMasksOnlyFrom = before;
  fMasksOnlyTo = generation();
  return 0;
}

uint64_t QVCoreStackCtrlr::masksOnlySince() const {
  return fMasksOnlyTo != 0 && fMasksOnlyTo == generation() ? fMasksOnlyFrom : 0;
}

int QVCoreStackCtrlr::resetBundle(QVCoreStackBundle* bundle) {
  if (!containsBundle(bundle)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVQtCF::Ref<CFDictionaryRef> before(bundle->createInfo());
  bundle->reset();
  announceBundleChange(bundle, before.get());
  return 0;
}

// Resets everything but the crop and reports it as one message, with one change and its own old
// settings per bundle, so receivers are told once.
int QVCoreStackCtrlr::reset() {
  QVRef<QVCoreStackChangeMsg> message(new QVCoreStackChangeMsg());
  for (QVCoreStackGroup* group : fGroups)
    for (int i = 0; i < group->numBundles(); ++i) {
      QVCoreStackBundle* bundle = group->bundleAtIndex(i);
      if (bundle->desc() && bundle->desc()->id == PCModel::kBundleCrop) continue;
      QVQtCF::Ref<CFDictionaryRef> before(bundle->createInfo());
      bundle->reset();
      message->addChange(kQVCoreStackChangeChanged, group->classID(), bundle);
      message->setOldInfo(before.get());
    }
  sendMessage(message.get());
  stackChanged(true);
  return 0;
}

void QVCoreStackCtrlr::dropTarget(QVCoreStackBundle* bundle) {
  if (bundle && bundle == fTargetBundle) setTargetBundle(nullptr);
}

// ---- changes ----

bool QVCoreStackCtrlr::mayAnnounce() const {
  if (QVStackOnMainThread()) return true;
  QVLogUTF8("QVCoreStackCtrlr: a change of a shown stack off the main thread is not announced (1005)");
  return false;
}

// Inside a document the number comes from the document, not from this stack's own counter, so the
// two must not be compared across attaching.
uint64_t QVCoreStackCtrlr::generation() const {
  return fDocCtrlr ? fDocCtrlr->layersGeneration() : fGeneration.load(std::memory_order_acquire);
}

void QVCoreStackCtrlr::setLiquifyStrokeUnderWay(std::shared_ptr<const stackliquify::Stroke> stroke) {
  // Ending a stroke when none is under way is no change and must not raise the generation.
  if (!stroke && !fLiquifyUnderWay) return;
  fLiquifyUnderWay = std::move(stroke);
  stackChanged(false);
}

void QVCoreStackCtrlr::stackChanged(bool final) {
  // Raised before anyone is told, so a listener that asks for the generation already gets the new
  // one. It rises even when the announcement below is withheld.
  fGeneration.fetch_add(1, std::memory_order_acq_rel);
  if (fDocCtrlr) {
    fDocCtrlr->stackDidChange(this, final);
    return;
  }
  if (fListeners.empty() || !mayAnnounce()) return;
  // Runs over a copy because a listener may add or remove listeners while being called. The check
  // against the live list skips those removed meanwhile; those added wait for the next change.
  const std::vector<QVCoreStackListener*> listeners = fListeners;
  for (QVCoreStackListener* listener : listeners)
    if (std::find(fListeners.begin(), fListeners.end(), listener) != fListeners.end()) listener->stackDidChange(final);
}

void QVCoreStackCtrlr::sendMessage(QVCoreStackChangeMsg* message) {
  if (!message || message->isEmpty()) return;
  if (fDocCtrlr) {
    fDocCtrlr->sendStackMessage(this, message);
    return;
  }
  if (fListeners.empty() || !mayAnnounce()) return;
  // The same copy and check as in stackChanged, for the same reason.
  const std::vector<QVCoreStackListener*> listeners = fListeners;
  for (QVCoreStackListener* listener : listeners)
    if (std::find(fListeners.begin(), fListeners.end(), listener) != fListeners.end())
      listener->stackModelDidChange(message);
}

// Null and repeated listeners are ignored, so one removal is enough. No reference is taken: a
// listener must remove itself before it is destroyed.
void QVCoreStackCtrlr::addListener(QVCoreStackListener* listener) {
  if (listener && std::find(fListeners.begin(), fListeners.end(), listener) == fListeners.end())
    fListeners.push_back(listener);
}

void QVCoreStackCtrlr::removeListener(QVCoreStackListener* listener) {
  fListeners.erase(std::remove(fListeners.begin(), fListeners.end(), listener), fListeners.end());
}

void QVCoreStackCtrlr::beginLiveUpdate(QVCoreStackBundle* bundle) {
  // The new reference is taken first, so naming the live bundle again can't free it.
  if (bundle) bundle->AddRef();
  if (fLiveBundle) fLiveBundle->Release();
  fLiveBundle = bundle;
}

void QVCoreStackCtrlr::endLiveUpdate() {
  if (!fLiveBundle) return;
  fLiveBundle->Release();
  fLiveBundle = nullptr;
}

// Null clears the target; any other bundle must be in this stack. Setting the current target again
// returns without an announcement.
int QVCoreStackCtrlr::setTargetBundle(QVCoreStackBundle* bundle) {
  if (bundle && !containsBundle(bundle)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  if (bundle == fTargetBundle) return 0;
  const bool announce = !fListeners.empty() || fDocCtrlr;
  // Told in two steps, before and after the switch, so a receiver can finish with the old target
  // while it is still set.
  if (announce && fDocCtrlr)
    fDocCtrlr->announceTargetBundle(this, bundle, false);
  else if (announce && mayAnnounce())
    for (QVCoreStackListener* listener : std::vector<QVCoreStackListener*>(fListeners))
      listener->aboutToChangeTargetBundle(bundle);
  // The old target is released only after the new one is held.
  if (bundle) bundle->AddRef();
  if (fTargetBundle) fTargetBundle->Release();
  fTargetBundle = bundle;
  if (announce && fDocCtrlr)
    fDocCtrlr->announceTargetBundle(this, bundle, true);
  else if (announce && mayAnnounce())
    for (QVCoreStackListener* listener : std::vector<QVCoreStackListener*>(fListeners))
      listener->didChangeTargetBundle(bundle);
  return 0;
}

// ---- orientation, crop and rectangles ----

QVMetaDataOrientation QVCoreStackCtrlr::orientation() const { return fOrientation; }

QVCoreRotateDirection QVCoreStackCtrlr::rotateDirection(QVMetaDataOrientation from, QVMetaDataOrientation to) const {
  return QVMetaDataCalcRotateDirection(from, to);
}

_QVRectF QVCoreStackCtrlr::origImageRectAt100() {
  const bool swap = SwapsSides(fOrientation);
  return _QVRectF{0.0f, 0.0f, swap ? fBaseSize.height : fBaseSize.width, swap ? fBaseSize.width : fBaseSize.height};
}

// Gives the size of the result, not the crop's place: a 3000 x 2000 crop at (500, 400) yields (0,
// 0, 3000, 2000).
_QVRectF QVCoreStackCtrlr::filteredImageRectAt100() {
  QVCoreStackCropInfo crop;
  cropInfo(crop);
  const _QVRectF whole = origImageRectAt100();
  if (!crop.applied || crop.isEmpty()) return whole;
  return _QVRectF{0.0f, 0.0f, crop.rect.width, crop.rect.height};
}

// Turns the picture to the given orientation, which is absolute rather than a step from the
// current one. The crop is either reset or mapped along, and outParams receives the mapping for
// the caller's own rectangles.
int QVCoreStackCtrlr::rotate(QVMetaDataOrientation orientation, bool reset, bool sendMessageFlag,
                             QVCoreRotateParams* outParams) {
  if (!QVMetaDataCheckOrientationValid(orientation)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVCoreRotateParams params;
  params.direction = rotateDirection(fOrientation, orientation);
  // The old size has to be read before fOrientation changes below, as origImageRectAt100 depends
  // on it.
  const _QVRectF before = origImageRectAt100();
  params.oldSize = {before.width, before.height};
  params.orientation = orientation;
  QVCoreStackCropInfo crop;
  cropInfo(crop);
  fOrientation = orientation;
  const _QVRectF after = origImageRectAt100();
  params.newSize = {after.width, after.height};
  if (outParams) *outParams = params;
  if (QVCoreStackBundle* bundle = cropBundle()) {
    QVCoreStackItem* item = bundle->stackItemAtIndex(0);
    if (reset) {
      item->reset();
    } else if (!crop.isEmpty()) {
      // Mapped even when the crop is switched off, so it still fits the picture when it is
      // switched on again.
      const _QVRectF mapped = params.mapRect(crop.rect);
      item->setParamFloat(kStackCropX, mapped.x);
      item->setParamFloat(kStackCropY, mapped.y);
      item->setParamFloat(kStackCropWidth, mapped.width);
      item->setParamFloat(kStackCropHeight, mapped.height);
    }
  }
  // The flag silences only the message; stackChanged below runs either way.
  if (sendMessageFlag) {
    QVRef<QVCoreStackChangeMsg> message(new QVCoreStackChangeMsg());
    message->setOrientationChanged(true);
    if (QVCoreStackBundle* bundle = cropBundle())
      message->addChange(kQVCoreStackChangeChanged, bundle->group() ? bundle->group()->classID() : QString(), bundle);
    sendMessage(message.get());
  }
  stackChanged(true);
  return 0;
}

QVCoreStackBundle* QVCoreStackCtrlr::cropBundle() const {
  QVCoreStackGroup* group = groupWithClassID(PCModel::kGroupTransform);
  return group ? group->bundleWithClassID(PCModel::kBundleCrop) : nullptr;
}

int QVCoreStackCtrlr::makeCropBundle(QVCoreStackBundle*& outBundle) {
  outBundle = cropBundle();
  if (outBundle) return 0;
  QVCoreStackGroup* group = nullptr;
  if (int err = makeGroup(PCModel::groupClassID(PCModel::kGroupTransform), group)) return err;
  QVCoreStackBundle* bundle = nullptr;
  if (int err = createBundleInstance(PCModel::kBundleCrop, bundle)) return err;
  // Inserted without a message; storeCrop announces the bundle afterwards if a value changed.
  group->insertBundle(bundle, 0);
  // The group keeps the bundle alive, so outBundle is borrowed and not the caller's to release.
  bundle->Release();
  outBundle = bundle;
  return 0;
}

QVCoreStackBundle* QVCoreStackCtrlr::retouchFillBundle() const {
  QVCoreStackGroup* group = groupWithClassID(PCModel::kGroupRetouch);
  return group ? group->bundleWithClassID(PCModel::kBundleRetouchFill) : nullptr;
}

bool QVCoreStackCtrlr::fillsUncovered() const {
  const QVCoreStackBundle* fill = retouchFillBundle();
  return fill && fill->enabled();
}

// A stack without a crop is no error: the info keeps its defaults and the result is 0.
int QVCoreStackCtrlr::cropInfo(QVCoreStackCropInfo& outInfo) const {
  outInfo = QVCoreStackCropInfo();
  QVCoreStackBundle* bundle = cropBundle();
  QVCoreStackItem* item = bundle ? bundle->stackItemAtIndex(0) : nullptr;
  if (!item) return 0;
  // Needs both the stored flag and an enabled bundle; angle and rectangle are filled in
  // regardless.
  outInfo.applied = item->paramBool(kStackCropApplied) && bundle->enabled();
  outInfo.angle = item->paramFloat(kStackCropAngle);
  outInfo.rect = {item->paramFloat(kStackCropX), item->paramFloat(kStackCropY), item->paramFloat(kStackCropWidth),
                  item->paramFloat(kStackCropHeight)};
  return 0;
}

int QVCoreStackCtrlr::cropPresetInfo(QVCoreStackCropPresetInfo& outInfo) const {
  outInfo = QVCoreStackCropPresetInfo();
  QVCoreStackBundle* bundle = cropBundle();
  QVCoreStackItem* item = bundle ? bundle->stackItemAtIndex(0) : nullptr;
  if (!item) return 0;
  outInfo.category = QVQtCF::toQString(item->paramCFString(kStackCropPresetCategory));
  outInfo.name = QVQtCF::toQString(item->paramCFString(kStackCropPresetName));
  outInfo.index = item->paramInt(kStackCropPresetIndex);
  outInfo.swapped = item->paramBool(kStackCropPresetSwapped);
  outInfo.horizontalValue = item->paramFloat(kStackCropPresetHorizontal);
  outInfo.verticalValue = item->paramFloat(kStackCropPresetVertical);
  outInfo.dimensionUnits = item->paramInt(kStackCropPresetUnits);
  outInfo.cropMode = item->paramInt(kStackCropPresetMode);
  return 0;
}

int QVCoreStackCtrlr::setCropInfo(const QVCoreStackCropInfo& info) { return storeCrop(info, nullptr); }

int QVCoreStackCtrlr::setCropAndPresetInfo(const QVCoreStackCropInfo& info, const QVCoreStackCropPresetInfo& preset) {
  return storeCrop(info, &preset);
}

// Checks and clips first, so a refused crop neither creates the bundle nor alters a value. A null
// preset leaves the stored preset alone.
int QVCoreStackCtrlr::storeCrop(const QVCoreStackCropInfo& info, const QVCoreStackCropPresetInfo* preset) {
  const _QVRectF r = info.rect;
  if (!std::isfinite(info.angle) || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) ||
      !std::isfinite(r.height)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Clipped to the picture at 100 % (when its size is known); a filled crop may reach past it,
  // as far as the picture's size again on every side.
  const _QVRectF whole = origImageRectAt100();
  _QVRectF clipped = r;
  if (whole.width > 0 && whole.height > 0) {
    const bool filled = fillsUncovered();
    // On a 6000 x 4000 photo, x = -100 with width 2000 is clipped to x = 0 and width 1900. With
    // filling on, the horizontal range is -6000 to 12000 and the crop stays as given.
    const float padX = filled ? whole.width : 0.0f, padY = filled ? whole.height : 0.0f;
    const float left = std::max(r.x, filled ? -padX : 0.0f), top = std::max(r.y, filled ? -padY : 0.0f);
    const float right = std::min(r.x + r.width, whole.width + padX);
    const float bottom = std::min(r.y + r.height, whole.height + padY);
    clipped = {left, top, right - left, bottom - top};
  }
  // A crop wholly outside comes out negative: x = 7000 on a width of 6000 gives -1000. Written as
  // a negation so that NaN is refused too.
  if (!(clipped.width >= 1.0f) || !(clipped.height >= 1.0f)) {
    QVLogUTF8("QVCoreStackCtrlr: a crop empty inside the picture is refused (1005)");
    return 1005;
  }
  QVCoreStackBundle* bundle = nullptr;
  if (int err = makeCropBundle(bundle)) return err;
  QVQtCF::Ref<CFDictionaryRef> before(bundle->createInfo());
  QVCoreStackItem* item = bundle->stackItemAtIndex(0);
  // Collected with |= rather than ||, because every setter has to run even after one has reported
  // a change.
  bool changed = item->setParamBool(kStackCropApplied, info.applied);
  changed |= item->setParamFloat(kStackCropAngle, info.angle);
  changed |= item->setParamFloat(kStackCropX, clipped.x);
  changed |= item->setParamFloat(kStackCropY, clipped.y);
  changed |= item->setParamFloat(kStackCropWidth, clipped.width);
  changed |= item->setParamFloat(kStackCropHeight, clipped.height);
  if (preset) {
    QVQtCF::Ref<CFStringRef> category(QVQtCF::createString(preset->category));
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(preset->name));
    changed |= item->setParamCFString(kStackCropPresetCategory, category.get());
    changed |= item->setParamCFString(kStackCropPresetName, name.get());
    changed |= item->setParamInt(kStackCropPresetIndex, preset->index);
    changed |= item->setParamBool(kStackCropPresetSwapped, preset->swapped);
    changed |= item->setParamFloat(kStackCropPresetHorizontal, preset->horizontalValue);
    changed |= item->setParamFloat(kStackCropPresetVertical, preset->verticalValue);
    changed |= item->setParamInt(kStackCropPresetUnits, preset->dimensionUnits);
    changed |= item->setParamInt(kStackCropPresetMode, preset->cropMode);
  }
  // Storing the same crop again sends nothing and leaves the generation alone.
  if (changed) announceBundleChange(bundle, before.get());
  return 0;
}

// ---- set-up ----

int QVCoreStackCtrlr::makeUnique() { return 0; }

int QVCoreStackCtrlr::configureModel() {
  const QVCoreFilterMgr* registry = QVCoreFilterMgr::sharedInstance();
  // The permanent bundles, each in its group, made where missing.
  for (const QString& id : registry->bundleClassIDs()) {
    const QVCoreStackBundleDesc* desc = registry->bundleDesc(id);
    if (!desc || !desc->permanent) continue;
    QVCoreStackGroup* group = nullptr;
    if (int err = makeGroup(desc->groupClassID, group)) return err;
    // Lets the set-up run again without doubling bundles that are already there.
    if (group->bundleWithClassID(id)) continue;
    QVCoreStackBundle* bundle = nullptr;
    if (int err = createBundleInstance(id, bundle)) return err;
    group->insertBundle(bundle, -1);
    bundle->Release();
  }
  return 0;
}

int QVCoreStackCtrlr::configureNonRaw() { return 0; }

int QVCoreStackCtrlr::configureInfo(CFDataRef archive) { return archive ? loadArchive(archive) : 0; }

int QVCoreStackCtrlr::didConfigure() {
  // A target set earlier is kept; otherwise it falls to the colour tone bundle, if there is one.
  if (!fTargetBundle)
    if (QVCoreStackGroup* develop = groupWithClassID(PCModel::kGroupDevelop))
      if (QVCoreStackBundle* bundle = develop->bundleWithClassID(PCModel::kBundleColorTone)) setTargetBundle(bundle);
  return 0;
}

int QVCoreStackCtrlr::createCopy(QVCoreStackCtrlr*& outCopy) const {
  outCopy = new QVCoreStackCtrlr(*this);
  return 0;
}

// Copies the stack and switches off, in the copy, the given bundle and all after it in its group.
// For index 2 of 5 bundles, 2, 3 and 4 go off, 0 and 1 keep their state, and other groups are
// untouched.
int QVCoreStackCtrlr::createCopyBelow(const QVCoreStackBundle* bundle, QVCoreStackCtrlr*& outCopy) const {
  outCopy = nullptr;
  const QVCoreStackGroup* group = bundle ? bundle->group() : nullptr;
  const int at = group ? group->indexOfBundle(bundle) : -1;
  // Comparing the group found by class ID with the bundle's own refuses a bundle from another
  // stack that has a group of the same class.
  if (!group || at < 0 || groupWithClassID(group->classID()) != group) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVCoreStackCtrlr* copy = nullptr;
  if (int err = createCopy(copy)) return err;
  // The copy's groups and bundles stand in the same order as this stack's.
  if (QVCoreStackGroup* copied = copy->groupWithClassID(group->classID()))
    for (int i = at; i < copied->numBundles(); ++i)
      if (QVCoreStackBundle* above = copied->bundleAtIndex(i)) above->setEnabled(false);
  outCopy = copy;
  return 0;
}
