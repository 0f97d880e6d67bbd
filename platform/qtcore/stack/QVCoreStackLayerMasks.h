// The pixel work of layer masks: a mask that shows the whole layer, a mask turned the other way,
// a mask made from a render's luminosity or from the sky found in it, and a mask fitted to another
// layer's size.
#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

class QVCoreImage;
struct QVCoreStackCropInfo;

class QVCoreStackLayerMasks {
 public:
  // 8-bit grey at 255 over size (null for an empty size).
  static QImage revealAll(const QSize& size);
  // 255 - v for every sample; a null mask gives a null mask.
  static QImage inverted(const QImage& mask);
  // The render's luminosity (0.2126 R + 0.7152 G + 0.0722 B of its samples, 8 or 16 bits) as
  // 8-bit grey fitted over size; null when the render cannot be read.
  static QImage luminosity(const QVCoreImage* render, const QSize& size);
  // The sky found in an 8-bit render (its samples taken back to light by a 2.2 power, then
  // searched as the develop render's sky replacement searches) as 8-bit grey, 255 over the sky,
  // fitted over size; null when the render cannot be read or shows no sky.
  static QImage sky(const QVCoreImage* render, const QSize& size);
  // An 8-bit render's samples taken back to light by a 2.2 power: three floats a pixel, rows top
  // down; false (nothing filled) when the render cannot be read.
  // An 8-bit render's colours as Format_RGB32 at its own size (the smart brush's guide); null when
  // the render cannot be read.
  static QImage colours(const QVCoreImage* render);
  static bool linearRGB(const QVCoreImage* render, std::vector<float>& rgb, int32_t& width, int32_t& height);
  // A mask over the frame a stack renders (the crop's, of any resolution) as a mask of size over
  // the photo as oriented (photo: its size at 100 %): each pixel from the frame's pixel where the
  // crop shows that place of the photo (the nearest edge where it shows none). An RGB32 frame
  // gives an RGB32 picture, any other an 8-bit grey mask. Null for a null mask or an empty size.
  static QImage ofRenderFrame(const QImage& frame, const QSize& photo, const QSize& size,
                              const QVCoreStackCropInfo& crop);
  // The mean of the mask's samples (0-255); 0 for a null mask.
  static double mean(const QImage& mask);
  // The mask scaled to size (itself when it has that size already).
  static QImage fitted(const QImage& mask, const QSize& size);
};
