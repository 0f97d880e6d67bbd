/* The JPEG codec's bridge to libjpeg (6.2 interface, bound at run time): every library call
   sequence runs under setjmp here, so a library error comes back as its message code. */
#ifndef QVDOC_JPEG_GLUE_H
#define QVDOC_JPEG_GLUE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The library functions the bridge calls, in binding order. */
#define JPEG_GLUE_FUNCTIONS(X)   \
  X(jpeg_std_error)              \
  X(jpeg_CreateDecompress)       \
  X(jpeg_CreateCompress)         \
  X(jpeg_destroy_decompress)     \
  X(jpeg_destroy_compress)       \
  X(jpeg_save_markers)           \
  X(jpeg_read_header)            \
  X(jpeg_calc_output_dimensions) \
  X(jpeg_start_decompress)       \
  X(jpeg_read_scanlines)         \
  X(jpeg_finish_decompress)      \
  X(jpeg_abort_decompress)       \
  X(jpeg_resync_to_restart)      \
  X(jpeg_set_defaults)           \
  X(jpeg_set_colorspace)         \
  X(jpeg_set_quality)            \
  X(jpeg_start_compress)         \
  X(jpeg_write_marker)           \
  X(jpeg_write_scanlines)        \
  X(jpeg_finish_compress)

/* The bound functions; every entry must be set. */
typedef struct JpegGlueLibrary {
#define JPEG_GLUE_FIELD(name) void* name;
  JPEG_GLUE_FUNCTIONS(JPEG_GLUE_FIELD)
#undef JPEG_GLUE_FIELD
} JpegGlueLibrary;

/* Codes of the bridge's own (library message codes are small positive numbers). */
enum {
  kJpegGlueReadFailed = 1082,  /* the stream failed while the library read it */
  kJpegGlueWriteFailed = 1079, /* the stream refused a write */
  kJpegGlueNoMemory = 1002,
  kJpegGlueBadArgument = 1005,
  kJpegGlueUnknown = -1
};

/* The stream under the library. Both callbacks must return (never throw or jump): read gives
   0 with the count (0 at the end of the stream) or a failure code; write gives 0 when every
   byte was written. Only the callback the direction needs is called. */
typedef struct JpegGlueStream {
  void* context;
  int (*read)(void* context, unsigned char* buffer, size_t capacity, size_t* count);
  int (*write)(void* context, const unsigned char* bytes, size_t count);
} JpegGlueStream;

/* The header of a file as the library read it. colorSpace is the library's J_COLOR_SPACE of
   the stored data (1 gray, 2 RGB, 3 YCbCr, 4 CMYK, 5 YCCK). */
typedef struct JpegGlueHeader {
  uint32_t width, height;
  int components;
  int colorSpace;
  int adobeMarker; /* an Adobe APP14 segment was seen */
  int jfifMarker;
  int densityUnit;
  uint16_t densityX, densityY;
  uint64_t headerBytes; /* the stream's bytes up to the end of the first scan's header */
  /* The fewest bytes of coded data the frame can have: one bit for each block of its smallest
     component (a Huffman code per block); 0 for arithmetic coding, which has no such floor. */
  uint64_t minScanBytes;
} JpegGlueHeader;

/* The decoded rows: components 1 (gray), 3 (RGB) or 4 (CMYK samples as stored). */
typedef struct JpegGlueOutput {
  uint32_t width, height;
  int components;
} JpegGlueOutput;

typedef struct JpegGlueDecoder JpegGlueDecoder;

/* Makes a decompressor on the stream, keeps the APP1, APP2 and APP13 segments and reads the
   header. On failure the decoder is still handed out (when it could be made) and is to be
   destroyed. */
