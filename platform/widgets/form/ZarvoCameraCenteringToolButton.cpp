// The lens flare's Camera centre button: a checkable centring button, checked while a click on the photo places it.
#include "ZarvoCameraCenteringToolButton.h"

ZarvoCameraCenteringToolButton::ZarvoCameraCenteringToolButton(QWidget* parent) : ZarvoCenteringToolButton(parent) {
  setText(tr("Camera"));
}

ZarvoCameraCenteringToolButton::~ZarvoCameraCenteringToolButton() = default;
