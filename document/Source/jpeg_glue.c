/* The libjpeg bridge: each entry point sets a jump target, calls the library, and answers the
   message code the error exit carries back. Only C frames lie between the jump and its target. */
#include "jpeg_glue.h"

#include <limits.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>

#include <jerror.h>

#if JPEG_LIB_VERSION != 62
#error "the bridge speaks the 6.2 interface of libjpeg"
#endif
#ifndef JCS_ALPHA_EXTENSIONS
#error "the bridge needs the four-byte output spaces of libjpeg-turbo"
#endif

/* Decodes and encodes JPEG through a table of libjpeg functions, reading and writing through the
   caller's stream callbacks. Creating a decoder reads the header; limits, scale and pixel layout
   are set next, then come start, rows and finish. Creating an encoder writes the file's start,
   after which segments, rows and finish follow in that order. Library errors and failed callbacks
   end in Fail, which records a code and jumps back to the entry point that was called. From then
   on the object refuses further work with that code, and destroying it is what remains. */
enum { kBufferSize = 32768, kSegmentLimit = 0xFFFF };

/* The library table's members are cast to these types before a call, so each must match the
   signature in jpeglib.h exactly; the compiler cannot compare the two. */
typedef struct jpeg_error_mgr* (*jpeg_std_error_fn)(struct jpeg_error_mgr*);
typedef void (*jpeg_CreateDecompress_fn)(j_decompress_ptr, int, size_t);
typedef void (*jpeg_CreateCompress_fn)(j_compress_ptr, int, size_t);
typedef void (*jpeg_destroy_decompress_fn)(j_decompress_ptr);
typedef void (*jpeg_destroy_compress_fn)(j_compress_ptr);
typedef void (*jpeg_save_markers_fn)(j_decompress_ptr, int, unsigned int);
typedef int (*jpeg_read_header_fn)(j_decompress_ptr, boolean);
typedef void (*jpeg_calc_output_dimensions_fn)(j_decompress_ptr);
typedef boolean (*jpeg_start_decompress_fn)(j_decompress_ptr);
typedef JDIMENSION (*jpeg_read_scanlines_fn)(j_decompress_ptr, JSAMPARRAY, JDIMENSION);
typedef boolean (*jpeg_finish_decompress_fn)(j_decompress_ptr);
typedef void (*jpeg_abort_decompress_fn)(j_decompress_ptr);
typedef boolean (*jpeg_resync_to_restart_fn)(j_decompress_ptr, int);
typedef void (*jpeg_set_defaults_fn)(j_compress_ptr);
typedef void (*jpeg_set_colorspace_fn)(j_compress_ptr, J_COLOR_SPACE);
typedef void (*jpeg_set_quality_fn)(j_compress_ptr, int, boolean);
typedef void (*jpeg_start_compress_fn)(j_compress_ptr, boolean);
typedef void (*jpeg_write_marker_fn)(j_compress_ptr, int, const JOCTET*, unsigned int);
typedef JDIMENSION (*jpeg_write_scanlines_fn)(j_compress_ptr, JSAMPARRAY, JDIMENSION);
typedef void (*jpeg_finish_compress_fn)(j_compress_ptr);

/* Pastes _fn to the name to find the type: CALL(library, jpeg_read_header) becomes a call of
   library->jpeg_read_header cast to jpeg_read_header_fn. A newly used function needs a typedef
   named in this way. */
#define CALL(library, name) ((name##_fn)(library)->name)

/* What both directions share: the error manager with its jump target and the stream. */
typedef struct Shared {
  struct jpeg_error_mgr error;
  /* Valid only while the function that called setjmp is still running, so each entry point that
     calls the library sets it anew. */
  jmp_buf jump;
  int code;           /* the code of the last failure, 0 while none */
  int failed;         /* a library error happened: only destruction is left */
  uint64_t delivered; /* bytes of the stream handed to the library */
  int endedEarly;     /* the stream ended before the library had read an end-of-image marker */
  int cut;            /* the rest of the stream is withheld: only an end-of-image marker follows */
  int corruptData;    /* warnings of coded data the library could not decode */
  JpegGlueStream stream;
  const JpegGlueLibrary* library;
  /* Holds coded bytes just read when decoding, and coded bytes not yet written when encoding. */
  JOCTET buffer[kBufferSize];
} Shared;

