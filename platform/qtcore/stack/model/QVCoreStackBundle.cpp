// Bundles: their items, state and curves, and the settings dictionary.
#include "QVCoreStackBundle.h"

#include "QVCoreFilterMgr.h"
#include "QVCoreStackBundleAdjustmentNew.h"
#include "QVCoreStackBundleBlur.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackBundleCurvesData.h"
#include "QVCoreStackBundlePortrait.h"
#include "QVCoreStackBundleQuickMaskOverlay.h"
#include "QVCoreStackBundleNoiseReduction.h"
#include "QVCoreStackBundleSharpening.h"
#include "QVCoreStackBundleHealingStroke.h"
#include "QVCoreStackBundleSky.h"
#include "QVCoreStackBundleCrossProcess.h"
#include "QVCoreStackBundleToneEnhancer.h"
#include "QVCoreStackBundleLensFlare.h"
#include "QVCoreStackBundleVintage.h"
#include "QVCoreStackBundleTransform.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "model/QVCoreFilterDesc.h"
#include "model/QVStackDictionary.h"
#include "model/QVStackRenamedFilters.h"

// Holds a set of filter items with an optional state item and mask, and carries them to and from a
// settings dictionary. The description names the items to create; a bundle without one is opaque
// and only keeps the dictionary it was read from. Reading goes through readInfo, which checks
// everything before it changes anything, and checkInfo and reloadInfo are its two modes. Keys that
// readInfo does not know are kept aside, and createInfo writes them back, so they survive a round
// trip. The bundle owns its items, state, mask and kept dictionaries, and the destructor releases
// them.
QVCoreStackBundle::QVCoreStackBundle(const QString& classID, const QVCoreStackBundleDesc* desc)
    : QVCoreStackNode(classID), fDesc(desc) {
  if (!desc) return;
  QVCoreFilterMgr* registry = QVCoreFilterMgr::sharedInstance();
  for (const QString& item : desc->items)
    if (QVCoreStackItem* filter = registry->createFilter(item)) fItems.push_back(filter);
  if (!desc->state.isEmpty()) fState = registry->createFilter(desc->state);
  if (!desc->mask.isEmpty()) fMask = registry->createFilter(desc->mask);
  setPermanent(desc->permanent);
  QVCoreStackNode::setEnabled(desc->enabledByDefault);
}

// Items, state, mask and the two dictionaries of unknown keys are copied, so a change to one
// bundle does not reach the other. The opaque dictionary is only retained: it is replaced as a
// whole and not edited in place, so both can share it.
QVCoreStackBundle::QVCoreStackBundle(const QVCoreStackBundle& other)
    : QVCoreStackNode(other),
      fDesc(other.fDesc),
      fState(other.fState ? other.fState->createCopy() : nullptr),
      fMask(other.fMask ? other.fMask->createCopy() : nullptr),
      fUnknown(other.fUnknown ? CFDictionaryCreateMutableCopy(nullptr, 0, other.fUnknown) : nullptr),
      fUnknownItems(other.fUnknownItems ? CFDictionaryCreateMutableCopy(nullptr, 0, other.fUnknownItems) : nullptr),
      fOpaque(other.fOpaque ? static_cast<CFDictionaryRef>(CFRetain(other.fOpaque)) : nullptr),
      fBundleName(other.fBundleName),
      fUserName(other.fUserName),
      fPresetStyleID(other.fPresetStyleID) {
  for (QVCoreStackItem* item : other.fItems) fItems.push_back(item->createCopy());
}

QVCoreStackBundle::~QVCoreStackBundle() {
  for (QVCoreStackItem* item : fItems) item->Release();
  if (fState) fState->Release();
  if (fMask) fMask->Release();
  if (fUnknown) CFRelease(fUnknown);
  if (fUnknownItems) CFRelease(fUnknownItems);
  if (fOpaque) CFRelease(fOpaque);
}

