// The sky replacement of the develop render: the sky mask found in the photo by classical means
// (brightness, blueness, smoothness, position and edges, no learned model), the sky picture and
// the pass that lays the picture into the masked sky and lights the foreground to match.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct QVStackGeometry;

namespace stacksky {

// The sky found in a photo, in the oriented photo's frame at a small size: a soft mask (1 sky,
// 0 foreground), the water below the horizon that may mirror the sky, and the horizon's height
// as a share of the photo's (0 top, 1 bottom; 0 when no sky was found).
struct Mask {
  int32_t width = 0, height = 0;
  std::vector<float> sky;    // width x height
  std::vector<float> water;  // width x height
  float horizon = 0.0f;
  float white = 1.0f;  // the picture's 99th percentile of luminance, what "bright" is measured by
  // The mask's value at a position of the oriented photo (shares 0..1 of its sides), bilinear.
  float skyAt(double u, double v) const;
  float waterAt(double u, double v) const;
};

// Finds the sky of an oriented picture (linear RGB, three floats a pixel, any exposure). Method 0
// grows the sky from the top edge through bright, blue or neutral, smooth pixels; method 1 also
// stops the growth at the picture's strong edges (for skies next to pale walls or snow). A
// picture under 2 x 2 pixels, or more than 4096 on a side, gives an empty mask.
std::shared_ptr<const Mask> FindSky(const float* rgb, int32_t width, int32_t height, int32_t method);
// The same sky at the size of a larger copy of the picture (the same frame): along the found
// border each pixel is sky or not by its own colour, then softened by half a pixel; inside and
// outside the border the found mask as it is. A picture of another shape or under 2 x 2 pixels,
// or more than 8192 on a side, gives the found mask back.
std::shared_ptr<const Mask> RefineSky(const std::shared_ptr<const Mask>& found, const float* rgb, int32_t width,
                                      int32_t height);

// A sky picture in linear ProPhoto (three floats a pixel), at most 1024 pixels wide, blurred along
// an angle when asked, and the colour of its lowest third (display sRGB 0..1), which lights a
// foreground to match it.
struct Texture {
  int32_t width = 0, height = 0;
  std::vector<float> rgb;
  std::array<float, 3> lighting{1.0f, 1.0f, 1.0f};
};
// The picture of a file (kept for the last few files and blurs); null when it does not decode or
// passes the pixel limit (logged once per file). blur 0..1 of 5 % of the width, angle in degrees.
std::shared_ptr<const Texture> LoadTexture(const QString& path, float blur, int32_t angle);

// The sky settings of a render, in model units (the sky filter's keys).
struct Settings {
  std::shared_ptr<const Texture> texture;                // none: the sky is left as it is
  int32_t method = 0;                                    // "SkyMaskMethod"
  float opacity = 1.0f;                                  // "SkyOpacity", 0..1
  float shiftHorizon = 0.0f;                             // "SkyShiftHorizon", -1..1 of the photo's height, up
  float scale = 1.0f;                                    // "SkyScale", 0.5..3
  float level = 0.0f;                                    // "SkyLevel", degrees, the sky turned
  bool flip = false;                                     // "SkyFlipHorizontal"
  float warmth = 0.0f, brightness = 0.0f;                // "SkyWarmth", "SkyBrightness", -1..1
  float haze = 0.0f;                                     // "SkyHaze", 0..1
  int32_t fadeEdge = 100;                                // the mask's fade edge, -100..200 (100 neutral)
  int32_t shiftEdge = 0;                                 // the mask's shift edge, -100..100 (positive more sky)
  bool lighting = false;                                 // "SkyLightingEnable"
  int32_t lightingMode = 0;                              // "SkyLightingMode": 0 multiply, 1 screen
  std::array<float, 3> lightingColor{1.0f, 1.0f, 1.0f};  // "SkyLightingColor", display sRGB
  float lightingAmount = 0.0f, lightingEdges = 0.0f, lightingDistance = 0.5f;  // 0..1
  bool reflection = false;                                                     // "SkyReflectionEnable"
  int32_t reflectionMode = 0;     // "SkyReflectionMode": overlay, screen, lighten, darken, multiply, soft, hard light
  float reflectionAmount = 0.0f;  // 0..1
  float reflectionShift = 0.0f;   // -1..1 of the photo's height
  bool active() const { return texture != nullptr && opacity > 0.0f; }
};

// The weight of the sky at a mask value under the fade and shift edge.
float EdgeWeight(float mask, int32_t fadeEdge, int32_t shiftEdge);

// Everything the pass needs besides the rows: the settings, the mask, and the oriented photo's
// size and its map from the sensor frame.
struct Plan {
  Settings settings;
  std::shared_ptr<const Mask> mask;
  double orientedWidth = 0, orientedHeight = 0;
  double fromSensor[6] = {1, 0, 0, 0, 1, 0};  // oriented = (m0 sx + m1 sy + m2, m3 sx + m4 sy + m5)
  bool active() const { return settings.active() && mask && mask->horizon > 0.0f; }
};

// Lays the sky into rows y0..y1 of the output region (linear ProPhoto, three floats a pixel).
void ApplyRows(const Plan& plan, const QVStackGeometry& g, int32_t y0, int32_t y1, float* rows);

}  // namespace stacksky
