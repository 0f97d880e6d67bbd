// The gamma-2.2 encoding table.
#include "QVStackEncode.h"

namespace stackencode {

const std::vector<float>& Table() {
  static const std::vector<float> table = [] {
    std::vector<float> t(kEntries + 1);
    for (int32_t i = 0; i <= kEntries; ++i) {
      const double level = std::ldexp(1.0 + double(i & 255) / 256.0, kLowestOctave + (i >> 8));
      t[size_t(i)] = float(std::pow(std::min(level, 1.0), 1.0 / 2.2));
    }
    return t;
  }();
  return table;
}

}  // namespace stackencode
