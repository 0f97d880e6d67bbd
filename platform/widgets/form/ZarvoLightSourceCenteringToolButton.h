// The lens flare pane's light source button: the widget set's centring button under a name of its
// own, so that forms and style rules tell the light source's button from the camera centre's.
#pragma once

#include "ZarvoCenteringToolButton.h"

class ZarvoLightSourceCenteringToolButton : public ZarvoCenteringToolButton {
  Q_OBJECT

 public:
  explicit ZarvoLightSourceCenteringToolButton(QWidget* parent = nullptr);
  ~ZarvoLightSourceCenteringToolButton() override;
};
