// The document controller's archives: every layer's stack in one archive, read whole or not at all.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUuid>
#include <vector>

#include "PCStackArchive.h"
#include "PCStackCtrlr.h"
#include "PCStackUserSnapshotMgr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackSettingsFlags.h"
#include "QVCoreStackSettingsForTextElement.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "model/QVStackDictionary.h"

namespace {
const CFStringRef kDocArchiveTargetLayer = CFSTR("targetLayer");
const CFStringRef kDocArchiveID = CFSTR("archiveID");
// Each layer's user snapshots, an array of records for each layer (written only when a layer has any).
const CFStringRef kDocArchiveUserSnapshots = CFSTR("userSnapshots");
// The text areas: a JSON array of their records, as a string.
const CFStringRef kDocArchiveTextAreas = CFSTR("textAreas");

// The settings part a group's bundle belongs to: the transform group holds the crop (a part of
// its own) beside develop's geometry.
int32_t SettingsFlagOfBundle(int group, const QString& bundleID) {
  // Gives one flag for a bundle, tested with & against a mask. With a mask of kQVSettingsDevelop
  // alone, the transform group's crop is left out while its other bundles pass; a 0 passes no
  // mask.
  switch (group) {
    case PCModel::kGroupDevelop:
    case PCModel::kGroupDenoise:
    case PCModel::kGroupDenoiseAI: return kQVSettingsDevelop;
    case PCModel::kGroupTransform: return bundleID == PCModel::kBundleCrop ? kQVSettingsCrop : kQVSettingsDevelop;
    case PCModel::kGroupEffects: return kQVSettingsEffects;
    case PCModel::kGroupRetouch:
    case PCModel::kGroupHealingBrush: return kQVSettingsRetouch;
    case PCModel::kGroupAdjustment: return kQVSettingsLocal;
    case PCModel::kGroupPortrait: return kQVSettingsPortrait;
    case PCModel::kGroupSky: return kQVSettingsSky;
    default: return 0;  // the overall settings and groups of a newer model are never pasted
  }
}

// A stack's settings form with only the bundles of the masked parts (groups left empty dropped).
CFMutableDictionaryRef CreateFilteredForm(CFDictionaryRef form, int32_t mask) {
  // The copy keeps the form's other keys; only the group list and the orientation differ. The
  // caller owns the result.
  CFMutableDictionaryRef filtered = CFDictionaryCreateMutableCopy(nullptr, 0, form);
  bool wrong = false;
  CFArrayRef groups = QVStackDictionary::array(form, CFSTR("groups"), &wrong);
  CFMutableArrayRef kept = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (CFIndex g = 0; groups && g < CFArrayGetCount(groups); ++g) {
    CFTypeRef value = CFArrayGetValueAtIndex(groups, g);
    // Values that are no dictionaries are dropped here, so they do not make loadInfo refuse the
    // filtered form.
    if (!value || CFGetTypeID(value) != CFDictionaryGetTypeID()) continue;
    auto group = static_cast<CFDictionaryRef>(value);
    const int groupKind = PCModel::groupWithClassID(QVStackDictionary::string(group, CFSTR("classID")));
    CFArrayRef bundles = QVStackDictionary::array(group, CFSTR("bundles"), &wrong);
    CFMutableArrayRef keptBundles = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (CFIndex b = 0; bundles && b < CFArrayGetCount(bundles); ++b) {
      CFTypeRef bundle = CFArrayGetValueAtIndex(bundles, b);
      if (!bundle || CFGetTypeID(bundle) != CFDictionaryGetTypeID()) continue;
      const QString bundleID = QVStackDictionary::string(static_cast<CFDictionaryRef>(bundle), CFSTR("classID"));
      // With a mask of kQVSettingsCrop a transform group of crop, a, b keeps the crop alone.
      if (SettingsFlagOfBundle(groupKind, bundleID) & mask) CFArrayAppendValue(keptBundles, bundle);
    }
    // A group with nothing left must go, since loadInfo would add an empty group to a stack that
    // has none of that class.
    if (CFArrayGetCount(keptBundles) > 0) {
      CFMutableDictionaryRef copy = CFDictionaryCreateMutableCopy(nullptr, 0, group);
      // The group is copied for its other keys, such as its class ID; the original belongs to the
      // archive's form.
      CFDictionarySetValue(copy, CFSTR("bundles"), keptBundles);
      CFArrayAppendValue(kept, copy);
      CFRelease(copy);
    }
    CFRelease(keptBundles);
  }
  CFDictionarySetValue(filtered, CFSTR("groups"), kept);
  CFRelease(kept);
  // A merge never turns the photo: the orientation is the photo's own.
  CFDictionaryRemoveValue(filtered, CFSTR("orientation"));
  return filtered;
}

// Whether a group's settings form holds a crop that is not at its defaults. A preset made from a
// photo that was never cropped carries the transform group's permanent crop bundle at its
// defaults: that is no crop of its own.
bool FormHoldsOwnCrop(CFDictionaryRef group) {
  QVCoreStackGroup* read = nullptr;
  // A group that does not read counts as having a crop. The form then goes to loadInfo unchanged,
  // which returns the error.
  if (QVCoreStackGroup::createFromInfo(group, read) != 0 || !read) return true;  // kept as it is
  QVRef<QVCoreStackGroup> held(read);
  QVCoreStackBundle* crop = read->bundleWithClassID(PCModel::kBundleCrop);
  // The bundle judges for itself whether its settings are the defaults, so this needs no list of
  // crop values.
  return crop && !crop->isDefault();
}

// Marks the stack's groups whose bundles a merged settings form brought: as a preset's, or as no
// preset's (a paste's).
void MarkGroupsTheFormBrings(QVCoreStackCtrlr& stack, CFDictionaryRef form, bool preset) {
  bool wrong = false;
  CFArrayRef groups = QVStackDictionary::array(form, CFSTR("groups"), &wrong);
  for (CFIndex g = 0; groups && g < CFArrayGetCount(groups); ++g) {
    CFTypeRef value = CFArrayGetValueAtIndex(groups, g);
    if (!value || CFGetTypeID(value) != CFDictionaryGetTypeID()) continue;
    auto group = static_cast<CFDictionaryRef>(value);
    CFArrayRef bundles = QVStackDictionary::array(group, CFSTR("bundles"), &wrong);
    // A group without bundles brought no settings, so the mark on the stack's group stays as it
    // was.
    if (!bundles || CFArrayGetCount(bundles) == 0) continue;
    // The lookup is by class ID and must come after the load, which may have added the group to
    // the stack.
    if (QVCoreStackGroup* mine = stack.groupWithClassID(QVStackDictionary::string(group, CFSTR("classID"))))
      mine->setPreset(preset);
  }
}

// A stack's settings form without a crop bundle at its defaults (a transform group left empty
// dropped): merged, it leaves the layer's crop, angle and canvas as they are. Null when the form
// holds no such bundle.
CFMutableDictionaryRef CreateFormWithoutDefaultCrop(CFDictionaryRef form) {
  bool wrong = false;
  CFArrayRef groups = QVStackDictionary::array(form, CFSTR("groups"), &wrong);
  // Counts the groups of the form as read. The form is not changed: the result, when there is one,
  // is a new dictionary that the caller owns.
  const CFIndex count = groups ? CFArrayGetCount(groups) : 0;
  for (CFIndex g = 0; g < count; ++g) {
    CFTypeRef value = CFArrayGetValueAtIndex(groups, g);
    if (!value || CFGetTypeID(value) != CFDictionaryGetTypeID()) continue;
    auto group = static_cast<CFDictionaryRef>(value);
    if (PCModel::groupWithClassID(QVStackDictionary::string(group, CFSTR("classID"))) != PCModel::kGroupTransform)
      continue;
    // The first transform group decides, which is enough because loadInfo refuses a form that
    // holds a group twice.
    if (FormHoldsOwnCrop(group)) return nullptr;
    CFArrayRef bundles = QVStackDictionary::array(group, CFSTR("bundles"), &wrong);
    CFMutableArrayRef kept = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    QVQtCF::Ref<CFMutableArrayRef> keepKept(kept);
    // Tells whether the form itself had a crop bundle, which the model object read from it cannot
    // tell.
    bool dropped = false;
    for (CFIndex b = 0; bundles && b < CFArrayGetCount(bundles); ++b) {
      CFTypeRef bundle = CFArrayGetValueAtIndex(bundles, b);
      const bool crop =
          bundle && CFGetTypeID(bundle) == CFDictionaryGetTypeID() &&
          QVStackDictionary::string(static_cast<CFDictionaryRef>(bundle), CFSTR("classID")) == PCModel::kBundleCrop;
      if (crop)
        dropped = true;
      else
        CFArrayAppendValue(kept, bundle);
    }
    // Without a crop in the form there is nothing to take out, and null tells the caller to use
    // the form unchanged.
    if (!dropped) return nullptr;
    CFMutableArrayRef newGroups = CFArrayCreateMutableCopy(nullptr, 0, groups);
    QVQtCF::Ref<CFMutableArrayRef> keepGroups(newGroups);
    if (CFArrayGetCount(kept) == 0) {
      // The index is good for the new list because that is a plain copy of groups with the same
      // places. The loop does not go on after the removal: the method returns below.
      CFArrayRemoveValueAtIndex(newGroups, g);
    } else {
      CFMutableDictionaryRef copy = CFDictionaryCreateMutableCopy(nullptr, 0, group);
      CFDictionarySetValue(copy, CFSTR("bundles"), kept);
      CFArraySetValueAtIndex(newGroups, g, copy);
      CFRelease(copy);
    }
    // The other keys of the form, the orientation among them, go along unchanged.
    CFMutableDictionaryRef without = CFDictionaryCreateMutableCopy(nullptr, 0, form);
    CFDictionarySetValue(without, CFSTR("groups"), newGroups);
    return without;
  }
  return nullptr;
}

// The archive's text areas; a record that does not read is left out, with one log line.
std::vector<QVCoreStackSettingsForTextElement> TextAreasOf(CFDictionaryRef root) {
  std::vector<QVCoreStackSettingsForTextElement> areas;
  const QString stored = QVStackDictionary::string(root, kDocArchiveTextAreas);
  // An archive without text areas is normal and gives an empty list with no log line.
  if (stored.isEmpty()) return areas;
  const QJsonDocument json = QJsonDocument::fromJson(stored.toUtf8());
  // Text that does not parse gives a null document, which is no array either, so both cases end
  // here.
  if (!json.isArray()) {
    QVLogUTF8("QVCoreStackDocCtrlr: the archive's text areas are no array, none read");
    return areas;
  }
  for (const QJsonValue& record : json.array()) {
    QVCoreStackSettingsForTextElement area;
    // Unlike a bad layer or snapshot, a bad text area does not refuse the archive. Of three
    // records with a bad second one, the first and third are returned in their order.
    if (record.isObject() && QVCoreStackSettingsForTextElement::fromJson(record.toObject(), area))
      areas.push_back(area);
    else
      QVLogUTF8("QVCoreStackDocCtrlr: a text area in the archive does not read, left out");
  }
  return areas;
}

// The text areas into the archive, as TextAreasOf reads them.
void SetTextAreasOf(CFMutableDictionaryRef root, const std::vector<QVCoreStackSettingsForTextElement>& areas) {
  // An empty list would be written as "[]"; both callers skip this call when there are no areas,
  // so the key is then missing.
  QJsonArray records;
  for (const auto& area : areas) records.append(area.toJson());
  QVStackDictionary::setString(root, kDocArchiveTextAreas,
                               QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact)));
}

