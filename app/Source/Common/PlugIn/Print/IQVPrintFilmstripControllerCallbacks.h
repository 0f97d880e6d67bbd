// What the print filmstrip asks of the print window: whether a photo is in the print, and taking
// photos in or out; either may be empty (callers test it first).
#pragma once

#include <QList>

#include <functional>

#include "QVExploreKey.h"

struct IQVPrintFilmstripControllerCallbacks {
  // Whether the photo is printed (the controller's isEnabled).
  std::function<bool(const QVExploreKey&)> isItemEnabled;
  // Each photo taken in or out of the print, in order (the controller's setEnabled).
  std::function<void(const QList<QVExploreKey>&, bool)> setItemsEnabled;
};
