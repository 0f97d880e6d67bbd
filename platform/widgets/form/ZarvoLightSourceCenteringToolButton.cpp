// The lens flare's Light centre button: a checkable centring button, checked while a click on the photo places it.
#include "ZarvoLightSourceCenteringToolButton.h"

ZarvoLightSourceCenteringToolButton::ZarvoLightSourceCenteringToolButton(QWidget* parent) : ZarvoCenteringToolButton(parent) {
  setText(tr("Light"));
}

ZarvoLightSourceCenteringToolButton::~ZarvoLightSourceCenteringToolButton() = default;
