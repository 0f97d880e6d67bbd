// What the map view's controller asks of the map page: the state the next update carries (centre,
// marker, the marker before its last edit, zoom, action, layer), loading the page, and its widget.
#pragma once

#include <QString>

class QWidget;

class IBRMapViewWebImplementation {
 public:
  virtual ~IBRMapViewWebImplementation() = default;

  virtual QString getLatitude() const = 0;
  virtual void setLatitude(const QString& value) = 0;
  virtual QString getLongitude() const = 0;
  virtual void setLongitude(const QString& value) = 0;
  virtual QString getMarkerLatitude() const = 0;
  virtual void setMarkerLatitude(const QString& value) = 0;
  virtual QString getMarkerLongitude() const = 0;
  virtual void setMarkerLongitude(const QString& value) = 0;
  virtual QString getPreviousMarkerLatitude() const = 0;
  virtual void setPreviousMarkerLatitude(const QString& value) = 0;
  virtual QString getPreviousMarkerLongitude() const = 0;
  virtual void setPreviousMarkerLongitude(const QString& value) = 0;
  virtual int getZoomFactor() const = 0;
  virtual void setZoomFactor(int value) = 0;
  // 1 show the position, 2 the photo has no readable position, 3 the marker moved by an edit.
  virtual int getMapAction() = 0;
  virtual void setMapAction(int value) = 0;
  virtual int getMapLayer() const = 0;
  virtual void setMapLayer(int value) = 0;
  virtual void setShowMarker(int value) = 0;

  // Loads the map page: 0, or the failure (the page is then not shown).
  virtual int loadMapWebPage() = 0;
  // Shows a page of text instead of the map.
  virtual void setHtml(const QString& text) = 0;
  // The widget that shows the page, made once (later calls answer the same one).
  virtual QWidget* createMapViewBrowserWidget(QWidget* parent) = 0;
  // Sends the current state to the page.
  virtual void updateMapViewWebPage() = 0;
};
