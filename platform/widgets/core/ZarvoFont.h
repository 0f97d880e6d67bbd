// The application's fonts: the user's size modifier (in points, added to the system's
// application font) and loading or unloading the fonts the application uses.
#pragma once

#include <QFont>

class ZarvoFont {
 public:
  // The modifier in points, from -4 to 8 (values outside are clamped); 0 by default.
  static void setUserSelectedFontPointSizeModifier(int points);
  static int userSelectedFontPointSizeModifier();
  // Applies the modifier to the application's font (the system font it had first, plus the
  // modifier); again after a change of the modifier. Needs the application object.
  static void loadApplicationFonts();
  // Puts the application's font back as it was before loadApplicationFonts.
  static void unloadApplicationFonts();
  // The widget set's main font: the application's font as loaded (needs the application object).
  static QFont mainFont();
  // The main font enlarged for notices laid over the photo viewer.
  static QFont extraLargeFont();
  // The main font 2 points smaller (never under 6 points).
  static QFont extraSmallFont();
};
