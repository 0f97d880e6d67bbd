// The publish request's size codes and the pixel sizes they send.
#include "BRPublishParams.h"

#include <algorithm>

int BRPublishParams::longSide(int photoSize) {
  switch (photoSize) {
    case kMedium: return 2000;
    case kLarge: return 4000;
    default: return 0;
  }
}

QSize BRPublishParams::fittedSize(const QSize& original, int photoSize) {
  if (original.width() <= 0 || original.height() <= 0) return {};
  const int target = longSide(photoSize);
  const int longest = std::max(original.width(), original.height());
  if (target <= 0 || longest <= target) return original;
  // In 64 bits: a 50 MP photo's side times the target stays far below the limit.
  const auto scaled = [&](int side) {
    return static_cast<int>(std::max<qint64>(1, static_cast<qint64>(side) * target / longest));
  };
  return original.width() >= original.height() ? QSize(target, scaled(original.height()))
                                               : QSize(scaled(original.width()), target);
}
