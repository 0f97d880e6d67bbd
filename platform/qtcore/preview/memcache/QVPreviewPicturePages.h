// A cached preview's pixels in pages of their own: given back to the system when its last copy
// goes, instead of leaving a hole in malloc's heaps that the process keeps.
#pragma once

#include <QImage>

#include <functional>

namespace QVPreviewPicturePages {

// A copy of picture over pages mapped for it alone (same size, format, colour space and
// density); the picture itself when it is null, smaller than 256 KiB, or the system gives no
// pages.
QImage own(const QImage& picture);

// Test seam: run in each copy own makes, before its pixels are copied (empty: none).
void setCopyHookForTesting(std::function<void()> hook);

}  // namespace QVPreviewPicturePages
