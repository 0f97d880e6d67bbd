// The developer's harness of the resize stack: the rule that extends a row past its ends by
// mirroring, random single-edge resizes and the hand-over of resize settings between orientations.
#pragma once

#include <cstdint>
#include <vector>

#include "QVCoreTypes.h"

class GDStackTester {
 public:
  // Does nothing: nothing in the program runs the harness.
  void test() {}

  // Fills destination columns [dstFirst, dstEnd) of dst from the valid source columns
  // [srcFirst, srcEnd) of src (row pointers address column 0, so columns left of 0 lie before
  // them): the shared span copied, and past it mirrored about its first and last pixels without
  // repeating them (a b c d goes on as c b a b c d c b a …). Pixels of `bytes` bytes. A shared
  // span under two pixels, or none, writes only what it shares.
  static void wrapRow(const uint8_t* src, int32_t srcFirst, int32_t srcEnd, uint8_t* dst, int32_t dstFirst,
                      int32_t dstEnd, int32_t bytes);
  // The values of destination columns [first, end) after wrapRow over the four-pixel row of
  // 32-bit values 5, 9, 13, 17 (columns 0 to 3).
  static std::vector<uint32_t> wrapCase(int32_t first, int32_t end);

  // Resizes a one-layer document of the rectangle to `size` of the single-edge type in the unit
  // at the resolution (pixels per inch for inches, else per centimetre): 0 or the first failing
  // step's code (logged unless 1007); the output rectangle in outBounds.
  static int testSingleEdgePhysicalResize(_QVRect rect, int32_t type, double size, float resolution, int32_t units,
                                          _QVRect* outBounds = nullptr);
  // 500 such resizes of drawn types, sizes, units and resolutions (a fixed seed): how many
  // succeeded.
  static int testSingleEdgePhysicalResizes();
  // Settings made on a portrait document (1000 x 1500 at 300 ppi, 8 in wide) taken over by a
  // landscape one (1500 x 1000): 0 or the failing step's code; the landscape's output in outBounds.
  static int testAutoRotate(_QVRect* outBounds = nullptr);
};