// A node type registered for the class id goes first, provided it makes a bundle; any other node
// is released and the list below decides. An id without a description gives null, and one with a
// description but no class of its own gives a plain bundle. The caller owns the result.
QVCoreStackBundle* QVCoreStackBundle::createWithClassID(const QString& classID) {
  if (QVCoreStackNode* node = createNodeOfType(kNodeBundle, classID)) {
    if (auto* bundle = dynamic_cast<QVCoreStackBundle*>(node)) return bundle;
    node->Release();
  }
  const QVCoreStackBundleDesc* desc = QVCoreFilterMgr::sharedInstance()->bundleDesc(classID);
  if (!desc) return nullptr;
  if (classID == PCModel::kBundleColorTone) return new QVCoreStackBundleColorTone(desc);
  if (classID == PCModel::kBundleCurves || classID == QLatin1String("tone_enhancer"))
    return new QVCoreStackBundleToneEnhancer(desc);
  if (classID == QLatin1String("cross_process")) return new QVCoreStackBundleCrossProcess(desc);
  if (classID == QLatin1String("vintage")) return new QVCoreStackBundleVintage(desc);
  if (classID == QLatin1String("lens_flare")) return new QVCoreStackBundleLensFlare(desc);
  if (classID == PCModel::kBundleTransform) return new QVCoreStackBundleTransform(desc);
  if (classID == PCModel::kBundlePortrait) return new QVCoreStackBundlePortrait(desc);
  if (classID == PCModel::kBundleAdjustment) return new QVCoreStackBundleAdjustment(desc);
  if (classID == PCModel::kBundleAdjustmentRaw) return new QVCoreStackBundleAdjustmentRaw(desc);
  if (classID == PCModel::kBundleAdjustmentNew) return new QVCoreStackBundleAdjustmentNew(desc);
  if (classID == PCModel::kBundleSky) return new QVCoreStackBundleSky(desc);
  if (classID == PCModel::kBundleRetouchHeal) return new QVCoreStackBundleHealingStroke(desc);
  if (classID == PCModel::kBundleBlur) return new QVCoreStackBundleBlur(desc);
  if (classID == PCModel::kBundleSharpening) return new QVCoreStackBundleSharpening(desc);
  if (classID == QLatin1String("noise_reduction")) return new QVCoreStackBundleNoiseReduction(desc);
  if (classID == PCModel::kBundleQuickMaskOverlay) return new QVCoreStackBundleQuickMaskOverlay(desc);
  return new QVCoreStackBundle(classID, desc);
}

// Keeps the settings of a bundle as they are, for a dictionary that has at least a class id. With
// no description the bundle has no items, state or mask, is not visible and does not count as
// default.
QVCoreStackBundle* QVCoreStackBundle::createOpaque(CFDictionaryRef info) {
  const QString classID = QVStackDictionary::string(info, CFSTR("classID"));
  if (classID.isEmpty()) return nullptr;
  auto* bundle = new QVCoreStackBundle(classID, nullptr);
  bundle->fOpaque = CFDictionaryCreateCopy(nullptr, info);
  bundle->readUniqueID(info);
  // The base setter is called by name because this class's setEnabled ignores switching off when
  // canDisable is false, as it is without a description. A stored "enabled" of false would be
  // lost.
  CFTypeRef enabled = CFDictionaryGetValue(info, CFSTR("enabled"));
  if (enabled && CFGetTypeID(enabled) == CFBooleanGetTypeID())
    bundle->QVCoreStackNode::setEnabled(CFBooleanGetValue(static_cast<CFBooleanRef>(enabled)));
  return bundle;
}

bool QVCoreStackBundle::canDisable() const { return fDesc ? fDesc->canDisable : false; }

// The mark is a parameter of the state item, so it is saved and copied with the state. A bundle
// without a state answers false and ignores the setter.
bool QVCoreStackBundle::isHDRMergeBundle() const { return fState && fState->paramBool(CFSTR("HDRMerge")); }
void QVCoreStackBundle::setHDRMergeBundle(bool mark) {
  if (fState) fState->setParamBool(CFSTR("HDRMerge"), mark);
}

