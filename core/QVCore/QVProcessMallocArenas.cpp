// The C library's allocator held to one arena per processor the program may use.
#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include "QVProcess.h"

int32_t QVProcessLimitMallocArenas(void) {
  // The starter's own choice stands, given either way the C library reads it (an empty value
  // is none: the C library reads no count from it).
  const char* count = std::getenv("MALLOC_ARENA_MAX");
  if (count && *count) return 0;
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  if (tunables && std::strstr(tunables, "glibc.malloc.arena_max")) return 0;
  const int32_t processors = QVProcessGetNumProcessors();
  return mallopt(M_ARENA_MAX, processors) == 1 ? processors : 0;
}
