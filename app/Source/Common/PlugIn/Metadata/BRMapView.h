// The browse module's map page in the main window: holds the widget that shows the map, placed
// at the first activation of the map mode, and asks the controller to load the page.
#pragma once

#include <QPointer>
#include <QWidget>

#include "IBRMapViewToController.h"

class BRMapViewController;

class BRMapView : public QWidget, public IBRMapViewToController {
 public:
  // The wait before the map's widget is laid out at the first activation.
  static constexpr int kFirstLayoutDelayMs = 250;

  explicit BRMapView(QWidget* parent = nullptr);
  void startup(BRMapViewController* controller) { fController = controller; }
  void shutdown() {}
  BRMapViewController* controller() const { return fController; }

  int activate() override;
  int deactivate() override { return 0; }
  // The widget that shows the map (null before the first activation).
  QWidget* browserWidget() const { return fBrowser; }

 private:
  BRMapViewController* fController = nullptr;
  QPointer<QWidget> fBrowser;
  bool fFirstActivation = true;
};
