// The gamma-2.2 encoding table.
#include "QVStackEncode.h"

namespace stackencode {

const std::vector<float>& Table() {
  static const std::vector<float> table = SampleOctaves([](double level) { return std::pow(level, 1.0 / 2.2); });
  return table;
}

}  // namespace stackencode
