// Stack groups: their bundle list and settings form.
#include "QVCoreStackGroup.h"

#include "IQVCoreStackCreateArchiveDelegate.h"

#include "QVCoreFilterMgr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroupPortrait.h"
#include "QVCoreStackGroupSky.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "model/QVCoreFilterDesc.h"
#include "model/QVStackDictionary.h"

// Holds an ordered list of bundles and turns it into a Core Foundation dictionary and back. The
// group owns one reference to each bundle in the list and is that bundle's parent; insertBundle
// sets up both, and removeBundleAt and the destructor undo both. createWithClassID picks the class
// to build, and createFromInfo and createCopy go through it before they fill the new group with
// insertBundle. Settings keys the group does not know stay in fUnknown, so they come out again in
// createInfo.
QVCoreStackGroup::QVCoreStackGroup(const QString& classID) : QVCoreStackNode(classID) {
  const QVCoreFilterMgr* registry = QVCoreFilterMgr::sharedInstance();
  setWeight(registry->groupWeight(classID));
  if (const QVCoreStackGroupDesc* desc = registry->groupDesc(classID)) setPermanent(desc->permanent);
}

QVCoreStackGroup::~QVCoreStackGroup() {
  for (QVCoreStackBundle* bundle : fBundles) {
    // Someone else may still hold a reference to the bundle, so its parent pointer is cleared
    // before this group is gone.
    bundle->fParent = nullptr;
    bundle->Release();
  }
  if (fUnknown) CFRelease(fUnknown);
}

// The node factory is asked first, and a node it returns that is no group is released before the
// built-in classes are tried. Only an empty class id gives null.
QVCoreStackGroup* QVCoreStackGroup::createWithClassID(const QString& classID) {
  if (classID.isEmpty()) return nullptr;
  if (QVCoreStackNode* node = createNodeOfType(kNodeGroup, classID)) {
    if (auto* group = dynamic_cast<QVCoreStackGroup*>(node)) return group;
    node->Release();
  }
  if (classID == PCModel::groupClassID(PCModel::kGroupPortrait)) return new QVCoreStackGroupPortrait(classID);
  if (classID == PCModel::groupClassID(PCModel::kGroupSky)) return new QVCoreStackGroupSky(classID);
  return new QVCoreStackGroup(classID);
}

int QVCoreStackGroup::groupID() const { return PCModel::groupWithClassID(classID()); }

QVCoreStackBundle* QVCoreStackGroup::bundleAtIndex(int index) const {
  return (index >= 0 && index < int(fBundles.size())) ? fBundles[size_t(index)] : nullptr;
}

int QVCoreStackGroup::indexOfBundle(const QVCoreStackBundle* bundle) const {
  for (size_t i = 0; i < fBundles.size(); ++i)
    if (fBundles[i] == bundle) return int(i);
  return -1;
}

QVCoreStackBundle* QVCoreStackGroup::bundleWithClassID(const QString& classID) const {
  for (QVCoreStackBundle* bundle : fBundles)
    if (bundle->classID() == classID) return bundle;
  return nullptr;
}

// A bundle has one parent at a time, so one that already has a parent is refused with 1005. An
// index out of range, such as -1, appends. The group adds its own reference, and the caller keeps
// the one it had.
int QVCoreStackGroup::insertBundle(QVCoreStackBundle* bundle, int index) {
  if (!bundle || bundle->parent()) return 1005;
  if (index < 0 || index > int(fBundles.size())) index = int(fBundles.size());
  bundle->AddRef();
  bundle->fParent = this;
  fBundles.insert(fBundles.begin() + index, bundle);
  return 0;
}

int QVCoreStackGroup::removeBundleAt(int index) {
  if (index < 0 || index >= int(fBundles.size())) return 1005;
  QVCoreStackBundle* bundle = fBundles[size_t(index)];
  fBundles.erase(fBundles.begin() + index);
  bundle->fParent = nullptr;
  // This may be the last reference, so the list entry and the parent pointer are dealt with first
  // and the bundle is not touched afterwards.
  bundle->Release();
  return 0;
}

// The target index counts in the list after the bundle was taken out: moving 0 to 2 in A, B, C
// leaves B, C, then inserts at 2 for B, C, A. References and parent stay as they are.
int QVCoreStackGroup::moveBundle(int from, int to) {
  const int count = int(fBundles.size());
  if (from < 0 || from >= count || to < 0 || to >= count) return 1005;
  QVCoreStackBundle* bundle = fBundles[size_t(from)];
  fBundles.erase(fBundles.begin() + from);
  fBundles.insert(fBundles.begin() + to, bundle);
  return 0;
}