struct JpegGlueDecoder {
  struct jpeg_decompress_struct info; /* first: the library's callbacks find the rest from it */
  struct jpeg_source_mgr source;
  struct jpeg_progress_mgr progress;
  Shared shared;
  /* created tells the destroy function that the library has something to release; started is set
     between a successful start and a successful finish. */
  int created, started;
  int fourByteRgb; /* RGB rows come out as 4 bytes a pixel, the fourth 0xFF */
  /* A maxScans of 0 or less means no limit. scansCut stays 1 once the limit was passed. */
  int maxScans, scansCut;
  uint64_t headerBytes;
};

struct JpegGlueEncoder {
  /* Must stay the first member, because the destination callbacks cast the library's pointer to
     the whole encoder. */
  struct jpeg_compress_struct info;
  struct jpeg_destination_mgr destination;
  Shared shared;
  int created;
};

/* Serves both directions, since client_data lies in the fields that the compress and decompress
   structures have in common. */
static Shared* SharedOf(j_common_ptr info) { return (Shared*)info->client_data; }

/* Does not return. A code of 0 is replaced, as the entry point hands the code to its caller and 0
   would read as success. */
static void Fail(Shared* shared, int code) {
  shared->code = code ? code : kJpegGlueUnknown;
  shared->failed = 1;
  longjmp(shared->jump, 1);
}

/* Memory the library may not have (its own bound included) fails as memory, not as its message. */
static void ErrorExit(j_common_ptr info) {
  int code = info->err->msg_code;
  if (code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY) code = kJpegGlueNoMemory;
  Fail(SharedOf(info), code);
}

/* Warnings (corrupt data the library recovers from) and traces are not printed. */
static void OutputMessage(j_common_ptr info) { (void)info; }

/* Warnings are counted; those that say coded data was lost mark the stream's data corrupt.
   Others (extraneous bytes between segments, an unknown JFIF revision) lose nothing. */
static void EmitMessage(j_common_ptr info, int level) {
  /* libjpeg passes -1 for a warning and 0 or more for a trace message. */
  if (level >= 0) return;
  info->err->num_warnings++;
  switch (info->err->msg_code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
      SharedOf(info)->corruptData++;
      break;
    default:
      break;
  }
}

/* jpeg_std_error fills in the whole error manager, so the three handlers are replaced after it and
   not before. The stream structure is copied, but what its context points to must live as long as
   the object. */
static void InitShared(Shared* shared, const JpegGlueLibrary* library, const JpegGlueStream* stream) {
  shared->library = library;
  shared->stream = *stream;
  CALL(library, jpeg_std_error)(&shared->error);
  shared->error.error_exit = ErrorExit;
  shared->error.output_message = OutputMessage;
  shared->error.emit_message = EmitMessage;
}

/* ---- source manager ---- */

static void InitSource(j_decompress_ptr info) { (void)info; }

/* Refills the buffer from the stream. It returns TRUE in every case, so the library never suspends
   for lack of input; at the end of the stream it gets a made-up end-of-image marker instead, as
   often as it asks. */
static boolean FillInputBuffer(j_decompress_ptr info) {
  static const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
  JpegGlueDecoder* decoder = (JpegGlueDecoder*)info;
  Shared* shared = &decoder->shared;
  size_t count = 0;
  if (!shared->cut) {
    int result = shared->stream.read(shared->stream.context, shared->buffer, kBufferSize, &count);
    if (result != 0) Fail(shared, kJpegGlueReadFailed);
    /* A callback that reports more than it was offered is treated as the end of the stream, so the
       count never reaches beyond the buffer. */
    if (count > kBufferSize) count = 0;
    /* Only a stream that really ran out sets this. When the scan limit withholds the rest, the
       branch is not entered and scansCut tells of it. */
    if (count == 0) shared->endedEarly = 1;
    shared->delivered += count;
  }
  if (count == 0) {
    /* The end of the stream: an end-of-image marker lets the library finish what it has. */
    memcpy(shared->buffer, kEndOfImage, sizeof kEndOfImage);
    count = sizeof kEndOfImage;
  }
  decoder->source.next_input_byte = shared->buffer;
  decoder->source.bytes_in_buffer = count;
  return TRUE;
}

