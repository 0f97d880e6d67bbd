/* The libpng bridge: each entry point sets its jump target with png_set_longjmp_fn (png_jmpbuf
   is a macro over it, of no use through a table of bound functions) and answers -1 when libpng
   jumps back. Only C frames lie between a jump and its target: the stream callbacks of the
   caller return a code, and the bridge raises the libpng error after they returned. */
#include "png_glue.h"

#include <setjmp.h>
#include <stdlib.h>
#include <string.h>

#include <png.h>

#define PNG_GLUE_CALL(library, name) ((__typeof__(&name))(library)->name)

enum { kPngGlueReadPiece = 1024 };

/* The bound functions are one table for the process; the error handler finds it here. Every
   reader and writer made on any thread stores it again (the same table): atomically. */
static const PngGlueLibrary* gLibrary;

static void SetLibrary(const PngGlueLibrary* library) { __atomic_store_n(&gLibrary, library, __ATOMIC_RELEASE); }
static const PngGlueLibrary* Library(void) { return __atomic_load_n(&gLibrary, __ATOMIC_ACQUIRE); }

struct PngGlueReader {
  const PngGlueLibrary* library;
  png_structp png;
  png_infop info;
  PngGlueStream stream;
  int ended; /* the failure was the data ending: the stream, or the image data before the last row */
};

struct PngGlueWriter {
  const PngGlueLibrary* library;
  png_structp png;
  png_infop info;
  PngGlueStream stream;
};

/* An error jumps back to the entry point at once (nothing is printed); warnings are dropped. */
static void OnError(png_structp png, png_const_charp message) {
  (void)message;
  PNG_GLUE_CALL(Library(), png_longjmp)(png, 1);
}

/* A reader's error: whether it was the data ending is kept for the entry point's answer. */
static void OnReadError(png_structp png, png_const_charp message) {
  PngGlueReader* reader = (PngGlueReader*)PNG_GLUE_CALL(Library(), png_get_io_ptr)(png);
  if (reader && message && strcmp(message, "Not enough image data") == 0) reader->ended = 1;
  PNG_GLUE_CALL(Library(), png_longjmp)(png, 1);
}

static void OnWarning(png_structp png, png_const_charp message) {
  (void)png;
  (void)message;
}

static void ReadData(png_structp png, png_bytep buffer, size_t count) {
  PngGlueReader* reader = (PngGlueReader*)PNG_GLUE_CALL(Library(), png_get_io_ptr)(png);
  if (reader->stream.read(reader->stream.context, buffer, count) != 0) {
    reader->ended = 1;
    PNG_GLUE_CALL(Library(), png_error)(png, "Read Error");
  }
}

static void WriteData(png_structp png, png_bytep bytes, size_t count) {
  PngGlueWriter* writer = (PngGlueWriter*)PNG_GLUE_CALL(Library(), png_get_io_ptr)(png);
  if (writer->stream.write(writer->stream.context, bytes, count) != 0)
    PNG_GLUE_CALL(Library(), png_error)(png, "Write Error");
}

static void FlushData(png_structp png) { (void)png; }

/* The jump target of one entry point; a macro, since the frame that calls setjmp must stay. */
#define JUMP_TARGET(library, png) (*PNG_GLUE_CALL(library, png_set_longjmp_fn)((png), longjmp, sizeof(jmp_buf)))