CFDictionaryRef QVCoreStackGroup::createInfo(const IQVCoreStackCreateArchiveDelegate* delegate) const {
  // The unknown keys go in first, so the group's own keys written below win over them.
  CFMutableDictionaryRef info = QVStackDictionary::createMutableCopy(fUnknown);
  QVStackDictionary::setString(info, CFSTR("classID"), classID());
  CFDictionarySetValue(info, CFSTR("enabled"), enabled() ? kCFBooleanTrue : kCFBooleanFalse);
  writeUniqueID(info);
  CFMutableArrayRef bundles = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (QVCoreStackBundle* bundle : fBundles) {
    if (delegate && !delegate->shouldCreateInfo(bundle)) continue;
    QVQtCF::Ref<CFDictionaryRef> form(bundle->createInfo());
    if (delegate) {
      // The delegate gets a mutable copy to edit, and it is this edited copy that goes into the
      // array.
      QVQtCF::Ref<CFMutableDictionaryRef> told(CFDictionaryCreateMutableCopy(nullptr, 0, form.get()));
      delegate->didCreateInfo(bundle, told.get());
      CFArrayAppendValue(bundles, told.get());
    } else {
      CFArrayAppendValue(bundles, form.get());
    }
  }
  CFDictionarySetValue(info, CFSTR("bundles"), bundles);
  CFRelease(bundles);
  // The group is reported last, when its dictionary already holds the finished bundle array. The
  // caller owns the returned dictionary.
  if (delegate) delegate->didCreateInfo(this, info);
  return info;
}

// All or nothing: outGroup stays null unless each bundle loads, and a failure releases the
// half-built group together with the bundles inserted so far.
int QVCoreStackGroup::createFromInfo(CFDictionaryRef info, QVCoreStackGroup*& outGroup) {
  outGroup = nullptr;
  auto refuse = [](const QString& what) {
    QVLogUTF8("QVCoreStackGroup: a group's settings are refused: %s (1005)", qPrintable(what));
    return 1005;
  };
  if (!info || CFGetTypeID(info) != CFDictionaryGetTypeID()) return refuse(QStringLiteral("no dictionary"));
  const QString classID = QVStackDictionary::string(info, CFSTR("classID"));
  if (classID.isEmpty()) return refuse(QStringLiteral("no class id"));
  CFTypeRef enabled = CFDictionaryGetValue(info, CFSTR("enabled"));
  if (enabled && CFGetTypeID(enabled) != CFBooleanGetTypeID()) return refuse(classID + " \"enabled\" is no boolean");
  bool wrong = false;
  CFArrayRef bundles = QVStackDictionary::array(info, CFSTR("bundles"), &wrong);
  if (wrong) return refuse(classID + " \"bundles\" is no array");
  // No null check is needed, as an empty class id was refused above.
  QVCoreStackGroup* group = createWithClassID(classID);
  // The qualified call runs the node's own setter and not an override. Without an "enabled" key
  // the group keeps the state it was constructed with.
  if (enabled) group->QVCoreStackNode::setEnabled(CFBooleanGetValue(static_cast<CFBooleanRef>(enabled)));
  group->readUniqueID(info);
  const CFIndex count = bundles ? CFArrayGetCount(bundles) : 0;
  for (CFIndex i = 0; i < count; ++i) {
    CFTypeRef form = CFArrayGetValueAtIndex(bundles, i);
    if (!form || CFGetTypeID(form) != CFDictionaryGetTypeID()) {
      group->Release();
      return refuse(classID + " holds a bundle that is no dictionary");
    }
    CFDictionaryRef dict = static_cast<CFDictionaryRef>(form);
    const QString bundleID = QVStackDictionary::string(dict, CFSTR("classID"));
    QVCoreStackBundle* bundle = QVCoreStackBundle::createWithClassID(bundleID);
    // A bundle whose class cannot be created is kept in opaque form, made from its dictionary, and
    // does not fail the group.
    if (!bundle) bundle = QVCoreStackBundle::createOpaque(dict);
    if (!bundle || bundle->reloadInfo(dict) != 0) {
      if (bundle) bundle->Release();
      group->Release();
      return bundle ? 1005 : refuse(classID + " holds a bundle without a class id");
    }
    group->insertBundle(bundle, -1);
    // insertBundle took its own reference, so the one from creation is given back.
    bundle->Release();
  }
  // The four keys left out are those createInfo writes itself; the rest is kept for the next save.
  group->fUnknown = QVStackDictionary::createWithout(info, [](CFTypeRef key) {
    return CFEqual(key, CFSTR("classID")) || CFEqual(key, CFSTR("enabled")) || CFEqual(key, CFSTR("bundles")) ||
           CFEqual(key, uniqueIDKey());
  });
  outGroup = group;
  return 0;
}

QVCoreStackGroup* QVCoreStackGroup::createCopy() const {
  QVCoreStackGroup* copy = createWithClassID(classID());
  // The constructor took weight and permanence from the registry; this group's current values
  // replace them.
  copy->setWeight(weight());
  copy->setPermanent(permanent());
  copy->QVCoreStackNode::setEnabled(enabled());
  copy->setUniqueID(uniqueID());
  for (QVCoreStackBundle* bundle : fBundles) {
    QVCoreStackBundle* dup = bundle->createCopy();
    copy->insertBundle(dup, -1);
    dup->Release();
  }
  // Each group releases its own fUnknown in its destructor, so the copy needs a separate
  // dictionary.
  if (fUnknown) copy->fUnknown = CFDictionaryCreateMutableCopy(nullptr, 0, fUnknown);
  copy->fPreset = fPreset;
  return copy;
}
