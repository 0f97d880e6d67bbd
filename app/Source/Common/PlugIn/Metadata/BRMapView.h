// The browse module's map page: a world picture shipped with the program (no tiles, no network)
// with the most selected photo's position as a marker; the wheel zooms, a drag on the map pans,
// a drag of the marker tells the controller the new position.
#pragma once

#include <QImage>
#include <QJsonObject>
#include <QPointF>
#include <QWidget>

class BRMapViewController;
class IBRMapViewToController;

class BRMapView : public QWidget {
 public:
  explicit BRMapView(QWidget* parent = nullptr);
  void startup(BRMapViewController* controller) { fController = controller; }
  BRMapViewController* controller() const { return fController; }
  // Who is told of a dropped marker (the controller; null: nobody).
  void setListener(IBRMapViewToController* listener) { fListener = listener; }

  // The picture the map draws (the program's own by default); a null image shows the page that
  // says the map data is missing.
  void setWorldImage(const QImage& image);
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
  // A message of the page to the controller (an object whose first member names it; others are
  // ignored): "zoomLevelChanged", "userChangedMapLocation" ("LAT,LONG"), "mapLayerChanged",
  // "pageLoadFinished".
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
  void showEvent(QShowEvent* event) override;

  BRMapViewController* fController = nullptr;
  IBRMapViewToController* fListener = nullptr;
  QImage fWorld;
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