int PngGlueReaderCreate(const PngGlueLibrary* library, const PngGlueStream* stream, uint32_t maxSide,
                        PngGlueReader** outReader, PngGlueHeader* outHeader) {
  if (!library || !stream || !stream->read || !outReader || !outHeader) return kPngGlueBadArgument;
  *outReader = NULL;
  memset(outHeader, 0, sizeof *outHeader);
  SetLibrary(library);
  PngGlueReader* reader = (PngGlueReader*)calloc(1, sizeof *reader);
  if (!reader) return kPngGlueNoMemory;
  reader->library = library;
  reader->stream = *stream;
  *outReader = reader;
  reader->png = PNG_GLUE_CALL(library, png_create_read_struct)(PNG_LIBPNG_VER_STRING, NULL, OnReadError, OnWarning);
  if (!reader->png) return kPngGlueFailed;
  reader->info = PNG_GLUE_CALL(library, png_create_info_struct)(reader->png);
  if (!reader->info) return kPngGlueFailed;
  if (setjmp(JUMP_TARGET(library, reader->png))) return kPngGlueFailed;
  PNG_GLUE_CALL(library, png_set_read_fn)(reader->png, reader, ReadData);
  PNG_GLUE_CALL(library, png_set_user_limits)(reader->png, maxSide, maxSide);
  /* The image data is read a kilobyte at a time: a file cut in its image data keeps the rows
     before the cut (a read asks the stream for whole pieces, and a short piece is lost). */
  PNG_GLUE_CALL(library, png_set_compression_buffer_size)(reader->png, kPngGlueReadPiece);
  PNG_GLUE_CALL(library, png_read_info)(reader->png, reader->info);

  png_uint_32 width = 0, height = 0;
  int depth = 0, type = 0, interlace = 0;
  PNG_GLUE_CALL(library, png_get_IHDR)
  (reader->png, reader->info, &width, &height, &depth, &type, &interlace, NULL, NULL);
  outHeader->width = width;
  outHeader->height = height;
  outHeader->bitDepth = depth;
  outHeader->colorType = type;
  outHeader->interlaced = interlace != PNG_INTERLACE_NONE;

  /* libpng has checked the profile against the chunk's length and the image's colour type. */
  if (PNG_GLUE_CALL(library, png_get_valid)(reader->png, reader->info, PNG_INFO_iCCP)) {
    png_charp name = NULL;
    int compression = 0;
    png_bytep profile = NULL;
    png_uint_32 length = 0;
    if (PNG_GLUE_CALL(library, png_get_iCCP)(reader->png, reader->info, &name, &compression, &profile, &length) &&
        profile && length > 0) {
      outHeader->icc = profile;
      outHeader->iccBytes = length;
    }
  }

  /* Palette files become RGB and gray files of 1, 2 or 4 bits become 8-bit gray; transparency
     chunks become alpha, and files without any alpha get an opaque one. */
  const int trns = PNG_GLUE_CALL(library, png_get_valid)(reader->png, reader->info, PNG_INFO_tRNS) != 0;
  if (type == PNG_COLOR_TYPE_PALETTE) PNG_GLUE_CALL(library, png_set_palette_to_rgb)(reader->png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) PNG_GLUE_CALL(library, png_set_expand_gray_1_2_4_to_8)(reader->png);
  if (depth < 8) PNG_GLUE_CALL(library, png_set_packing)(reader->png);
  if (trns) PNG_GLUE_CALL(library, png_set_tRNS_to_alpha)(reader->png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !trns)
    PNG_GLUE_CALL(library, png_set_filler)(reader->png, depth == 16 ? 0xFFFF : 0xFF, PNG_FILLER_AFTER);
  outHeader->passes = PNG_GLUE_CALL(library, png_set_interlace_handling)(reader->png);
  PNG_GLUE_CALL(library, png_read_update_info)(reader->png, reader->info);
  outHeader->outDepth = depth == 16 ? 16 : 8;
  outHeader->outChannels = (type & PNG_COLOR_MASK_COLOR) ? 4 : 2;
  outHeader->rowBytes = PNG_GLUE_CALL(library, png_get_rowbytes)(reader->png, reader->info);
  outHeader->xPerInch = PNG_GLUE_CALL(library, png_get_x_pixels_per_inch)(reader->png, reader->info);
  outHeader->yPerInch = PNG_GLUE_CALL(library, png_get_y_pixels_per_inch)(reader->png, reader->info);
  return 0;
}

