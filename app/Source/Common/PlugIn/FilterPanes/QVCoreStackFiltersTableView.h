// The filters table: the registered pane kinds of a column by display name, sorted, over two
// columns; a press on a name reports its bundle class id (the persona then inserts that filter).
#pragma once

#include <QTableView>

class QVCoreStackPaneCtrlr;

class QVCoreStackFiltersTableView : public QTableView {
  Q_OBJECT

 public:
  explicit QVCoreStackFiltersTableView(QWidget* parent = nullptr);
  ~QVCoreStackFiltersTableView() override;

  void initialize(QVCoreStackPaneCtrlr* ctrlr);
  void simulateItemPressed(int row, int column);
  void updateHeight();
  void updateColumnWidth();

 signals:
  void pressedBundleClassID(const QString& classID);

 public slots:
  void onItemPressed(const QModelIndex& index);
  void simulateItemPressedByBundleID(const char* classID);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool fNeedsHeightUpdate = true;
};