// The filter for the unknown keys kept by loadArchive. Snapshots and text areas must be listed
// because createArchive leaves them out when there are none: old ones would otherwise come back
// through fUnknown. The archive ID is not listed, so a loaded one is carried on, and
// createUniqueArchive puts a new one over it in its own output.
bool IsDocArchiveKey(CFTypeRef key) {
  for (CFStringRef known :
       {PCStackArchive::kVersionKey, PCStackArchive::kKindKey, PCStackArchive::kLayersKey, kDocArchiveTargetLayer,
        kDocArchiveUserSnapshots, kDocArchiveTextAreas})
    if (CFEqual(key, known)) return true;
  return false;
}
}  // namespace

// Writes all layers by position, since loadArchive matches them to the document's layers by index
// alone. The caller owns outArchive.
int QVCoreStackDocCtrlr::createArchive(CFDataRef& outArchive) const {
  outArchive = nullptr;
  // Unknown keys of the last loaded document archive come first, so the keys written below win
  // over equal ones.
  CFMutableDictionaryRef root = QVStackDictionary::createMutableCopy(fUnknown);
  QVQtCF::Ref<CFMutableDictionaryRef> keep(root);
  QVStackDictionary::setInteger(root, PCStackArchive::kVersionKey, PCStackArchive::kVersion);
  QVStackDictionary::setString(root, PCStackArchive::kKindKey, QStringLiteral("document"));
  // No target layer, a negative number, is stored as layer 0.
  QVStackDictionary::setInteger(root, kDocArchiveTargetLayer, fTargetLayer < 0 ? 0 : fTargetLayer);
  CFMutableArrayRef layers = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (QVCoreStackLayer* layer : fLayers) {
    QVQtCF::Ref<CFDictionaryRef> form(layer->stackCtrlr()->createInfo());
    CFArrayAppendValue(layers, form.get());
  }
  // Stacks of layers this document has not (an archive of a document with more layers) go on.
  if (fUnknownLayers) CFArrayAppendArray(layers, fUnknownLayers, CFRangeMake(0, CFArrayGetCount(fUnknownLayers)));
  CFDictionarySetValue(root, PCStackArchive::kLayersKey, layers);
  CFRelease(layers);
  bool anySnapshots = false;
  // One pass over all layers decides whether the key is written at all, because the list below
  // needs a place for each layer once a single one has snapshots.
  for (QVCoreStackLayer* layer : fLayers) anySnapshots |= layer->userSnapshotMgr().count() > 0;
  if (anySnapshots) {
    CFMutableArrayRef perLayer = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (QVCoreStackLayer* layer : fLayers) {
      QVQtCF::Ref<CFArrayRef> records(layer->userSnapshotMgr().createInfo());
      // Stands in for a layer without snapshots, whose createInfo gives null, which the array
      // cannot hold. It keeps the positions right: with 0, 2 and 0 snapshots the list is [[], [r,
      // r], []].
      QVQtCF::Ref<CFArrayRef> none(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks));
      CFArrayAppendValue(perLayer, records ? records.get() : none.get());
    }
    CFDictionarySetValue(root, kDocArchiveUserSnapshots, perLayer);
    CFRelease(perLayer);
  }
  if (!fTextSettings.empty()) SetTextAreasOf(root, fTextSettings);
  return PCStackArchive::write(root, outArchive);
}

