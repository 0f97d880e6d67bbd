// The image view's input: the tool layers first (the last added first), then the view's signals.
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QWheelEvent>

#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewLayer.h"

// Offers the view's Qt input to the visible tool layers, from the last in the list to the first,
// until one answers true. Presses, releases and keys are then emitted as signals whether or not a
// layer took them. Moves and double clicks go to the layers alone, while the wheel, enter and
// leave are only signalled. Tablet and context menu events are accepted only when a layer takes
// them.
bool QVCoreView::mouseToLayers(QMouseEvent* event, int kind) {
  if (!fController) return false;
  const QVector<QVCoreViewLayer*> layers = fController->toolLayers();  // a callback may change the list
  for (auto it = layers.rbegin(); it != layers.rend(); ++it)
    if ((*it)->visible() && (*it)->mouseEvent(QVCoreViewLayer::Mouse(kind), event)) return true;
  return false;
}

void QVCoreView::mousePressEvent(QMouseEvent* event) {
  // Focus is asked for before the layers see the press, so that keys typed afterwards arrive at
  // the key handlers below.
  setFocus(Qt::MouseFocusReason);
  mouseToLayers(event, int(QVCoreViewLayer::Mouse::kPress));
  emit mousePressEventSignal(event);
  if (event->button() == Qt::RightButton) emit rightClick(event->position().toPoint());
}

void QVCoreView::mouseMoveEvent(QMouseEvent* event) { mouseToLayers(event, int(QVCoreViewLayer::Mouse::kMove)); }

void QVCoreView::mouseReleaseEvent(QMouseEvent* event) {
  mouseToLayers(event, int(QVCoreViewLayer::Mouse::kRelease));
  emit mouseReleaseEventSignal(event);
}

void QVCoreView::mouseDoubleClickEvent(QMouseEvent* event) {
  mouseToLayers(event, int(QVCoreViewLayer::Mouse::kDoubleClick));
}

// Replays the pointer's present position as a move. The handler is called directly, not through
// the event queue, so the layers have answered by the time this returns.
void QVCoreView::simulateMouseMove() {
  const QPointF local = mapFromGlobal(QCursor::pos());
  // A move has no button of its own, hence NoButton; the held buttons are passed separately, so a
  // layer in mid-drag still sees them down.
  QMouseEvent move(QEvent::MouseMove, local, mapToGlobal(local), Qt::NoButton, QGuiApplication::mouseButtons(),
                   QGuiApplication::keyboardModifiers());
  mouseMoveEvent(&move);
}

void QVCoreView::keyPressEvent(QKeyEvent* event) {
  bool taken = false;
  if (fController) {
    const QVector<QVCoreViewLayer*> layers = fController->toolLayers();
    for (auto it = layers.rbegin(); it != layers.rend() && !taken; ++it)
      taken = (*it)->visible() && (*it)->keyPressEvent(event);
  }
  emit keyPressEventSignal(event);
  // QWidget's handler normally ignores the key, which passes it on to the parent widget; a key
  // taken by a layer must stop here.
  if (!taken) QWidget::keyPressEvent(event);
}

void QVCoreView::keyReleaseEvent(QKeyEvent* event) {
  bool taken = false;
  if (fController) {
    const QVector<QVCoreViewLayer*> layers = fController->toolLayers();
    for (auto it = layers.rbegin(); it != layers.rend() && !taken; ++it)
      taken = (*it)->visible() && (*it)->keyReleaseEvent(event);
  }
  emit keyReleaseEventSignal(event);
  if (!taken) QWidget::keyReleaseEvent(event);
}

void QVCoreView::wheelEvent(QWheelEvent* event) {
  emit wheelEventSignal(event);
  event->accept();
}

void QVCoreView::tabletEvent(QTabletEvent* event) {
  if (!fController || !fController->tabletEventsEnabled()) {
    event->ignore();  // the mouse events made of it come instead
    return;
  }
  const QVector<QVCoreViewLayer*> layers = fController->toolLayers();
  for (auto it = layers.rbegin(); it != layers.rend(); ++it)
    if ((*it)->visible() && (*it)->tabletEvent(event)) {
      // Accepting keeps Qt from making a mouse event of the same stroke, which would hand it to
      // the layers twice.
      event->accept();
      return;
    }
  event->ignore();
}

void QVCoreView::contextMenuEvent(QContextMenuEvent* event) {
  if (fController) {
    const QVector<QVCoreViewLayer*> layers = fController->toolLayers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
      if ((*it)->visible() && (*it)->contextMenuEvent(event->pos())) {
        event->accept();
        return;
      }
  }
  event->ignore();
}

void QVCoreView::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  emit enterEventSignal(event);
}

void QVCoreView::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  emit leaveEventSignal(event);
}