/* Moves past data that may be longer than the buffer. With 100 bytes left and 250 to skip, it
   drops the 100, refills, and advances 150 into the new bytes. After the end of the stream each
   refill gives two bytes, so the loop still finishes. */
static void SkipInputData(j_decompress_ptr info, long count) {
  JpegGlueDecoder* decoder = (JpegGlueDecoder*)info;
  if (count <= 0) return;
  while ((size_t)count > decoder->source.bytes_in_buffer) {
    count -= (long)decoder->source.bytes_in_buffer;
    FillInputBuffer(info);
  }
  decoder->source.next_input_byte += count;
  decoder->source.bytes_in_buffer -= (size_t)count;
}

static void TermSource(j_decompress_ptr info) { (void)info; }

/* Called before each row of coded data the library takes in: past the scan limit the rest of
   the stream is withheld, so that the library ends the current scan and meets the end. */
static void MonitorScans(j_common_ptr info) {
  if (!info->is_decompressor) return;
  JpegGlueDecoder* decoder = (JpegGlueDecoder*)info;
  /* With a limit of 3, the cut comes at the first call that finds scan 4 begun. */
  if (decoder->maxScans <= 0 || decoder->scansCut || decoder->info.input_scan_number <= decoder->maxScans) return;
  decoder->scansCut = 1;
  decoder->shared.cut = 1;
  /* Drops what is already buffered, so that the next read goes to FillInputBuffer, which now
     supplies the marker alone. */
  decoder->source.bytes_in_buffer = 0;
}

/* ---- decoder ---- */

int JpegGlueDecoderCreate(const JpegGlueLibrary* library, const JpegGlueStream* stream, JpegGlueDecoder** outDecoder) {
  /* Past the argument and memory checks, the caller receives the decoder even when the header
     cannot be read, so it must be destroyed after a failure too. The damage flags can still be
     asked for before that. */
  if (!outDecoder) return kJpegGlueBadArgument;
  *outDecoder = NULL;
  if (!library || !stream || !stream->read) return kJpegGlueBadArgument;
  /* Zeroed memory gives the flags, counters and limits their starting values. */
  JpegGlueDecoder* decoder = (JpegGlueDecoder*)calloc(1, sizeof *decoder);
  if (!decoder) return kJpegGlueNoMemory;
  *outDecoder = decoder;
  Shared* shared = &decoder->shared;
  InitShared(shared, library, stream);
  decoder->info.err = &shared->error;
  /* A library error below comes back here with a nonzero value. The local pointers are not changed
     after this line, so they still hold after the jump. */
  if (setjmp(shared->jump)) return shared->code;
  /* The library clears this structure and keeps the error manager, which is why err is set before
     the call and the source and other fields after it. */
  CALL(library, jpeg_CreateDecompress)(&decoder->info, JPEG_LIB_VERSION, sizeof decoder->info);
  decoder->created = 1;
  decoder->info.client_data = shared;
  decoder->source.init_source = InitSource;
  decoder->source.fill_input_buffer = FillInputBuffer;
  decoder->source.skip_input_data = SkipInputData;
  decoder->source.resync_to_restart = (jpeg_resync_to_restart_fn)library->jpeg_resync_to_restart;
  decoder->source.term_source = TermSource;
  decoder->info.src = &decoder->source;
  /* Saving has to be requested before the header is read, or the segments are skipped. The limit
     of 0xFFFF exceeds any segment's data, so APP1, APP2 and APP13 are kept whole. */
  CALL(library, jpeg_save_markers)(&decoder->info, JPEG_APP0 + 1, kSegmentLimit);
  CALL(library, jpeg_save_markers)(&decoder->info, JPEG_APP0 + 2, kSegmentLimit);
  CALL(library, jpeg_save_markers)(&decoder->info, JPEG_APP0 + 13, kSegmentLimit);
  CALL(library, jpeg_read_header)(&decoder->info, TRUE);
  /* Bytes read minus bytes not yet used: 32768 delivered with 30000 still buffered gives 2768.
     After an early end the buffer holds the made-up marker, which was never counted in delivered,
     so nothing is subtracted. */
  decoder->headerBytes = shared->delivered - (shared->endedEarly ? 0 : decoder->source.bytes_in_buffer);
  return 0;
}