// Writes an archive of the document kind with the text areas but no layers. Loading it leaves the
// layers' stacks as they are and replaces the text areas.
int QVCoreStackDocCtrlr::createTextArchive(CFDataRef& outArchive) const {
  outArchive = nullptr;
  // Success with outArchive null means that there are no text areas, so the caller has to test the
  // pointer beside the error code.
  if (fTextSettings.empty()) return 0;
  QVQtCF::Ref<CFMutableDictionaryRef> root(
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  QVStackDictionary::setInteger(root.get(), PCStackArchive::kVersionKey, PCStackArchive::kVersion);
  QVStackDictionary::setString(root.get(), PCStackArchive::kKindKey, QStringLiteral("document"));
  QVStackDictionary::setInteger(root.get(), kDocArchiveTargetLayer, fTargetLayer < 0 ? 0 : fTargetLayer);
  SetTextAreasOf(root.get(), fTextSettings);
  return PCStackArchive::write(root.get(), outArchive);
}

// Writes the document's archive with a new random ID in it, so two calls on the same settings give
// different archives. The finished archive is read back to get a root dictionary in which the ID
// can be set.
int QVCoreStackDocCtrlr::createUniqueArchive(CFDataRef& outArchive) const {
  CFDataRef plain = nullptr;
  if (int err = createArchive(plain)) return err;
  CFDictionaryRef root = nullptr;
  const int err = PCStackArchive::read(plain, root);
  // Released before the error is looked at, so both ways out are covered.
  CFRelease(plain);
  if (err) return err;
  // The copy retains the values it shares with root, so root can go right after.
  CFMutableDictionaryRef unique = CFDictionaryCreateMutableCopy(nullptr, 0, root);
  CFRelease(root);
  QVStackDictionary::setString(unique, kDocArchiveID, QUuid::createUuid().toString(QUuid::WithoutBraces));
  const int written = PCStackArchive::write(unique, outArchive);
  CFRelease(unique);
  return written;
}

// Loads a stack archive into the target layer, or a document archive into all layers by position.
// For a document, stacks and snapshots are tried out first and the layers change after the last
// check, so one bad layer does not leave the document half loaded.
int QVCoreStackDocCtrlr::loadArchive(CFDataRef archive, bool userSnapshots) {
  CFDictionaryRef root = nullptr;
  if (int err = PCStackArchive::read(archive, root)) return err;
  QVQtCF::Ref<CFDictionaryRef> keep(root);
  if (PCStackArchive::kind(root) == QLatin1String("stack")) {
    // The root of a stack archive is the settings form itself. No copy is needed for a trial, as
    // loadInfo checks a single form before it changes the stack.
    PCStackCtrlr* stack = targetStackCtrlr();
    if (!stack) {
      QV_LOG_EVENT(1026);
      return 1026;
    }
    return stack->loadInfo(root, false);
  }
  if (PCStackArchive::kind(root) != QLatin1String("document")) {
    QVLogUTF8("QVCoreStackDocCtrlr: the archive is of no kind this model reads (1005)");
    return 1005;
  }
  bool wrong = false;
  CFArrayRef layers = QVStackDictionary::array(root, PCStackArchive::kLayersKey, &wrong);
  // Layers of a wrong type are refused, while a missing key counts as no layers: count is then 0
  // and no stack is touched.
  if (wrong) {
    QVLogUTF8("QVCoreStackDocCtrlr: the archive's layers are no array (1005)");
    return 1005;
  }
  const int count = layers ? int(CFArrayGetCount(layers)) : 0;
  // Each layer's stack is read on a copy first: one that does not read leaves every layer as it was.
  std::vector<QVRef<QVCoreStackCtrlr>> trial;
  // Stops at the shorter of the two lists. With three stacks in the archive and two layers here, 0
  // and 1 are tried, and the third is kept aside below.
  for (int i = 0; i < count && i < numLayers(); ++i) {
    CFTypeRef form = CFArrayGetValueAtIndex(layers, i);
    if (!form || CFGetTypeID(form) != CFDictionaryGetTypeID()) {
      QVLogUTF8("QVCoreStackDocCtrlr: a layer's stack in the archive is no dictionary (1005)");
      return 1005;
    }
    QVCoreStackCtrlr* copy = nullptr;
    localImageStackCtrlr(i)->createCopy(copy);
    // The vector takes the copy before the load, so the early return on an error releases it.
    trial.emplace_back(copy);
    if (int err = copy->loadInfo(static_cast<CFDictionaryRef>(form), false)) return err;
  }
  // The layers' user snapshots read the same way: records that do not read change nothing.
  CFArrayRef snapshots = QVStackDictionary::array(root, kDocArchiveUserSnapshots, &wrong);
  if (wrong) {
    QVLogUTF8("QVCoreStackDocCtrlr: the archive's user snapshots are no array (1005)");
    return 1005;
  }
  // Gives a layer's records, or null when the archive has no snapshots or its list is shorter than
  // the document's layers. The cast proves nothing: the loop below checks the type before the
  // value is used as an array.
  auto snapshotsOfLayer = [snapshots](int i) -> CFArrayRef {
    if (!snapshots || i >= CFArrayGetCount(snapshots)) return nullptr;
    CFTypeRef records = CFArrayGetValueAtIndex(snapshots, i);
    return static_cast<CFArrayRef>(records);
  };
  // Runs over the document's layers and into a manager that is thrown away each round. It runs
  // even when userSnapshots is false, so bad snapshot records refuse the archive in that case too.
  for (int i = 0; i < numLayers(); ++i) {
    CFArrayRef records = snapshotsOfLayer(i);
    PCStackUserSnapshotMgr trialSnapshots;
    if ((records && CFGetTypeID(records) != CFArrayGetTypeID()) || trialSnapshots.loadInfo(records) != 0) {
      QVLogUTF8("QVCoreStackDocCtrlr: a layer's user snapshots in the archive do not read (1005)");
      return 1005;
    }
  }
  // From here on the document changes; these are the same forms that were just read on the copies.
  for (int i = 0; i < count && i < numLayers(); ++i)
    localImageStackCtrlr(i)->loadInfo(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(layers, i)), false);
  // When false, the layers keep the snapshots they have. When true, a layer for which the archive
  // holds no records ends with an empty list, since null records clear it.
  if (userSnapshots)
    for (int i = 0; i < numLayers(); ++i) fLayers[size_t(i)]->userSnapshotMgr().loadInfo(snapshotsOfLayer(i));
  // Dropped even when the new archive has no extra layers; stacks from an earlier archive would
  // otherwise be written out with this one.
  if (fUnknownLayers) CFRelease(fUnknownLayers);
  fUnknownLayers = nullptr;
  if (count > numLayers()) {
    fUnknownLayers = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    // Starts behind the document's own layers: with two layers and a count of three, one stack
    // from index 2 is kept, and createArchive appends it again.
    CFArrayAppendArray(fUnknownLayers, layers, CFRangeMake(numLayers(), count - numLayers()));
  }
  fTextSettings = TextAreasOf(root);
  // Marks a document load that passed all the checks. Refusals return before it, and so does a
  // single stack's archive.
  fGeneration.fetch_add(1, std::memory_order_acq_rel);
  int64_t target = 0;
  // With two layers 0 and 1 are accepted. Any other number, or a missing key, leaves the present
  // target layer.
  if (QVStackDictionary::integer(root, kDocArchiveTargetLayer, &target) && target >= 0 && target < numLayers())
    fTargetLayer = int(target);
  if (fUnknown) CFRelease(fUnknown);
  // Kept so that createArchive can write keys this model does not know back again.
  fUnknown = QVStackDictionary::createWithout(root, IsDocArchiveKey);
  return 0;
}

