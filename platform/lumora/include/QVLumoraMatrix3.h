/* 3 x 3 colour matrices (row by row, in doubles) for the raw engine and the DNG library, which
   both turn camera matrices into conversions: product and inverse. */
#ifndef QVLUMORA_QVLUMORAMATRIX3_H
#define QVLUMORA_QVLUMORAMATRIX3_H

#ifdef __cplusplus

#include <array>
#include <cmath>

using QVLumoraMatrix3 = std::array<double, 9>;

inline QVLumoraMatrix3 QVLumoraMatrix3Multiply(const QVLumoraMatrix3& a, const QVLumoraMatrix3& b) {
  QVLumoraMatrix3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i * 3 + j] += a[i * 3 + k] * b[k * 3 + j];
  return r;
}

/* False for a singular matrix or one that is not finite; *out is then unchanged. */
inline bool QVLumoraMatrix3Invert(const QVLumoraMatrix3& m, QVLumoraMatrix3* out) {
  const double det =
      m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
  const QVLumoraMatrix3 adj = {m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
                               m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
                               m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
  for (int i = 0; i < 9; ++i) (*out)[i] = adj[i] / det;
  return true;
}

#endif

#endif
