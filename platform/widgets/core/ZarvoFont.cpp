// The application's fonts: the system font with the user's point-size modifier applied.
#include "ZarvoFont.h"

#include <QApplication>
#include <QFont>
#include <algorithm>
#include <optional>

namespace {
// Derives the application's font from two pieces of file-wide state: the clamped modifier and the
// system font saved at the first load. Setting the modifier changes no font until
// loadApplicationFonts() runs. Unloading restores the saved font and forgets it, so the next load
// saves afresh.
constexpr int kZarvoFontModifierMin = -4;
constexpr int kZarvoFontModifierMax = 8;
int gZarvoFontModifier = 0;
std::optional<QFont> gZarvoSystemFont;
}  // namespace

void ZarvoFont::setUserSelectedFontPointSizeModifier(int points) {
  gZarvoFontModifier = std::clamp(points, kZarvoFontModifierMin, kZarvoFontModifierMax);
}

int ZarvoFont::userSelectedFontPointSizeModifier() { return gZarvoFontModifier; }

void ZarvoFont::loadApplicationFonts() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  // Saved once, so repeated loads do not add up: from 10 points, modifier 2 gives 12 and a later 3
  // gives 13, not 15.
  if (!gZarvoSystemFont) gZarvoSystemFont = QApplication::font();
  QFont font = *gZarvoSystemFont;
  // A font sized in pixels reports -1 points and keeps its size.
  if (font.pointSizeF() > 0) font.setPointSizeF(std::max(1.0, font.pointSizeF() + gZarvoFontModifier));
  QApplication::setFont(font);
}

void ZarvoFont::unloadApplicationFonts() {
  if (!gZarvoSystemFont) return;
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::setFont(*gZarvoSystemFont);
  gZarvoSystemFont.reset();
}

QFont ZarvoFont::mainFont() { return QApplication::font(); }

QFont ZarvoFont::extraSmallFont() {
  QFont font = mainFont();
  if (font.pointSizeF() > 0) font.setPointSizeF(std::max(6.0, font.pointSizeF() - 2.0));
  return font;
}

QFont ZarvoFont::extraLargeFont() {
  QFont font = mainFont();
  if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() + 6.0);
  return font;
}
