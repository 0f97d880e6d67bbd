// The resize module's Film Grain pane: the effects column's film-grain pane over the resize
// stack's grain bundle, without a delete button, cut down when an image editor hosts it.
#pragma once

#include "QVCoreStackPaneFilmGrain.h"

class GDPaneFilmGrain : public QVCoreStackPaneFilmGrain {
  Q_OBJECT

 public:
  explicit GDPaneFilmGrain(QWidget* parent = nullptr);
  bool hasDeleteButton() const override { return false; }
  // The host fixes the film and the size: only the amount stays. 1026 (logged) for a pane
  // without its form; else 0.
  int configureForPhotoshop();
};
