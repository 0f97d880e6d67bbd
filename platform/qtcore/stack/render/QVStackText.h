// The photo's text areas drawn into its pixels: each shown area's HTML laid out in its box and
// painted over the picture, below to top by stacking number, at the render's scale.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <vector>

#include "QVCoreStackSettingsForTextElement.h"

class QVCoreImage;

namespace stacktext {

// Font sizes are kept inside 1 ... 1000 points; a point is one photo pixel at 100 %.
constexpr double kMinPointSize = 1.0, kMaxPointSize = 1000.0;

// Paints the areas over an image that shows the canvas (canvasAt100 in pixels at 100 %) at
// scale: an area's box is its relative rectangle times the canvas times scale, its text and
// background scaled alike and kept inside the box. Areas not shown, or with an empty box, are
// skipped. The image is a 32-bit one (RGB32, ARGB32 or their premultiplied forms).
// origin: the canvas point at scale that the image's top left pixel shows.
void Paint(QImage& image, QSizeF canvasAt100, double scale, const std::vector<QVCoreStackSettingsForTextElement>& areas,
           QPointF origin = QPointF(0, 0));

// Whether any area would paint something.
bool AnyShown(const std::vector<QVCoreStackSettingsForTextElement>& areas);

// The part of a render (its pixels, inside its bounds) that PaintOver may change: every shown
// area's box at the render's scale and place, rounded out and a pixel wider each way for the
// antialiased edge. Outside it the painted image keeps the render's pixels.
QRect PaintedPart(const QVCoreImage& render, QSizeF canvasAt100,
                  const std::vector<QVCoreStackSettingsForTextElement>& areas);
// Where the areas painted over the same render differ between two lists: the parts of the areas
// that are not the same at the same place in both lists (an area's place sets its order among
// those of one stacking number), of both lists. Outside it the two paintings are the same.
QRect ChangedPart(const QVCoreImage& render, QSizeF canvasAt100,
                  const std::vector<QVCoreStackSettingsForTextElement>& before,
                  const std::vector<QVCoreStackSettingsForTextElement>& after);

// The areas over a render (8 or 16 bits, 3 or 4 channels; its scale and extent say which part of
// the canvas it shows): a new image of the same size, kind, name, place, profile, input and
// generation, one reference for the caller. 0; 1005 for pixels of another kind, or the image
// library's code. The render's rows go in bands of kBandRows, each copied, and the areas that
// cross it laid out and painted into it, on its own, the bands shared out to up to `threads`
// threads (0: the processors): the bands do not depend on the threads, so every count makes the
// same bytes.
constexpr int kBandRows = 128;
int PaintOver(const QVCoreImage& render, QSizeF canvasAt100, const std::vector<QVCoreStackSettingsForTextElement>& areas,
              QVCoreImage*& out, int threads = 0);

}  // namespace stacktext
