// One row of a sources tree: a place by its catalogue GUID with what the pane shows of it, its
// parent and its children kept in natural name order; counted, and telling its model before and
// after each insertion, removal and move.
#pragma once

#include <QIcon>
#include <QModelIndex>
#include <QSet>
#include <QString>

#include <vector>

#include "CBaseCore.h"

class BRSourcesTreeViewModel;

class BRSourcesTreeViewNode : public CBaseCore {
 public:
  explicit BRSourcesTreeViewNode(BRSourcesTreeViewModel* model);

  const QString& guid() const { return fGuid; }
  void setGUID(const QString& guid) { fGuid = guid; }
  const QString& displayName() const { return fDisplayName; }
  const QString& tooltip() const { return fTooltip; }
  const QIcon& icon() const { return fIcon; }
  bool isRoot() const { return fRoot; }
  bool canExpand() const { return fExpandable && online; }
  bool canBrowse() const { return fBrowsable; }
  bool canDeleteNode() const { return fDeletable; }

  BRSourcesTreeViewNode* parent() const { return fParent; }
  // Takes a reference to the new parent and releases the old one.
  void setParent(BRSourcesTreeViewNode* parent);
  int childrenCount() const { return int(fChildren.size()); }
  BRSourcesTreeViewNode* childAtIndex(int row) const;
  bool indexOfChild(const BRSourcesTreeViewNode* child, int& outRow) const;
  bool containsChild(const QString& guid) const { return fChildGuids.contains(guid); }
  BRSourcesTreeViewNode* childByGuid(const QString& guid) const;
  // The row within its parent (0 for the invisible root).
  int row() const;

  // Inserts at the first row whose name sorts after the child's (equal names keep their order of
  // arrival); refuses null, itself and a GUID it already holds.
  bool addChild(BRSourcesTreeViewNode* child);
  // Adds several children as addChild does each; into a node without children they come as one
  // insertion of rows (a folder of thousands of subfolders told its model once, not per row).
  // Answers how many were added.
  int addChildren(const std::vector<BRSourcesTreeViewNode*>& children);
  bool removeChild(BRSourcesTreeViewNode* child);
  // Renames a child and moves it to the row its new name sorts to; true when the row moved.
  bool moveChild(BRSourcesTreeViewNode* child, const QString& newName);
  // Detaches every child (the model's reset and destruction).
  void clearChildren();

  // Written by the model from the shared model's record.
  QString fGuid;
  QString fDisplayName;
  QString fTooltip;
  QString displayColor;
  QIcon fIcon;
  int badge = 0;
  bool online = false;
  bool existsOnDisk = false;
  bool fRoot = false;
  bool fExpandable = true;
  bool fBrowsable = true;
  bool fDeletable = true;
  bool draggable = true;
  bool enabled = true;

 protected:
  ~BRSourcesTreeViewNode() override;

 private:
  int findChild(const QString& guid) const;
  int insertionRow(const QString& name, const BRSourcesTreeViewNode* skip) const;
  QModelIndex ownIndex() const;

  BRSourcesTreeViewModel* fModel;
  BRSourcesTreeViewNode* fParent = nullptr;
  std::vector<BRSourcesTreeViewNode*> fChildren;
  QSet<QString> fChildGuids;  // the children's GUIDs (a folder of thousands is asked at each row)
  bool fBusy = false;
};
