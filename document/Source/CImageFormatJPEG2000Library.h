// OpenJPEG bound at run time by soname: the functions the JPEG 2000 reader and writer call,
// typed from OpenJPEG's own header, looked up by name once per process. Loading it only when
// JPEG 2000 is coded keeps it out of every other process.
#pragma once

#include <openjpeg.h>

// The library functions bound, in lookup order; every one must be found.
#define JPEG2000_LIBRARY_FUNCTIONS(X)   \
  X(opj_codec_set_threads)              \
  X(opj_create_compress)                \
  X(opj_create_decompress)              \
  X(opj_decode)                         \
  X(opj_destroy_codec)                  \
  X(opj_encode)                         \
  X(opj_end_compress)                   \
  X(opj_end_decompress)                 \
  X(opj_image_create)                   \
  X(opj_image_destroy)                  \
  X(opj_read_header)                    \
  X(opj_set_decode_area)                \
  X(opj_set_default_decoder_parameters) \
  X(opj_set_default_encoder_parameters) \
  X(opj_set_error_handler)              \
  X(opj_set_info_handler)               \
  X(opj_set_warning_handler)            \
  X(opj_setup_decoder)                  \
  X(opj_setup_encoder)                  \
  X(opj_start_compress)                 \
  X(opj_stream_create)                  \
  X(opj_stream_destroy)                 \
  X(opj_stream_set_read_function)       \
  X(opj_stream_set_seek_function)       \
  X(opj_stream_set_skip_function)       \
  X(opj_stream_set_user_data)           \
  X(opj_stream_set_user_data_length)    \
  X(opj_stream_set_write_function)

// One typed pointer per bound function, named as the function.
struct Jpeg2000Library {
#define JPEG2000_LIBRARY_FIELD(name) decltype(&::name) name;
  JPEG2000_LIBRARY_FUNCTIONS(JPEG2000_LIBRARY_FIELD)
#undef JPEG2000_LIBRARY_FIELD
};

// Binds the library (tried again on every call until it succeeds): 0 and the table, or -1
// (logged) and none.
int Jpeg2000BindLibrary(const Jpeg2000Library** outLibrary);
