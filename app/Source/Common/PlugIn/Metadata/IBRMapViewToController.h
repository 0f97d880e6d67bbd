// How the map view's controller drives the widget that holds the map: its map mode begins and
// ends. Both answer 0.
#pragma once

class IBRMapViewToController {
 public:
  virtual ~IBRMapViewToController() = default;
  virtual int activate() = 0;
  virtual int deactivate() = 0;
};
