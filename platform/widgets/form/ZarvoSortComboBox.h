// The widget set's sort menu of the browse footer: a Qt combo box of the sort orders a
// module puts into it.
#pragma once

#include <QComboBox>

class ZarvoSortComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit ZarvoSortComboBox(QWidget* parent = nullptr);
  ~ZarvoSortComboBox() override;
};
