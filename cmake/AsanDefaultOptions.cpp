// AddressSanitizer's built-in options, and the library a run asks to keep mapped, compiled into
// every program of an AddressSanitizer tree.
#include <dlfcn.h>
#include <stdlib.h>

// The sanitizer runtime of clang 14 (and GCC 13) records a library's dynamic thread-local block by
// guessing, from the block's address, that a glibc older than 2.25 put a header before it; when a
// block of a library loaded at run time (libjpeg-turbo keeps its SIMD flags in thread-local storage,
// Exempi its last error) lands on that offset, the leak checker's tracer scans a made-up range and
// crashes at exit ("Tracer caught signal 11"), which fails the program. Not intercepting
// __tls_get_addr leaves those blocks unscanned instead; ASAN_OPTIONS set by a run still come after.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

// libgphoto2's USB port library takes the bus's device list from libusb at every port listing and
// never gives it back (the camera layer asks only when the bus changed). Weak: a test that names
// leaks of its own libraries defines this itself.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libusb_get_device_list\n"; }

// Under a private X server (scripts/with-xvfb.sh) Mesa's software GL driver is opened when a context
// is made and closed again with the display; what its one-time set-up allocated is then referenced
// only from the unmapped library, and the leak checker reports it at exit. ZELK_ASAN_KEEP_LIBRARY
// names the driver: opened here at start and never closed, it stays mapped until the process ends.
// Our programs alone need that: preloaded, the driver (and LLVM with it, some 30 ms a process) was
// also loaded into every shell tool the program tests start.
namespace {
struct KeepLibraryMapped {
  KeepLibraryMapped() {
    const char* path = getenv("ZELK_ASAN_KEEP_LIBRARY");
    if (path != nullptr && *path != '\0') dlopen(path, RTLD_NOW | RTLD_NODELETE);
  }
};
const KeepLibraryMapped keepLibraryMapped;
}  // namespace
