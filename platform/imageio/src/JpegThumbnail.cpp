// Embedded JPEG thumbnails through the bound libjpeg; a library error unwinds with longjmp to
// the single call that set it up, where nothing but plain data is alive.
#include "JpegThumbnail.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "Bound.h"

namespace imageio {
namespace {
// Decodes a JPEG held in memory into RGB rows, shrinking it during decompression where the size
// bound allows. DecodeJpegThumbnail owns the libjpeg object and the jump target, and Decode runs
// the library's calls in their required order. A fatal library error goes through ErrorExit back
// to the setjmp, which destroys the object and returns false.
struct ErrorManager {
  // Must stay the first member: ErrorExit casts the library's pointer to base back to the whole
  // ErrorManager.
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return; the 1 makes setjmp answer non-zero.
void ErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }
void Silent(j_common_ptr, int) {}

// Returns false on a library error; out holds the rows decoded so far.
bool Decode(const JpegFunctions& f, jpeg_decompress_struct* info, const unsigned char* data, size_t size,
            int32_t maxPixelSize, Bitmap* out) {
  IMAGEIO_BOUND(f, jpeg_mem_src)(info, data, static_cast<unsigned long>(size));
  if (IMAGEIO_BOUND(f, jpeg_read_header)(info, TRUE) != JPEG_HEADER_OK) return false;
  // Set after the header is read, since jpeg_read_header fills in the defaults, and before
  // decompression starts.
  info->out_color_space = JCS_RGB;
  // The divisor doubles while the longer side stays at or above the bound: 1600 with a bound of
  // 300 stops at 4, giving 400, as 8 would give 200.
  unsigned longer = info->image_width > info->image_height ? info->image_width : info->image_height;
  info->scale_num = 1;
  info->scale_denom = 1;
  while (info->scale_denom < 8 && longer / (info->scale_denom * 2) >= unsigned(maxPixelSize)) info->scale_denom *= 2;
  IMAGEIO_BOUND(f, jpeg_start_decompress)(info);
  if (info->output_components != 3 || info->output_width == 0 || info->output_height == 0) return false;
  out->width = int32_t(info->output_width);
  out->height = int32_t(info->output_height);
  out->bitsPerComponent = 8;
  out->componentsPerPixel = 3;
  out->bytesPerRow = size_t(info->output_width) * 3;
  out->data.assign(out->bytesPerRow * info->output_height, 0);
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = out->data.data() + size_t(info->output_scanline) * out->bytesPerRow;
    if (IMAGEIO_BOUND(f, jpeg_read_scanlines)(info, &row, 1) != 1) return false;
  }
  IMAGEIO_BOUND(f, jpeg_finish_decompress)(info);
  return true;
}
}  // namespace

bool DecodeJpegThumbnail(const JpegFunctions& functions, const unsigned char* data, size_t size, int32_t maxPixelSize,
                         Bitmap* out) {
  if (!data || size < 4 || !out || maxPixelSize < 1) return false;
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = IMAGEIO_BOUND(functions, jpeg_std_error)(&errors.base);
  errors.base.error_exit = ErrorExit;
  errors.base.emit_message = Silent;
  // Armed before the object is created, because creation can already raise an error; the zeroed
  // info can be destroyed even then.
  if (setjmp(errors.jump)) {
    IMAGEIO_BOUND(functions, jpeg_destroy_decompress)(&info);
    return false;
  }
  IMAGEIO_BOUND(functions, jpeg_CreateDecompress)(&info, JPEG_LIB_VERSION, sizeof info);
  bool ok = Decode(functions, &info, data, size, maxPixelSize, out);
  // Also reached when Decode gives up midway; destroying needs no finished decompression.
  IMAGEIO_BOUND(functions, jpeg_destroy_decompress)(&info);
  return ok;
}

}  // namespace imageio