int JpegGlueDecoderSetLimits(JpegGlueDecoder* decoder, uint64_t maxMemory, int maxScans) {
  if (!decoder || !decoder->created) return kJpegGlueBadArgument;
  if (decoder->shared.failed) return decoder->shared.code;
  /* The library's field is a long, which has 32 bits on some platforms; a larger limit is lowered
     instead of wrapping. */
  if (maxMemory > (uint64_t)LONG_MAX) maxMemory = (uint64_t)LONG_MAX;
  decoder->info.mem->max_memory_to_use = (long)maxMemory;
  decoder->maxScans = maxScans;
  decoder->progress.progress_monitor = MonitorScans;
  decoder->info.progress = &decoder->progress;
  return 0;
}

/* Does not check for an earlier failure, so the damage can be asked for after a decode that broke
   off. */
int JpegGlueDecoderGetDamage(const JpegGlueDecoder* decoder, JpegGlueDamage* outDamage) {
  if (!outDamage) return kJpegGlueBadArgument;
  memset(outDamage, 0, sizeof *outDamage);
  if (!decoder) return kJpegGlueBadArgument;
  outDamage->endedEarly = decoder->shared.endedEarly;
  outDamage->corruptData = decoder->shared.corruptData > 0;
  outDamage->scansCut = decoder->scansCut;
  return 0;
}

void JpegGlueDecoderDestroy(JpegGlueDecoder* decoder) {
  if (!decoder) return;
  /* Sets a jump target of its own: an error while the library cleans up lands here, and the
     decoder is still freed. */
  if (decoder->created && !setjmp(decoder->shared.jump))
    CALL(decoder->shared.library, jpeg_destroy_decompress)(&decoder->info);
  free(decoder);
}

int JpegGlueDecoderGetHeader(const JpegGlueDecoder* decoder, JpegGlueHeader* outHeader) {
  if (!outHeader) return kJpegGlueBadArgument;
  memset(outHeader, 0, sizeof *outHeader);
  if (!decoder) return kJpegGlueBadArgument;
  if (decoder->shared.failed) return decoder->shared.code;
  const struct jpeg_decompress_struct* info = &decoder->info;
  outHeader->width = info->image_width;
  outHeader->height = info->image_height;
  outHeader->components = info->num_components;
  outHeader->colorSpace = (int)info->jpeg_color_space;
  outHeader->adobeMarker = info->saw_Adobe_marker ? 1 : 0;
  outHeader->jfifMarker = info->saw_JFIF_marker ? 1 : 0;
  outHeader->densityUnit = info->density_unit;
  outHeader->densityX = info->X_density;
  outHeader->densityY = info->Y_density;
  outHeader->headerBytes = decoder->headerBytes;
  /* Estimates the least size of a scan as one bit per block of the smallest component. For 640 x
     480 with chroma halved both ways, chroma has 40 * 30 = 1200 blocks, giving 150 bytes.
     Arithmetic coding can spend less than a bit on a block, so the field stays 0 there. */
  if (!info->arith_code && info->num_components > 0) {
    uint64_t fewest = UINT64_MAX;
    for (int i = 0; i < info->num_components; ++i) {
      const jpeg_component_info* component = &info->comp_info[i];
      const uint64_t blocks = (uint64_t)component->width_in_blocks * component->height_in_blocks;
      if (blocks < fewest) fewest = blocks;
    }
    outHeader->minScanBytes = (fewest + 7) / 8;
  }
  return 0;
}

