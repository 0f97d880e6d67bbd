// The thumbnail grid page of the middle panel (host view 0): the browser kit's graphics view,
// which the browse controller's grid controller draws into between its startup and shutdown,
// with the grid's own keys ("+" and "-" change the cell size) and touch-pad pinches.
#pragma once

#include <QMutex>

#include "ZarvoGraphicsView.h"

class IBRController;
class BRGridControllerBase;

class BRGridView : public ZarvoGraphicsView {
  Q_OBJECT

 public:
  explicit BRGridView(QWidget* parent = nullptr);
  // Called by the browse controller when its grid takes the view and when it lets it go.
  void startup(IBRController* controller = nullptr, BRGridControllerBase* grid = nullptr);
  void shutdown();
  bool isStarted() const { return fStarted; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Touch-pad pinches (native gestures, on the view or its viewport) size the thumbnails.
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  // A native gesture goes to the browse controller: true when it was one.
  bool handleGesture(QEvent* event);

 private:
  bool fStarted = false;
  IBRController* mController = nullptr;
  BRGridControllerBase* mGridController = nullptr;
  QMutex mKeyGuard;
};
