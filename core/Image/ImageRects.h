// Rectangle arithmetic of the image records in 64 bits, so that no edge overflows.
#pragma once

#include <algorithm>
#include <cstdint>

#include "QVCoreTypes.h"

inline bool RectIsEmpty(const _QVRect& r) { return r.width <= 0 || r.height <= 0; }

// The common part of a and b; (0, 0, 0, 0) when they do not meet or either is empty.
inline _QVRect ClipRect(const _QVRect& a, const _QVRect& b) {
  if (RectIsEmpty(a) || RectIsEmpty(b)) return {0, 0, 0, 0};
  const int64_t left = std::max<int64_t>(a.x, b.x);
  const int64_t top = std::max<int64_t>(a.y, b.y);
  const int64_t right = std::min<int64_t>(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
  const int64_t bottom = std::min<int64_t>(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
  if (right <= left || bottom <= top) return {0, 0, 0, 0};
  return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
          static_cast<int32_t>(bottom - top)};
}

inline bool RectEquals(const _QVRect& a, const _QVRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// True when inner is not empty and lies wholly inside outer.
inline bool RectInside(const _QVRect& inner, const _QVRect& outer) {
  if (RectIsEmpty(inner)) return false;
  return inner.x >= outer.x && inner.y >= outer.y && int64_t{inner.x} + inner.width <= int64_t{outer.x} + outer.width &&
         int64_t{inner.y} + inner.height <= int64_t{outer.y} + outer.height;
}
