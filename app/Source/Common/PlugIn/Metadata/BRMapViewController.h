// The map view's controller: shows the most selected photo's position on the map page while the
// map mode is on, and turns a dropped marker into one undoable position edit of the selection.
#pragma once

#include <QByteArray>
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
  void zoomLevelChanged(int level) override { fZoomFactor = level; }
  void mapLayerChanged(int layer) override { fMapLayer = layer; }
  void pageLoadFinished() override { refresh(); }

  // The page's update record: the Base64 text of its JSON (positions as six-digit decimal texts,
  // empty ones for a position not known).
  static QByteArray updateRecord(int mapAction, bool showMarker, int zoomFactor, int mapLayer, const QString& latitude,
                                 const QString& longitude, const QString& previousLatitude,
                                 const QString& previousLongitude);
  static QString coordinateText(double degrees);
  int zoomFactor() const { return fZoomFactor; }

 private:
  BRMapView* fView = nullptr;
  IBRController* fController = nullptr;
  bool fActive = false;
  bool fMarkerMoved = false;  // the next update says the marker moved by an edit
  int fZoomFactor = 3;
  int fMapLayer = 0;
  QString fPreviousLatitude;
  QString fPreviousLongitude;
};
