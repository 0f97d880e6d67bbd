// One node of the preset models' tree: a preset category or a preset wrapping its record of the
// preset service, owning its child nodes; the invisible root of a model is a category without data.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "CBaseCore.h"

class QVAssetItem : public QObject {
  Q_OBJECT

 public:
  ~QVAssetItem() override;

  virtual QString uuid() const = 0;
  virtual QString parentUUID() const = 0;
  virtual void setName(const QString& name) = 0;
  virtual QString name() const = 0;
  virtual bool isAssetCategory() const = 0;
  virtual bool isAssetPreset() const = 0;
  virtual bool isTopLevelCategory() const = 0;
  virtual bool isUserHiddenCategory() const = 0;
  virtual bool isReservedCategory() const = 0;
  // Equal identifiers (none: false).
  virtual bool operator==(const QVAssetItem* other) const;

  // Holds a reference on the record (taken before the old one goes); itemData lends it.
  void setItemData(CBaseCore* data);
  CBaseCore* itemData() const { return fData; }

  bool isRoot() const;
  QVAssetItem* parentItem() const;
  const QList<QVAssetItem*>& children() const { return fChildren; }
  QVAssetItem* child(int i) const;
  int childCount() const { return int(fChildren.size()); }
  bool hasChildren() const { return !fChildren.isEmpty(); }
  bool hasCategoryChildren() const { return categoryChildCount() > 0; }
  bool hasPresetChildren() const { return presetChildCount() > 0; }
  int categoryChildCount() const;
  int presetChildCount() const;
  // The place among the parent's children: 0 when the parent has none, -1 when not among them.
  int row() const;
  // Inserts at the position, clamped to the list; the list owns them.
  void insertChildren(int position, const QList<QVAssetItem*>& items);
  // Takes the listed children out and destroys them; others are left alone.
  void removeChildren(const QList<QVAssetItem*>& items);
  // Takes a child out of the list without destroying it (the caller owns it).
  QVAssetItem* takeChild(int i);

  bool childrenLoaded = false;

 protected:
  explicit QVAssetItem(QVAssetItem* parent);

 private:
  CBaseCore* fData = nullptr;
  QList<QVAssetItem*> fChildren;
};