int QVCoreStackDocCtrlr::loadArchiveWithUsage(CFDataRef archive, int usage) {
  // Usage 1 replaces the settings and usage 3 merges into the target layer, or into layer 0 when
  // no target is set. Other values are refused with 1025 before the archive is read.
  if (usage == 1) return loadArchive(archive);
  if (usage == 3) return mergeArchive(fTargetLayer < 0 ? 0 : fTargetLayer, archive);
  QV_LOG_EVENT(1025);
  return 1025;
}

// Does the work for three calls. Merge with a mask pastes the chosen parts, merge without one
// applies a preset, and no merge brings the archive's groups over whole; mask is not looked at in
// that last case. The archive stays the caller's.
int QVCoreStackDocCtrlr::mergeInto(int layerIndex, CFDataRef archive, bool merge, const int32_t* mask) {
  PCStackCtrlr* stack = localImageStackCtrlr(layerIndex);
  if (!stack) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  CFDictionaryRef root = nullptr, form = nullptr;
  if (int err = PCStackArchive::readStack(archive, root, form)) return err;
  QVQtCF::Ref<CFDictionaryRef> keep(root);
  if (merge && mask) {
    QVQtCF::Ref<CFMutableDictionaryRef> filtered(CreateFilteredForm(form, *mask));
    const int err = stack->loadInfo(filtered.get(), true);
    // Marked after a successful load, since groups new to the stack do not exist before it and a
    // failed one must leave the marks alone.
    if (err == 0) MarkGroupsTheFormBrings(*stack, filtered.get(), false);
    return err;
  }
  if (merge) {
    // A preset without a crop of its own leaves the layer's crop, angle and canvas as they are.
    QVQtCF::Ref<CFMutableDictionaryRef> withoutCrop(CreateFormWithoutDefaultCrop(form));
    // A borrowed pointer to whichever form is used, owned by withoutCrop or by root. Null from the
    // helper means that there was no default crop to take out.
    CFDictionaryRef merged = withoutCrop ? withoutCrop.get() : form;
    const int err = stack->loadInfo(merged, true);
    if (err == 0) MarkGroupsTheFormBrings(*stack, merged, true);
    return err;
  }
  // Sync: the groups the archive holds are brought to it, the other groups left as they are.
  QVCoreStackCtrlr* copy = nullptr;
  stack->createCopy(copy);
  QVRef<QVCoreStackCtrlr> trial(copy);
  QVQtCF::Ref<CFDictionaryRef> current(stack->createInfo());
  // A whole load resets the groups a form lacks, so the form is filled up with the layer's own.
  // With D and E in the layer and E and S in the archive, the joined list is the archive's E and
  // S, then the layer's D.
  CFMutableDictionaryRef joined = CFDictionaryCreateMutableCopy(nullptr, 0, form);
  QVQtCF::Ref<CFMutableDictionaryRef> keepJoined(joined);
  bool wrong = false;
  CFArrayRef mine = QVStackDictionary::array(current.get(), CFSTR("groups"), &wrong);
  CFArrayRef theirs = QVStackDictionary::array(form, CFSTR("groups"), &wrong);
  CFMutableArrayRef groups = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  QVQtCF::Ref<CFMutableArrayRef> keepGroups(groups);
  // The archive's groups go in first, so they win for a class that both sides have.
  if (theirs) CFArrayAppendArray(groups, theirs, CFRangeMake(0, CFArrayGetCount(theirs)));
  for (CFIndex i = 0; mine && i < CFArrayGetCount(mine); ++i) {
    CFDictionaryRef group = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(mine, i));
    const QString id = QVStackDictionary::string(group, CFSTR("classID"));
    bool held = false;
    for (CFIndex j = 0; theirs && j < CFArrayGetCount(theirs) && !held; ++j)
      held = QVStackDictionary::string(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(theirs, j)),
                                       CFSTR("classID")) == id;
    // A class already taken from the archive must not be added again: loadInfo refuses a form with
    // a group standing twice.
    if (!held) CFArrayAppendValue(groups, group);
  }
  CFDictionarySetValue(joined, CFSTR("groups"), groups);
  // The photo keeps its own orientation. The value is there to be read, because createInfo writes
  // it for any stack.
  CFDictionarySetValue(joined, CFSTR("orientation"), CFDictionaryGetValue(current.get(), CFSTR("orientation")));
  if (int err = trial->loadInfo(joined, false)) return err;
  return stack->loadInfo(joined, false);
}