/* Answers 1 when a segment exists at the index and 0 otherwise, so a caller can count up until 0.
   The data belongs to the library, which releases it on finish or destroy; copy it before then. */
int JpegGlueDecoderGetSegment(const JpegGlueDecoder* decoder, size_t index, int* outMarker,
                              const unsigned char** outData, size_t* outLength) {
  if (!decoder || !outMarker || !outData || !outLength || decoder->shared.failed) return 0;
  jpeg_saved_marker_ptr segment = decoder->info.marker_list;
  for (; segment && index > 0; --index) segment = segment->next;
  if (!segment) return 0;
  *outMarker = segment->marker;
  *outData = segment->data;
  *outLength = segment->data_length;
  return 1;
}

static void FillOutput(const struct jpeg_decompress_struct* info, JpegGlueOutput* out) {
  if (!out) return;
  out->width = info->output_width;
  out->height = info->output_height;
  out->components = info->output_components;
}

/* Gray stays gray, every four-component file comes out as CMYK samples, the rest as RGB. */
static void ChooseOutputSpace(struct jpeg_decompress_struct* info) {
  switch (info->jpeg_color_space) {
    case JCS_GRAYSCALE:
      info->out_color_space = JCS_GRAYSCALE;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      info->out_color_space = JCS_CMYK;
      break;
    /* Any other space with a component count other than 3 keeps the output space the library
       picked while reading the header. */
    default:
      if (info->num_components == 3) info->out_color_space = JCS_RGB;
      break;
  }
}

/* The chosen space, widened to four bytes a pixel where that was asked and the rows are RGB. */
static void ChooseDecoderSpace(JpegGlueDecoder* decoder) {
  ChooseOutputSpace(&decoder->info);
  if (decoder->fourByteRgb && decoder->info.out_color_space == JCS_RGB) decoder->info.out_color_space = JCS_EXT_RGBA;
}

/* Rows shrink by the divisor, rounded up: a width of 1001 at scale 8 gives 126. The output sizes
   are known from this call on, before decoding starts. */
int JpegGlueDecoderSetScale(JpegGlueDecoder* decoder, int scale, int fast, JpegGlueOutput* outOutput) {
  if (!decoder) return kJpegGlueBadArgument;
  if (outOutput) memset(outOutput, 0, sizeof *outOutput);
  if (decoder->shared.failed) return decoder->shared.code;
  if (scale != 1 && scale != 2 && scale != 4 && scale != 8) return kJpegGlueBadArgument;
  if (setjmp(decoder->shared.jump)) return decoder->shared.code;
  ChooseDecoderSpace(decoder);
  decoder->info.scale_num = 1;
  decoder->info.scale_denom = (unsigned)scale;
  /* Calling again with fast at 0 does not bring back the slower transform; these settings stay. */
  if (fast) {
    decoder->info.dct_method = JDCT_IFAST;
    decoder->info.do_fancy_upsampling = TRUE;
  }
  CALL(decoder->shared.library, jpeg_calc_output_dimensions)(&decoder->info);
  FillOutput(&decoder->info, outOutput);
  return 0;
}

int JpegGlueDecoderSetFourByteRgb(JpegGlueDecoder* decoder, int on, JpegGlueOutput* outOutput) {
  if (!decoder) return kJpegGlueBadArgument;
  if (outOutput) memset(outOutput, 0, sizeof *outOutput);
  if (decoder->shared.failed) return decoder->shared.code;
  /* Refused before the library is involved, so a call that comes too late does not mark the
     decoder as failed. */
  if (decoder->started) return kJpegGlueBadArgument;
  if (setjmp(decoder->shared.jump)) return decoder->shared.code;
  decoder->fourByteRgb = on ? 1 : 0;
  ChooseDecoderSpace(decoder);
  CALL(decoder->shared.library, jpeg_calc_output_dimensions)(&decoder->info);
  FillOutput(&decoder->info, outOutput);
  return 0;
}

