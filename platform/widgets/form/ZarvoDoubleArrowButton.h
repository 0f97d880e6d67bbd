// The bumpers' panel toggle: a tool button showing a double arrow that points the way a click
// moves the panel's edge.
#pragma once

#include "ZarvoToolButton.h"

class ZarvoDoubleArrowButton : public ZarvoToolButton {
  Q_OBJECT

 public:
  // The button's side: the left arrow toggles the left panel, the right one the right panel.
  enum class Side { Left, Right };
  explicit ZarvoDoubleArrowButton(Side side, QWidget* parent = nullptr);

  // True: the arrow points toward the window's edge (a click collapses the left panel, or
  // expands the right one); false: away from it.
  void setDoubleArrowState(bool state);
  bool doubleArrowState() const { return fState; }

 private:
  void UpdateIcon();

  Side fSide;
  bool fState = false;
};
