// The stack controller's archives: its settings form written and read, in place, as one change.
#include <algorithm>
#include <vector>

#include "IQVCoreStackCreateArchiveDelegate.h"
#include "PCStackArchive.h"
#include "QVCoreFilterMgr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackChangeMsg.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackGroup.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVQtCF.h"
#include "model/QVStackDictionary.h"

namespace {
const CFStringRef kStackArchiveGroups = CFSTR("groups");
const CFStringRef kStackArchiveOrientation = CFSTR("orientation");

// Serves as the filter when loadInfo sets the form's unknown keys aside. A key that createInfo may
// leave out has to be listed: a unique ID missing here would stay in fUnknown and be written again
// after the stack's own ID became empty.
bool IsStackArchiveKey(CFTypeRef key) {
  for (CFStringRef known :
       {PCStackArchive::kVersionKey, PCStackArchive::kKindKey, kStackArchiveGroups, kStackArchiveOrientation,
        QVCoreStackNode::uniqueIDKey()})
    if (CFEqual(key, known)) return true;
  return false;
}
}  // namespace

CFDictionaryRef QVCoreStackCtrlr::createInfo(const IQVCoreStackCreateArchiveDelegate* delegate) const {
  // The copy starts from the unknown keys of the last whole load, so they survive a load and save.
  // The stack's own keys come after and win over equal ones.
  CFMutableDictionaryRef info = QVStackDictionary::createMutableCopy(fUnknown);
  QVStackDictionary::setInteger(info, PCStackArchive::kVersionKey, PCStackArchive::kVersion);
  QVStackDictionary::setString(info, PCStackArchive::kKindKey, QStringLiteral("stack"));
  QVStackDictionary::setInteger(info, kStackArchiveOrientation, fOrientation);
  if (!fUniqueID.isEmpty()) QVStackDictionary::setString(info, QVCoreStackNode::uniqueIDKey(), fUniqueID);
  CFMutableArrayRef groups = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (QVCoreStackGroup* group : fGroups) {
    // Without a delegate every group is written. A group left out here goes back to its defaults
    // or is removed when the form is loaded whole.
    if (delegate && !delegate->shouldCreateInfo(group)) continue;
    QVQtCF::Ref<CFDictionaryRef> form(group->createInfo(delegate));
    CFArrayAppendValue(groups, form.get());
  }
  CFDictionarySetValue(info, kStackArchiveGroups, groups);
  CFRelease(groups);
  addModelInfo(info);
  return info;
}

// On success the caller owns outArchive and must release it.
int QVCoreStackCtrlr::createArchive(CFDataRef& outArchive, const IQVCoreStackCreateArchiveDelegate* delegate) const {
  QVQtCF::Ref<CFDictionaryRef> info(createInfo(delegate));
  return PCStackArchive::write(info.get(), outArchive);
}

