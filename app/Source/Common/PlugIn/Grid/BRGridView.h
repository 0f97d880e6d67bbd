// The thumbnail grid page of the middle panel (host view 0): the browser kit's graphics view,
// which the browse controller's grid controller draws into between its startup and shutdown.
#pragma once

#include "ZarvoGraphicsView.h"

class BRGridView : public ZarvoGraphicsView {
  Q_OBJECT

 public:
  explicit BRGridView(QWidget* parent = nullptr);
  // Called by the browse controller when its grid takes the view and when it lets it go.
  void startup();
  void shutdown();
  bool isStarted() const { return fStarted; }

 private:
  bool fStarted = false;
};
