// The bent map's row sampler: the SSE2 and AVX2 builds of one source, chosen by the processor.
#include "QVStackBicubicRow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace bicubicnarrow {
#define STACK_BICUBIC_WIDE 0
#include "QVStackBicubicRowImpl.h"
#undef STACK_BICUBIC_WIDE
}  // namespace bicubicnarrow

#if defined(__x86_64__) && defined(__SSE2__)
#define STACK_BICUBIC_HAS_WIDE 1
namespace bicubicwide {
#define STACK_BICUBIC_WIDE 1
#include "QVStackBicubicRowImpl.h"
#undef STACK_BICUBIC_WIDE
}  // namespace bicubicwide
#else
#define STACK_BICUBIC_HAS_WIDE 0
#endif

namespace stackbicubic {

bool HasWideVectors() {
#if STACK_BICUBIC_HAS_WIDE
  // The check includes the system's saving of the 256-bit registers.
  static const bool wide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return wide;
#else
  return false;
#endif
}

RowResult SampleRow(const Source& source, const double* where, const uint8_t* empty, int32_t width, float* row,
                    bool wide) {
#if STACK_BICUBIC_HAS_WIDE
  if (wide && HasWideVectors()) return bicubicwide::SampleRowOf(source, where, empty, width, row);
#else
  (void)wide;
#endif
  return bicubicnarrow::SampleRowOf(source, where, empty, width, row);
}

}  // namespace stackbicubic
