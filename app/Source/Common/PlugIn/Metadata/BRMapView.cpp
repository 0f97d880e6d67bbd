// The browse module's map page in the main window: holds the widget that shows the map, placed
// at the first activation of the map mode, and asks the controller to load the page.
#include "BRMapView.h"

#include <QHBoxLayout>
#include <QTimer>

#include "BRMapViewController.h"

BRMapView::BRMapView(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("mapView")); }

int BRMapView::activate() {
  if (!fController) return 0;
  if (!fBrowser) {
    fBrowser = fController->createMapViewBrowserWidget(this);
    if (!fBrowser) return 0;
    QTimer::singleShot(kFirstLayoutDelayMs, this, [this] {
      if (!fBrowser || !fController) return;
      auto* box = new QHBoxLayout(this);
      box->setContentsMargins(0, 0, 0, 0);
      box->setSpacing(2);
      box->addWidget(fBrowser);
      fBrowser->show();
      fController->loadWebPage();
      fFirstActivation = false;
    });
  } else if (!fFirstActivation) {
    fController->loadWebPage();
  }
  return 0;
}