int JpegGlueDecoderCreate(const JpegGlueLibrary* library, const JpegGlueStream* stream, JpegGlueDecoder** outDecoder);
void JpegGlueDecoderDestroy(JpegGlueDecoder* decoder);
int JpegGlueDecoderGetHeader(const JpegGlueDecoder* decoder, JpegGlueHeader* outHeader);
/* The index-th kept segment in file order: 1 with its marker (0xE1 ...) and data, 0 past the
   last. The data belong to the decoder. */
int JpegGlueDecoderGetSegment(const JpegGlueDecoder* decoder, size_t index, int* outMarker,
                              const unsigned char** outData, size_t* outLength);
/* Bounds the library's working memory beyond its row buffers (a file that needs more fails
   with kJpegGlueNoMemory when decompression starts) and the scans read: the data after the
   scan past maxScans is dropped as if the stream ended there. 0 leaves either unbounded. */
int JpegGlueDecoderSetLimits(JpegGlueDecoder* decoder, uint64_t maxMemory, int maxScans);

/* What the decoding met, read after Finish. */
typedef struct JpegGlueDamage {
  int endedEarly;  /* the stream ended before the file's end-of-image marker */
  int corruptData; /* the library reported coded data it could not decode (and filled it in) */
  int scansCut;    /* scans past the limit were dropped */
} JpegGlueDamage;
int JpegGlueDecoderGetDamage(const JpegGlueDecoder* decoder, JpegGlueDamage* outDamage);

/* Output at 1/scale (1, 2, 4 or 8) of the image; fast chooses the fast integer transform and
   smooth upsampling. Only computes the output size. */
int JpegGlueDecoderSetScale(JpegGlueDecoder* decoder, int scale, int fast, JpegGlueOutput* outOutput);
/* RGB rows as 4 bytes a pixel (red, green, blue, then 0xFF), written straight into a 4-byte
   pixel layout; gray and CMYK rows are not changed. After SetScale and before Start; the output
   then tells 4 components for RGB rows. */
int JpegGlueDecoderSetFourByteRgb(JpegGlueDecoder* decoder, int on, JpegGlueOutput* outOutput);
/* Starts decompression (after SetScale, or at full size). */
int JpegGlueDecoderStart(JpegGlueDecoder* decoder, JpegGlueOutput* outOutput);
/* Decodes up to count rows into rows[]; *outRead tells how many. */
int JpegGlueDecoderReadRows(JpegGlueDecoder* decoder, unsigned char** rows, unsigned count, unsigned* outRead);
/* Ends decompression: finishes when every row was read, else aborts. */
int JpegGlueDecoderFinish(JpegGlueDecoder* decoder);

typedef struct JpegGlueEncodeParams {
  uint32_t width, height;
  int components;  /* 3 RGB or 4 CMYK */
  int colorSpace;  /* the library's J_COLOR_SPACE of the rows (2 RGB, 4 CMYK) */
  int quality;     /* 1..100, baseline tables forced */
  int storeYCCK;   /* store 4-component rows as YCCK */
  int densityUnit; /* JFIF unit 0, 1 or 2 */
  uint16_t densityX, densityY;
} JpegGlueEncodeParams;

typedef struct JpegGlueEncoder JpegGlueEncoder;

/* Makes a compressor on the stream with the library's defaults and the parameters, and starts
   compression (all tables written). */
int JpegGlueEncoderCreate(const JpegGlueLibrary* library, const JpegGlueStream* stream,
                          const JpegGlueEncodeParams* params, JpegGlueEncoder** outEncoder);
void JpegGlueEncoderDestroy(JpegGlueEncoder* encoder);
/* One segment (marker 0xE0..0xEF or 0xFE) of at most 65533 data bytes. */
int JpegGlueEncoderWriteSegment(JpegGlueEncoder* encoder, int marker, const unsigned char* data, size_t length);
int JpegGlueEncoderWriteRows(JpegGlueEncoder* encoder, unsigned char** rows, unsigned count);
/* Writes the end of the image and flushes the stream. */
int JpegGlueEncoderFinish(JpegGlueEncoder* encoder);

#ifdef __cplusplus
}
#endif

#endif
