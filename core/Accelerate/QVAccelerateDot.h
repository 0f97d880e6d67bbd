// The dot-product routines behind QVAccelerateDot and QVAccelerateDot4, and
// the processor checks the vector code of the blitters dispatches on.
#pragma once

#include <cstdint>

float dot_cpp(const float* a, const float* b, int32_t n);
float dot_sse2(const float* a, const float* b, int32_t n);
void dot4_cpp(const float* a, const float* const* b, float* out, int32_t n);
void dot4_sse2(const float* a, const float* const* b, float* out, int32_t n);

// True when the capability mask has AVX2 and the operating system saves the
// 256-bit registers, so AVX2 code may run.
bool QVAccelerateCanUseAVX2();