namespace {
// The kinds with an automatic fit to canvas: their filter, its fit key and its automatic key.
struct AutoFitKeys {
  const char* kind;
  const char* filter;
  const char* fit;
  const char* automatic;
};
// Textures and sun flares use the same two keys, but on different filters, so the filter has to be
// looked up along with the key.
const AutoFitKeys kAutoFitKinds[] = {
    {"vignette", "QVCoreFilterVignette", "VignetteFitToCanvas", "VignetteAutoFitToCanvas"},
    {"weather", "QVCoreFilterWeather", "WeatherFitToCanvas", "WeatherAutoFitToCanvas"},
    {"textures", "QVCoreFilterTexturizer", "TexturizerFitToCanvas", "TexturizerAutoFitToCanvas"},
    {"borders", "QVCoreFilterBorders", "BordersFitToCanvas", "BordersAutoFitToCanvas"},
    {"sun_flare", "QVCoreFilterSunFlare", "TexturizerFitToCanvas", "TexturizerAutoFitToCanvas"},
};
// Finds the table row and the filter item for a bundle. A null row means that the kind is not
// listed or its filter is absent, and item is then null too, so callers need to test only the row.
const AutoFitKeys* AutoFitOf(const QVCoreStackBundle& bundle, QVCoreStackItem*& item) {
  item = nullptr;
  for (const AutoFitKeys& k : kAutoFitKinds)
    if (bundle.classID() == QLatin1String(k.kind)) {
      item = bundle.stackItemWithClassID(QString::fromLatin1(k.filter));
      return item ? &k : nullptr;
    }
  return nullptr;
}
}  // namespace

bool QVCoreStackBundle::autoFitToCanvas() const {
  QVCoreStackItem* item = nullptr;
  const AutoFitKeys* keys = AutoFitOf(*this, item);
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(keys ? keys->automatic : "")));
  // The row is tested first, as item is null without it.
  return keys && item->paramBool(key.get());
}

void QVCoreStackBundle::setAutoFitToCanvas(bool on) {
  QVCoreStackItem* item = nullptr;
  if (const AutoFitKeys* keys = AutoFitOf(*this, item)) {
    QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(keys->automatic)));
    item->setParamBool(key.get(), on);
  }
}

// Brings the fit switch in line with the number of layers while the automatic mode is on, and
// tells whether it changed anything. With two layers and the fit off it turns it on and returns
// true; a second call finds it equal and returns false. One layer, or no document, means no fit.
bool QVCoreStackBundle::fitToCanvasByItself(const QVCoreStackCtrlr& stack) {
  QVCoreStackItem* item = nullptr;
  const AutoFitKeys* keys = AutoFitOf(*this, item);
  if (!keys || !autoFitToCanvas()) return false;
  const QVCoreStackDocCtrlr* doc = stack.docCtrlr();
  const bool fit = doc && doc->numLayers() > 1;
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(keys->fit)));
  if (item->paramBool(key.get()) == fit) return false;
  item->setParamBool(key.get(), fit);
  return true;
}

QVCoreStackBundle* QVCoreStackBundle::createCopy() const { return new QVCoreStackBundle(*this); }

// A bundle without a description shows its class id.
QString QVCoreStackBundle::displayName() const { return fDesc ? fDesc->name : classID(); }

bool QVCoreStackBundle::visible() const { return fDesc ? fDesc->visible : false; }

void QVCoreStackBundle::setEnabled(bool enabled) {
  // Only switching off can be refused; switching on goes through for each bundle. Constructor,
  // readInfo and reset call the base setter instead, so stored and default states are not held
  // back here.
  if (!enabled && !canDisable()) return;
  QVCoreStackNode::setEnabled(enabled);
}

// An index out of range gives null. The bundle keeps ownership of the item it returns.
QVCoreStackItem* QVCoreStackBundle::stackItemAtIndex(int index) const {
  return (index >= 0 && index < int(fItems.size())) ? fItems[size_t(index)] : nullptr;
}

