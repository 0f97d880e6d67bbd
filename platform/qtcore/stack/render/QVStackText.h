// The photo's text areas drawn into its pixels: each shown area's HTML laid out in its box and
// painted over the picture, below to top by stacking number, at the render's scale.
#pragma once

#include <QImage>
#include <QSizeF>
#include <vector>

#include "QVCoreStackSettingsForTextElement.h"

namespace stacktext {

// Font sizes are kept inside 1 ... 1000 points; a point is one photo pixel at 100 %.
constexpr double kMinPointSize = 1.0, kMaxPointSize = 1000.0;

// Paints the areas over an image that shows the canvas (canvasAt100 in pixels at 100 %) at
// scale: an area's box is its relative rectangle times the canvas times scale, its text and
// background scaled alike and kept inside the box. Areas not shown, or with an empty box, are
// skipped. The image is a 32-bit one (RGB32, ARGB32 or their premultiplied forms).
void Paint(QImage& image, QSizeF canvasAt100, double scale, const std::vector<QVCoreStackSettingsForTextElement>& areas);

}  // namespace stacktext
