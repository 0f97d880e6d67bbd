/* The PNG codec's bridge to libpng (bound at run time): every library call runs under setjmp
   here, so a libpng error comes back as a failure code and libpng's state is not used again. */
#ifndef QVDOC_PNG_GLUE_H
#define QVDOC_PNG_GLUE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The library functions the bridge calls, in binding order. */
#define PNG_GLUE_FUNCTIONS(X)        \
  X(png_create_read_struct)          \
  X(png_create_write_struct)         \
  X(png_create_info_struct)          \
  X(png_destroy_read_struct)         \
  X(png_destroy_write_struct)        \
  X(png_set_longjmp_fn)              \
  X(png_longjmp)                     \
  X(png_error)                       \
  X(png_get_io_ptr)                  \
  X(png_set_read_fn)                 \
  X(png_set_write_fn)                \
  X(png_set_user_limits)             \
  X(png_set_compression_buffer_size) \
  X(png_read_info)                   \
  X(png_get_IHDR)                    \
  X(png_get_valid)                   \
  X(png_get_iCCP)                    \
  X(png_set_packing)                 \
  X(png_set_expand_gray_1_2_4_to_8)  \
  X(png_set_palette_to_rgb)          \
  X(png_set_tRNS_to_alpha)           \
  X(png_set_filler)                  \
  X(png_set_interlace_handling)      \
  X(png_read_update_info)            \
  X(png_get_rowbytes)                \
  X(png_get_x_pixels_per_inch)       \
  X(png_get_y_pixels_per_inch)       \
  X(png_read_row)                    \
  X(png_read_end)                    \
  X(png_set_IHDR)                    \
  X(png_set_pHYs)                    \
  X(png_set_iCCP)                    \
  X(png_write_info)                  \
  X(png_write_row)                   \
  X(png_write_end)

/* The bound functions; every entry must be set. */
typedef struct PngGlueLibrary {
#define PNG_GLUE_FIELD(name) void* name;
  PNG_GLUE_FUNCTIONS(PNG_GLUE_FIELD)
#undef PNG_GLUE_FIELD
} PngGlueLibrary;

/* Codes of the bridge: any libpng error (malformed data, "Read Error", "Write Error") is -1,
   except that a row or the end read answers -2 when the data ended: the stream ran out, or the
   image data stopped before the last row. */
enum { kPngGlueFailed = -1, kPngGlueEnded = -2, kPngGlueNoMemory = 1002, kPngGlueBadArgument = 1005 };

/* The stream under the library: read fills exactly count bytes or fails; write takes all of
   them or fails. Both answer 0 on success and must return (never throw or jump). */
typedef struct PngGlueStream {
  void* context;
  int (*read)(void* context, unsigned char* buffer, size_t count);
  int (*write)(void* context, const unsigned char* bytes, size_t count);
} PngGlueStream;

/* The header, and what the rows look like once the bridge's transforms are set. */
typedef struct PngGlueHeader {
  uint32_t width, height;
  int bitDepth;  /* as stored: 1, 2, 4, 8 or 16 */
  int colorType; /* as stored: 0 gray, 2 RGB, 3 palette, 4 gray + alpha, 6 RGB + alpha */
  int interlaced;
  int passes;      /* 1, or 7 for an interlaced file */
  int outDepth;    /* 8 or 16 bits per sample in the rows */
  int outChannels; /* 2 (gray, alpha) or 4 (RGB, alpha) */
  size_t rowBytes;
  uint32_t xPerInch, yPerInch; /* 0 when the file gives no density in metres */
  /* The embedded colour profile (iCCP) as libpng checked it, owned by the reader; null when
     the file has none or libpng dropped it. */
  const unsigned char* icc;
  size_t iccBytes;
} PngGlueHeader;

typedef struct PngGlueReader PngGlueReader;
typedef struct PngGlueWriter PngGlueWriter;

/* Makes a reader on the stream, with the size limits of its header (a side beyond maxSide
   fails), reads the header and sets the transforms: palette and gray of 1, 2 or 4 bits
   expanded to 8 bits, palette transparency kept as alpha, an opaque alpha added to files
   without one. On failure the reader is still handed out when it could be made. */
int PngGlueReaderCreate(const PngGlueLibrary* library, const PngGlueStream* stream, uint32_t maxSide,
                        PngGlueReader** outReader, PngGlueHeader* outHeader);
void PngGlueReaderDestroy(PngGlueReader* reader);
/* One row of the current pass into row (rowBytes long); for interlaced files row holds the
   row's pixels of the earlier passes, which the pass completes. -2 when the data ended. */
int PngGlueReaderReadRow(PngGlueReader* reader, unsigned char* row);
int PngGlueReaderFinish(PngGlueReader* reader);

typedef struct PngGlueWriteParams {
  uint32_t width, height;
  int bitDepth;                  /* 8 or 16 */
  int colorType;                 /* 0, 2, 4 or 6 */
  uint32_t xPerMetre, yPerMetre; /* pHYs in metres; none when either is 0 */
  const unsigned char* icc;      /* the colour profile (iCCP); none when null or iccBytes is 0 */
  size_t iccBytes;
} PngGlueWriteParams;

/* Makes a writer on the stream and writes the header (with pHYs and iCCP). */
int PngGlueWriterCreate(const PngGlueLibrary* library, const PngGlueStream* stream, const PngGlueWriteParams* params,
                        PngGlueWriter** outWriter);
void PngGlueWriterDestroy(PngGlueWriter* writer);
/* One row, samples most significant byte first. */
int PngGlueWriterWriteRow(PngGlueWriter* writer, const unsigned char* row);
int PngGlueWriterFinish(PngGlueWriter* writer);

#ifdef __cplusplus
}
#endif

#endif
