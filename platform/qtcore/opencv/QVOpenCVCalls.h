// The calls of the OpenCV module, loaded at its first use so that a start of the program does not
// map OpenCV and its two dozen libraries: plain pixel buffers in, plain results out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The sky found in a picture (what stacksky::Mask is filled from).
struct QVOpenCVSkyMaps {
  std::vector<float> sky;    // width x height
  std::vector<float> water;  // width x height, empty when hardly any sky was found
  float horizon = 0.0f;      // a share of the height, 0 when hardly any sky was found
};

struct QVOpenCVCalls {
  // The uncovered pixels (uncovered[y * width + x] != 0) of an interleaved picture of 1 to 4
  // channels of `bytes` 1, 2 or 4 (float) filled from the covered ones by Telea's inpainting, on
  // the picture or reduced to at most fillSide pixels a side; an alpha channel made opaque there.
  void (*fillUncovered)(void* pixels, size_t rowBytes, int32_t width, int32_t height, int32_t channels, int32_t bytes,
                        const uint8_t* uncovered, int32_t fillSide);
  // A Gaussian blur of one 8-bit plane in place (its kernel from sigma).
  void (*blurPlane8)(uint8_t* plane, size_t rowBytes, int32_t width, int32_t height, double sigma);
  // A Gaussian blur of one float plane in place, a kernel of `size` pixels a side.
  void (*blurPlaneFloat)(float* plane, int32_t width, int32_t height, int32_t size, double sigma);
  // A picture of 1 or 4 channels of 8 or 16 bits under the 2 x 3 map m (bilinear, outside 0).
  void (*warpAffine)(const void* source, size_t sourceRowBytes, int32_t sourceWidth, int32_t sourceHeight,
                     int32_t channels, int32_t bits, const double m[6], void* target, size_t targetRowBytes,
                     int32_t targetWidth, int32_t targetHeight);
  // Three-float pixels blurred along a line of `size` (odd) pixels at the angle in degrees.
  void (*lineBlur)(float* rgb, int32_t width, int32_t height, int32_t size, int32_t angle);
  // The sky of a picture from its brightness (light, 0..1.5 perceptually spaced) and its three
  // floats a pixel; colour(p, light, high) is the likelihood of sky by colour and height alone.
  void (*findSky)(const float* rgb, const float* light, int32_t width, int32_t height, int32_t method,
                  float (*colour)(const float* p, float light, float high), QVOpenCVSkyMaps& out);
  // Images of width x height aligned to the reference: luminance(i, plane) writes image i's
  // luminance (floats 0-1, rows of width); for each image the 4 x 4 matrix (rows first) of its
  // positions onto the reference's and 1 - the correlation reached. 0 or the luminance's code.
  int (*align)(int32_t count, int32_t reference, int32_t width, int32_t height, int32_t levels, int32_t iterations,
               double epsilon, const std::function<int(int32_t, float*)>& luminance,
               std::vector<std::array<double, 16>>& matrices, std::vector<float>& values);
  // One 8-bit plane eroded (dilate false) or dilated in place by a disc of the radius (pixels).
  void (*morphPlane8)(uint8_t* plane, size_t rowBytes, int32_t width, int32_t height, int32_t radius, bool dilate);
  // The mask (255 in, 0 out) of a picture (three 8-bit samples a pixel, rows of width) refined
  // from marks (255 keep, 0 drop, anything else unknown) by a graph cut over the picture's
  // colours (a classical method, no learned model), in the given iterations; a picture of 200,000
  // pixels or more is cut at half size, then again at full size in a band about that cut's edge.
  // 0; 1005 for a picture under 8 x 8 or without both kinds of mark; 1003 when OpenCV fails.
  int (*grabCutMask)(const uint8_t* rgb, int32_t width, int32_t height, const uint8_t* marks, int32_t iterations,
                     uint8_t* mask);
  // Where a template (tw x th floats, weighted by mask: 0 leaves a pixel out) matches a plane
  // (floats, rows of width) best by squared difference, over the places whose offset from the
  // template's own place (tx, ty: its top left in the plane) is minDistance to maxDistance long;
  // the offset in dx, dy. False when no such place fits in the plane or OpenCV fails.
  bool (*matchRing)(const float* plane, int32_t width, int32_t height, const float* templ, const float* mask,
                    int32_t tw, int32_t th, int32_t tx, int32_t ty, double minDistance, double maxDistance,
                    int32_t& dx, int32_t& dy);
  // The uncovered pixels of a picture as fillUncovered takes it filled from the covered ones at
  // full size, by the Navier-Stokes inpainting (method 0) or Telea's (1, and any other).
  void (*inpaint)(void* pixels, size_t rowBytes, int32_t width, int32_t height, int32_t channels, int32_t bytes,
                  const uint8_t* uncovered, int32_t method);
  // Shifts of differently exposed pictures onto the reference's, found from their median-threshold
  // bitmaps (independent of the exposure): planes[i] is picture i's 8-bit brightness (rows of
  // width), shifts[i] where its content lies relative to the reference's (whole pixels, at most
  // 2^maxBits - 1 either way; the reference's own (0, 0)). False for a bad argument or when OpenCV fails.
  bool (*alignExposures)(int32_t count, int32_t reference, const uint8_t* const* planes, int32_t width,
                         int32_t height, int32_t maxBits, std::vector<std::array<int32_t, 2>>& shifts);
};

// The module's one exported symbol.
extern "C" const QVOpenCVCalls* zelk_opencv_calls();
