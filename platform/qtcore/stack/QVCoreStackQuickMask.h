// The quick mask's arithmetic, by classical means (no learned model is used or downloaded): the
// mask made from rough keep and drop marks over a picture by a graph cut of its colours, and that
// mask made the target's mask pixels over the photo, its edge softened when asked.
#pragma once

#include <QImage>
#include <QRect>
#include <QSizeF>

#include <cstdint>

class PCStackCtrlr;

class QVCoreStackQuickMask {
 public:
  // The marks' samples: keep, drop, neither.
  static constexpr uint8_t kKeep = 255, kDrop = 0, kUnmarked = 128;
  // A picture with a side under this many pixels is too small for the cut to tell anything.
  static constexpr int32_t kSmallestRefined = 8;
  // The graph cut's iterations.
  static constexpr int32_t kIterations = 5;

  // The pixels a pass is given at a factor of 1; the tools work at half of it (a million).
  static constexpr double kPassBudget = 2.0e6;
  // The tools' factor.
  static constexpr double kPassFactor = 0.5;

  // The scale a pass works a rectangle of the picture at: never above 1, and small enough that
  // the scaled rectangle holds at most factor x kPassBudget pixels. 0 for an empty rectangle or a
  // factor that is not positive.
  static double calcScale(QSizeF rect, double factor);
  // One kind of the marks (kKeep or kDrop) inside a rectangle of them as a brush image at the
  // scale: Grayscale8, 255 where that kind is marked, 0 elsewhere, the rectangle's size times the
  // scale (at least a pixel a side; a mark counts where it covers any of a pixel). Null for marks
  // or a rectangle that is empty, a rectangle off the marks, a scale not in (0, 1] or another kind.
  static QImage createBrushImage(const QImage& marks, uint8_t kind, double scale, QRect rect);
  // The marks of a pass (kKeep, kDrop, kUnmarked) from its keep and drop brush images of one
  // size: drop wins where both are marked. Null when their sizes differ.
  static QImage marksOfBrushImages(const QImage& keep, const QImage& drop);

  // Whether a picture of the size is refined (else its keep marks are the mask).
  static bool refines(int32_t width, int32_t height) {
    return width >= kSmallestRefined && height >= kSmallestRefined;
  }
  // The mask (255 in, 0 out; width x height) of a picture (three 8-bit samples a pixel) from its
  // marks (width x height): the keep marks as they are for a picture too small to refine, else
  // the graph cut's. 0; 1026 without the OpenCV module; the cut's code (1005 without both kinds
  // of mark). Any thread.
  static int createMaskPixels(const uint8_t* rgb, int32_t width, int32_t height, const uint8_t* marks,
                              uint8_t* outMask);
  // The mask (over the frame the stack renders, any size) as mask pixels over the stack's photo at
  // the size its mask group keeps, the cut's hard edge softened over about a pixel and a half of
  // the picture when refineEdge. Null without a stack or a mask.
  static QImage createRefinedMask(const QImage& mask, PCStackCtrlr* stack, bool refineEdge);
};