QVCoreStackItem* QVCoreStackBundle::stackItemWithClassID(const QString& classID) const {
  // The items go first, then the state, then the mask, so an item wins if it shares a class id
  // with one of those.
  for (QVCoreStackItem* item : fItems)
    if (item->classID() == classID) return item;
  // The bundle's own state is bound by its class id too (a pane's white-balance menu ...).
  if (fState && fState->classID() == classID) return fState;
  if (fMask && fMask->classID() == classID) return fMask;
  return nullptr;
}

// Null for a bundle whose class has no curves; reading, writing and reset all use this as their
// test for curves.
QVCoreStackBundleCurvesData* QVCoreStackBundle::curvesData() {
  return dynamic_cast<QVCoreStackBundleCurvesData*>(this);
}
const QVCoreStackBundleCurvesData* QVCoreStackBundle::curvesData() const {
  return dynamic_cast<const QVCoreStackBundleCurvesData*>(this);
}

// Null while the bundle has no parent or its parent is not a group.
QVCoreStackGroup* QVCoreStackBundle::group() const { return dynamic_cast<QVCoreStackGroup*>(parent()); }

// Builds a new dictionary that the caller must release. It starts from the unknown keys and lays
// the bundle's own values over them, so a known key wins.
CFDictionaryRef QVCoreStackBundle::createInfo() const {
  if (fOpaque) {
    // Kept as it was read, but for the switch a user may turn.
    CFMutableDictionaryRef info = CFDictionaryCreateMutableCopy(nullptr, 0, fOpaque);
    // A dictionary that came without "enabled" gains the key only when the bundle is off, so an
    // untouched one does not grow it.
    if (CFDictionaryContainsKey(info, CFSTR("enabled")) || !enabled())
      CFDictionarySetValue(info, CFSTR("enabled"), enabled() ? kCFBooleanTrue : kCFBooleanFalse);
    writeUniqueID(info);
    return info;
  }
  CFMutableDictionaryRef info = QVStackDictionary::createMutableCopy(fUnknown);
  QVQtCF::Ref<CFStringRef> id(QVQtCF::createString(classID()));
  CFDictionarySetValue(info, CFSTR("classID"), id.get());
  CFDictionarySetValue(info, CFSTR("enabled"), enabled() ? kCFBooleanTrue : kCFBooleanFalse);
  writeUniqueID(info);
  if (!fUserName.isEmpty()) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(fUserName));
    CFDictionarySetValue(info, CFSTR("name"), name.get());
  }
  if (!fPresetStyleID.isEmpty()) {
    QVQtCF::Ref<CFStringRef> style(QVQtCF::createString(fPresetStyleID));
    CFDictionarySetValue(info, CFSTR("styleID"), style.get());
  }
  // Settings of filters this bundle does not have go in first; those of its own items are then set
  // over them.
  CFMutableDictionaryRef items = QVStackDictionary::createMutableCopy(fUnknownItems);
  for (QVCoreStackItem* item : fItems) {
    QVQtCF::Ref<CFDictionaryRef> params(item->createInfo());
    QVQtCF::Ref<CFStringRef> itemID(QVQtCF::createString(item->classID()));
    CFDictionarySetValue(items, itemID.get(), params.get());
  }
  CFDictionarySetValue(info, CFSTR("items"), items);
  CFRelease(items);
  if (fState) {
    QVQtCF::Ref<CFDictionaryRef> state(fState->createInfo());
    CFDictionarySetValue(info, CFSTR("state"), state.get());
  }
  if (fMask) {
    QVQtCF::Ref<CFDictionaryRef> mask(fMask->createInfo());
    CFDictionarySetValue(info, CFSTR("mask"), mask.get());
  }
  if (const QVCoreStackBundleCurvesData* curves = curvesData()) {
    QVQtCF::Ref<CFDictionaryRef> form(curves->createCurvesInfo());
    CFDictionarySetValue(info, CFSTR("curves"), form.get());
  }
  // The "own" key is written only when createOwnInfo returns a dictionary, which is released here
  // once stored.
  if (CFDictionaryRef own = createOwnInfo()) {
    CFDictionarySetValue(info, CFSTR("own"), own);
    CFRelease(own);
  }
  return info;
}

