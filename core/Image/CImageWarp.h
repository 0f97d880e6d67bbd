// The affine warp behind the exported transform functions: the copy path for whole-pixel
// translations and the sampling of the source through the inverse transform.
#pragma once

#include "QVImage.h"

// Logs a warp failure under the warp's source name (1007 is never logged).
void CImageWarpLog(int code, int line);
#define QV_WARP_LOG(code) CImageWarpLog((code), __LINE__)

// Fills destRect of destination (method 1 nearest, 2 bilinear, 3 bicubic; the caller has
// checked it). May throw an int result code or std::bad_alloc.
int CImageWarpTransform(QVImageRef source, QVImageRef destination, const _QVRect& destRect,
                        const QVAffineTransform& transform, const float* edges, int32_t method);

// Copies srcRect of source into dstRect of destination (same size, depth and channels); the
// part of dstRect outside the destination is dropped with the matching part of srcRect.
int CImageWarpCopy(QVImageRef source, QVImageRef destination, const _QVRect& srcRect, const _QVRect& dstRect);