void PngGlueReaderDestroy(PngGlueReader* reader) {
  if (!reader) return;
  if (reader->png) PNG_GLUE_CALL(reader->library, png_destroy_read_struct)(&reader->png, &reader->info, NULL);
  free(reader);
}

int PngGlueReaderReadRow(PngGlueReader* reader, unsigned char* row) {
  if (!reader || !reader->png || !row) return kPngGlueBadArgument;
  if (setjmp(JUMP_TARGET(reader->library, reader->png))) return reader->ended ? kPngGlueEnded : kPngGlueFailed;
  PNG_GLUE_CALL(reader->library, png_read_row)(reader->png, row, NULL);
  return 0;
}

int PngGlueReaderFinish(PngGlueReader* reader) {
  if (!reader || !reader->png) return kPngGlueBadArgument;
  if (setjmp(JUMP_TARGET(reader->library, reader->png))) return reader->ended ? kPngGlueEnded : kPngGlueFailed;
  PNG_GLUE_CALL(reader->library, png_read_end)(reader->png, NULL);
  return 0;
}

int PngGlueWriterCreate(const PngGlueLibrary* library, const PngGlueStream* stream, const PngGlueWriteParams* params,
                        PngGlueWriter** outWriter) {
  if (!library || !stream || !stream->write || !params || !outWriter) return kPngGlueBadArgument;
  *outWriter = NULL;
  SetLibrary(library);
  PngGlueWriter* writer = (PngGlueWriter*)calloc(1, sizeof *writer);
  if (!writer) return kPngGlueNoMemory;
  writer->library = library;
  writer->stream = *stream;
  *outWriter = writer;
  writer->png = PNG_GLUE_CALL(library, png_create_write_struct)(PNG_LIBPNG_VER_STRING, NULL, OnError, OnWarning);
  if (!writer->png) return kPngGlueFailed;
  writer->info = PNG_GLUE_CALL(library, png_create_info_struct)(writer->png);
  if (!writer->info) return kPngGlueFailed;
  if (setjmp(JUMP_TARGET(library, writer->png))) return kPngGlueFailed;
  PNG_GLUE_CALL(library, png_set_write_fn)(writer->png, writer, WriteData, FlushData);
  PNG_GLUE_CALL(library, png_set_IHDR)
  (writer->png, writer->info, params->width, params->height, params->bitDepth, params->colorType, PNG_INTERLACE_NONE,
   PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (params->xPerMetre > 0 && params->yPerMetre > 0)
    PNG_GLUE_CALL(library, png_set_pHYs)
    (writer->png, writer->info, params->xPerMetre, params->yPerMetre, PNG_RESOLUTION_METER);
  if (params->icc && params->iccBytes > 0 && params->iccBytes <= 0x7fffffffu)
    PNG_GLUE_CALL(library, png_set_iCCP)
    (writer->png, writer->info, "ICC Profile", PNG_COMPRESSION_TYPE_BASE, params->icc, (png_uint_32)params->iccBytes);
  PNG_GLUE_CALL(library, png_write_info)(writer->png, writer->info);
  return 0;
}

void PngGlueWriterDestroy(PngGlueWriter* writer) {
  if (!writer) return;
  if (writer->png) PNG_GLUE_CALL(writer->library, png_destroy_write_struct)(&writer->png, &writer->info);
  free(writer);
}

int PngGlueWriterWriteRow(PngGlueWriter* writer, const unsigned char* row) {
  if (!writer || !writer->png || !row) return kPngGlueBadArgument;
  if (setjmp(JUMP_TARGET(writer->library, writer->png))) return kPngGlueFailed;
  PNG_GLUE_CALL(writer->library, png_write_row)(writer->png, row);
  return 0;
}

int PngGlueWriterFinish(PngGlueWriter* writer) {
  if (!writer || !writer->png) return kPngGlueBadArgument;
  if (setjmp(JUMP_TARGET(writer->library, writer->png))) return kPngGlueFailed;
  PNG_GLUE_CALL(writer->library, png_write_end)(writer->png, writer->info);
  return 0;
}