int JpegGlueDecoderStart(JpegGlueDecoder* decoder, JpegGlueOutput* outOutput) {
  if (!decoder) return kJpegGlueBadArgument;
  if (outOutput) memset(outOutput, 0, sizeof *outOutput);
  if (decoder->shared.failed) return decoder->shared.code;
  if (setjmp(decoder->shared.jump)) return decoder->shared.code;
  /* Without a call to SetScale the divisor is still 1 from the header, and the colour space has to
     be chosen here. For 2, 4 or 8 SetScale has already done so. */
  if (decoder->info.scale_denom == 1) ChooseDecoderSpace(decoder);
  CALL(decoder->shared.library, jpeg_start_decompress)(&decoder->info);
  decoder->started = 1;
  FillOutput(&decoder->info, outOutput);
  return 0;
}

/* May deliver fewer rows than asked for, so callers repeat with the rows that remain and go by
   outRead. */
int JpegGlueDecoderReadRows(JpegGlueDecoder* decoder, unsigned char** rows, unsigned count, unsigned* outRead) {
  if (outRead) *outRead = 0;
  if (!decoder || !rows || !outRead) return kJpegGlueBadArgument;
  if (decoder->shared.failed) return decoder->shared.code;
  if (!decoder->started) return kJpegGlueBadArgument;
  if (setjmp(decoder->shared.jump)) return decoder->shared.code;
  *outRead = CALL(decoder->shared.library, jpeg_read_scanlines)(&decoder->info, rows, count);
  return 0;
}

int JpegGlueDecoderFinish(JpegGlueDecoder* decoder) {
  if (!decoder) return kJpegGlueBadArgument;
  if (decoder->shared.failed || !decoder->started) return decoder->shared.code;
  if (setjmp(decoder->shared.jump)) return decoder->shared.code;
  /* The library treats finishing before the last row as an error, so a decode that stops early is
     aborted instead. */
  if (decoder->info.output_scanline < decoder->info.output_height)
    CALL(decoder->shared.library, jpeg_abort_decompress)(&decoder->info);
  else
    CALL(decoder->shared.library, jpeg_finish_decompress)(&decoder->info);
  decoder->started = 0;
  return 0;
}

/* ---- destination manager ---- */

static void InitDestination(j_compress_ptr info) {
  JpegGlueEncoder* encoder = (JpegGlueEncoder*)info;
  encoder->destination.next_output_byte = encoder->shared.buffer;
  encoder->destination.free_in_buffer = kBufferSize;
}

static void Flush(JpegGlueEncoder* encoder, size_t count) {
  Shared* shared = &encoder->shared;
  if (count && shared->stream.write(shared->stream.context, shared->buffer, count) != 0)
    Fail(shared, kJpegGlueWriteFailed);
}

static boolean EmptyOutputBuffer(j_compress_ptr info) {
  JpegGlueEncoder* encoder = (JpegGlueEncoder*)info;
  /* Writes the whole buffer without looking at free_in_buffer, which libjpeg does not keep current
     when it makes this call. */
  Flush(encoder, kBufferSize);
  InitDestination(info);
  return TRUE;
}

static void TermDestination(j_compress_ptr info) {
  JpegGlueEncoder* encoder = (JpegGlueEncoder*)info;
  /* The last part is usually short: with 32000 bytes free, 768 are written. */
  Flush(encoder, kBufferSize - encoder->destination.free_in_buffer);
  InitDestination(info);
}

/* ---- encoder ---- */

