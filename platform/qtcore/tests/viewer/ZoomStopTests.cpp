// The zoom stops: the magnification of each stop code, and the next stop in and out from every
// stop and from between two, capped by the caller.
#include <gtest/gtest.h>

#include "QVCoreViewZoomStopMgr.h"

namespace {

// Checks the shared zoom stop manager with tables of expected values: the magnification of a stop
// code, the steps in and out along the stop list, and the steps in under a cap. Stop codes are
// packed from four characters with the first in the highest byte, so "z100" becomes 0x7A313030.
constexpr uint32_t Code(const char (&c)[5]) {
  return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 | uint8_t(c[3]);
}

TEST(ZoomStops, EachStopCodeAsksForItsMagnification) {
  const struct {
    uint32_t code;
    float magnification;
  } cases[] = {{Code("zFit"), 0.0f},
               {Code("zAct"), 1.0f},
               {Code("z100"), 1.0f},
               {Code("z50p"), 0.5f},
               {Code("z25p"), 0.25f},
               {Code("zOth"), 0.0f},
               {0, 0.0f}};
  // The codes zFit, zOth and 0 must all give 0, which cannot be mistaken for a stop because the
  // smallest stop is 0.0625.
  for (const auto& c : cases)
    EXPECT_EQ(QVCoreViewZoomStopMgr::sharedInstance()->magForStop(c.code), c.magnification) << std::hex << c.code;
}

TEST(ZoomStops, InAndOutFromEveryStopAndBetweenTwo) {
  const QVCoreViewZoomStopMgr* stops = QVCoreViewZoomStopMgr::sharedInstance();
  const std::vector<float> all{0.0625f, 0.0833f, 0.125f, 0.1667f, 0.25f, 0.3333f, 0.5f, 0.6667f, 1, 2, 3, 4};
  // An ASSERT, because the loop below takes its expected neighbours from this list and would mean
  // nothing if the lists differed.
  ASSERT_EQ(stops->stops(), all);
  for (size_t i = 0; i < all.size(); ++i) {
    // At either end the expected step stays put: in from 4 gives 4, out from 0.0625 gives 0.0625.
    const float in = i + 1 < all.size() ? all[i + 1] : 4.0f;
    const float out = i > 0 ? all[i - 1] : all.front();
    EXPECT_FLOAT_EQ(stops->nextZoomInMag(all[i]), in) << all[i];
    EXPECT_FLOAT_EQ(stops->nextZoomOutMag(all[i]), out) << all[i];
    if (i + 1 < all.size()) {
      // The midpoint of 0.25 and 0.3333 is about 0.2917; in must land on 0.3333 and out on 0.25,
      // with neither stop skipped.
      const float between = (all[i] + all[i + 1]) / 2;
      EXPECT_FLOAT_EQ(stops->nextZoomInMag(between), all[i + 1]) << between;
      EXPECT_FLOAT_EQ(stops->nextZoomOutMag(between), all[i]) << between;
    }
  }
  // Beyond the ends, and a fit of 37 % between two stops.
  EXPECT_FLOAT_EQ(stops->nextZoomInMag(0.01f), 0.0625f);
  // Below the smallest stop even zooming out goes up to that stop.
  EXPECT_FLOAT_EQ(stops->nextZoomOutMag(0.01f), 0.0625f);
  EXPECT_FLOAT_EQ(stops->nextZoomInMag(0.37f), 0.5f);
  EXPECT_FLOAT_EQ(stops->nextZoomOutMag(0.37f), 0.3333f);
}

TEST(ZoomStops, TheCallersCapStopsZoomingIn) {
  const QVCoreViewZoomStopMgr* stops = QVCoreViewZoomStopMgr::sharedInstance();
  const struct {
    // The cap also pulls a larger start down: from 2 with cap 1 the answer is 1, while 0.5 with
    // cap 1 still takes its normal step to 0.6667.
    float from, cap, next;
  } cases[] = {{0.6667f, 1, 1}, {1, 1, 1}, {2, 1, 1}, {0.5f, 1, 0.6667f}, {1, 4, 2}, {3, 4, 4}, {4, 4, 4}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(stops->nextZoomInMag(c.from, c.cap), c.next) << c.from << " cap " << c.cap;
}

}  // namespace
