// The map page without a browser: the page's state and update record kept as a web page would
// take them, drawn by a canvas over the installed world picture; the page's messages to the controller.
#include "BRMapViewNativeImpl.h"

#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>

#include "BRMapCanvas.h"
#include "BRMapViewController.h"
#include "HMSettings.h"
#include "QVLog.h"

BRMapViewNativeImpl::BRMapViewNativeImpl(BRMapViewController* controller) : fController(controller) {}

BRMapViewNativeImpl::~BRMapViewNativeImpl() {
  if (!fCanvas) return;
  fCanvas->setMessages({});
  // A canvas never placed in a window is this object's; a placed one is its parent's.
  if (!fCanvas->parent()) delete fCanvas.data();
}

QWidget* BRMapViewNativeImpl::createMapViewBrowserWidget(QWidget* parent) {
  if (fCanvas) return fCanvas;
  fCanvas = new BRMapCanvas(parent);
  BRMapCanvas::Messages messages;
  messages.zoomLevelChanged = [this](int level) {
    fZoomFactor = level;
    if (HMSettings* settings = HMSettings::sharedInstance()) settings->setDefaultMapZoomFactor(level);
  };
  messages.userChangedMapLocation = [this](float latitude, float longitude) {
    if (fController) fController->userChangedMapLocation(latitude, longitude);
  };
  messages.mapLayerChanged = [this](int layer) {
    fMapLayer = layer;
    if (HMSettings* settings = HMSettings::sharedInstance()) settings->setDefaultMapLayer(layer);
  };
  messages.pageLoadFinished = [this] {
    if (fController) fController->setPageLoaded(true);
  };
  fCanvas->setMessages(messages);
  return fCanvas;
}

int BRMapViewNativeImpl::loadMapWebPage() {
  if (!fController || !fCanvas) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  const QString path = BRMapViewController::getPathToBasicMap();
  if (path.isEmpty()) {
    QV_LOG_EVENT(1059);
    return 1059;
  }
  // The size is checked before a pixel is decoded: a whole world is two to one.
  QImageReader reader(path);
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kMaxPictureWidth || size.width() != 2 * size.height()) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  const QImage world = reader.read();
  if (world.isNull()) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  fCanvas->setPageText({});
  fCanvas->setWorldImage(world);
  return 0;
}

void BRMapViewNativeImpl::setHtml(const QString& text) {
  if (!fCanvas) return;
  fCanvas->setWorldImage(QImage());
  fCanvas->setPageText(text);
}

QByteArray BRMapViewNativeImpl::updateRecord() const {
  const QJsonObject record{{"mapAction", fMapAction},
                           {"showMarker", fShowMarker},
                           {"zoomFactor", fZoomFactor},
                           {"mapLayer", fMapLayer},
                           {"latitude", fLatitude},
                           {"longitude", fLongitude},
                           {"markerLatitude", fMarkerLatitude},
                           {"markerLongitude", fMarkerLongitude},
                           {"previousMarkerLatitude", fPreviousMarkerLatitude},
                           {"previousMarkerLongitude", fPreviousMarkerLongitude}};
  return QJsonDocument(record).toJson(QJsonDocument::Indented).toBase64();
}

void BRMapViewNativeImpl::updateMapViewWebPage() {
  if (!fCanvas) return;
  if (fCanvas->doUpdateMap(updateRecord()) != 0) ++fRefused;
}
