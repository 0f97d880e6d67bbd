// The lens flare pane's camera centre button (the line the ghosts follow from the light source):
// the widget set's centring button under a name of its own, as the light source's has.
#pragma once

#include "ZarvoCenteringToolButton.h"

class ZarvoCameraCenteringToolButton : public ZarvoCenteringToolButton {
  Q_OBJECT

 public:
  explicit ZarvoCameraCenteringToolButton(QWidget* parent = nullptr);
  ~ZarvoCameraCenteringToolButton() override;
};
