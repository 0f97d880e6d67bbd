// The colour bands of a colour, as the magic dropper and the colour panes share them: the
// strength of each hue band, from the colour's chroma and how near its hue lies to the band's.
#include <algorithm>
#include <cmath>

#include "QVEffects.h"
#include "QVLog.h"

namespace {

// The hue (degrees, 0 up to 360) and chroma (0..1) of a colour of fractions 0..1 (clipped).
void HueChroma(const float rgb[3], float& hue, float& chroma) {
  const float r = std::clamp(rgb[0], 0.0f, 1.0f), g = std::clamp(rgb[1], 0.0f, 1.0f), b = std::clamp(rgb[2], 0.0f, 1.0f);
  const float high = std::max({r, g, b}), low = std::min({r, g, b});
  chroma = high - low;
  hue = 0.0f;
  if (chroma <= 0.0f) return;
  if (high == r)
    hue = 60.0f * std::fmod((g - b) / chroma + 6.0f, 6.0f);
  else if (high == g)
    hue = 60.0f * ((b - r) / chroma + 2.0f);
  else
    hue = 60.0f * ((r - g) / chroma + 4.0f);
}

// Each band's strength: the chroma times the coverage times a tent of the hue about the band's
// centre, falling to 0 at the neighbouring bands' centres (centres in increasing order).
int Bands(const float rgb[3], float* components, float coverage, const float* centres, int count) {
  if (!rgb || !components) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  float hue = 0.0f, chroma = 0.0f;
  HueChroma(rgb, hue, chroma);
  const float weight = chroma * std::clamp(coverage, 0.0f, 1.0f);
  for (int i = 0; i < count; ++i) {
    const float centre = centres[i];
    const float before = centres[(i + count - 1) % count], after = centres[(i + 1) % count];
    const float below = std::fmod(centre - before + 360.0f, 360.0f);
    const float above = std::fmod(after - centre + 360.0f, 360.0f);
    // The signed distance from the centre, -180 up to 180.
    float d = std::fmod(hue - centre + 540.0f, 360.0f) - 180.0f;
    const float reach = d < 0.0f ? below : above;
    d = std::fabs(d);
    components[i] = weight > 0.0f && d < reach ? weight * (1.0f - d / reach) : 0.0f;
  }
  return 0;
}

}  // namespace

int QVEffectsGetColorComponents(const float rgb[3], float* components, float coverage) {
  static const float kCentres[6] = {0.0f, 60.0f, 120.0f, 180.0f, 240.0f, 300.0f};
  return Bands(rgb, components, coverage, kCentres, 6);
}

int QVEffectsGetColorComponentsForTuneColors(const float rgb[3], float* components, float coverage) {
  // In hue order; azure, between aqua and blue, is reported last so that the first eight bands
  // are the colour panes' eight targets by their index.
  static const float kCentres[9] = {0.0f, 30.0f, 60.0f, 120.0f, 180.0f, 210.0f, 240.0f, 270.0f, 300.0f};
  static const int kReported[9] = {0, 1, 2, 3, 4, 8, 5, 6, 7};
  if (!components) return Bands(rgb, components, coverage, kCentres, 9);
  float inHueOrder[9] = {};
  const int err = Bands(rgb, inHueOrder, coverage, kCentres, 9);
  for (int i = 0; i < 9; ++i) components[kReported[i]] = inHueOrder[i];
  return err;
}
