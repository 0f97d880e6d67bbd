// The check every image record makes on its size before it takes storage: the pixel count
// against the process-wide bound set through QVImageSetPixelLimit.
#pragma once

#include <cstdint>

// 0 when width x height stays within the bound; otherwise 1002, logged.
int ImageCheckPixelLimit(int64_t width, int64_t height);
