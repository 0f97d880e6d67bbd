// The map page without a browser: the page's state and update record kept as a web page would
// take them, drawn by a canvas over the installed world picture; the page's messages to the controller.
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>

#include "BRMapCanvas.h"
#include "IBRMapViewWebImplementation.h"

class BRMapViewController;

class BRMapViewNativeImpl : public IBRMapViewWebImplementation {
 public:
  // The largest world picture taken (its width; the height is half of it).
  static constexpr int kMaxPictureWidth = 16384;

  explicit BRMapViewNativeImpl(BRMapViewController* controller);
  ~BRMapViewNativeImpl() override;
  BRMapViewNativeImpl(const BRMapViewNativeImpl&) = delete;
  BRMapViewNativeImpl& operator=(const BRMapViewNativeImpl&) = delete;

  QString getLatitude() const override { return fLatitude; }
  void setLatitude(const QString& value) override { fLatitude = value; }
  QString getLongitude() const override { return fLongitude; }
  void setLongitude(const QString& value) override { fLongitude = value; }
  QString getMarkerLatitude() const override { return fMarkerLatitude; }
  void setMarkerLatitude(const QString& value) override { fMarkerLatitude = value; }
  QString getMarkerLongitude() const override { return fMarkerLongitude; }
  void setMarkerLongitude(const QString& value) override { fMarkerLongitude = value; }
  QString getPreviousMarkerLatitude() const override { return fPreviousMarkerLatitude; }
  void setPreviousMarkerLatitude(const QString& value) override { fPreviousMarkerLatitude = value; }
  QString getPreviousMarkerLongitude() const override { return fPreviousMarkerLongitude; }
  void setPreviousMarkerLongitude(const QString& value) override { fPreviousMarkerLongitude = value; }
  int getZoomFactor() const override { return fZoomFactor; }
  void setZoomFactor(int value) override { fZoomFactor = value; }
  int getMapAction() override { return fMapAction; }
  void setMapAction(int value) override { fMapAction = value; }
  int getMapLayer() const override { return fMapLayer; }
  void setMapLayer(int value) override { fMapLayer = value; }
  void setShowMarker(int value) override { fShowMarker = value; }
  int showMarker() const { return fShowMarker; }

  // Reads the world picture the controller locates and gives it to the canvas: 0; 1016 without
  // a controller or canvas; 1059 when the picture is not there; 1002 when it does not read as a
  // whole-world picture (two to one, at most kMaxPictureWidth wide).
  int loadMapWebPage() override;
  // The canvas shows the text instead of the map.
  void setHtml(const QString& text) override;
  QWidget* createMapViewBrowserWidget(QWidget* parent) override;
  // The update record to the canvas (dropped while there is no canvas).
  void updateMapViewWebPage() override;

  // The page's update record: Base64 of the indented JSON of the ten members.
  QByteArray updateRecord() const;
  BRMapCanvas* canvas() const { return fCanvas; }
  // Updates the canvas refused (a record it could not take).
  int refusedUpdates() const { return fRefused; }

 private:
  QString fLatitude;
  QString fLongitude;
  QString fMarkerLatitude;
  QString fMarkerLongitude;
  QString fPreviousMarkerLatitude;
  QString fPreviousMarkerLongitude;
  int fMapAction = 0;
  int fZoomFactor = 3;
  int fMapLayer = 0;
  int fShowMarker = 1;
  BRMapViewController* fController = nullptr;
  QPointer<BRMapCanvas> fCanvas;  // owned by its Qt parent once placed; else by this
  int fRefused = 0;
};