// The result is 0 in each case, and the caller has to release outInfo.
int QVCoreStackBundle::createInfoUndo(CFDictionaryRef& outInfo) const {
  outInfo = createInfo();
  return 0;
}

namespace {
// The keys a bundle's settings dictionary gives a meaning to.
bool IsBundleKey(CFTypeRef key) {
  // A key that createInfo writes must be in this list. Otherwise readInfo would also keep it as
  // unknown: with "name" left out, clearing the user name would bring the old one back on the next
  // write.
  for (CFStringRef known : {CFSTR("classID"), CFSTR("enabled"), CFSTR("name"), CFSTR("styleID"), CFSTR("items"),
                            CFSTR("state"), CFSTR("mask"), CFSTR("curves"), CFSTR("own"), QVCoreStackNode::uniqueIDKey()})
    if (CFEqual(key, known)) return true;
  return false;
}
}  // namespace

// Reads in two passes: first each part is checked, then, if apply is set, each is loaded. It
// returns 0, or 1005 for settings that are refused, and a refusal comes before items, state, mask
// or names are touched.
int QVCoreStackBundle::readInfo(CFDictionaryRef stored, bool apply) {
  // A first-version filter's item is read as today's.
  QVQtCF::Ref<CFDictionaryRef> renamed(QVStackRenamedFilters::createRenamed(stored));
  // The renamed dictionary is used if there is one, and the Ref keeps it alive until the function
  // returns.
  CFDictionaryRef info = renamed.get() ? renamed.get() : stored;
  auto refuse = [this](const char* why) {
    QVLogUTF8("QVCoreStackBundle: the settings of %s are refused: %s (1005)", qPrintable(classID()), why);
    return 1005;
  };
  if (!info || CFGetTypeID(info) != CFDictionaryGetTypeID()) return refuse("no dictionary");
  // Compared after the renaming, so settings stored under an older id can still match.
  if (QVStackDictionary::string(info, CFSTR("classID")) != classID()) return refuse("another kind");
  // An opaque bundle has no parts to check; the new dictionary replaces the old one whole.
  if (fOpaque) {
    if (!apply) return 0;
    CFRelease(fOpaque);
    fOpaque = CFDictionaryCreateCopy(nullptr, info);
    readUniqueID(info);
    return 0;
  }
  CFTypeRef enabled = CFDictionaryGetValue(info, CFSTR("enabled"));
  if (enabled && CFGetTypeID(enabled) != CFBooleanGetTypeID()) return refuse("\"enabled\" is no boolean");
  CFTypeRef name = CFDictionaryGetValue(info, CFSTR("name"));
  if (name && CFGetTypeID(name) != CFStringGetTypeID()) return refuse("\"name\" is no string");
  CFTypeRef style = CFDictionaryGetValue(info, CFSTR("styleID"));
  if (style && CFGetTypeID(style) != CFStringGetTypeID()) return refuse("\"styleID\" is no string");
  CFTypeRef items = CFDictionaryGetValue(info, CFSTR("items"));
  if (items && CFGetTypeID(items) != CFDictionaryGetTypeID()) return refuse("\"items\" is no dictionary");
  CFTypeRef state = CFDictionaryGetValue(info, CFSTR("state"));
  // A missing state is accepted, but one given to a bundle that has no state item is refused. The
  // mask and the curves follow the same rule.
  if (state && (!fState || CFGetTypeID(state) != CFDictionaryGetTypeID())) return refuse("\"state\" does not read");
  CFTypeRef mask = CFDictionaryGetValue(info, CFSTR("mask"));
  if (mask && (!fMask || CFGetTypeID(mask) != CFDictionaryGetTypeID())) return refuse("\"mask\" does not read");
  CFTypeRef curves = CFDictionaryGetValue(info, CFSTR("curves"));
  if (curves && (!curvesData() || CFGetTypeID(curves) != CFDictionaryGetTypeID()))
    return refuse("\"curves\" does not read");
  CFDictionaryRef itemsDict = static_cast<CFDictionaryRef>(items);
  for (QVCoreStackItem* item : fItems) {
    QVQtCF::Ref<CFStringRef> itemID(QVQtCF::createString(item->classID()));
    // An item absent from the dictionary is passed on as null, here and in the loading pass, so
    // checkInfo and loadInfo both see the same input.
    CFTypeRef params = itemsDict ? CFDictionaryGetValue(itemsDict, itemID.get()) : nullptr;
    if (params && CFGetTypeID(params) != CFDictionaryGetTypeID()) return refuse("an item is no dictionary");
    if (item->checkInfo(static_cast<CFDictionaryRef>(params)) != 0) return 1005;
  }
  if (fState && fState->checkInfo(static_cast<CFDictionaryRef>(state)) != 0) return 1005;
  if (fMask && fMask->checkInfo(static_cast<CFDictionaryRef>(mask)) != 0) return 1005;
  CFTypeRef own = CFDictionaryGetValue(info, CFSTR("own"));
  if (own && CFGetTypeID(own) != CFDictionaryGetTypeID()) return refuse("\"own\" is no dictionary");
  // Called with false this is only a check; the second call below applies the same dictionary and
  // so does not look at the result.
  if (readOwnInfo(static_cast<CFDictionaryRef>(own), false) != 0) return refuse("its own settings do not read");
  if (!apply) return 0;
  // The curves load whole or not at all; after them nothing can fail.
  if (QVCoreStackBundleCurvesData* data = curvesData())
    if (data->loadCurvesInfo(static_cast<CFDictionaryRef>(curves)) != 0) return refuse("a curve does not read");
  CFMutableDictionaryRef unknownItems = nullptr;
  for (QVCoreStackItem* item : fItems) {
    QVQtCF::Ref<CFStringRef> itemID(QVQtCF::createString(item->classID()));
    item->loadInfo(static_cast<CFDictionaryRef>(itemsDict ? CFDictionaryGetValue(itemsDict, itemID.get()) : nullptr));
  }
  // The predicate picks the keys to leave out, those that stackItemWithClassID finds. What remains
  // belongs to filters this bundle does not have and is kept for createInfo. Without "items"
  // nothing is kept.
  if (itemsDict)
    unknownItems = QVStackDictionary::createWithout(itemsDict, [this](CFTypeRef key) {
      const QString id = QVQtCF::toQString(key);
      return stackItemWithClassID(id) != nullptr;
    });
  if (fState) fState->loadInfo(static_cast<CFDictionaryRef>(state));
  if (fMask) fMask->loadInfo(static_cast<CFDictionaryRef>(mask));
  readOwnInfo(static_cast<CFDictionaryRef>(own), true);
  // A missing "enabled" reads as on, whatever the description's default is. The base setter also
  // lets a bundle that cannot be switched off by hand take a stored false.
  QVCoreStackNode::setEnabled(enabled ? CFBooleanGetValue(static_cast<CFBooleanRef>(enabled)) : true);
  // A missing name or style clears the old one, so nothing of the previous settings stays behind.
  fUserName = name ? QVQtCF::toQString(name) : QString();
  fPresetStyleID = style ? QVQtCF::toQString(style) : QString();
  readUniqueID(info);
  if (fUnknown) CFRelease(fUnknown);
  // The kept keys are replaced and not merged, and they come from the renamed dictionary.
  fUnknown = QVStackDictionary::createWithout(info, IsBundleKey);
  if (fUnknownItems) CFRelease(fUnknownItems);
  fUnknownItems = unknownItems;
  return 0;
}

