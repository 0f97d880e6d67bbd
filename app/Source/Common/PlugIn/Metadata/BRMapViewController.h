// The map view's controller: shows the most selected photo's position on the map page while the
// map mode is on, and turns a dropped marker into one undoable position edit of the selection.
#pragma once

#include <QString>

#include "IBRMapViewToController.h"

class BRMapView;
class IBRController;
class QVConfig;

class BRMapViewController : public IBRMapViewToController {
 public:
  BRMapViewController(BRMapView* view, IBRController* controller);
  ~BRMapViewController() override;
  BRMapView* view() const { return fView; }
  void loadConfig(QVConfig*) {}

  // The map mode was opened / left.
  void activate();
  void deactivate();
  bool active() const { return fActive; }
  // The selection or its photos' metadata changed: the most selected photo's position shown.
  void refresh();
  void shutdown();

  // The selection's photos get the position (one edit, undone as one step).
  void markerDropped(double latitude, double longitude) override;

 private:
  BRMapView* fView = nullptr;
  IBRController* fController = nullptr;
  bool fActive = false;
};
