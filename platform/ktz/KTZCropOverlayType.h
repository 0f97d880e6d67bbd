// The composition guides a crop overlay draws over the crop rectangle, by code: the O key cycles
// them in this order and the crop bar's list shows them by position.
#pragma once

enum KTZCropOverlayType : int {
  kKTZCropOverlayThirds = 0,
  kKTZCropOverlayGrid = 1,
  kKTZCropOverlayDiagonal = 2,
  kKTZCropOverlayTriangle = 3,
  kKTZCropOverlayGoldenRatio = 4,
  kKTZCropOverlayGoldenSpiral = 5,
  kKTZCropOverlayNone = 6,
  kKTZCropOverlayCount = 7,
};
