// The widget set's theme colours that the application reads and sets: the accent colours
// (writable) and the fixed default accent, background and text colours.
#pragma once

#include <QColor>

class QVTheme {
 public:
  enum ColorRole {
    ACCENT_COLOR,
    SELECTED_ACCENT_IMAGE_COLOR,
    DISABLED_ACCENT_COLOR,
    DEFAULT_ACCENT_COLOR,
    BACKGROUND_COLOR,
    // Text and the monochrome icons drawn beside it.
    TEXT_COLOR,
  };

  static QColor color(ColorRole role);
  // Sets one of the three accent colours; the default colours are fixed.
  static void setColor(ColorRole role, const QColor& color);
  // Puts the accent colours back to their defaults.
  static void resetColors();
};
