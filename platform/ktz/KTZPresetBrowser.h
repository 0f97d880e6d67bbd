// A preset or filters browser as modules see it: the screen's colour profile its thumbnails are
// drawn for, and the category it stands in.
#pragma once

#include <QString>

#include "QVExploreKey.h"

class KTZPresetBrowser {
 public:
  virtual ~KTZPresetBrowser() = default;

  // The name of the colour profile of the screen the browser is on.
  virtual void setColorProfileName(const QString& name) = 0;
  virtual QString colorProfileName() const = 0;
  // Enters a category of the given kind; false when the browser has none such (it stays put).
  virtual bool enterPresetCategory(int kind, const QVExploreKey& key) = 0;
  virtual QVExploreKey currentCategory() const = 0;
};
