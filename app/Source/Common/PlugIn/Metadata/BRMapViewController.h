// Stand-in of the map view's controller until the map is built: made over the map page, configured
// and shut down by the browse controller (journalled); it places no photo on a map.
#pragma once

class BRController;
class IBRMapViewToController;
class QVConfig;

class BRMapViewController {
 public:
  BRMapViewController(IBRMapViewToController* view, BRController* controller);
  IBRMapViewToController* view() const { return fView; }
  void loadConfig(QVConfig*) {}
  void deactivate() {}
  // Journalled as stopped (no photos were shown, so there is nothing to report).
  void shutdown();

 private:
  IBRMapViewToController* fView = nullptr;
};