int QVCoreStackBundle::reloadInfo(CFDictionaryRef info) { return readInfo(info, true); }

int QVCoreStackBundle::checkInfo(CFDictionaryRef info) const {
  // The cast holds because readInfo without apply returns before it assigns a field. An override
  // of readOwnInfo must likewise change nothing when its flag is false.
  return const_cast<QVCoreStackBundle*>(this)->readInfo(info, false);
}

// Compares whole dictionaries, so unknown keys count as well. Settings without "enabled" differ
// from those of a bundle that is on, though readInfo would take them as on.
bool QVCoreStackBundle::compareInfo(CFDictionaryRef info) const {
  if (!info) return false;
  QVQtCF::Ref<CFDictionaryRef> mine(createInfo());
  return CFEqual(mine.get(), info);
}

// Resets the key only if the item is one of this bundle's own, compared by pointer; an item of
// another bundle, or null, gives false.
bool QVCoreStackBundle::resetStackItemKey(QVCoreStackItem* item, CFStringRef key) {
  for (QVCoreStackItem* own : fItems)
    if (own == item) return item->resetKey(key);
  if (item && (item == fState || item == fMask)) return item->resetKey(key);
  return false;
}

// Returns parts, curves, switch and style to their defaults and drops the unknown keys, which
// would otherwise keep isDefault false. The user name and an opaque dictionary are left as they
// are.
void QVCoreStackBundle::reset() {
  for (QVCoreStackItem* item : fItems) item->reset();
  if (fState) fState->reset();
  if (fMask) fMask->reset();
  if (QVCoreStackBundleCurvesData* data = curvesData()) data->resetCurves();
  resetOwn();
  QVCoreStackNode::setEnabled(fDesc ? fDesc->enabledByDefault : true);
  fPresetStyleID.clear();
  // The loop runs over the addresses of the two fields, so that setting the slot to null clears
  // the member itself and the destructor does not release it twice.
  for (CFMutableDictionaryRef* slot : {&fUnknown, &fUnknownItems})
    if (*slot) {
      CFRelease(*slot);
      *slot = nullptr;
    }
}

