// BlurHash: a picture's compact text form (a few colour components of its cosine transform in
// a base-83 text) and the blurred picture made back from such a text, after the published
// BlurHash description (sRGB linearised, quantised as it says).
#pragma once

#include <QColorSpace>
#include <QImage>
#include <QString>

namespace QVQtImageUtils {

// The hash of image (its colours in profile; an invalid profile: sRGB) with xComponents by
// yComponents components (each 1 to 9): 0 with the text in *outHash (1 + 1 + 4 + 2 per component
// after the first), 1005 for a count outside 1-9, an empty image or a null out-parameter.
int createBlurHash(const QImage& image, const QColorSpace& profile, int xComponents, int yComponents,
                   QString* outHash);
// The picture of hash at width by height (sRGB, 32-bit RGB); a null image for a text that is
// not a hash or a size outside 1 to 4096.
QImage createBlurHashImage(const QString& hash, int width, int height);

}  // namespace QVQtImageUtils
