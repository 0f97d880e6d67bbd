// xshot: the whole screen of the X display DISPLAY names, written as an 8-bit RGB PNG (tagged
// sRGB), for the program tests' screenshots; one request to the server and a fast compression.
//
//   xshot FILE.png
//
// Exit status 0 when FILE holds the screen, 1 when anything failed (the reason on standard error;
// a partly written FILE is removed).
#include <png.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "xshot: %s\n", what);
  return 1;
}

// Where a channel mask's lowest bit lies (the masks of a true-colour visual are 8 bits wide here).
int ShiftOf(uint32_t mask) {
  int shift = 0;
  while (shift < 32 && !(mask & (uint32_t(1) << shift))) ++shift;
  return shift;
}

const xcb_visualtype_t* FindVisual(const xcb_screen_t* screen, xcb_visualid_t id) {
  for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
    for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
      if (v.data->visual_id == id) return v.data;
    }
  }
  return nullptr;
}

int BitsPerPixel(const xcb_setup_t* setup, uint8_t depth) {
  for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
    if (f.data->depth == depth) return f.data->bits_per_pixel;
  }
  return 0;
}

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};

// Writes rows of width * 3 bytes; false on any libpng or file error.
bool WritePng(FILE* file, int width, int height, const std::vector<uint8_t>& rgb) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  // A screen of flat panels and text: the fastest level with one filter is a fraction of the
  // default's time for files about a fifth larger.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_set_sRGB_gAMA_and_cHRM(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  for (int y = 0; y < height; ++y) rows[size_t(y)] = const_cast<png_bytep>(rgb.data() + size_t(y) * size_t(width) * 3);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !argv[1][0]) return Fail("usage: xshot FILE.png");
  const char* path = argv[1];

  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(c, xcb_disconnect);
  if (xcb_connection_has_error(c)) return Fail("cannot connect to the X display");
  const xcb_setup_t* setup = xcb_get_setup(c);
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
  for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
  if (!it.rem) return Fail("the display has no such screen");
  const xcb_screen_t* screen = it.data;

  const int width = screen->width_in_pixels;
  const int height = screen->height_in_pixels;
  const xcb_visualtype_t* visual = FindVisual(screen, screen->root_visual);
  if (width <= 0 || height <= 0) return Fail("the screen has no size");
  if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || visual->bits_per_rgb_value != 8 ||
      (screen->root_depth != 24 && screen->root_depth != 32) || BitsPerPixel(setup, screen->root_depth) != 32 ||
      setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
    return Fail("only 24-bit true-colour screens of 32-bit pixels in little-endian order are read");
  const uint32_t masks[3] = {visual->red_mask, visual->green_mask, visual->blue_mask};
  for (uint32_t m : masks) {
    if (m == 0 || (m >> ShiftOf(m)) != 0xFFu) return Fail("a colour mask of the screen is not 8 bits wide");
  }

  xcb_generic_error_t* error = nullptr;
  std::unique_ptr<xcb_get_image_reply_t, void (*)(void*)> reply(
      xcb_get_image_reply(c,
                          xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, uint16_t(width),
                                        uint16_t(height), ~uint32_t(0)),
                          &error),
      std::free);
  if (error) {
    std::free(error);
    return Fail("the server refused the screen's image");
  }
  if (!reply) return Fail("no image from the server");
  // 32-bit pixels and 32-bit scan-line padding: each row is width * 4 bytes, nothing between.
  const size_t stride = size_t(width) * 4;
  if (size_t(xcb_get_image_data_length(reply.get())) != stride * size_t(height))
    return Fail("the server's image is not the size of the screen");
  const uint8_t* data = xcb_get_image_data(reply.get());

  const int shifts[3] = {ShiftOf(masks[0]), ShiftOf(masks[1]), ShiftOf(masks[2])};
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
  for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
    const uint8_t* p = data + i * 4;
    const uint32_t pixel = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    for (int k = 0; k < 3; ++k) rgb[i * 3 + size_t(k)] = uint8_t(pixel >> shifts[k]);
  }
  reply.reset();
  connection.reset();

  std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "wb"));
  if (!file) {
    std::fprintf(stderr, "xshot: cannot write %s: %s\n", path, std::strerror(errno));
    return 1;
  }
  const bool written = WritePng(file.get(), width, height, rgb);
  const bool closed = std::fclose(file.release()) == 0;
  if (!written || !closed) {
    std::remove(path);
    std::fprintf(stderr, "xshot: cannot write %s\n", path);
    return 1;
  }
  return 0;
}
