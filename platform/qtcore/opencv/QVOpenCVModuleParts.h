// The OpenCV module's own functions, one per call of its table (QVOpenCVCalls.h says what each
// does); only the table leaves the module.
#pragma once

#include "QVOpenCVCalls.h"

void QVOpenCVFillUncovered(void* pixels, size_t rowBytes, int32_t width, int32_t height, int32_t channels,
                           int32_t bytes, const uint8_t* uncovered, int32_t fillSide);
void QVOpenCVInpaint(void* pixels, size_t rowBytes, int32_t width, int32_t height, int32_t channels, int32_t bytes,
                     const uint8_t* uncovered, int32_t method);
// Changes the plane in place; rowBytes may be larger than width.
void QVOpenCVBlurPlane8(uint8_t* plane, size_t rowBytes, int32_t width, int32_t height, double sigma);
void QVOpenCVMorphPlane8(uint8_t* plane, size_t rowBytes, int32_t width, int32_t height, int32_t radius, bool dilate);
// Works in place on packed rows, unlike the 8-bit calls, which take a row stride.
void QVOpenCVBlurPlaneFloat(float* plane, int32_t width, int32_t height, int32_t size, double sigma);
// Any bits other than 16 is taken as 8 bits a channel; target pixels that fall outside the source
// become 0.
void QVOpenCVWarpAffine(const void* source, size_t sourceRowBytes, int32_t sourceWidth, int32_t sourceHeight,
                        int32_t channels, int32_t bits, const double m[6], void* target, size_t targetRowBytes,
                        int32_t targetWidth, int32_t targetHeight);
// Takes three packed floats a pixel and writes the result back over them.
void QVOpenCVLineBlur(float* rgb, int32_t width, int32_t height, int32_t size, int32_t angle);
// The sky map is filled in each run, but the horizon and water are left untouched when fewer than
// a tenth of the columns hold sky.
void QVOpenCVFindSky(const float* rgb, const float* light, int32_t width, int32_t height, int32_t method,
                     float (*colour)(const float* p, float light, float high), QVOpenCVSkyMaps& out);
int QVOpenCVAlign(int32_t count, int32_t reference, int32_t width, int32_t height, int32_t levels, int32_t iterations,
                  double epsilon, const std::function<int(int32_t, float*)>& luminance,
                  std::vector<std::array<double, 16>>& matrices, std::vector<float>& values);
// Marks are 255 to keep and 0 to drop, and both must occur, else 1005; an OpenCV exception gives
// 1003.
int QVOpenCVGrabCutMask(const uint8_t* rgb, int32_t width, int32_t height, const uint8_t* marks, int32_t iterations,
                        uint8_t* mask);
// The shift is counted from (tx, ty), and dx and dy are written only when a match is found.
bool QVOpenCVMatchRing(const float* plane, int32_t width, int32_t height, const float* templ, const float* mask,
                       int32_t tw, int32_t th, int32_t tx, int32_t ty, double minDistance, double maxDistance,
                       int32_t& dx, int32_t& dy);
bool QVOpenCVAlignExposures(int32_t count, int32_t reference, const uint8_t* const* planes, int32_t width,
                            int32_t height, int32_t maxBits, std::vector<std::array<int32_t, 2>>& shifts);
