// The grid's graphics view.
#include "ZarvoGraphicsView.h"

#include <QResizeEvent>
#include <QWheelEvent>

ZarvoGraphicsView::ZarvoGraphicsView(QWidget* parent) : QGraphicsView(parent) {
  setViewport(new QWidget());
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
  setOptimizationFlags(QGraphicsView::DontSavePainterState | QGraphicsView::DontAdjustForAntialiasing);
  setCacheMode(QGraphicsView::CacheNone);
  setFrameShape(QFrame::NoFrame);
  setDragMode(QGraphicsView::NoDrag);
  setFocusPolicy(Qt::StrongFocus);
}

ZarvoGraphicsView::~ZarvoGraphicsView() { emit viewDestroying(); }

void ZarvoGraphicsView::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  emit viewportResized();
}

void ZarvoGraphicsView::wheelEvent(QWheelEvent* event) {
  if (fIgnoreWheel) {
    event->ignore();
    return;
  }
  QGraphicsView::wheelEvent(event);
}
