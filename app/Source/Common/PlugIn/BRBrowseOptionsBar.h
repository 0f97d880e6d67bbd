// The browse module's options bar over the grid: for now the item count text ("12 Items",
// "2 Selected - 12 Total").
#pragma once

#include <QWidget>

class QLabel;

class BRBrowseOptionsBar : public QWidget {
  Q_OBJECT

 public:
  explicit BRBrowseOptionsBar(QWidget* parent = nullptr);
  ~BRBrowseOptionsBar() override;

  void setNumberOfItemsText(const QString& text);
  QString numberOfItemsText() const;

 private:
  QLabel* mNumberOfItems = nullptr;
};
