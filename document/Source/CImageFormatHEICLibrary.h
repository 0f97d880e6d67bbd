// libheif bound at run time by soname: the functions the HEIC reader calls, typed from
// libheif's own header, looked up by name once per process. Loading it (and the video codecs
// it brings) only when a HEIC file is read keeps it out of every other process's start.
#pragma once

#include <libheif/heif.h>

// The library functions bound, in lookup order; every one must be found.
#define HEIC_LIBRARY_FUNCTIONS(X)                     \
  X(heif_context_alloc)                               \
  X(heif_context_free)                                \
  X(heif_context_get_number_of_top_level_images)      \
  X(heif_context_get_primary_image_handle)            \
  X(heif_context_read_from_reader)                    \
  X(heif_context_set_maximum_image_size_limit)        \
  X(heif_decode_image)                                \
  X(heif_image_get_bits_per_pixel)                    \
  X(heif_image_get_height)                            \
  X(heif_image_get_plane_readonly)                    \
  X(heif_image_get_width)                             \
  X(heif_image_handle_get_height)                     \
  X(heif_image_handle_get_list_of_metadata_block_IDs) \
  X(heif_image_handle_get_list_of_thumbnail_IDs)      \
  X(heif_image_handle_get_metadata)                   \
  X(heif_image_handle_get_metadata_size)              \
  X(heif_image_handle_get_raw_color_profile)          \
  X(heif_image_handle_get_raw_color_profile_size)     \
  X(heif_image_handle_get_thumbnail)                  \
  X(heif_image_handle_get_width)                      \
  X(heif_image_handle_release)                        \
  X(heif_image_release)

// One typed pointer per bound function, named as the function.
struct HeicLibrary {
#define HEIC_LIBRARY_FIELD(name) decltype(&::name) name;
  HEIC_LIBRARY_FUNCTIONS(HEIC_LIBRARY_FIELD)
#undef HEIC_LIBRARY_FIELD
};

// Binds the library (tried again on every call until it succeeds): 0 and the table, or -1
// (logged) and none.
int HeicBindLibrary(const HeicLibrary** outLibrary);
