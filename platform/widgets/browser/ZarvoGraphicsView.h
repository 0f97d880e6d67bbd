// The graphics view a grid is shown in: a raster viewport (no GL, so offscreen and X draw the
// same), no item indexing of its own, and a switch that makes it ignore wheel events.
#pragma once

#include <QGraphicsView>

class ZarvoGraphicsView : public QGraphicsView {
  Q_OBJECT

 public:
  explicit ZarvoGraphicsView(QWidget* parent = nullptr);
  ~ZarvoGraphicsView() override;

  void setIgnoreWheelEvents(bool ignore) { fIgnoreWheel = ignore; }
  bool ignoresWheelEvents() const { return fIgnoreWheel; }

 signals:
  // The viewport took a new size.
  void viewportResized();
  // The view is being destroyed (emitted first thing in its destructor).
  void viewDestroying();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  bool fIgnoreWheel = false;
};
