// Focus peaking of a picture: the pixels whose luminance edge (Sobel magnitude) is above a fixed
// threshold shown green, the rest transparent.
#pragma once

#include <QImage>

class QVCoreFilterFocusPeaking {
 public:
  static constexpr QRgb kMark = 0xff00ff00u;
  // The Sobel magnitude, on luminance of 0..255, above which a pixel is in focus.
  static constexpr int kThreshold = 160;

  // The mask of a picture, premultiplied ARGB of its size (the border pixels never marked); a
  // null picture gives a null mask.
  static QImage compute(const QImage& picture);
};
