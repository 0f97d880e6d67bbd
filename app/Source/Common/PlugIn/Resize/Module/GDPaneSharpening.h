// The resize module's Sharpening pane: the effects column's sharpening pane over the resize
// stack's sharpening bundle, without a delete button, cut down when an image editor hosts it.
#pragma once

#include "QVCoreStackPaneSharpening.h"

class GDPaneSharpening : public QVCoreStackPaneSharpening {
  Q_OBJECT

 public:
  explicit GDPaneSharpening(QWidget* parent = nullptr);
  bool hasDeleteButton() const override { return false; }
  // The host fixes most values: their controls hidden, the unsharp mask's amount up to 200 and
  // its halo in four steps 1-4. 1026 (logged) for a pane without its form; else 0.
  int configureForPhotoshop();
};
