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
    // The panels inside a dialog and the title bars drawn by the application.
    PANE_BACKGROUND_COLOR,
    HEADER_BACKGROUND_COLOR,
    // The fixed accent choices the preferences offer: eight colours, then their light versions.
    ACCENT_ORANGE_COLOR,
    ACCENT_BLUE_COLOR,
    ACCENT_RED_COLOR,
    ACCENT_GREEN_COLOR,
    ACCENT_YELLOW_COLOR,
    ACCENT_PINK_COLOR,
    ACCENT_LAVENDER_COLOR,
    ACCENT_SILVER_COLOR,
    ACCENT_LIGHT_ORANGE_COLOR,
    ACCENT_LIGHT_BLUE_COLOR,
    ACCENT_LIGHT_RED_COLOR,
    ACCENT_LIGHT_GREEN_COLOR,
    ACCENT_LIGHT_YELLOW_COLOR,
    ACCENT_LIGHT_PINK_COLOR,
    ACCENT_LIGHT_LAVENDER_COLOR,
    ACCENT_LIGHT_SILVER_COLOR,
    // The item views of the side panes: group titles, dimmed text, the selected and the hovered
    // row's background.
    FOLDER_HEADER_TEXT_COLOR,
    DISABLED_TEXT_COLOR,
    TAB_BUTTON_BACKGROUND_COLOR,
    POPUP_BACKGROUND_COLOR,
  };

  static QColor color(ColorRole role);
  // Sets one of the three accent colours; the default colours are fixed.
  static void setColor(ColorRole role, const QColor& color);
  // Puts the accent colours back to their defaults.
  static void resetColors();
  // The role's colour as "#" and six hexadecimal digits.
  static QString toString(ColorRole role);
};
