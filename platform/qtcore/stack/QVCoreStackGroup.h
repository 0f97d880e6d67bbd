// A group of an edit stack (develop, transform, effects ...): its bundles in order and its
// settings form. The stack controller changes its list; the group only keeps it.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QString>
#include <vector>

#include "QVCoreStackNode.h"

class IQVCoreStackCreateArchiveDelegate;
class QVCoreStackBundle;

class QVCoreStackGroup : public QVCoreStackNode {
 public:
  // A new empty group of a class id (one reference): the class a factory is bound to for it
  // (QVCoreStackNode::registerNode), else this model's; its weight and permanence from the registry.
  static QVCoreStackGroup* createWithClassID(const QString& classID);
  // The group's value of PCModel::Group (kGroupNone for a group this model does not know).
  int groupID() const;

  int numBundles() const { return int(fBundles.size()); }
  // Borrowed; null outside.
  QVCoreStackBundle* bundleAtIndex(int index) const;
  int indexOfBundle(const QVCoreStackBundle* bundle) const;
  // The first bundle of the class id, null when none.
  QVCoreStackBundle* bundleWithClassID(const QString& classID) const;

  // The settings form: {"classID", "enabled", "bundles" [bundle settings in order]} and any keys
  // of a newer model kept from the form it was read from; with a delegate only the bundles it
  // chooses, each form (and the group's) handed to it once made.
  CFDictionaryRef createInfo(const IQVCoreStackCreateArchiveDelegate* delegate = nullptr) const;
  // A new group read from a settings form (one reference): known bundle kinds made and loaded,
  // unknown ones kept as read. 0; 1005 for a form that does not read (nothing made).
  static int createFromInfo(CFDictionaryRef info, QVCoreStackGroup*& outGroup);
  // An independent group with copies of the bundles (one reference).
  QVCoreStackGroup* createCopy() const;

  // Whether the group's bundles came from a preset: marked when a preset's settings bring bundles
  // of the group (QVCoreStackDocCtrlr::mergeArchive), cleared when other settings load into it; a
  // snapshot of the group keeps the mark, so undoing the preset takes it back. Not archived.
  bool isPreset() const { return fPreset; }
  void setPreset(bool preset) { fPreset = preset; }

 protected:
  explicit QVCoreStackGroup(const QString& classID);
  ~QVCoreStackGroup() override;

 private:
  friend class QVCoreStackCtrlr;
  friend class PCStackSnapShotGroup;
  // The list changes (the controller's, which sends the messages): insert retains (index -1 or
  // past the end appends), remove releases; 0 or 1005.
  int insertBundle(QVCoreStackBundle* bundle, int index);
  int removeBundleAt(int index);
  int moveBundle(int from, int to);

  std::vector<QVCoreStackBundle*> fBundles;  // one reference each
  CFMutableDictionaryRef fUnknown = nullptr;
  bool fPreset = false;
};
