// AddressSanitizer's built-in options, compiled into every program of an AddressSanitizer tree.
// The sanitizer runtime of clang 14 (and GCC 13) records a library's dynamic thread-local block by
// guessing, from the block's address, that a glibc older than 2.25 put a header before it; when a
// block of a library loaded at run time (libjpeg-turbo keeps its SIMD flags in thread-local storage,
// Exempi its last error) lands on that offset, the leak checker's tracer scans a made-up range and
// crashes at exit ("Tracer caught signal 11"), which fails the program. Not intercepting
// __tls_get_addr leaves those blocks unscanned instead; ASAN_OPTIONS set by a run still come after.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