// An opaque bundle is never default, as its content is not interpreted. The switch is compared
// with the description's default, so a bundle that starts off is default while off. The user name
// does not count.
bool QVCoreStackBundle::isDefault() const {
  if (fOpaque) return false;
  for (QVCoreStackItem* item : fItems)
    if (!item->isDefault()) return false;
  if (fState && !fState->isDefault()) return false;
  if (fMask && !fMask->isDefault()) return false;
  if (const QVCoreStackBundleCurvesData* data = curvesData())
    if (!data->curvesAreIdentity()) return false;
  return enabled() == (fDesc ? fDesc->enabledByDefault : true) && fPresetStyleID.isEmpty() && !fUnknown &&
         !fUnknownItems && ownIsDefault();
}

QVCoreStackGroup* QVCoreStackGroupFromBundle(QVCoreStackBundle* bundle) { return bundle ? bundle->group() : nullptr; }

bool QVCoreStackBundle::isPlaceholder() const { return fDesc && fDesc->placeholder; }

// Null both without a mask and with a mask item that is not a mask group.
QVCoreStackMaskGroup* QVCoreStackBundle::maskGroup() const { return dynamic_cast<QVCoreStackMaskGroup*>(fMask); }

// Needs a mask group in each case. Adjustment bundles then qualify by type, which takes in the raw
// and new kinds derived from them; others qualify by the effects group or as the overall settings.
bool QVCoreStackBundle::maskKeepsPixels() const {
  if (!maskGroup()) return false;
  if (dynamic_cast<const QVCoreStackBundleAdjustment*>(this)) return true;
  return fDesc && (PCModel::groupWithClassID(fDesc->groupClassID) == PCModel::kGroupEffects ||
                   classID() == PCModel::kBundleOverallSettings);
}

// Looks at a settings dictionary without building a bundle. Only the type of "mask" is tested, so
// true does not mean that the mask would load.
bool QVCoreStackBundle::infoHasMask(CFDictionaryRef info) {
  CFTypeRef mask = info ? CFDictionaryGetValue(info, CFSTR("mask")) : nullptr;
  return mask && CFGetTypeID(mask) == CFDictionaryGetTypeID();
}
