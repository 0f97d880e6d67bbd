// The borders filter "QVCoreFilterBorders" of a borders bundle: which picture of the border
// collection it frames the photo with, read through the overlay pictures' road of the textures.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class QVCoreStackItem;
struct QVStackTexture;

class QVCoreFilterBorders {
 public:
  static constexpr const char* kFilterID = "QVCoreFilterBorders";
  // The item's chosen border ("BordersCategory", "BordersName", "BordersUser").
  static QString category(const QVCoreStackItem* item);
  static QString name(const QVCoreStackItem* item);
  static bool user(const QVCoreStackItem* item);
  // The picture the item frames the photo with: its chosen border, or the collection's first while
  // it has chosen none; null (one log line) as QVCoreFilterTexturizer::loadPicture.
  static std::shared_ptr<const QVStackTexture> loadBorder(const QVCoreStackItem* item);
  // The border mode ("BordersMode" 0..8: normal, lighter, darker, screen, multiply, soft light,
  // overlay, hard light, colour) as the render's blend.
  static uint32_t blendOfMode(int mode);
  // The border's scale over the frame of a thickness 0..1 ("BordersThickness"): 1 (the border
  // as drawn) to 1.25 (its edges pushed out, a thinner border).
  static float scaleOfThickness(float thickness);
  // The photo's scale under the border of a Fit Image 0..1 ("BordersFitImage"): 1 (the whole
  // frame) to 0.5 (half its size, in a mat); a value past the slider is its end, NaN none.
  static float scaleOfFitImage(float fit);
};
