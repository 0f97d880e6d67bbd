// The row the breadcrumb manager fills: items that lead to a key, a text after them, a step back.
// The browse options bar shows it; the manager never owns the row.
#pragma once

#include <QString>

#include "QVExploreKey.h"

class IBRBreadcrumbBar {
 public:
  // Clears the row.
  virtual void reset() = 0;
  // Appends an item; one with an invalid key leads nowhere.
  virtual void addBreadcrumb(const QString& text, const QVExploreKey& key) = 0;
  // Appends a text after the items (the photo shown in the detail view).
  virtual void appendText(const QString& text) = 0;
  // Steps back one level: the item before the last one as clicked.
  virtual void back() = 0;

 protected:
  // Never deleted through the interface.
  ~IBRBreadcrumbBar() = default;
};