// Applies the archive as a preset: it changes the bundles it holds and marks their groups as a
// preset's.
int QVCoreStackDocCtrlr::mergeArchive(int layerIndex, CFDataRef archive) {
  return mergeInto(layerIndex, archive, true, nullptr);
}

// Groups that the archive holds lose what it does not hold, while mergeArchive would keep those
// bundles.
int QVCoreStackDocCtrlr::syncArchive(int layerIndex, CFDataRef archive) {
  return mergeInto(layerIndex, archive, false, nullptr);
}

int QVCoreStackDocCtrlr::mergeArchiveFiltered(int layerIndex, int32_t mask, CFDataRef archive) {
  // With no known part chosen there is nothing to paste. That counts as success, and neither the
  // layer index nor the archive is looked at.
  if ((mask & kQVSettingsAll) == 0) return 0;
  return mergeInto(layerIndex, archive, true, &mask);
}

// Tells which parts have settings worth copying, in the same flags that mergeArchiveFiltered takes
// as its mask. A layer without a stack gives 0.
int32_t QVCoreStackDocCtrlr::availableSettings(int layerIndex) const {
  PCStackCtrlr* stack = localImageStackCtrlr(layerIndex);
  int32_t parts = 0;
  for (int g = 0; stack && g < stack->numGroups(); ++g) {
    QVCoreStackGroup* group = stack->groupAtIndex(g);
    const int kind = PCModel::groupWithClassID(group->classID());
    for (int b = 0; b < group->numBundles(); ++b) {
      QVCoreStackBundle* bundle = group->bundleAtIndex(b);
      // A bundle at its defaults adds nothing, so a permanent crop that was not touched does not
      // offer the crop part.
      if (bundle && !bundle->isDefault()) parts |= SettingsFlagOfBundle(kind, bundle->classID());
    }
  }
  return parts;
}

// A preset is the whole stack's archive, default bundles included. A crop at its defaults is left
// in here and taken out when mergeInto applies the preset. On success the caller owns outArchive.
int QVCoreStackDocCtrlr::createPresetArchive(int layerIndex, CFDataRef& outArchive) const {
  outArchive = nullptr;
  PCStackCtrlr* stack = localImageStackCtrlr(layerIndex);
  if (!stack) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  return stack->createArchive(outArchive);
}