int JpegGlueEncoderCreate(const JpegGlueLibrary* library, const JpegGlueStream* stream,
                          const JpegGlueEncodeParams* params, JpegGlueEncoder** outEncoder) {
  if (!outEncoder) return kJpegGlueBadArgument;
  *outEncoder = NULL;
  if (!library || !stream || !stream->write || !params || params->width == 0 || params->height == 0 ||
      params->width > JPEG_MAX_DIMENSION || params->height > JPEG_MAX_DIMENSION ||
      (params->components != 3 && params->components != 4))
    return kJpegGlueBadArgument;
  JpegGlueEncoder* encoder = (JpegGlueEncoder*)calloc(1, sizeof *encoder);
  if (!encoder) return kJpegGlueNoMemory;
  *outEncoder = encoder;
  Shared* shared = &encoder->shared;
  InitShared(shared, library, stream);
  encoder->info.err = &shared->error;
  if (setjmp(shared->jump)) return shared->code;
  CALL(library, jpeg_CreateCompress)(&encoder->info, JPEG_LIB_VERSION, sizeof encoder->info);
  encoder->created = 1;
  encoder->info.client_data = shared;
  encoder->destination.init_destination = InitDestination;
  encoder->destination.empty_output_buffer = EmptyOutputBuffer;
  encoder->destination.term_destination = TermDestination;
  encoder->info.dest = &encoder->destination;
  encoder->info.image_width = params->width;
  encoder->info.image_height = params->height;
  encoder->info.input_components = params->components;
  encoder->info.in_color_space = (J_COLOR_SPACE)params->colorSpace;
  /* The defaults depend on the input colour space and overwrite other settings, so the space is
     set before this call, and the stored space, quality and density after it. */
  CALL(library, jpeg_set_defaults)(&encoder->info);
  if (params->components == 4 && params->storeYCCK) CALL(library, jpeg_set_colorspace)(&encoder->info, JCS_YCCK);
  int quality = params->quality < 1 ? 1 : params->quality > 100 ? 100 : params->quality;
  /* TRUE limits the quantisation values to 255, which baseline decoders need. */
  CALL(library, jpeg_set_quality)(&encoder->info, quality, TRUE);
  encoder->info.density_unit = (UINT8)(params->densityUnit >= 0 && params->densityUnit <= 2 ? params->densityUnit : 0);
  encoder->info.X_density = params->densityX;
  encoder->info.Y_density = params->densityY;
  /* From here the settings are fixed and the file's opening markers are produced, so extra
     segments come next, ahead of the first row. */
  CALL(library, jpeg_start_compress)(&encoder->info, TRUE);
  return 0;
}

void JpegGlueEncoderDestroy(JpegGlueEncoder* encoder) {
  if (!encoder) return;
  if (encoder->created && !setjmp(encoder->shared.jump))
    CALL(encoder->shared.library, jpeg_destroy_compress)(&encoder->info);
  free(encoder);
}

int JpegGlueEncoderWriteSegment(JpegGlueEncoder* encoder, int marker, const unsigned char* data, size_t length) {
  /* A segment's 16-bit length includes its own two bytes, so 65535 - 2 = 65533 bytes of data are
     the most it can carry. */
  if (!encoder || (!data && length) || length > 65533) return kJpegGlueBadArgument;
  if (encoder->shared.failed) return encoder->shared.code;
  if (setjmp(encoder->shared.jump)) return encoder->shared.code;
  CALL(encoder->shared.library, jpeg_write_marker)(&encoder->info, marker, data, (unsigned)length);
  return 0;
}

int JpegGlueEncoderWriteRows(JpegGlueEncoder* encoder, unsigned char** rows, unsigned count) {
  if (!encoder || !rows) return kJpegGlueBadArgument;
  if (encoder->shared.failed) return encoder->shared.code;
  if (setjmp(encoder->shared.jump)) return encoder->shared.code;
  CALL(encoder->shared.library, jpeg_write_scanlines)(&encoder->info, rows, count);
  return 0;
}

/* Expects all rows to have been written, otherwise the library reports an error. On the way out it
   calls TermDestination, which sends the bytes still buffered. */
int JpegGlueEncoderFinish(JpegGlueEncoder* encoder) {
  if (!encoder) return kJpegGlueBadArgument;
  if (encoder->shared.failed) return encoder->shared.code;
  if (setjmp(encoder->shared.jump)) return encoder->shared.code;
  CALL(encoder->shared.library, jpeg_finish_compress)(&encoder->info);
  return 0;
}
