// The map page drawn without a browser: a world picture (equirectangular, whole world) with the
// most selected photo's position as a marker; the wheel zooms, a drag on the map pans, a drag of
// the marker posts the new position. It takes the page's update record and posts its messages.
#pragma once

#include <QImage>
#include <QJsonObject>
#include <QPointF>
#include <QWidget>

#include <functional>

class BRMapCanvas : public QWidget {
 public:
  // The page's four messages, each to its handler (an unset one drops its message).
  struct Messages {
    std::function<void(int)> zoomLevelChanged;
    std::function<void(float, float)> userChangedMapLocation;  // latitude, longitude
    std::function<void(int)> mapLayerChanged;
    std::function<void()> pageLoadFinished;
  };

  explicit BRMapCanvas(QWidget* parent = nullptr);
  void setMessages(const Messages& messages) { fMessages = messages; }

  // The picture the map draws; the page says it has loaded once it has one and is shown. A null
  // image shows the page's text instead (setPageText).
  void setWorldImage(const QImage& image);
  // The text shown while there is no picture.
  void setPageText(const QString& text);
  QString pageText() const { return fPageText; }
  bool hasMapData() const { return !fWorld.isNull(); }
  // The marker at a position (centred on it), or no marker with the text given.
  void showPosition(double latitude, double longitude);
  void showNoPosition(const QString& text);
  bool hasMarker() const { return fHasMarker; }
  double latitude() const { return fLatitude; }
  double longitude() const { return fLongitude; }
  double zoom() const { return fZoom; }

  // The widget point of a position at the current zoom and pan, and back.
  QPointF pointOf(double latitude, double longitude) const;
  void positionAt(const QPointF& point, double* latitude, double* longitude) const;

  static constexpr double kMaxZoom = 16.0;
  // The longest update record doUpdateMap takes (its Base64 text).
  static constexpr int kMaxUpdateBytes = 64 * 1024;

  // The page's one entry: an update record (Base64 of a JSON object: "mapAction" 1 show the
  // position, 2 no position, 3 the marker moved by an edit; "showMarker"; "zoomFactor";
  // "mapLayer"; "latitude", "longitude" of the centre and "markerLatitude", "markerLongitude" as
  // decimal texts). 0; 1005 for a record over the limit, not Base64 JSON or with a value out of
  // range: the map keeps its last state.
  int doUpdateMap(const QByteArray& base64);
  // A message of the page (an object whose first member names it; others are ignored):
  // "zoomLevelChanged", "userChangedMapLocation" ("LAT,LONG"), "mapLayerChanged",
  // "pageLoadFinished"; a malformed one is dropped.
  void postMessage(const QJsonObject& body);
  // The zoom level of the page for this map's scale, and back.
  static int zoomLevelOf(double zoom);
  // Whether the page has been shown and said it takes updates.
  bool pageLoaded() const { return fLoaded; }
  static double zoomOfLevel(int level);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The map's rectangle in widget pixels (the whole world at the current zoom and pan).
  QRectF worldRect() const;
  void clampPan();
  void centreOn(double latitude, double longitude);
  void traceMarkerSoon();
  void postLoadedOnce();
  void showEvent(QShowEvent* event) override;

  Messages fMessages;
  QImage fWorld;
  QString fPageText;
  QString fNoPositionText;
  bool fHasMarker = false;
  double fLatitude = 0;
  double fLongitude = 0;
  double fZoom = 1.0;
  QPointF fCentre{0.5, 0.5};  // the map point (0..1 of its width and height) at the widget's centre
  enum Drag { kNone, kPan, kMarker } fDrag = kNone;
  QPointF fDragStart;
  QPointF fDragMarker;  // the marker's widget point while it is dragged
  QPointF fPanStart;
  bool fTracePending = false;
  bool fLoaded = false;
};
