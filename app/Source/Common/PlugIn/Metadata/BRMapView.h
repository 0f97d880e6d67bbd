// The browse module's map page: a world picture shipped with the program (no tiles, no network)
// with the most selected photo's position as a marker; the wheel zooms, a drag on the map pans,
// a drag of the marker tells the controller the new position.
#pragma once

#include <QImage>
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
};
