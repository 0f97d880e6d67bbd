// A compact picker of assets: icons under group headings, up to four a row. Tells which asset
// became current with its group, whether that group is the user's, its name, icon and data;
// headings are never reported.
#pragma once

#include <QIcon>
#include <QTreeView>
#include <QVariant>

class QVAssetTreeView : public QTreeView {
  Q_OBJECT

 public:
  explicit QVAssetTreeView(QWidget* parent = nullptr);
  ~QVAssetTreeView() override;

  // Sets the model, then opens every row, measuring the rows as they open.
  void setModel(QAbstractItemModel* model) override;
  // Makes the top level's first cell current.
  void selectFirstItem();
  // 256 wide plus the scroll bar; as high as the measured rows, at most half the active main
  // window's height.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  int measuredHeight() const { return fMeasuredHeight; }

 signals:
  // group: the display text of the asset's heading (empty for a top-level asset).
  void currentAssetChanged(const QString& group, bool userGroup, const QString& name, const QIcon& icon,
                           const QVariant& data);

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  void measureRow(const QModelIndex& index);

  int fMeasuredRows = 0;
  int fMeasuredHeight = 0;
};
