// The widget set's sort menu of the browse footer: a Qt combo box of the sort orders and the two
// directions; it shows the current sort and reports the one the user picks.
#pragma once

#include <QComboBox>

#include "QVExploreSortParams.h"

class ZarvoSortComboBox : public QComboBox {
  Q_OBJECT

 public:
  // The two entries after the orders, with the pseudo sort types that change only the direction.
  static constexpr int kSortAscending = 9;
  static constexpr int kSortDescending = 10;

  explicit ZarvoSortComboBox(QWidget* parent = nullptr);
  ~ZarvoSortComboBox() override;

  // As wide as its longest entry needs, so no order's name is cut.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Shows the sort (its type and direction); nothing is reported.
  void setSortParams(const QVExploreSortParams& params);
  int sortType() const;
  bool ascending() const { return fAscending; }
  // Offers the custom order (8) or not; a box showing it while it is refused keeps showing it.
  void enableCustomSort(bool enabled);
  bool customSortEnabled() const { return fCustomSort; }

 signals:
  // The user picked a sort order: params holds its type and the shown direction.
  void clicked(const QVExploreSortParams& params);

 private:
  void onActivated(int index);
  void showDirection();

  bool fAscending = true;
  int fShownIndex = 0;  // the entry of the order shown (never a direction's)
  bool fCustomSort = true;
};
