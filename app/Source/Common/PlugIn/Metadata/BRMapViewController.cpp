// The map view's controller: shows the most selected photo's position on the map page while the
// map mode is on, and turns a dropped marker into one undoable position edit of the selection.
#include "BRMapViewController.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

#include "BREditMetaDataMsg.h"
#include "BRMapView.h"
#include "IBRController.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtLocationUtils.h"

BRMapViewController::BRMapViewController(BRMapView* view, IBRController* controller)
    : fView(view), fController(controller) {
  if (fView) fView->setListener(this);
}

BRMapViewController::~BRMapViewController() {
  if (fView) fView->setListener(nullptr);
}

void BRMapViewController::activate() {
  fActive = true;
  refresh();
}

void BRMapViewController::deactivate() { fActive = false; }

void BRMapViewController::shutdown() {
  fActive = false;
  if (fView) fView->setListener(nullptr);
  fView = nullptr;
}

void BRMapViewController::refresh() {
  if (!fActive || !fView || !fController) return;
  const QVExploreKey key = fController->mostSelectedKey();
  QVExploreService* service = QVExploreService::sRunning ? QVExploreService::sharedInstance() : nullptr;
  if (!key.isValid() || !service) {
    fView->showNoPosition(QCoreApplication::translate("BRMapView", "No photo is selected."));
    return;
  }
  int rc = 0;
  QVExploreMetadataProperties* record = BREditMetaDataMsg::itemRecordCopy(service, key, &rc);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  bool has = false;
  double latitude = 0, longitude = 0;
  if (record) {
    QVExploreMetadataLocker lock(record);
    has = record->hasGPSLatitude() && record->hasGPSLongitude() && std::isfinite(record->gpsLatitude()) &&
          std::isfinite(record->gpsLongitude());
    latitude = record->gpsLatitude();
    longitude = record->gpsLongitude();
  }
  if (record) record->Release();
  if (!fView->pageLoaded()) return;  // the page takes no update before it is ready
  if (!has) fView->showNoPosition(QCoreApplication::translate("BRMapView", "This photo has no location."));
  const QString lat = has ? coordinateText(latitude) : QString(), lon = has ? coordinateText(longitude) : QString();
  const int action = !has ? 2 : (fMarkerMoved ? 3 : 1);
  fMarkerMoved = false;
  rc = fView->doUpdateMap(
      updateRecord(action, true, fZoomFactor, fMapLayer, lat, lon, fPreviousLatitude, fPreviousLongitude));
  if (rc != 0) QVLogEvent(rc, __FILE__, __LINE__);
}

QString BRMapViewController::coordinateText(double degrees) { return QString::number(degrees, 'g', 6); }

QByteArray BRMapViewController::updateRecord(int mapAction, bool showMarker, int zoomFactor, int mapLayer,
                                             const QString& latitude, const QString& longitude,
                                             const QString& previousLatitude, const QString& previousLongitude) {
  const QJsonObject record{{"mapAction", mapAction},
                           {"showMarker", showMarker ? 1 : 0},
                           {"zoomFactor", zoomFactor},
                           {"mapLayer", mapLayer},
                           {"latitude", latitude},
                           {"longitude", longitude},
                           {"markerLatitude", latitude},
                           {"markerLongitude", longitude},
                           {"previousMarkerLatitude", previousLatitude},
                           {"previousMarkerLongitude", previousLongitude}};
  return QJsonDocument(record).toJson(QJsonDocument::Indented).toBase64();
}

void BRMapViewController::markerDropped(double latitude, double longitude) {
  if (!fController) return;
  const QList<QVExploreKey> keys = fController->getSelectedKeysForView(false, true);
  if (fView && fView->hasMarker()) {
    fPreviousLatitude = coordinateText(fView->latitude());
    fPreviousLongitude = coordinateText(fView->longitude());
  }
  fMarkerMoved = true;
  if (!keys.isEmpty())
    fController->editMetaDataProperty(BREditMetaDataTypeGPS, QVQtLocationUtils::formatGPS(latitude, longitude), keys);
  refresh();  // the new position, or the old one when the edit was declined
}
