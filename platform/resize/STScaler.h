/* The scaler calls of the resize engine: a scaling run opened with a control record, started with
   the whole source and destination sizes, fed source pieces and ended. Our own enlarger serves it. */
#ifndef ZELKRESIZE_STSCALER_H
#define ZELKRESIZE_STSCALER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Pixel layouts: 0x2100 + a format code for interleaved pixels, 0x1100 + the code for one channel. */
enum {
  kSTLayoutInterleaved = 0x2100,
  kSTLayoutPlanar = 0x1100,
  kSTFormatRGB8 = 0x00,
  kSTFormatRGBA8 = 0x02,
  kSTFormatRGBX8 = 0x04, /* RGB with the alpha flag: the fourth byte is kept */
  kSTFormatGrey8 = 0x0e,
  kSTFormatCMYK8 = 0x10,
  kSTFormatLab8 = 0x12,
  kSTFormatRGB16 = 0x13,
  kSTFormatCMYK16 = 0x14,
  kSTFormatGrey16 = 0x15,
  kSTFormatLab16 = 0x16,
  kSTFormatRGBA16 = 0x17
};

/* A piece of an image: x, y, width, height from its origin. */
typedef struct STPiece {
  int32_t x, y, width, height;
} STPiece;

/* Whether a run should stop: non-zero stops it with 1007 before the next tile. */
typedef int (*STCancelProc)(void* context);

typedef struct STScaleControlStruct {
  uint8_t fromFilter;  /* 1 from the resize filter, 0 from the tile bridge */
  int32_t biasY;       /* texture: the back-projection's strength, 3 the default (0 none, 6 double) */
  int32_t threshold;   /* edge threshold in levels of 255: corrections across larger steps are damped */
  int32_t smoothness;  /* 0 to 100: a final smoothing of the enlarged image */
  int32_t level;       /* 0 to 2: one, two or three rounds of back-projection beyond the first */
  int32_t threads;     /* worker threads, 0 for one per processor; the result never depends on it */
  STCancelProc cancel; /* may be null */
  void* cancelContext;
} STScaleControlStruct;

typedef struct STStartScaleRecord {
  int64_t size; /* 144 */
  int32_t sourceWidth, sourceHeight;
  int32_t destinationWidth, destinationHeight;
  int32_t layout;                        /* kSTLayoutInterleaved + a format */
  int32_t alphaFlag;                     /* 1: the last channel is alpha */
  int32_t flag16;                        /* 16 for 16-bit samples, else 0 */
  int32_t one;                           /* 1 */
  STPiece firstSource, firstDestination; /* written by STStartScale */
  uint8_t bridgeFlag;
} STStartScaleRecord;

typedef struct STScaleImageRecord {
  int32_t size;        /* 80 */
  const void** source; /* two base pointers, the second null */
  int32_t* sourceRowBytes;
  void** destination; /* two base pointers, the second null */
  int32_t* destinationRowBytes;
  int32_t two;                         /* 2 */
  int32_t percentDone;                 /* written by STScaleImage */
  STPiece nextSource, nextDestination; /* written by STScaleImage; empty at the end */
} STScaleImageRecord;

typedef struct STScaler* STScalerRef;

/* The defaults: biasY 3, threshold 25, smoothness 0, level 2, every processor. 0. */
int STGetDefaultScaleControlStruct(STScaleControlStruct* control);
/* A scaler for the control record (copied): 0; 1005 for a null argument. */
int STOpenScaler(const STScaleControlStruct* control, STScalerRef* outScaler);
/* Starts a run over the whole sizes and writes the first pieces (the whole source and destination):
   0; 1005 for sizes not above 0; 1004 for a layout the scaler does not take (grey, CMYK, Lab,
   one channel). */
int STStartScale(STScalerRef scaler, STStartScaleRecord* start);
/* Scales the started run's whole source into the destination buffer: 0; 1007 when cancelled
   (the destination is then partly written); 1005 for a record that does not fit the run. */
int STScaleImage(STScalerRef scaler, STScaleImageRecord* scale);
/* Ends the run: 0. */
int STEndScale(STScalerRef scaler);
/* Frees the scaler (null is fine). */
void STCloseScaler(STScalerRef scaler);

#ifdef __cplusplus
}
#endif

#endif
