// One row of an album tree: a counted node over one catalogue item (album, smart album or date
// album) that keeps its child rows sorted and tells its model of each row it inserts or removes.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QVariant>

#include "CBaseCore.h"
#include "QVExploreKey.h"

class BRAlbumsPaneModel;
class IAlbumPublish;
class QVExploreBaseItem;

class BRAlbumsPaneModelNode : public CBaseCore {
 public:
  // A node under parent (none for the root); the parent is not held (it holds its children).
  BRAlbumsPaneModelNode(BRAlbumsPaneModel* model, BRAlbumsPaneModelNode* parent);

  virtual Qt::ItemFlags flags() const = 0;
  // Holds item (one reference taken), drops the one before; the icon follows its kind.
  virtual void setExploreItem(QVExploreBaseItem* item);
  virtual QVariant data(int role) const = 0;
  virtual QVExploreKey getUniqueId() const = 0;
  virtual QString getGuid() const = 0;
  virtual QString getName() const = 0;
  virtual IAlbumPublish* getPublishInterface() { return nullptr; }
  virtual void nodeSelected() {}
  virtual bool canDelete() const { return true; }
  virtual bool canRename() const { return true; }
  virtual bool canEdit() const { return true; }
  virtual bool canMoveToTop() const { return false; }
  // Orders a child list (natural name order).
  virtual void sortNodes(QList<BRAlbumsPaneModelNode*>& nodes) const;

  int childCount() const { return int(fChildren.size()); }
  // The node's place among its parent's children; -1 without a parent.
  int row() const;
  BRAlbumsPaneModelNode* childAtIndex(int i) const;
  bool indexOfChild(const BRAlbumsPaneModelNode* node, int& index) const;
  // The first child whose key is key (not retained), or null.
  BRAlbumsPaneModelNode* getChild(const QVExploreKey& key) const;
  QList<QVExploreKey> childIndexes() const;
  // Puts node at its sorted place (one reference taken), the model told of the one new row.
  void addChild(BRAlbumsPaneModelNode* node);
  // Appends node (one reference taken) without sorting or telling the model: a rebuild's rows,
  // sorted once by sortChildrenDeep when all are in.
  void appendChild(BRAlbumsPaneModelNode* node);
  // Sorts the children of this node and of every node below it.
  void sortChildrenDeep();
  // Takes node out (every occurrence, each reference dropped), the model told of the row.
  void removeChild(BRAlbumsPaneModelNode* node);
  void setParent(BRAlbumsPaneModelNode* parent) { fParent = parent; }
  BRAlbumsPaneModelNode* parent() const { return fParent; }
  QVExploreBaseItem* item() const { return fItem; }
  const QIcon& icon() const { return fIcon; }
  BRAlbumsPaneModel* model() const { return fModel; }
  // Drops every child (and theirs), telling no model: the model's reset does.
  void clearChildren();

 protected:
  ~BRAlbumsPaneModelNode() override;

  QVExploreBaseItem* fItem = nullptr;  // one reference
  BRAlbumsPaneModel* fModel;
  BRAlbumsPaneModelNode* fParent;
  QIcon fIcon;
  QList<BRAlbumsPaneModelNode*> fChildren;  // one reference each
};
