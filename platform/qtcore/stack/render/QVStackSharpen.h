// The effects' sharpening stage, one of three kinds, changing luminance alone:
//   Y = 0.2126 r + 0.7152 g + 0.0722 b (linear); B the local mean of Y by box passes in fixed
//   point (values held to 0..64), so the bytes never depend on where a band starts;
//   high pass: B one pass of radius R; Y' = Y + 1.5 a (Y - B);
//   unsharp mask: B three passes of radius r = max(1, round(R)); d = Y - B, 0 where |d| is below
//     the threshold t; Y' = Y + 3 a d;
//   progressive: fine and medium details d1, d3 (three passes of radius 1 and 3);
//     d = e d1 + (1 - e) d3 for the detail e; weighted min(1, (|d| / t)^2) below the threshold t
//     (its smoothing), so flat areas and noise stay; Y' = Y + 2 a w d.
//   The change is laid on each channel alike (out = c + p (Y' - Y)), p the protection: towards 0
//   below the darks' level and above 255 less the lights' level (levels of Y display-encoded,
//   1/2.2), and by the skin amount where the colour is a skin tone (red over green over blue,
//   green a fifth to four fifths of the way from blue to red).
#pragma once

#include <cstdint>

#include "QVStackBoxBlur.h"

struct QVStackSharpenPlan {
  enum Kind : int32_t { kHighPass = 0, kProgressive = 1, kUnsharpMask = 2 };
  int32_t kind = kHighPass;
  float amount = 0;             // 0..1
  int32_t radius = 0;           // high pass, unsharp mask: output pixels
  float detail = 0;             // progressive: 0..1
  float threshold = 0;          // unsharp mask, progressive: in Y
  float darks = 0, lights = 0;  // protected levels, 0..64 of 255
  float skin = 0;               // 0..1
  bool active() const { return amount > 0 && (kind == kProgressive || radius > 0); }
  // Rows of input a band needs on each side.
  int32_t halo() const;
};

namespace stacksharpen {

using Scratch = stackboxblur::Scratch;

// rows holds the rows [first, last) of an image `width` pixels wide (three floats a pixel,
// packed); changes them in place. Rows [first + halo, last - halo) (or to the image's edge) come
// out as a render of the whole image gives them. scratch: the working values, or null.
void ApplySharpen(const QVStackSharpenPlan& plan, int32_t width, int32_t first, int32_t last, float* rows,
                  Scratch* scratch = nullptr);

}  // namespace stacksharpen
