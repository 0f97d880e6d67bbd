/* The C vocabulary of image records: colour spaces, storage kinds, read and write flags,
   blit and resize modes, native-tile flags, conversion descriptors and cache messages. */
#ifndef QVCORE_QVIMAGERECORDTYPES_H
#define QVCORE_QVIMAGERECORDTYPES_H

#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

/* Colour space of an image's planes. */
typedef int32_t QVColorSpaceType;
enum { kQVColorSpaceUnset = 0, kQVColorSpaceGray = 1, kQVColorSpaceRGB = 2, kQVColorSpaceCMYK = 3 };

/* Where an image keeps its pixels. A paged image read from a stream carries 0. A row sink keeps
   none: it hands its rows on as they are written (QVImageCreateRowSink). */
typedef int32_t QVImageDataSourceType;
enum {
  kQVImageDataSourceUnset = 0,
  kQVImageDataSourceMemory = 1,
  kQVImageDataSourceTiled = 2,
  kQVImageDataSourceSolidFill = 3,
  kQVImageDataSourceRowSink = 4
};

/* Sample conversions of rectangle reads and writes. For 16-bit samples the first matching
   bit decides: 0x01 v * 0xFFFF >> 15 (0..0x8000 to 0..0xFFFF, capped at 0xFFFF),
   0x02 (v * 0x8000 + 0x8000) >> 16, 0x04 and 0x08 byte swap. 0x10 (reads) and 0x20
   (writes): the caller's buffer holds 8-bit samples (the high byte; widened by x 257);
   16-bit images only. 0x40 (writes): the alpha plane is set to full scale after each
   pixel; RGB images with transparency only. */
typedef uint32_t QVImageIOFlags;
enum {
  kQVImageIO8000toFFFF = 0x01,
  kQVImageIOFFFFto8000 = 0x02,
  kQVImageIOByteSwap = 0x04,
  kQVImageIOByteSwap2 = 0x08,
  kQVImageIORead8Bit = 0x10,
  kQVImageIOWrite8Bit = 0x20,
  kQVImageIOSetAlphaOpaque = 0x40
};

/* Resampling of blits between rectangles of different sizes. Mode 4 is served by the
   in-memory and paged images' own resampling only. */
typedef int32_t QVBlitMode;
enum {
  kQVBlitModeBilinear = 0,
  kQVBlitModeNearest = 1,
  kQVBlitModeBilinear2 = 2,
  kQVBlitModeAffine = 3,
  kQVBlitModeResampler4 = 4
};

/* What Resize does with the content. */
typedef int32_t QVResizeMode;
enum { kQVResizeKeep = 0, kQVResizeCenter = 1, kQVResizeDrop = 2 };

/* Flags of GetNativeTile: 0x01 hands the tile out without giving it storage or loading it. */
typedef uint32_t QVImageNativeTileFlags;
enum { kQVImageNativeTileNoLoad = 0x01 };

/* Entry kinds of the paged image's stream form. */
typedef int32_t QVImageCompression;
enum { kQVImageCompressionRaw = 0, kQVImageCompressionUniform = 1, kQVImageCompressionZlib = 2 };

/* A caller's buffer for reads and writes with conversion. 16 bits of kind 2 are half floats. */
enum { kQVImageSampleKindFloat = 2 };
typedef struct _QVImageConvertDesc {
  int32_t sampleBits;
  int32_t sampleKind;
  int32_t channels;   /* samples per pixel of the buffer */
  int64_t rowBytes;   /* bytes from one row of the buffer to the next */
  int64_t reserved;   /* not read by the images */
  int64_t pixelBytes; /* bytes from one pixel of the buffer to the next */
} _QVImageConvertDesc;

/* Messages of the tile cache to its listeners. */
enum { kQVImageMsgTilePurged = 0, kQVImageMsgTileFreed = 1 };
typedef struct _QVImageMsg {
  int32_t kind;
  struct __QVImage* image;
  struct __QVTile* tile;
  void* refCon; /* the listener's own value, set before each call */
} _QVImageMsg;
typedef void (*QVImageMsgCallback)(_QVImageMsg* message);

QV_EXTERN_C_END

#endif
