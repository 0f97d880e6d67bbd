// The scaled pixel rectangle of a scene.
#include "YBScene.h"

#include <cmath>

_QVRect YBScene::pixelRect() const {
  auto px = [](double v) { return int32_t(std::round(v)); };  // half away from zero
  const int32_t left = px(x * scaleX), top = px(y * scaleY);
  return {left, top, px((x + width) * scaleX) - left, px((y + height) * scaleY) - top};
}
