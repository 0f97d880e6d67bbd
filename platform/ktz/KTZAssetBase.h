// A node of the extras tree: reference counted, with a parent, its children (each holding one
// reference), a display name and the path of the category it stands for or lies in.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "CBaseCore.h"
#include "KTZAssetPath.h"

class KTZAssetBase : public CBaseCore {
 public:
  // What a node is: a plain node, a tree's root, a category (folder) or an item (one extra).
  enum NodeKind : int32_t { kNode = 0, kRoot = 1, kCategory = 2, kItem = 3 };

  KTZAssetBase() = default;

  int32_t nodeKind() const { return fNodeKind; }
  void setNodeKind(int32_t kind) { fNodeKind = kind; }
  const QString& name() const { return fName; }
  void setName(const QString& name) { fName = name; }
  const KTZAssetPath& path() const { return fPath; }
  void setPath(const KTZAssetPath& path) { fPath = path; }
  // The node this one is a child of (borrowed; null for a tree's root).
  KTZAssetBase* parent() const { return fParent; }

  int numChildren() const { return int(fChildren.size()); }
  // The child at row (borrowed), null outside the rows.
  KTZAssetBase* childAtIndex(int row) const;
  // The row of node among the children, -1 when it is none of them.
  int indexOfChild(const KTZAssetBase* node) const;
  // The first child of that display name (exact comparison), null when none.
  KTZAssetBase* childWithName(const QString& name) const;
  int indexOfChildWithName(const QString& name) const;
  // Appends node (retained; it leaves a former parent) and answers its row; -1 for null or this.
  int addChild(KTZAssetBase* node);
  // Drops the child at row (released); nothing outside the rows.
  void removeChildAtIndex(int row);
  void removeAllChildren();
  // Appends the names of the child categories, in order.
  void categoryNames(QStringList& out) const;
  // Whether a preset uses the node: extras are not followed into presets here, so false.
  virtual bool usedInPreset() const { return false; }

 protected:
  ~KTZAssetBase() override;

 private:
  int32_t fNodeKind = kNode;
  QString fName;
  KTZAssetPath fPath;
  KTZAssetBase* fParent = nullptr;
  std::vector<KTZAssetBase*> fChildren;
};
