// The stored form of a mask's grey pixels: a PNG, halved until it fits a byte budget when
// written, its size checked before it is decoded when read back from a settings form.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QByteArray>
#include <QImage>

namespace QVStackMaskPng {

// The grey pixels as a PNG no larger than maxBytes (halved as often as needed, never below
// 16 pixels a side); empty when it cannot be written.
QByteArray encode(QImage grey, qsizetype maxBytes);
// A stored PNG (CFData of at most 2 x maxBytes) read back as Grayscale8; null for anything else,
// a picture wider or taller than maxSide included.
QImage decode(CFTypeRef form, int maxSide, qsizetype maxBytes);

}  // namespace QVStackMaskPng
