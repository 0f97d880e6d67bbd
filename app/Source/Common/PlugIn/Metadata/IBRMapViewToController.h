// What the map view's controller asks of the map page it drives; the map page's stand-in offers
// nothing yet.
#pragma once

class IBRMapViewToController {
 public:
  virtual ~IBRMapViewToController() = default;
};
