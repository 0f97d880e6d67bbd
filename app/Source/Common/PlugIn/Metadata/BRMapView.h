// The map page of the middle panel, until the map view is built: an empty widget that keeps the
// map view controller it is started with.
#pragma once

#include <QWidget>

#include "IBRMapViewToController.h"

class BRMapViewController;

class BRMapView : public QWidget, public IBRMapViewToController {
 public:
  explicit BRMapView(QWidget* parent = nullptr) : QWidget(parent) {}
  void startup(BRMapViewController* controller) { fController = controller; }
  BRMapViewController* controller() const { return fController; }

 private:
  BRMapViewController* fController = nullptr;
};