// Brings group to the content of read, pairing bundles by class ID so that present bundle objects
// are kept and given new settings. Read is emptied on the way. Its bundles either lend their
// settings to a partner or move into group themselves.
void QVCoreStackCtrlr::syncGroup(QVCoreStackGroup* group, QVCoreStackGroup* read, bool merge,
                                 QVCoreStackChangeMsg* message) {
  // Bundles already paired or inserted. With two bundles of class X in the archive and one in the
  // group, the first pairs with it and the second, finding its partner taken, is inserted.
  std::vector<QVCoreStackBundle*> matched;
  std::vector<QVCoreStackBundle*> order;  // the group's list after the sync (borrowed)
  while (read->numBundles() > 0) {
    // Retained before removal, since the read group's reference may be the only one. Taking from
    // the front keeps the archive's order.
    QVRef<QVCoreStackBundle> fresh = QVRef<QVCoreStackBundle>::Retain(read->bundleAtIndex(0));
    read->removeBundleAt(0);
    QVCoreStackBundle* mine = nullptr;
    for (int i = 0; i < group->numBundles() && !mine; ++i) {
      QVCoreStackBundle* candidate = group->bundleAtIndex(i);
      if (candidate->classID() == fresh->classID() &&
          std::find(matched.begin(), matched.end(), candidate) == matched.end())
        mine = candidate;
    }
    if (mine) {
      QVQtCF::Ref<CFDictionaryRef> before(mine->createInfo());
      QVQtCF::Ref<CFDictionaryRef> after(fresh->createInfo());
      // Equal settings cause neither a reload nor a change entry.
      if (!CFEqual(before.get(), after.get())) {
        applyPhotoFacts(mine);
        mine->reloadInfo(after.get());
        message->addChange(kQVCoreStackChangeChanged, group->classID(), mine);
        message->setOldInfo(before.get());
      }
      matched.push_back(mine);
      order.push_back(mine);
    } else {
      // A bundle of this stack now: the photo's facts first, then the settings read again over them.
      QVQtCF::Ref<CFDictionaryRef> form(fresh->createInfo());
      applyPhotoFacts(fresh.get());
      fresh->reloadInfo(form.get());
      group->insertBundle(fresh.get(), -1);
      message->addChange(kQVCoreStackChangeInserted, group->classID(), fresh.get());
      // Marked as matched so that a later archive bundle of the same class does not pair with this
      // new one, and the pass below does not treat it as missing from the archive.
      matched.push_back(fresh.get());
      order.push_back(fresh.get());
    }
  }
  // Bundles the archive does not hold: kept when merging; else removed (permanent ones reset).
  for (int i = 0; i < group->numBundles(); ++i) {
    QVCoreStackBundle* bundle = group->bundleAtIndex(i);
    if (std::find(matched.begin(), matched.end(), bundle) != matched.end()) continue;
    if (merge) {
      // Kept bundles follow the archive's: a group of a, b, c merged with c, a ends as c, a, b.
      order.push_back(bundle);
    } else if (bundle->permanent()) {
      QVQtCF::Ref<CFDictionaryRef> before(bundle->createInfo());
      // A reset that changes nothing is not reported, hence the forms before and after it.
      bundle->reset();
      QVQtCF::Ref<CFDictionaryRef> after(bundle->createInfo());
      if (!CFEqual(before.get(), after.get())) {
        message->addChange(kQVCoreStackChangeChanged, group->classID(), bundle);
        message->setOldInfo(before.get());
      }
      order.push_back(bundle);
    }
  }
  // The list in the archive's order; what is not in it leaves the group.
  for (int i = group->numBundles() - 1; i >= 0; --i) {
    QVCoreStackBundle* bundle = group->bundleAtIndex(i);
    if (std::find(order.begin(), order.end(), bundle) != order.end()) continue;
    // Holds the bundle through the target's clearing, the removal and the message.
    QVRef<QVCoreStackBundle> keep = QVRef<QVCoreStackBundle>::Retain(bundle);
    dropTarget(bundle);
    group->removeBundleAt(i);
    message->addChange(kQVCoreStackChangeRemoved, group->classID(), bundle);
  }
  // By now order and the group hold the same bundles. Places below "to" are settled, so a move
  // comes from further up: a, b, c wanted as c, a, b needs just the move of c from 2 to 0.
  for (int to = 0; to < int(order.size()); ++to) {
    const int from = group->indexOfBundle(order[size_t(to)]);
    if (from != to) group->moveBundle(from, to);
  }
  // A merge leaves the group's own enabled state and ID alone.
  if (!merge) {
    group->QVCoreStackNode::setEnabled(read->enabled());
    group->setUniqueID(read->uniqueID());
  }
}

