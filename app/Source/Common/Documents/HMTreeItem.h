// A node of the layer tree: the document at the root, its layers, and the smart items of smart
// layers; the tree models and views ask their questions through this interface only.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <QIcon>
#include <QString>

#include "CBaseCore.h"

class HMTreeItem : public CBaseCore {
 public:
  // The node kinds.
  enum { kTypeDocument = 1, kTypeLayer = 2, kTypeSmartItem = 3 };

  explicit HMTreeItem(int type) : fType(type) {}
  ~HMTreeItem() override = default;

  virtual int childCount() const = 0;
  // Not retained: the parent owns its children.
  virtual HMTreeItem* parent() const { return fParent; }
  virtual void setParent(HMTreeItem* item) { fParent = item; }
  // Borrowed.
  virtual HMTreeItem* childAtIndex(int index) const = 0;
  virtual QString displayName() const { return QString(); }
  // The display name, followed by " - Smart Layer" when the node shows the badge.
  virtual QString tooltipName() const;
  virtual QIcon icon() const { return QIcon(); }
  virtual bool isRoot() const { return false; }
  // -1 (and *found false) unless a kind with children answers otherwise.
  virtual int indexOfChild(const HMTreeItem* child, bool* found) const;
  virtual bool visible() const { return true; }
  virtual QIcon decoration() const { return QIcon(); }
  virtual int type() const { return fType; }
  virtual bool shouldDisplayBadge() const { return false; }

  // The position of the first element of the array that is the child (pointer equality), or -1.
  static int indexOfChildInCFArray(CFArrayRef array, const HMTreeItem* child, bool* found);

 private:
  HMTreeItem* fParent = nullptr;
  int fType;
};
