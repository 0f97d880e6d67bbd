// What a source browser does with a click on a cell's check box: the clicked item's key and
// whether it is now checked (the browser applies it to the selection it belongs to).
#pragma once

#include "QVExploreKey.h"

class IBRImportControllerEditHandler {
 public:
  virtual ~IBRImportControllerEditHandler() = default;

  virtual void selectImportCheckmark(const QVExploreKey& key, bool checked) = 0;
};