// Loads a settings form, which the caller still owns. With merge false the stack becomes what the
// form says, and what the form lacks is reset or removed. With merge true just the bundles in the
// form change; orientation, unique ID, unknown keys and the remaining groups stay. Returns 0 or an
// error, and an error comes before the first change.
int QVCoreStackCtrlr::loadInfo(CFDictionaryRef info, bool merge) {
  auto refuse = [](const char* why) {
    QVLogUTF8("QVCoreStackCtrlr: a stack's settings are refused: %s (1005)", why);
    return 1005;
  };
  if (!info || CFGetTypeID(info) != CFDictionaryGetTypeID()) return refuse("no dictionary");
  bool wrong = false;
  CFArrayRef groups = QVStackDictionary::array(info, kStackArchiveGroups, &wrong);
  if (wrong) return refuse("\"groups\" is no array");
  // Starts from the stack's own value, so a form without the key keeps the orientation.
  int64_t orientation = fOrientation;
  // A key that is present must be valid, even for a merge, which does not use the value.
  if (CFDictionaryContainsKey(info, kStackArchiveOrientation) &&
      (!QVStackDictionary::integer(info, kStackArchiveOrientation, &orientation) ||
       !QVMetaDataCheckOrientationValid(QVMetaDataOrientation(orientation))))
    return refuse("the orientation is no EXIF orientation");
  // Everything is read before anything changes: a form that does not read leaves the stack as it was.
  std::vector<QVRef<QVCoreStackGroup>> read;
  const CFIndex count = groups ? CFArrayGetCount(groups) : 0;
  for (CFIndex i = 0; i < count; ++i) {
    CFTypeRef form = CFArrayGetValueAtIndex(groups, i);
    QVCoreStackGroup* group = nullptr;
    if (!form || CFGetTypeID(form) != CFDictionaryGetTypeID()) return refuse("a group is no dictionary");
    if (int err = QVCoreStackGroup::createFromInfo(static_cast<CFDictionaryRef>(form), group)) return err;
    // One group for each class ID: a second one would be synced onto the same stack group and undo
    // the first.
    for (const QVRef<QVCoreStackGroup>& other : read)
      if (other->classID() == group->classID()) {
        // The group is not in the read list yet, so no QVRef would release it on this return.
        group->Release();
        return refuse("a group stands twice");
      }
    read.emplace_back(group);
  }
  QVRef<QVCoreStackChangeMsg> message(new QVCoreStackChangeMsg(QStringLiteral("loadArchive")));
  // The weight of the group handled last. After a group of weight 30, one unknown to the filter
  // manager gets 30 too, and a second unknown one behind it gets 30 again, so they stay in the
  // archive's neighbourhood.
  int lastWeight = 0;
  for (const QVRef<QVCoreStackGroup>& fresh : read) {
    QVCoreStackGroup* mine = groupWithClassID(fresh->classID());
    if (!mine) {
      QVRef<QVCoreStackGroup> made(QVCoreStackGroup::createWithClassID(fresh->classID()));
      // A group this model has no weight for stays where the archive put it: after the one before.
      if (!QVCoreFilterMgr::sharedInstance()->groupDesc(fresh->classID())) made->setWeight(lastWeight);
      adoptGroup(made.get(), -1);
      // The pointer is used after made goes out of scope, so from here on it relies on the stack
      // holding the group.
      mine = made.get();
    }
    lastWeight = mine->weight();
    syncGroup(mine, fresh.get(), merge, message.get());
  }
  if (!merge) {
    // Groups the archive does not hold: permanent ones back at their defaults, the rest removed.
    for (int g = int(fGroups.size()) - 1; g >= 0; --g) {
      QVCoreStackGroup* group = fGroups[size_t(g)];
      const bool held = std::any_of(read.begin(), read.end(), [group](const QVRef<QVCoreStackGroup>& r) {
        return r->classID() == group->classID();
      });
      if (held) continue;
      // Syncing with a fresh group of the same class does the reset: permanent bundles go to their
      // defaults, others leave, and each change lands in the message. After that a group that is
      // not permanent can go as well.
      QVRef<QVCoreStackGroup> empty(QVCoreStackGroup::createWithClassID(group->classID()));
      syncGroup(group, empty.get(), false, message.get());
      if (!group->permanent()) removeGroup(group);
    }
    // Settings loaded whole are no preset's.
    for (QVCoreStackGroup* group : fGroups) group->setPreset(false);
    // Compared before the assignment, while fOrientation still has the old value.
    const bool turned = QVMetaDataOrientation(orientation) != fOrientation;
    fOrientation = QVMetaDataOrientation(orientation);
    fUniqueID = QVStackDictionary::string(info, QVCoreStackNode::uniqueIDKey());
    message->setOrientationChanged(turned);
    if (fUnknown) CFRelease(fUnknown);
    fUnknown = QVStackDictionary::createWithout(info, IsStackArchiveKey);
    loadModelInfo(info);
  }
  // One message carries all the changes and goes out after the last of them, so receivers find the
  // stack in its final state.
  sendMessage(message.get());
  stackChanged(true);
  return 0;
}

// Replaces the stack's settings by the archive's. The form is part of root, so root must live
// until loadInfo returns.
int QVCoreStackCtrlr::loadArchive(CFDataRef archive) {
  CFDictionaryRef root = nullptr, form = nullptr;
  if (int err = PCStackArchive::readStack(archive, root, form)) return err;
  QVQtCF::Ref<CFDictionaryRef> keep(root);
  return loadInfo(form, false);
}

// Same reading as loadArchive, but merged: bundles that the archive does not hold keep their
// settings.
int QVCoreStackCtrlr::applyArchive(CFDataRef archive) {
  CFDictionaryRef root = nullptr, form = nullptr;
  if (int err = PCStackArchive::readStack(archive, root, form)) return err;
  QVQtCF::Ref<CFDictionaryRef> keep(root);
  return loadInfo(form, true);
}
