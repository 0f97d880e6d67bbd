// A tree of asset categories and their assets as icons: tells which asset became current with its
// category, whether that category is the user's, its name, icon and data.
#pragma once

#include <QIcon>
#include <QTreeView>
#include <QVariant>

class QVAssetTreeView : public QTreeView {
  Q_OBJECT

 public:
  explicit QVAssetTreeView(QWidget* parent = nullptr);
  ~QVAssetTreeView() override;

  void setModel(QAbstractItemModel* model) override;
  // Makes the first item with an icon current (a top-level one before any category's).
  void selectFirstItem();

 signals:
  // category: the display text of the item's parent (empty for a top-level item).
  void currentAssetChanged(const QString& category, bool userCategory, const QString& name, const QIcon& icon,
                           const QVariant& data);

 private:
  void onCurrentChanged(const QModelIndex& current);
};
