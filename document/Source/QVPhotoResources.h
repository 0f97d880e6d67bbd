// The layered photo document's own image resources: the data of each read from a stream
// bounded to its block, and each whole block written.
#pragma once

#include <cstdint>

#include "QVGeometry.h"
#include "QVStream.h"

// Readers: the stream stands at the block's data, size bytes long; a block shorter than its
// value gives 1006.
// 26992, 26994, 26997: u16.
int QVPhotoReadResourceFlag(QVStreamRef data, uint32_t size, uint16_t* outValue);
// 26995: u32 camera orientation.
int QVPhotoReadResourceOrientation(QVStreamRef data, uint32_t size, uint32_t* outOrientation);
// 26993: u16 version (not checked), then x, y, width, height.
int QVPhotoReadResourceOrigRect(QVStreamRef data, uint32_t size, _QVRect* outRect);

// Writers of the whole blocks.
int QVPhotoWriteResourceFlag(QVStreamRef stream, uint16_t id, uint16_t value);
int QVPhotoWriteResourceOrientation(QVStreamRef stream, uint32_t orientation);
int QVPhotoWriteResourceOrigRect(QVStreamRef stream, _QVRect rect);
