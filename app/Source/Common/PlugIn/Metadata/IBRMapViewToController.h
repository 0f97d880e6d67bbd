// What the map page tells the map view's controller: the marker dropped at a new position.
#pragma once

class IBRMapViewToController {
 public:
  virtual ~IBRMapViewToController() = default;
  // The user dragged the photo's marker to this position (decimal degrees).
  virtual void markerDropped(double latitude, double longitude) = 0;
};
