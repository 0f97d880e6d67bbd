// Texture switches.
#include "QVCoreTexture.h"

std::atomic<bool> QVCoreTexture::sExtractRGB16FAsRGBA{false};
