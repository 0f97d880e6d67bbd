// The widget set's dropper button: a checkable tool button with a pipette glyph, pressed to
// pick a colour or a grey point from the photo and released when the pick is done.
#pragma once

#include "ZarvoToolButton.h"

class ZarvoDropperToolButton : public ZarvoToolButton {
  Q_OBJECT

 public:
  explicit ZarvoDropperToolButton(QWidget* parent = nullptr);
};
