// The grid page's view: the graphics view set up for the grid's scrolling and drawing, and the
// keys and touch-pad pinches that size its cells.
#include "BRGridView.h"

#include <QNativeGestureEvent>

#include <QKeyEvent>

#include "IBRController.h"

BRGridView::BRGridView(QWidget* parent) : ZarvoGraphicsView(parent) { setObjectName(QStringLiteral("BRGridView")); }

void BRGridView::startup(IBRController* controller, BRGridControllerBase* grid) {
  fStarted = true;
  mController = controller;
  mGridController = grid;
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
}

void BRGridView::shutdown() {
  fStarted = false;
  mController = nullptr;
  mGridController = nullptr;
}

void BRGridView::keyPressEvent(QKeyEvent* event) {
  // A key that comes while the last one is handled is dropped.
  if (!mKeyGuard.tryLock()) return;
  if (!mController || !mGridController) {
    mKeyGuard.unlock();
    ZarvoGraphicsView::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      mController->onBiggerGridViewThumbnails();
      event->accept();
      break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      mController->onSmallerGridViewThumbnails();
      event->accept();
      break;
    case Qt::Key_Space:
      // Back to the single-photo view of the selection (its first photo when none is selected).
      mController->returnToView();
      event->accept();
      break;
    default:
      // The grid's own keys (arrows, pages) reached the grid controller before the view.
      ZarvoGraphicsView::keyPressEvent(event);
      break;
  }
  mKeyGuard.unlock();
}

bool BRGridView::handleGesture(QEvent* event) {
  if (event->type() != QEvent::NativeGesture || !mController) return false;
  mController->nativeGestureEvent(static_cast<QNativeGestureEvent*>(event));
  event->accept();
  return true;
}

bool BRGridView::event(QEvent* event) { return handleGesture(event) || ZarvoGraphicsView::event(event); }

bool BRGridView::viewportEvent(QEvent* event) {
  return handleGesture(event) || ZarvoGraphicsView::viewportEvent(event);
}
