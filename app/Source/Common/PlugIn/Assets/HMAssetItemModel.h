// The Extras Manager's list of the extras of one category: their names and icons (none for
// colour tables); it holds a reference to the category.
#pragma once

#include <QAbstractListModel>
#include <QList>

class KTZAssetCategory;
class KTZAssetItem;

class HMAssetItemModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit HMAssetItemModel(QObject* parent = nullptr);
  ~HMAssetItemModel() override;

  // Lists category (retained; null: an empty one). Views are not told: their owner resets them.
  void setCategory(KTZAssetCategory* category);
  KTZAssetCategory* category() const { return fCategory; }
  // Reads the category's extras again.
  void load();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // The extra at row (borrowed), null outside the rows.
  KTZAssetItem* itemAt(int row) const;
  // Takes the extras out of the list (each must be of the category). Views are not told.
  void removeItems(const QList<KTZAssetItem*>& items);

 private:
  KTZAssetCategory* fCategory = nullptr;
};
