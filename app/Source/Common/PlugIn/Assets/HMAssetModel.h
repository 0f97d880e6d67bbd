// The Extras Manager's tree of one kind of extras: a root, the kind's node below it, and the
// kind's categories below that; an index's internal pointer is its node.
#pragma once

#include <QAbstractItemModel>
#include <QStringList>

class KTZAssetBase;
class KTZAssetCategory;

class HMAssetModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit HMAssetModel(QObject* parent = nullptr);
  ~HMAssetModel() override;

  // The root node (borrowed): the dialog adds the kind's node to it.
  KTZAssetCategory* rootNode() const { return fRoot; }

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The node's name (display) and a folder icon that stays plain when selected (decoration).
  QVariant data(const QModelIndex& index, int role) const override;
  bool insertRows(int row, int count, const QModelIndex& parent) override;
  bool removeRows(int row, int count, const QModelIndex& parent) override;

  // The node behind a valid index (borrowed), the root for an invalid one.
  KTZAssetBase* nodeForIndex(const QModelIndex& index) const;
  // The index of the parent's child at row (the root's for an invalid parent), unchecked.
  QModelIndex createNodeIndex(int row, const QModelIndex& parent) const;
  // The index of the category of that name under the kind's node of that name (invalid when
  // either is missing).
  QModelIndex createCategoryIndex(const QString& kindName, const QString& categoryName) const;
  // Adds a category (the kind node's path with the new category's name) as the kind node's last
  // child and answers its index; the folder on disk is the caller's.
  QModelIndex insertCategory(const QString& kindName, const QString& categoryName);
  // Whether node is a kind's node (its parent is the root), and the kind's node of any node.
  bool isTopic(const KTZAssetBase* node) const;
  KTZAssetBase* topicNode(KTZAssetBase* node) const;

 private:
  KTZAssetCategory* fRoot = nullptr;
};
