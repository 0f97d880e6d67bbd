// What the map page tells the map view's controller, one call per message of the page: the zoom
// level or layer the user chose, the marker dropped at a new position, the page ready.
#pragma once

class IBRMapViewToController {
 public:
  virtual ~IBRMapViewToController() = default;
  // "zoomLevelChanged": the page's zoom level now.
  virtual void zoomLevelChanged(int) {}
  // "userChangedMapLocation": the user dragged the photo's marker to this position (decimal degrees).
  virtual void markerDropped(double latitude, double longitude) = 0;
  // "mapLayerChanged": the layer shown (this map has one, 0).
  virtual void mapLayerChanged(int) {}
  // "pageLoadFinished": the page takes updates from now on.
  virtual void pageLoadFinished() {}
};
